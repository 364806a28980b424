/*
 * Creates the menu's two text styles, with every measure except the width derived from the font
 * size.
 */
#include "frontend/menu/MenuText.h"

#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiText.h"

namespace zibbo {

// At size 124 the text may shrink to 74.4, the outline is 7.44 and the box 161.2 high. A negative
// y moves down from the parent's top.
UiText& MenuText::Heading(GameObject& parent, std::string name, std::string text, float size, float y) {
  UiText& t = UiBuilder::Text(parent, std::move(name), std::move(text), size, Color::fromRgba8(255, 214, 74));
  t.setBold(true);
  t.setWrap(false);
  t.setShrinkToFit(size * 0.6f);
  t.setOutline(Color::fromRgba8(60, 24, 100), size * 0.06f);
  t.setShadow(Color{0, 0, 0, 0.5f}, {0, -size * 0.07f});
  t.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, {0, y}, {560, size * 1.3f});
  return t;
}

// The box is 2.6 times the font size, 88.4 for size 34, which leaves room for a second line.
UiText& MenuText::Caption(GameObject& parent, std::string name, std::string text, float size, float y) {
  UiText& t = UiBuilder::Text(parent, std::move(name), std::move(text), size, Color{1, 1, 1, 0.88f});
  t.setShrinkToFit(size * 0.65f);
  t.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, {0, y}, {540, size * 2.6f});
  return t;
}

}  // namespace zibbo
