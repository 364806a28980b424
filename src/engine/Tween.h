#pragma once
// Tweens of position, scale, rotation, alpha and colour (or any value), with delay, easing,
// completion callbacks and cancel. The start value is read when the delay has passed.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/Vec.h"

namespace zibbo {

class GameObject;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutElastic, OutBack };

float applyEase(Ease ease, float t);

using TweenId = std::uint64_t;

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();

  TweenId moveLocal(GameObject& o, Vec3 to, float duration, Ease ease = Ease::Linear, float delay = 0);
  TweenId scale(GameObject& o, float to, float duration, Ease ease = Ease::Linear, float delay = 0);
  TweenId rotate(GameObject& o, float degrees, float duration, Ease ease = Ease::Linear, float delay = 0);
  // Through the object's Colorable component.
  TweenId alpha(GameObject& o, float to, float duration, Ease ease = Ease::Linear, float delay = 0);
  TweenId color(GameObject& o, Color to, float duration, Ease ease = Ease::Linear, float delay = 0);
  // A plain value from `from` to `to`, handed to `apply` every frame.
  TweenId value(float from, float to, float duration, std::function<void(float)> apply, Ease ease = Ease::Linear,
                float delay = 0);

  void onComplete(TweenId id, std::function<void()> done);
  void cancel(TweenId id);
  void cancelAll(const GameObject& o);
  bool isRunning(TweenId id) const;
  std::size_t count() const { return tweens_.size(); }

  void advance(float deltaTime);
  void forgetObjects(const std::vector<GameObject*>& objects);

 private:
  struct Tween;
  TweenId add(std::unique_ptr<Tween> t);
  std::vector<std::unique_ptr<Tween>> tweens_;
  TweenId nextId_ = 1;
};

}  // namespace zibbo
