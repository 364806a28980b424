#pragma once
// A button of the 2D toolkit: a skin with a label that sinks a little while pressed; a tap
// (press and release on it) runs its listeners, unless the global input block is on.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Handle.h"
#include "ui/SpriteControl.h"
#include "ui/UiListeners.h"

namespace zibbo {

class GameObject;
class SpriteText;
class UiImage;

class SpriteButton : public SpriteControl {
 public:
  // Local units per skin pixel at the corners of the toolkit's world-sized skins.
  static constexpr float kBorderScale = 0.0055f;

  // A button of that size (world units) with its skin, label and pointer area.
  static SpriteButton& Create(GameObject& parent, std::string name, std::string label, std::string_view skin,
                              Vec2 size);
  // The same at `at` (local units), running `onClick` on a tap.
  static SpriteButton& Create(GameObject& parent, std::string name, std::string label, std::string_view skin, Vec2 size,
                              Vec2 at, std::function<void()> onClick);

  UiListeners<>& onClick() { return onClick_; }
  SpriteText* label() const;
  UiImage* skin() const;
  void setText(std::string text);
  bool pressed() const { return pressed_; }

  unsigned handledEvents() const override { return PointerDown | PointerUp | PointerClick; }
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;
  void OnDisable() override { showPressed(false); }

 protected:
  void showEnabled(bool on) override;

 private:
  void showPressed(bool on);

  UiListeners<> onClick_;
  bool pressed_ = false;
  float baseScale_ = 1.0f;
};

}  // namespace zibbo
