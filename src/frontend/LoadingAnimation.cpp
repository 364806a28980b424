/*
 * Runs one shared loading overlay. Create builds the dimmer and its text; Awake then registers the
 * component as the live instance and hides its object. ShowAnimation and Hide switch that object
 * on and off through the shared reference, and Update turns the time shown into text.
 */
#include "frontend/LoadingAnimation.h"

#include <cmath>

#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {
Ref<LoadingAnimation> gIns;
const ResetHooks::Registrar reset("LoadingAnimation", [] { gIns = nullptr; });
}  // namespace

LoadingAnimation* LoadingAnimation::ins() { return gIns.get(); }

std::string LoadingAnimation::TextAt(float seconds) {
  // The time wraps every 1.2 s: 1.6 s leaves 0.4 s, which is past the first 0.3 s step and gives
  // one dot.
  const float p = std::fmod(seconds, THREE_DOTS_ANIM_TIME);
  const int dots = p < ONE_DOT_ANIMATION_TIME       ? 0
                   : p < 2 * ONE_DOT_ANIMATION_TIME ? 1
                   : p < 3 * ONE_DOT_ANIMATION_TIME ? 2
                                                    : 3;
  return "Loading" + std::string(static_cast<std::size_t>(dots), '.');
}

void LoadingAnimation::ShowAnimation() {
  LoadingAnimation* l = ins();
  if (!l) return;
  l->gameObject().SetActive(true);
  // Hide leaves the timer as it was, so each showing has to start it again.
  l->timer_ = 0;
  if (SpriteText* t = l->text()) t->setText(TextAt(0));
}

void LoadingAnimation::Hide() {
  if (LoadingAnimation* l = ins()) l->gameObject().SetActive(false);
}

void LoadingAnimation::Awake() {
  gIns = this;
  text_ = gameObject().GetComponentInChildren<SpriteText>(FindInactive::Include);
  gameObject().SetActive(false);
}

void LoadingAnimation::OnDestroy() {
  // Only the registered instance clears the reference, so an older overlay destroyed late does not
  // unregister a newer one.
  if (gIns.get() == this) gIns = nullptr;
}

void LoadingAnimation::Update() {
  timer_ += world().time().deltaTime;
  if (SpriteText* t = text()) t->setText(TextAt(timer_));
}

LoadingAnimation& LoadingAnimation::Create(GameObject& uiParent) {
  UiImage& dim = UiBuilder::ModalBlocker(uiParent, Color{0.05f, 0.03f, 0.12f, 0.72f});
  GameObject& o = dim.gameObject();
  o.setName("loading");
  // Left alignment in a box of fixed width keeps the word still while dots are added behind it.
  UiText& text = UiBuilder::Text(o, "loading text", TextAt(0), 64, Color::fromRgba8(255, 214, 74), TextAlignment::Left);
  text.setBold(true);
  text.setWrap(false);
  text.setOutline(Color::fromRgba8(40, 20, 60), 3.5f);
  text.setShadow(Color{0, 0, 0, 0.5f}, {0, -6});
  text.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
  // Added last, when the text that Awake searches for already exists.
  return o.AddComponent<LoadingAnimation>();
}

}  // namespace zibbo
