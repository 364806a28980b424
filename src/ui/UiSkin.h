#pragma once
// Skins of the UI kit by name ("panel", "button green", "toggle on"): a sprite, the border its
// corners keep, and a tint. The game's art defines them at start-up; a name nobody defined
// falls back to a drawn rounded rectangle in a colour that fits the name, so the kit works
// before (and without) the art.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Sprite.h"
#include "ui/UiImage.h"

namespace zibbo {

class SpriteText;

class UiSkin {
 public:
  struct Entry {
    std::shared_ptr<const Sprite> sprite;
    UiImage::Border border;
    Color tint = Color::white();
  };

  // The skin `name` is the sprite at the resource path with that border (sprite pixels).
  static void define(std::string name, std::string resourcePath, UiImage::Border border);
  static bool defined(std::string_view name);
  static Entry get(std::string_view name);

  // A white rounded rectangle and a white disc, drawn here.
  static std::shared_ptr<const Sprite> roundedRect();
  static std::shared_ptr<const Sprite> disc();
  static constexpr float kRoundedBorder = 22;

  // A button's label in the colours that read on that skin: white with a drop shadow, dark
  // on the light yellow. `height` is the button's.
  static void styleLabel(SpriteText& label, std::string_view skin, float height);

  static void reset();
};

}  // namespace zibbo
