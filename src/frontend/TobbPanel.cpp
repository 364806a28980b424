/*
 * Runs the one mascot panel that screens reach through a shared reference. Create builds the
 * sliding panel with its mascot, text and button; Awake registers the component and puts the panel
 * away. Show stores a callback and slides the panel in, and the Continue button ends that showing.
 */
#include "frontend/TobbPanel.h"

#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/SpriteAnimator.h"
#include "engine/World.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"

namespace zibbo {

namespace {
Ref<TobbPanel> gIns;
const ResetHooks::Registrar reset("TobbPanel", [] { gIns = nullptr; });

constexpr const char* kMascotTemplate = "Tobb/mascot";
constexpr Vec2 kSize{6.0f, 2.7f};
}  // namespace

TobbPanel* TobbPanel::ins() { return gIns.get(); }

void TobbPanel::Show(std::string text, TobbPanelCallback callback) {
  TobbPanel* p = ins();
  if (!p) return;
  if (SpriteText* m = p->message()) m->setText(std::move(text));
  // Replaces the callback of an earlier showing, also when the new one is empty.
  p->showCallback_ = std::move(callback);
  if (SlidingPanel* panel = p->panel()) panel->BringIn();
  // The mascot is optional: without it, or without its animator, the message still appears.
  if (GameObject* mascot = p->gameObject().Find("mascot"))
    if (auto* animator = mascot->GetComponent<SpriteAnimator>()) animator->SetTrigger("smile");
}

void TobbPanel::Awake() {
  gIns = this;
  panel_ = GetComponent<SlidingPanel>();
  if (!panel_) panel_ = gameObject().GetComponentInChildren<SlidingPanel>(FindInactive::Include);
  // Create sets the text itself; a panel built another way is served by the child's name.
  if (!message_)
    if (GameObject* m = gameObject().Find("message")) message_ = m->GetComponent<SpriteText>();
  // Starts out of view without a slide, so the panel is first seen when Show brings it in.
  if (SlidingPanel* p = panel_.get()) p->DismissImmediate();
}

void TobbPanel::OnDestroy() {
  // A panel destroyed after a newer one registered must not clear the newer one's reference.
  if (gIns.get() == this) gIns = nullptr;
}

void TobbPanel::OnButtonTobbContinue() {
  SlidingPanel* p = panel_.get();
  // A second press while it slides away must not run the callback again.
  if (p && !p->isShowing()) return;
  if (p) p->Dismiss();
  if (showCallback_) showCallback_();
}

TobbPanel& TobbPanel::Create(GameObject& parent, Vec3 home, int baseOrder) {
  SlidingPanel& panel = SlidingPanel::Create(parent, "tobb panel", home, kSize, "panel yellow", {0, -9, 0}, baseOrder);
  GameObject& o = panel.gameObject();
  // Show finds the mascot by the name given here, so the two must stay alike.
  if (GameObject* mascot = o.world().Instantiate(kMascotTemplate, &o, "mascot")) {
    mascot->transform().setLocalPosition({-1.85f, 0.08f, 0});
    mascot->transform().setLocalScale(1.0f);
  }
  GameObject& m = o.CreateChild("message");
  m.transform().setLocalPosition({0.85f, 0.4f, 0});
  auto& text = m.AddComponent<SpriteText>();
  text.setFontSize(0.3f);
  text.setBold(true);
  text.setWrapWidth(3.6f);
  text.setColor(Color::fromRgba8(58, 40, 96));
  SpriteButton& next = SpriteButton::Create(o, "continue", "Continue", "button green", {2.3f, 0.74f});
  next.gameObject().transform().setLocalPosition({0.85f, -0.75f, 0});
  next.setPlaysClickSound(true);
  auto& tobb = o.AddComponent<TobbPanel>();
  tobb.message_ = &text;
  // The listener holds a Ref and checks it, so a press after the component is gone does nothing.
  Ref<TobbPanel> self(&tobb);
  next.onClick().AddListener([self] {
    if (self) self->OnButtonTobbContinue();
  });
  return tobb;
}

}  // namespace zibbo
