#pragma once
// The base of the retained-mode UI's controls (button, toggle, toggle button, input field):
// whether it takes input, the look of a press and of a disabled control on its target image,
// and the click sound. It keeps working under the 2D toolkit's global input block.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "ui/UiEventHandler.h"

namespace zibbo {

class UiImage;

class UiSelectable : public Component, public UiEventHandler {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Its own switch and those of the canvas groups above it.
  bool IsInteractable() const;

  // The image that shows the state; the one on its own object unless set.
  UiImage* targetGraphic() const;
  void setTargetGraphic(UiImage* image);
  // While pressed the target's tint is multiplied by `tint` and the object scaled by `scale`.
  void setPressedLook(Color tint, float scale);
  void setDisabledTint(Color tint) { disabledTint_ = tint; }
  bool pressed() const { return pressed_; }

  // Plays the kit's click sound when activated (off unless asked for: the game's handlers
  // play their own clicks where they want them).
  bool playsClickSound() const { return playsClickSound_; }
  void setPlaysClickSound(bool on) { playsClickSound_ = on; }

  unsigned handledEvents() const override { return PointerDown | PointerUp | PointerClick | Select | Deselect; }
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  void Awake() override { applyLook(); }
  void OnDisable() override;
  void LateUpdate() override { applyLook(); }

 protected:
  void playClick() const;
  void applyLook();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool playsClickSound_ = false;
  Ref<UiImage> target_;
  Color pressedTint_ = Color::fromRgba8(200, 200, 200);
  float pressedScale_ = 0.95f;
  Color disabledTint_ = Color{0.62f, 0.62f, 0.62f, 0.75f};
  float baseScale_ = 1.0f;
  bool scaled_ = false;
};

}  // namespace zibbo
