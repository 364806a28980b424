#pragma once
// The scene "Game" as the app builds it, for the end of rounds: games of any mode and
// difficulty, rounds won or lost on the spot, the remote settings at their defaults, and a
// store that keeps only what was flushed when the app is killed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "gameplay/GameSceneFixture.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/modes/Options.h"
#include "gameplay/screen/GameCompleteManager.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "services/FakeRemoteConfigService.h"
#include "services/RemoteConfigService.h"
#include "store/MemoryStore.h"

namespace zibbo::testing {

// A store whose flush is what survives a kill.
class FlushedStore : public MemoryStore {
 public:
  void flush() override { onDisk_ = table(); }
  // What a restart after a kill finds.
  void kill() {
    deleteAll();
    for (const auto& [key, value] : onDisk_) put(key, value);
  }

 private:
  Table onDisk_;
};

class EndOfGameTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    remote.SetDefaultsAsync(RemoteConfigSettings::getRemoteConfigDefaultsDict(), {});
  }

  // A new game of that mode and difficulty, started and stepped through a frame.
  GameManager& startGame(GameModeEnum mode, DifficultyEnum difficulty, std::uint32_t seed = 1234, bool resume = false) {
    GameSetup::SetupNewGame(mode, difficulty, ZibboSet::New, resume, 0, 0, 0);
    GameSetup::seed = seed;
    return load();
  }
  // The daily game of that date id (its seed), from its first round.
  GameManager& startGameOfTheDay(std::uint32_t date) {
    GameSetup::SetupNewGameOfTheDay(GameModeEnum::Classic, DifficultyEnum::Medium, ZibboSet::New, false, date, true, 1);
    return load();
  }
  GameManager& load() {
    world.LoadSceneNow(GameScene::kName);
    step();
    GameManager* manager = GameManager::i();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  // The app killed where it stands, and started again on the store as last flushed.
  void killAndRestart() {
    world.UnloadAllScenes();
    step();
    ResetHooks::resetAll();
    flushed.kill();
    remote.SetDefaultsAsync(RemoteConfigSettings::getRemoteConfigDefaultsDict(), {});
  }

  GameManager& gm() { return *GameManager::i(); }
  GameplayManager& playfield() { return *gm().getGameplayManager(); }
  ZibboBoard& board() { return *playfield().zibboBoard; }
  GameStats& stats() { return gm().gameStats(); }
  GameCompleteManager& complete() { return *GameCompleteManager::ins(); }

  bool stepUntil(const std::function<bool()>& done, int limit = 4000) {
    for (int i = 0; i < limit && !done(); ++i) step();
    return done();
  }
  // The round won at once: the board is emptied and play goes on to the end-of-game screen.
  void winRound() {
    board().RemoveAllZibbos();
    ASSERT_TRUE(stepUntil([this] { return gm().state == GameState::GameOver; })) << "the round never ended";
  }
  // The round lost at once: the launcher finds no cell for its shot; the continue offer is off.
  void loseRound() {
    remote.setActiveValue("ReviveOfferEnabled", "false");
    playfield().gun->couldntFire = true;
    ASSERT_TRUE(stepUntil([this] { return gm().state == GameState::GameOver; })) << "the round never ended";
    remote.clearActiveValues();
  }
  static std::string textOf(const Ref<TextRenderer>& label) { return label ? label->text() : "<none>"; }
  static bool shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
  // The overview's rows in the order of GameCompleteManager::ScoreLabelEnum.
  std::vector<std::string> rows(bool gameOfTheDay = false) {
    std::vector<std::string> out;
    for (const auto& label : gameOfTheDay ? complete().GODScoreLabels : complete().scoreLabels)
      out.push_back(textOf(label));
    return out;
  }
  std::string difficultyPlayed() { return std::string(enumName(gm().options().getInGameDifficulty())); }

  FlushedStore flushed;
  ScopedService<KeyValueStore> flushedGuard{&flushed};
  FakeRemoteConfigService remote;
  ScopedService<RemoteConfigService> remoteGuard{&remote};
};

}  // namespace zibbo::testing
