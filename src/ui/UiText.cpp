/*
 * Fits a text to its layout rectangle and draws it with the fade and clip it inherits. render
 * works out the scale, lets applyRect set the wrap width, font size and anchor, then hands the
 * drawing to SpriteText. The faded colour and the backend's clip hold only for that call: the
 * colour is restored and the clip cleared afterwards.
 */
#include "ui/UiText.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/RenderBackend.h"
#include "engine/RenderView.h"
#include "engine/Transform.h"
#include "ui/CanvasGroup.h"
#include "ui/RectMask.h"
#include "ui/RectTransform.h"

namespace zibbo {

void UiText::applyRect(const TextMeasurer& pixels, float pixelsPerUnit) {
  const auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->rect();
  if (wrap_) setWrapWidth(std::max(0.0f, r.width));
  if (shrinkMinimum_ > 0.0f) {
    // Shrinks again only when the text, its box or the scale changed, or a larger size was set.
    const bool sizeReset = requestedSize_ <= 0.0f || fontSize() > requestedSize_;
    if (sizeReset) requestedSize_ = fontSize();
    const Vec2 box{r.width, r.height};
    if (sizeReset || text() != fittedText_ || !(box == fittedBox_) || pixelsPerUnit != fittedScale_) {
      setFontSize(requestedSize_);
      // Each step takes 8% off: 40 with a minimum of 30 tries 40, 36.8, 33.9 and 31.1, then stops
      // because 28.7 would be too small.
      for (int step = 0; step < 16; ++step) {
        const TextLayout& layout = layoutFor(pixels, pixelsPerUnit);
        const bool fits = layout.height() <= r.height + 0.5f && (wrap_ || layout.width() <= r.width + 0.5f);
        if (fits || fontSize() * 0.92f < shrinkMinimum_) break;
        setFontSize(fontSize() * 0.92f);
      }
      fittedText_ = text();
      fittedBox_ = box;
      fittedScale_ = pixelsPerUnit;
    }
  }
  float x = r.x + r.width * 0.5f, y = r.y + r.height * 0.5f;
  if (alignment() == TextAlignment::Left) x = r.x;
  if (alignment() == TextAlignment::Right) x = r.xMax();
  if (verticalAlignment() == VerticalAlignment::Top) y = r.yMax();
  if (verticalAlignment() == VerticalAlignment::Bottom) y = r.y;
  setAnchorOffset({x, y});
}

void UiText::render(const RenderView& view, RenderBackend& backend) {
  const float ppu = view.pixelsPerUnit() * transform().lossyScale();
  // Written as a negation so that a NaN scale returns too, like zero and negative ones.
  if (!(ppu > 0.0f)) return;
  applyRect(backend.measurer(), ppu);
  const float alpha = CanvasGroup::alphaFor(gameObject());
  if (alpha <= 0.0f) return;

  const std::optional<Rect> clip = RectMask::clipFor(gameObject());
  if (clip) {
    // Two opposite corners are mapped, then ordered with min and fabs, since the target's y may
    // run against the world's.
    const Vec2 a = view.toTarget({clip->x, clip->y, 0}), b = view.toTarget({clip->xMax(), clip->yMax(), 0});
    const Rect target{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    if (target.width < 0.5f || target.height < 0.5f) return;
    backend.setClip(&target);
  }
  const Color own = color();
  if (alpha < 1.0f) setColor(own.withAlpha(own.a * alpha));
  SpriteText::render(view, backend);
  if (alpha < 1.0f) setColor(own);
  if (clip) backend.setClip(nullptr);
}

}  // namespace zibbo
