/*
 * Plays the count on a scene object while the controller's frame step stays blocked, then throws
 * the object's body off the screen. Show finds the component, even on an inactive object, and
 * starts CountDown, which clears the controller's blockUpdateAndInput after the launch. The
 * controller sets that flag right after asking, so it has to be cleared in a later frame, also
 * when there is no countdown to show.
 */
#include "gameplay/screen/CountDownAnimation.h"

#include "core/Log.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/Rigidbody2D.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteSheet.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "gameplay/screen/GameManager.h"

namespace zibbo {

Ref<CountDownAnimation> CountDownAnimation::ins_;
Ref<GameManager> CountDownAnimation::gameManager_;

namespace {
const ResetHooks::Registrar reset("CountDownAnimation", [] { CountDownAnimation::Reset(); });
}  // namespace

void CountDownAnimation::Reset() { gameManager_ = nullptr; }

void CountDownAnimation::Show(GameManager* manager) {
  CountDownAnimation* countdown = ins();
  if (!countdown) {
    // Never woken: the layout made its object inactive.
    if (World* world = World::current()) countdown = world->FindObjectOfType<CountDownAnimation>(FindInactive::Include);
  }
  if (countdown) {
    countdown->show(manager);
    return;
  }
  gameManager_ = manager;
  // The controller blocks its frame step right after asking; with nothing to count it would
  // stay blocked.
  log::warning("CountDownAnimation: no countdown in the scene; play goes on");
  // The routine runs on the manager itself, so the manager has to be attached to an object to host
  // it.
  if (manager && manager->attached()) manager->StartCoroutine(unblockNextFrame(manager));
}

void CountDownAnimation::show(GameManager* manager) {
  gameManager_ = manager;
  // Set before SetActive: Start hides the object again when it finds shown_ still false.
  shown_ = true;
  gameObject().SetActive(true);
  // Asking again during a count restarts it, so two routines never run side by side; zero means
  // none is running.
  if (counting_ != 0) StopCoroutine(counting_);
  counting_ = StartCoroutine(CountDown());
}

void CountDownAnimation::Awake() { ins_ = this; }

void CountDownAnimation::Start() {
  // A countdown asked for before its first frame keeps its object.
  if (!shown_) gameObject().SetActive(false);
}

Routine CountDownAnimation::CountDown() {
  co_await WaitForSeconds(START_DELAY);
  // launch leaves the body dynamic, so a repeated count has to take it back from physics before
  // placing it.
  if (auto* body = GetComponent<Rigidbody2D>()) body->setKinematic(true);
  Transform& t = transform();
  t.setPosition({0.0f, 0.0f, t.position().z});
  t.setRotation(0.0f);
  AudioClipExtension::Play2D(AudioManager::clip(&AudioManager::countDown));
  if (auto* animator = GetComponent<SpriteAnimator>(); animator && animator->sheet() && animator->sheet()->animation(0))
    animator->Play(0);

  co_await WaitForSeconds(COUNT_TIME);
  launch();
  counting_ = 0;
  if (GameManager* manager = gameManager_.get()) manager->blockUpdateAndInput = false;
}

void CountDownAnimation::launch() {
  auto* body = GetComponent<Rigidbody2D>();
  if (!body) return;
  body->setKinematic(false);
  int r = 0;
  float u = 0.0f;
  if (auto* random = Services::find<RandomSource>()) {
    r = random->rangeInt(-LAUNCH_FORCE_X_RANGE, LAUNCH_FORCE_X_RANGE);
    u = random->value();
  } else {
    log::warning("CountDownAnimation: no random source registered; the countdown flies straight up");
  }
  // With r = 5000 the impulse is (5000, 20000) × 0.02 = (100, 400), which gives a mass of 64 a
  // speed of (1.5625, 6.25).
  body->AddForce(Vec2{static_cast<float>(r), LAUNCH_FORCE_Y} * LAUNCH_FORCE_TIME, ForceMode2D::Impulse);
  body->AddTorque(u * LAUNCH_TORQUE * LAUNCH_FORCE_TIME, ForceMode2D::Impulse);
}

Routine CountDownAnimation::unblockNextFrame(Ref<GameManager> manager) {
  co_await WaitNextFrame();
  if (GameManager* m = manager.get()) m->blockUpdateAndInput = false;
}

}  // namespace zibbo
