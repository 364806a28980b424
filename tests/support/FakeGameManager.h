#pragma once
// A play screen without the screen, for rules tests, catalogue tests and benchmarks: it records
// the goodie-bar and launcher calls, answers the flags set on it and scripts the unseeded draws.
// Free of gtest, so the benchmarks can use it too.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/StyleBonus.h"
#include "gameplay/modes/Options.h"
#include "gameplay/modes/Story.h"
#include "gameplay/modes/Tutorial.h"
#include "puzzles/Puzzle.h"

namespace zibbo::testing {

// The y of the launcher base that puts the ceiling's start at its top.
constexpr float kTopEdgeOfGun = -2.6757049f;

class FakeGameManager : public GameManagerInterface {
 public:
  FakeGameManager() : options_(this), stats_(this), styleBonus_(this) {}
  FakeGameManager(GameModeEnum mode, DifficultyEnum difficulty) : FakeGameManager() {
    options_.mode = mode;
    options_.difficulty = difficulty;
    options_.inGameDifficulty = difficulty;
  }

  Options& options() override { return options_; }
  GameStats& gameStats() override { return stats_; }
  Puzzle* puzzle() override { return &puzzle_; }
  Story* story() override { return &story_; }
  Tutorial* tutorial() override { return &tutorial_; }
  GameplayManager* getGameplayManager() override { return playfield; }
  bool continuingFromSavedGame() const override { return continuing; }
  std::int32_t numGamesWithoutRestarting() const override { return gamesWithoutRestarting; }
  bool OldAimEnabled() const override { return oldAim; }
  bool IsSocialLoggedIn() const override { return loggedIn; }
  void updatePushRoofCount(std::int32_t count, bool shouldHide) override {
    pushRoofCounts.emplace_back(count, shouldHide);
  }
  void FlashViseGoodie() override { ++viseFlashes; }

  // The launcher's and the frame step's calls of the play screen.
  void SetupGunPositions(Gun& /*gun*/) override { ++gunPositionSetups; }
  void SetGoodieIconsToClassicIcons() override { ++classicIconSwitches; }
  void updateGoodieCount(GoodieTypes goodie, std::int32_t count, bool shouldHide) override {
    goodieCounts.push_back({goodie, count, shouldHide});
  }
  void FlashDangerGoodie() override { ++dangerFlashes; }
  void showStorePanel(GoodieTypes goodieType) override { storePanels.push_back(goodieType); }
  bool mouseClick() const override { return pointerDown; }
  bool isTapIdentifiedByTouchGestureRecorder() const override { return tapThisFrame; }
  Controls controls() const override { return controlScheme; }
  bool LaserAimEnabled() const override { return laserAim; }
  bool sentEndOfGameMessage() const override { return endOfGameMessageSent; }
  void setContinuingFromSavedGame(bool value) override { continuing = value; }

  // Unseeded draws come from the scripts when given, else the lower end.
  float randomNumber(float min, float max) override {
    if (numbers.empty()) return min;
    const float v = numbers.front();
    numbers.pop_front();
    return std::clamp(v, std::min(min, max), std::max(min, max));
  }
  std::int32_t randomInt(std::int32_t min, std::int32_t max) override {
    if (ints.empty()) return min;
    const std::int32_t v = ints.front();
    ints.pop_front();
    return std::clamp(v, min, max - 1);
  }

  StyleBonus& styleBonus() { return styleBonus_; }
  Puzzle& puzzleObject() { return puzzle_; }
  Story& storyObject() { return story_; }
  Tutorial& tutorialObject() { return tutorial_; }

  GameplayManager* playfield = nullptr;
  bool continuing = false;
  std::int32_t gamesWithoutRestarting = 0;
  bool oldAim = false;
  bool loggedIn = false;
  std::vector<std::pair<std::int32_t, bool>> pushRoofCounts;
  int viseFlashes = 0;
  std::deque<float> numbers;
  std::deque<std::int32_t> ints;

  struct GoodieCount {
    GoodieTypes goodie;
    std::int32_t count;
    bool shouldHide;
    bool operator==(const GoodieCount&) const = default;
  };
  int gunPositionSetups = 0;
  int classicIconSwitches = 0;
  std::vector<GoodieCount> goodieCounts;
  int dangerFlashes = 0;
  std::vector<GoodieTypes> storePanels;
  bool pointerDown = false;
  bool tapThisFrame = false;
  Controls controlScheme = Controls::TAP_AND_DRAG;
  bool laserAim = false;
  bool endOfGameMessageSent = false;

 private:
  Options options_;
  GameStats stats_;
  StyleBonus styleBonus_;
  Puzzle puzzle_;
  Story story_;
  Tutorial tutorial_;
};

}  // namespace zibbo::testing
