/*
 * Sets up the play scene in code: a camera at z -10 with its fixed-width component, then the
 * game-complete manager and last the game manager, each on its own object.
 */
#include "gameplay/GameScene.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "frontend/FixedCameraWidth.h"
#include "gameplay/GameCompleteManager.h"
#include "gameplay/GameManager.h"

namespace zibbo {

void GameScene::Build(Scene& scene) {
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.transform().setLocalPosition({0, 0, -10});
  cam.AddComponent<Camera>();
  cam.AddComponent<FixedCameraWidth>();
  scene.CreateObject("game complete").AddComponent<GameCompleteManager>();
  scene.CreateObject("Game Manager").AddComponent<GameManager>();
}

}  // namespace zibbo
