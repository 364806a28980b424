#pragma once
// The play screen's controller in a headless world, with a launcher template standing where the
// real one does and a scene holding only the controller and its panels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "gameplay/HeadlessPlayFixture.h"
#include "gameplay/board/GameConstants.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/board/ZibboSetManager.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/GameCompleteManager.h"
#include "gameplay/screen/GameManager.h"
#include "gameplay/screen/PausePanel.h"
#include "profile/PlayerData.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo::testing {

class PlayScreenTest : public HeadlessPlayTest {
 protected:
  static constexpr float kTopEdgeOfGun = -2.6757049f;

  void SetUp() override {
    HeadlessPlayTest::SetUp();
    for (ZibboSet set : {ZibboSet::Classic, ZibboSet::New}) {
      world.registerTemplate(ZibboSetManager::GetGunTemplate(set), [](GameObject& gun) {
        gun.CreateChild("gun base").transform().setLocalPosition({0, kTopEdgeOfGun, 0});
        gun.CreateChild("cannon");
        gun.CreateChild("energy");
      });
      world.registerTemplate(ZibboSetManager::GetBackgroundTemplate(set), [set](GameObject& background) {
        background.CreateChild(set == ZibboSet::Classic ? "classic backdrop" : "new backdrop");
        background.CreateChild("fog blue");
      });
    }
    world.registerScene("Game", [this](Scene& scene) { build(scene); });
  }

  // The scene's objects the controller and its panels need; tests may add more.
  virtual void build(Scene& scene) {
    scene.CreateObject("vise");
    GameObject& pause = scene.CreateObject("pause");
    pause.AddComponent<PausePanel>();
    pause.CreateChild("pause panel");
    scene.CreateObject("game complete").AddComponent<GameCompleteManager>();
    scene.CreateObject("Game Manager").AddComponent<GameManager>();
  }

  // A new game of that mode, started and stepped through its first frame.
  GameManager& start(GameModeEnum mode, std::uint32_t seed = 1234, bool resume = false,
                     ZibboSet set = ZibboSet::Classic) {
    return HeadlessPlayTest::start(mode, seed, resume, set);
  }
  void pressBack() {
    world.input().backPressed = true;
    step();
  }
  GameplayManager& playfield() { return *GameManager::i()->getGameplayManager(); }
  // Ends the round in a win: the board is emptied and the board step notices.
  void clearBoard() {
    playfield().zibboBoard->RemoveAllZibbos();
    for (int i = 0; i < 2000 && GameManager::i()->state == GameState::Play; ++i) step();
  }
};

}  // namespace zibbo::testing
