#pragma once
// The transparency of an object and everything below it, with whether they take input, and a
// fade of the transparency that can be stopped. Groups nest: alphas multiply.
#include "engine/Component.h"
#include "engine/Tween.h"

namespace zibbo {

class GameObject;

class CanvasGroup : public Component {
 public:
  CanvasGroup() = default;
  explicit CanvasGroup(float alpha) : alpha_(alpha) {}

  float alpha() const { return alpha_; }
  void setAlpha(float alpha);
  // Controls below do nothing while false; they still stop the pointer.
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // While false the pointer passes through to what lies beneath.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

  // Fades from the current alpha; a running fade stops first.
  void Fade(float to, float duration, Ease ease = Ease::Linear);
  void StopFade();
  bool fading() const;

  void OnDestroy() override { StopFade(); }

  // What the groups from `object` up to the root make of it.
  static float alphaFor(const GameObject& object);
  static bool interactableFor(const GameObject& object);
  static bool blocksRaycastsFor(const GameObject& object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  TweenId fade_ = 0;
};

}  // namespace zibbo
