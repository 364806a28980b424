/*
 * Draws a label as several passes of the same text: the shadow, then eight shifted outline copies,
 * then the text itself, so that later passes cover earlier ones. The extra passes go through a
 * TintedTextBackend, which recolours and shifts them.
 */
#include "ui/SpriteText.h"

#include <array>

#include "engine/GameObject.h"
#include "engine/RenderView.h"
#include "engine/Transform.h"
#include "ui/TintedTextBackend.h"

namespace zibbo {

SpriteText& SpriteText::Create(GameObject& parent, std::string name, std::string text, float size, Color color, Vec2 at,
                               TextAlignment align) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& t = o.AddComponent<SpriteText>(std::move(text));
  t.setFontSize(size);
  t.setColor(color);
  t.setBold(true);
  t.setAlignment(align);
  return t;
}

void SpriteText::setShadow(Color color, Vec2 offset) {
  shadowColor_ = color;
  shadowOffset_ = offset;
}

void SpriteText::setOutline(Color color, float width) {
  outlineColor_ = color;
  outlineWidth_ = width;
}

void SpriteText::render(const RenderView& view, RenderBackend& backend) {
  // Shadow and outline sizes are in local units and so scale with the object: 0.05 at 100 pixels
  // per unit and scale 2 is 10 pixels.
  const float ppu = view.pixelsPerUnit() * transform().lossyScale();
  // Fully transparent text skips up to nine extra passes.
  if (color().a > 0.0f) {
    if (shadowColor_.a > 0.0f) {
      // Screen y runs down.
      TintedTextBackend shadow(backend, shadowColor_, {shadowOffset_.x * ppu, -shadowOffset_.y * ppu});
      TextRenderer::render(view, shadow);
    }
    if (outlineColor_.a > 0.0f && outlineWidth_ > 0.0f) {
      // The factor 0.7071 puts the diagonal copies as far out as the straight ones: w of 10 gives
      // d of 7.071.
      const float w = outlineWidth_ * ppu, d = w * 0.7071f;
      const std::array<Vec2, 8> around{{{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}}};
      for (const Vec2 o : around) {
        TintedTextBackend outline(backend, outlineColor_, o);
        TextRenderer::render(view, outline);
      }
    }
  }
  TextRenderer::render(view, backend);
}

}  // namespace zibbo
