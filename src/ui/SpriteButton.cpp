/*
 * Builds a button as an object with a skin image and a child named "label", and shows it pressed,
 * released or disabled. Pointer down sinks it through showPressed, pointer up or OnDisable lifts
 * it, and a click plays the optional sound before the listeners run. Label and image are looked up
 * again on each use, and the code skips whichever is missing.
 */
#include "ui/SpriteButton.h"

#include "engine/GameObject.h"
#include "ui/SpriteText.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"

namespace zibbo {

// Label metrics follow the height: a button 2 units high gets text of size 0.84 raised by 0.08.
SpriteButton& SpriteButton::Create(GameObject& parent, std::string name, std::string label, std::string_view skin,
                                   Vec2 size) {
  GameObject& o = parent.CreateChild(std::move(name));
  auto& image = o.AddComponent<UiImage>();
  image.setSkin(skin, kBorderScale);
  image.setSize(size);
  GameObject& l = o.CreateChild("label");
  l.transform().setLocalPosition({0, size.y * 0.04f, 0});
  auto& text = l.AddComponent<SpriteText>(std::move(label));
  text.setFontSize(size.y * 0.42f);
  text.setBold(true);
  UiSkin::styleLabel(text, skin, size.y);
  auto& button = o.AddComponent<SpriteButton>();
  button.setHitArea(size);
  return button;
}

SpriteButton& SpriteButton::Create(GameObject& parent, std::string name, std::string label, std::string_view skin,
                                   Vec2 size, Vec2 at, std::function<void()> onClick) {
  SpriteButton& button = Create(parent, std::move(name), std::move(label), skin, size);
  button.transform().setLocalPosition({at.x, at.y, 0});
  button.onClick().AddListener(std::move(onClick));
  return button;
}

SpriteText* SpriteButton::label() const {
  GameObject* l = gameObject().Find("label");
  return l ? l->GetComponent<SpriteText>() : nullptr;
}

UiImage* SpriteButton::skin() const { return GetComponent<UiImage>(); }

void SpriteButton::setText(std::string text) {
  if (SpriteText* l = label()) l->setText(std::move(text));
}

void SpriteButton::showPressed(bool on) {
  // Keeps baseScale_ true: a repeated press would otherwise save the sunk 0.94 as the base and
  // shrink on to 0.8836.
  if (on == pressed_) return;
  pressed_ = on;
  if (on) {
    baseScale_ = transform().localScale();
    transform().setLocalScale(baseScale_ * 0.94f);
  } else {
    transform().setLocalScale(baseScale_);
  }
  if (UiImage* s = skin()) s->setStateTint(on ? Color::fromRgba8(205, 205, 205) : Color::white());
}

void SpriteButton::showEnabled(bool on) {
  // Release comes first because it resets the tint to white, which would wipe the grey set below.
  if (!on) showPressed(false);
  if (UiImage* s = skin()) s->setStateTint(on ? Color::white() : Color{0.6f, 0.6f, 0.6f, 0.8f});
}

void SpriteButton::OnPointerDown(PointerEventData&) {
  if (takesInput()) showPressed(true);
}

// No takesInput check here, so an input block that starts mid-press cannot leave the button sunk.
void SpriteButton::OnPointerUp(PointerEventData&) { showPressed(false); }

void SpriteButton::OnPointerClick(PointerEventData&) {
  if (!takesInput()) return;
  playClick();
  onClick_.Invoke();
}

}  // namespace zibbo
