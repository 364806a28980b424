/*
 * Switches a panel's root object on or off at once and leaves the change of transparency to a
 * canvas group that Awake finds or adds.
 */
#include "frontend/menu/BasicPanel.h"

#include "engine/GameObject.h"
#include "ui/CanvasGroup.h"

namespace zibbo {

void BasicPanel::Awake() {
  if (!Root) Root = &gameObject();
  GameObject* root = Root.get();
  CanvasGroup* group = root->GetComponent<CanvasGroup>();
  if (!group) group = &root->AddComponent<CanvasGroup>();
  group->setAlpha(0);
  _canvasGroup = group;
}

void BasicPanel::SetActive(bool value) {
  if (GameObject* root = Root.get()) root->SetActive(value);
  CanvasGroup* group = _canvasGroup.get();
  if (!group) return;
  // An earlier fade may still be running; it is stopped before the new one starts.
  group->StopFade();
  group->Fade(value ? 1.0f : 0.0f, kFadeSeconds);
}

}  // namespace zibbo
