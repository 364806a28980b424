/*
 * Assembles the how-to-play scene from nothing. Skins, click sound and audio come first, then
 * input events, the camera and an optional background, and last the UI root with the pages. Next
 * is bound to the plain page turn, so the last page leaves through InstructionManager for a menu
 * scene.
 */
#include "gameplay/screen/InstructionsScene.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "frontend/AudioManager.h"
#include "frontend/FixedCameraWidth.h"
#include "frontend/FixedUIRootWidth.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/UiArtSkins.h"
#include "gameplay/screen/InstructionManager.h"
#include "ui/EventSystem.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiRoot.h"
#include "ui/UiSound.h"

namespace zibbo {

void InstructionsScene::Build(Scene& scene) {
  UiArtSkins::define();
  UiSound::setClickHook(&AudioManager::PlayButtonClick);
  AudioManager::CreateIfMissing(scene.world());
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.transform().setLocalPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  camera.setBackgroundColor(Color::fromRgba8(30, 40, 90));
  cam.AddComponent<FixedCameraWidth>();
  // The background is optional: without the sprite the camera's plain colour shows instead.
  if (Resources::hasSprite("Menu/background")) {
    GameObject& sky = scene.CreateObject("background");
    sky.AddComponent<SpriteRenderer>(Resources::getSprite("Menu/background")).setSortingOrder(-100);
  }
  UiRoot& root = UiBuilder::Root(scene, UiRoot::kDefaultDesignHeight);
  root.gameObject().AddComponent<FixedUIRootWidth>();
  RectTransform& rect = UiBuilder::Rect(root.gameObject(), "Instructions");
  // Attached before Build because Build stores the page handles in this component.
  auto& pages = rect.gameObject().AddComponent<InstructionManager>();
  Ref<InstructionManager> self(&pages);
  InstructionPages::Build(rect.gameObject(), pages, [self] {
    if (self) self->OnNextButton();
  });
  // Leaving the screen calls LoadingAnimation::ShowAnimation, so this scene creates its own
  // loading text.
  LoadingAnimation::Create(root.gameObject());
}

}  // namespace zibbo
