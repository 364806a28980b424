#pragma once
// The sliding menu's panel base: a root object shown and hidden at once, whose transparency
// fades in or out over half a second.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class CanvasGroup;
class GameObject;

class BasicPanel : public Component {
 public:
  static constexpr float kFadeSeconds = 0.5f;

  // The root starts invisible; without a root the panel's own object is it.
  void Awake() override;
  void Start() override {}
  void SetActive(bool value);

  Ref<GameObject> Root;
  Ref<CanvasGroup> _canvasGroup;
};

}  // namespace zibbo
