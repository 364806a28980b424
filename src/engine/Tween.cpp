/*
 * Keeps a list of running tweens and moves them all on by one frame step in advance(). The
 * starting methods only queue a record and return its id; no object or value changes until
 * advance() reaches it. A tween waits out its delay, reads its start value, then writes eased
 * values until its duration is used up. Cancelling empties a slot in the list, and the next
 * advance() removes the empty slots before it runs the completion callbacks.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Colorable.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace zibbo {

// Maps progress to an eased factor, with t held to 0..1 first. The result itself may leave that
// range: OutBack at 0.5 gives 1 - 0.338 + 0.425, about 1.088, so the tweened value passes its goal
// and comes back.
float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float pi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // Both halves give 0.5 at t = 0.5, so there is no jump where they meet.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::OutElastic:
      // The formula gives about 1.0005 at t = 1, so the ends are returned exactly and the tween
      // lands on its goal.
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
  }
  return t;
}

// One record serves all kinds: Move uses the V pair, Color the C pair, and the others the F pair.
// Only Value tweens use apply.
struct TweenManager::Tween {
  enum class Kind { Move, Scale, Rotate, Alpha, Color, Value } kind;
  TweenId id = 0;
  Ref<GameObject> target;
  // Tells a Value tween, which has no target, from one whose object is gone; advance() drops the
  // latter.
  bool hasTarget = false;
  float duration = 0, delay = 0, elapsed = 0;
  Ease ease = Ease::Linear;
  bool started = false;
  Vec3 fromV, toV;
  Color fromC, toC;
  float fromF = 0, toF = 0;
  std::function<void(float)> apply;
  std::function<void()> done;
};

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// Ids count up from 1 and are not reused, so an old id cannot reach a later tween and 0 is never
// handed out.
TweenId TweenManager::add(std::unique_ptr<Tween> t) {
  t->id = nextId_++;
  const TweenId id = t->id;
  tweens_.push_back(std::move(t));
  return id;
}

namespace {
// The first component that casts to Colorable wins; with none the result is null, and alpha and
// colour tweens then run their time without writing anything.
Colorable* colorableOf(GameObject& o) {
  for (const auto& c : o.components())
    if (auto* col = ClassCast::to<Colorable>(c.get())) return col;
  return nullptr;
}
}  // namespace

// The shared body of the five object tweens. It relies on the parameter names o, duration, ease
// and delay of the function around it, and it returns, so nothing can follow it there.
#define ZIBBO_TWEEN(kindName, field, toValue)          \
  auto t = std::make_unique<Tween>();                  \
  t->kind = Tween::Kind::kindName;                     \
  t->target = &o;                                      \
  t->hasTarget = true;                                 \
  t->duration = duration;                              \
  t->ease = ease;                                      \
  t->delay = delay;                                    \
  t->field = toValue;                                  \
  return add(std::move(t));

TweenId TweenManager::moveLocal(GameObject& o, Vec3 to, float duration, Ease ease, float delay) {
  ZIBBO_TWEEN(Move, toV, to)
}
TweenId TweenManager::scale(GameObject& o, float to, float duration, Ease ease, float delay) {
  ZIBBO_TWEEN(Scale, toF, to)
}
TweenId TweenManager::rotate(GameObject& o, float degrees, float duration, Ease ease, float delay) {
  ZIBBO_TWEEN(Rotate, toF, degrees)
}
TweenId TweenManager::alpha(GameObject& o, float to, float duration, Ease ease, float delay) {
  ZIBBO_TWEEN(Alpha, toF, to)
}
TweenId TweenManager::color(GameObject& o, Color to, float duration, Ease ease, float delay) {
  ZIBBO_TWEEN(Color, toC, to)
}
#undef ZIBBO_TWEEN

TweenId TweenManager::value(float from, float to, float duration, std::function<void(float)> apply, Ease ease,
                            float delay) {
  auto t = std::make_unique<Tween>();
  t->kind = Tween::Kind::Value;
  t->duration = duration;
  t->ease = ease;
  t->delay = delay;
  // The start is given here, so advance() has nothing to read when this tween begins.
  t->fromF = from;
  t->toF = to;
  t->apply = std::move(apply);
  return add(std::move(t));
}

// Replaces an earlier callback of the same tween. An id that has finished or was cancelled matches
// nothing, and the callback is dropped.
void TweenManager::onComplete(TweenId id, std::function<void()> done) {
  for (auto& t : tweens_)
    if (t && t->id == id) t->done = std::move(done);
}

// Empties the slot instead of erasing it, because advance() walks the list by index. The
// completion callback goes with the tween and does not run.
void TweenManager::cancel(TweenId id) {
  for (auto& t : tweens_)
    if (t && t->id == id) t.reset();
}

void TweenManager::cancelAll(const GameObject& o) {
  for (auto& t : tweens_)
    if (t && t->hasTarget && t->target.handle() == o.handle()) t.reset();
}

bool TweenManager::isRunning(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) { return t && t->id == id; });
}

void TweenManager::forgetObjects(const std::vector<GameObject*>& objects) {
  for (auto& t : tweens_)
    if (t && t->hasTarget)
      for (GameObject* o : objects)
        if (t->target.handle() == o->handle()) {
          t.reset();
          // The slot is now null, so comparing it with further objects would dereference nothing.
          break;
        }
}

void TweenManager::advance(float deltaTime) {
  // Fixed before the loop: tweens added by an apply callback wait for the next frame.
  const std::size_t count = tweens_.size();
  std::vector<std::function<void()>> finished;
  for (std::size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    if (!t) continue;
    GameObject* o = t->hasTarget ? t->target.get() : nullptr;
    // The object is gone, so the tween ends without its completion callback.
    if (t->hasTarget && !o) {
      tweens_[i].reset();
      continue;
    }
    float dt = deltaTime;
    if (t->delay > 0) {
      t->delay -= dt;
      if (t->delay > 0) continue;
      // With a delay of 0.1 and a step of 0.25 the delay falls to -0.15, and the tween starts with
      // 0.15 already elapsed.
      dt = -t->delay;  // the part of this frame after the delay
      t->delay = 0;
    }
    // Read once, after the delay, so a tween queued behind another starts from where that one left
    // the object.
    if (!t->started) {
      t->started = true;
      switch (t->kind) {
        case Tween::Kind::Move: t->fromV = o->transform().localPosition(); break;
        case Tween::Kind::Scale: t->fromF = o->transform().localScale(); break;
        case Tween::Kind::Rotate: t->fromF = o->transform().localRotation(); break;
        case Tween::Kind::Alpha:
        case Tween::Kind::Color:
          if (auto* c = colorableOf(*o)) {
            t->fromC = c->color();
            t->fromF = t->fromC.a;
          }
          break;
        case Tween::Kind::Value: break;
      }
    }
    t->elapsed += dt;
    // A duration of zero or less finishes in its first step and avoids the division.
    const float raw = t->duration <= 0 ? 1.0f : std::min(1.0f, t->elapsed / t->duration);
    const float k = applyEase(t->ease, raw);
    auto lerp = [k](float a, float b) { return a + (b - a) * k; };
    switch (t->kind) {
      case Tween::Kind::Move:
        o->transform().setLocalPosition(
            {lerp(t->fromV.x, t->toV.x), lerp(t->fromV.y, t->toV.y), lerp(t->fromV.z, t->toV.z)});
        break;
      case Tween::Kind::Scale: o->transform().setLocalScale(lerp(t->fromF, t->toF)); break;
      case Tween::Kind::Rotate: o->transform().setLocalRotation(lerp(t->fromF, t->toF)); break;
      case Tween::Kind::Alpha:
        // Takes red, green and blue from the current colour, so only the alpha is overwritten.
        if (auto* c = colorableOf(*o)) c->setColor(c->color().withAlpha(lerp(t->fromF, t->toF)));
        break;
      case Tween::Kind::Color:
        if (auto* c = colorableOf(*o))
          c->setColor({lerp(t->fromC.r, t->toC.r), lerp(t->fromC.g, t->toC.g), lerp(t->fromC.b, t->toC.b),
                       lerp(t->fromC.a, t->toC.a)});
        break;
      case Tween::Kind::Value:
        if (t->apply) t->apply(lerp(t->fromF, t->toF));
        break;
    }
    if (raw >= 1.0f) {
      // Moved out because the tween is destroyed on the next line. The callbacks run after the
      // list is tidied, so they can add or cancel tweens, and their own tween no longer counts as
      // running.
      if (t->done) finished.push_back(std::move(t->done));
      tweens_[i].reset();
    }
  }
  tweens_.erase(std::remove(tweens_.begin(), tweens_.end(), nullptr), tweens_.end());
  for (auto& f : finished) f();
}

}  // namespace zibbo
