/*
 * Paints a shifted copy of each text draw in the tint, multiplying the alphas: 0.5 times 0.4 gives
 * 0.2.
 */
#include "ui/TintedTextBackend.h"

namespace zibbo {

void TintedTextBackend::drawText(const TextDraw& draw) {
  TextDraw d = draw;
  d.color = color_.withAlpha(color_.a * draw.color.a);
  d.position = draw.position + offset_;
  inner_.drawText(d);
}

}  // namespace zibbo
