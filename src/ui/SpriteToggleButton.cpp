/*
 * Builds a toggle and keeps its picture and label matched to the current one of two states. An
 * accepted tap plays the optional sound and flips 0 to 1 or back through SetToggleState, which
 * stores the state, redraws through show and only then tells listeners. Replacing the state table
 * redraws as well, without telling anyone.
 */
#include "ui/SpriteToggleButton.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"

namespace zibbo {

SpriteToggleButton& SpriteToggleButton::Create(GameObject& parent, std::string name, Vec2 size) {
  GameObject& o = parent.CreateChild(std::move(name));
  auto& image = o.AddComponent<UiImage>();
  image.setSize(size);
  // The scale is set here because show hands the image's own border scale back to setSkin.
  image.setBorder({}, SpriteButton::kBorderScale);
  GameObject& l = o.CreateChild("label");
  l.transform().setLocalPosition({0, size.y * 0.04f, 0});
  auto& text = l.AddComponent<SpriteText>();
  text.setFontSize(size.y * 0.4f);
  text.setBold(true);
  text.setShadow(Color{0, 0, 0, 0.45f}, {0, -size.y * 0.035f});
  auto& toggle = o.AddComponent<SpriteToggleButton>();
  toggle.setHitArea(size);
  toggle.show();
  return toggle;
}

void SpriteToggleButton::setStates(State first, State second) {
  states_ = {std::move(first), std::move(second)};
  show();
}

void SpriteToggleButton::SetToggleState(int state, bool notify) {
  // Checked before anything changes, since the state indexes a two-element array.
  if (state != 0 && state != 1) throw std::logic_error("SpriteToggleButton:SetToggleState");
  const bool changed = state != state_;
  state_ = state;
  show();
  if (changed && notify) onStateChanged_.Invoke(state_);
}

bool SpriteToggleButton::SetToggleState(std::string_view name, bool notify) {
  // If both states share a name, state 0 wins.
  for (int i = 0; i < 2; ++i)
    if (states_[static_cast<std::size_t>(i)].name == name) {
      SetToggleState(i, notify);
      return true;
    }
  return false;
}

void SpriteToggleButton::show() {
  const State& s = states_[static_cast<std::size_t>(state_)];
  auto* image = GetComponent<UiImage>();
  // An empty skin keeps the present picture and label style; the text below still changes.
  if (image && !s.skin.empty()) image->setSkin(s.skin, image->borderScale());
  if (GameObject* l = gameObject().Find("label"))
    if (auto* text = l->GetComponent<SpriteText>()) {
      text->setText(s.label);
      if (image && !s.skin.empty()) UiSkin::styleLabel(*text, s.skin, image->size().y);
    }
}

void SpriteToggleButton::showEnabled(bool on) {
  if (auto* image = GetComponent<UiImage>()) image->setStateTint(on ? Color::white() : Color{0.6f, 0.6f, 0.6f, 0.8f});
}

void SpriteToggleButton::OnPointerClick(PointerEventData&) {
  if (!takesInput()) return;
  playClick();
  ToggleState();
}

}  // namespace zibbo
