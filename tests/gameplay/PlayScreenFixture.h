#pragma once
// The play screen's controller in a headless world: a memory profile, a fake clock, scripted
// ads, a launcher template standing where the real one does, and a scene holding the
// controller and its end-of-game screen. Frames are stepped with times exact in binary.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "gameplay/GameCompleteManager.h"
#include "gameplay/GameConstants.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameSetup.h"
#include "gameplay/GameStats.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Gun.h"
#include "gameplay/PausePanel.h"
#include "gameplay/Zibbo.h"
#include "gameplay/ZibboBoard.h"
#include "gameplay/ZibboSetManager.h"
#include "profile/PlayerData.h"
#include "services/AdService.h"
#include "services/FakeAdService.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo::testing {

class PlayScreenTest : public ::testing::Test {
 protected:
  static constexpr float kTopEdgeOfGun = -2.6757049f;
  static constexpr float kFrame = 1.0f / 64.0f;

  void SetUp() override {
    ResetHooks::resetAll();
    PlayerData::setFirstTimeHowToPauseShown(true);
    PlayerData::setSfxActive(true);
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
    world.registerScene("Top Level Menu", [this](Scene&) { ++menuLoads; });
  }
  void TearDown() override {
    world.UnloadAllScenes();
    ResetHooks::resetAll();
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
    GameSetup::SetupNewGame(mode, DifficultyEnum::Medium, set, resume, 0, 0, 0);
    GameSetup::seed = seed;
    world.LoadSceneNow("Game");
    step();
    GameManager* manager = GameManager::i();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  void step(float dt = kFrame) {
    world.step(dt);
    world.endOfFrame();
    world.input().beginFrame();
  }
  void steps(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) step(dt);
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

  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  FakeClock clock;
  ScopedService<Clock> clockGuard{&clock};
  RandomSource random{7};
  ScopedService<RandomSource> randomGuard{&random};
  FakeAdService ads;
  ScopedService<AdService> adsGuard{&ads};
  World world{&clock};
  int menuLoads = 0;
};

}  // namespace zibbo::testing
