#pragma once
// The 2D toolkit's label: the engine's text with an optional drop shadow and outline, so a
// label reads on any background.
#include <string>

#include "engine/TextRenderer.h"

namespace zibbo {

class GameObject;

class SpriteText : public TextRenderer {
 public:
  SpriteText() = default;
  explicit SpriteText(std::string text) : TextRenderer(std::move(text)) {}

  // A bold label on a new child `name` of `parent` at `at` (local units), `size` high.
  static SpriteText& Create(GameObject& parent, std::string name, std::string text, float size, Color color, Vec2 at,
                            TextAlignment align = TextAlignment::Center);

  // Offset in local units (x right, y up); a transparent colour switches it off.
  void setShadow(Color color, Vec2 offset);
  // Width in local units; a transparent colour switches it off.
  void setOutline(Color color, float width);
  Color shadowColor() const { return shadowColor_; }
  Color outlineColor() const { return outlineColor_; }

  void render(const RenderView& view, RenderBackend& backend) override;

 private:
  Color shadowColor_ = Color::clear();
  Vec2 shadowOffset_{};
  Color outlineColor_ = Color::clear();
  float outlineWidth_ = 0;
};

}  // namespace zibbo
