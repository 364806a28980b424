#pragma once
// What every play-screen test needs around the scene "Game": a memory profile, a fake clock,
// scripted ads, a fixed random source, a headless world, and frames stepped with times exact
// in binary. The scene itself is the deriving fixture's.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Clock.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "engine/RandomSource.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/GameManager.h"
#include "profile/PlayerData.h"
#include "services/AdMediationService.h"
#include "services/FakeAdMediationService.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"

namespace zibbo::testing {

class HeadlessPlayTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 64.0f;

  // A fresh profile that has seen the pause tip, sound on, and "the menus" counting visits.
  void SetUp() override {
    ResetHooks::resetAll();
    PlayerData::setFirstTimeHowToPauseShown(true);
    PlayerData::setSfxActive(true);
    world.registerScene("Top Level Menu", [this](Scene&) { ++menuLoads; });
  }
  void TearDown() override {
    world.UnloadAllScenes();
    ResetHooks::resetAll();
  }

  // The scene left and the profile forgotten, back to SetUp's: for the next case of a table.
  void leaveOnAFreshProfile() {
    world.UnloadAllScenes();
    step();
    store.deleteAll();
    PlayerData::setFirstTimeHowToPauseShown(true);
    PlayerData::setSfxActive(true);
  }

  // A new game, started and stepped through its first frame.
  GameManager& start(GameModeEnum mode, std::uint32_t seed, bool resume, ZibboSet set) {
    GameSetup::SetupNewGame(mode, DifficultyEnum::Medium, set, resume, 0, 0, 0);
    GameSetup::seed = seed;
    // The run's audio manager, as the start scene leaves it before a game.
    AudioManager::CreateIfMissing(world);
    world.LoadSceneNow("Game");
    step();
    GameManager* manager = GameManager::i();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  // As the app does, a frame first runs what was posted to the main-thread queue, when a test
  // registers one.
  void step(float dt = kFrame) {
    if (auto* queue = Services::find<MainThreadQueue>()) queue->drain();
    world.step(dt);
    world.endOfFrame();
    world.input().beginFrame();
  }
  void steps(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) step(dt);
  }

  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  FakeClock clock;
  ScopedService<Clock> clockGuard{&clock};
  RandomSource random{7};
  ScopedService<RandomSource> randomGuard{&random};
  FakeAdMediationService ads;
  ScopedService<AdMediationService> adsGuard{&ads};
  World world{&clock};
  int menuLoads = 0;
};

}  // namespace zibbo::testing
