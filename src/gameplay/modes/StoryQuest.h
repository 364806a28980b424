#pragma once
// The story quest, one object for the whole run: maps every level of the saved profile to its
// chapter (film or comic page), its board, its tip, the goodies it introduces, the pieces the
// launcher is made to hold, the danger-bar speed and the pre-game boosters it allows. It keeps
// no position of its own: every answer follows the saved level at once.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "puzzles/Puzzle.h"

namespace zibbo {

class Sprite;

class StoryQuest {
 public:
  static constexpr std::int32_t PUZZLE_BOARD_TYPE = 0;
  static constexpr std::int32_t NORMAL_BOARD_TYPE = 1;
  static constexpr std::int32_t TUTORIAL_PUZZLE_BOARD_TYPE = 3;
  static constexpr std::int32_t TUTORIAL_RANDOM_PUZZLE_BOARD_TYPE = 4;
  static constexpr std::int32_t NUM_OF_TITLES = 8;
  static constexpr std::string_view AIM_THEN_TAP_TO_FIRE_TEXT = "1. AIM \n2. TAP to fire";
  static constexpr std::string_view HOLD_THEN_RELEASE_TO_FIRE_TEXT = "HOLD to aim.\nRELEASE to shoot";
  static constexpr std::string_view BG_SPRITE_PATH = "StoryQuest\\Cinematic";

  // What the pre-game popup may offer on a level.
  struct BoosterGoodiesPerLevel {
    std::optional<std::string> Msg;
    std::optional<std::string> BombMsg;
    std::optional<std::string> WildcardMsg;
    std::optional<std::string> RowbuilderMsg;
    bool IsBombBoostersAllowed = true;
    bool IsRowBuilderBoostersAllowed = true;
    bool IsWildCardBoostersAllowed = true;
    std::int32_t NumOfTotalBoostersAllowed = 3;
  };

  // Made on first use, never empty.
  static StoryQuest& Instance();

  // The saved 0-based level; players see level + 1. A negative saved value (a damaged store)
  // reads as 0 and is logged; the store keeps it.
  std::int32_t level() const;
  void setLevel(std::int32_t value);
  // From the last chapter's first level on, the quest is complete and has no board.
  bool isCompleted() const { return level() >= LastLevel(); }
  std::int32_t LastLevel() const { return sortedMapCinematicToLevel.back(); }

  // Boards. Board types: 0 a story-quest board by number, 1 a random board, 3 a tutorial board
  // by number, 4 a random board with a tip.
  std::int32_t getBoardType() const;
  // Throws std::logic_error("StoryQuest:getStoryQuestPuzzleNumber") on a random level and once
  // the quest is complete.
  std::int32_t getStoryQuestPuzzleNumber() const;
  // From level 180 until the quest is complete, the two art sets are mixed.
  bool getMixMode() const;
  std::vector<ZibboTypeEnum> getValidZibboTypes() const;
  // The rows a random board fills.
  std::int32_t GetLastRow() const;
  // The first levels use the classic art set only.
  bool IsClassicZibbos() const;

  // Chapters: index -1 for levels 0 to 2, then one per first level.
  std::int32_t CinematicManagerIndex() const { return getCinematicManagerIndex(level()); }
  std::int32_t getCinematicManagerIndex(std::int32_t lvl) const;
  CinematicMode GetCinematicMode() const;
  // The level's chapter has not been shown yet.
  bool ShouldShowMovie() const;
  // The chapter picture of the level, "StoryQuest\Cinematic" and two digits (chapter + 1).
  std::string GetBgSpriteName() const;
  std::shared_ptr<const Sprite> GetBgSprite() const;

  // Tips.
  bool ShouldShowTutorialMsg() const;
  bool ShowDarkTutorialBG() const;
  // The level's tip title, empty where it has none.
  std::string GetTitle() const;
  // Words the first lesson's title for the saved control scheme.
  void UpdateTutorialAimTitle();

  // Goodie counts to show: -1 not introduced yet (hidden), 2147483647 unlimited on the
  // introduction level, else the balance.
  std::int32_t getGoodieCount(std::string_view productId, std::int32_t levelToIntroduceGoodie) const;
  std::int32_t GetPushRoofCount() const;
  std::int32_t GetDangerBarCount() const;
  std::int32_t GetClassicWildcardCount() const;
  std::int32_t GetClassicRowBuilderCount() const;
  std::int32_t GetClassicStoneCount() const;
  bool AreAllGoodieBarItemsIntroduced() const { return level() > 62; }

  // Pieces the launcher must hold on levels 0 and 1.
  bool OverideInitialZibbo() const { return OverideInitialZibboAt(level()); }
  ZibboTypeEnum GetOverideInitialZibbo() const { return GetOverideInitialZibboAt(level()); }
  bool OverideZibboOnDeck() const { return OverideZibboOnDeckAt(level(), numOfZibbosShot); }
  // Counts every call, whatever it returns.
  ZibboTypeEnum GetOverideZibboOnDeckAndIncrementZibboShot();
  void ResetNumOfZibbosShot() { numOfZibbosShot = 0; }

  float GetBombPercent() const { return 0.0f; }
  bool canGetMagicZibbos() const { return false; }
  float GetMagicZibboChance() const { return -1.0f; }
  // Factors of each rise and fall of the danger bar.
  float GetEnergyIncrementMultiplier() const;
  float GetEnergyDecrementMultiplier() const;

  // Nothing below level 22 (with the unlock text) and nothing once the quest is complete; on
  // built-in boards as many as the board has room for.
  BoosterGoodiesPerLevel GetBoostersAllowed();

  // Stages.
  bool isBoosterIntroductionLevel() const;
  bool isDangerEmptyAndViseUpIntro() const;
  bool isMixedRandomStage() const;
  bool isMixedNotRandomStage() const;
  // The level's place in its chapter; below level 3, the level itself.
  std::int32_t getCalculatedStep() const;

  // The forced-piece rules by position (a story-quest level, or a tutorial step), shared with
  // the Tutorial script.
  static bool OverideInitialZibboAt(std::int32_t position);
  static ZibboTypeEnum GetOverideInitialZibboAt(std::int32_t position);
  static bool OverideZibboOnDeckAt(std::int32_t position, std::int32_t zibbosShot);
  static ZibboTypeEnum GetOverideZibboOnDeckAt(std::int32_t position, std::int32_t zibbosShot);

  // The tip titles of the lesson levels; entry 0 follows the control scheme.
  static std::array<std::string, NUM_OF_TITLES>& titles();
  static std::string defaultTitle(std::int32_t index);
  static std::string_view aimTitle(Controls controls);

  std::int32_t numOfZibbosShot = 0;
  // Only for counting the room for boosters, so that the play screen's board is never touched.
  Puzzle puzzle;
  std::vector<std::int32_t> sortedMapCinematicToLevel;
  std::map<std::int32_t, std::int32_t> firstLeveLToCinematicIndex;
  std::map<std::int32_t, std::int32_t> stageFirstLvlToTutorialOffsetMap;
  std::map<std::int32_t, bool> isSpriteModeByCinematicIndex;

 private:
  StoryQuest();
  void addStagePuzzle(std::int32_t puzzleNumber);
  // The level's board number, or none on random levels and once the quest is complete.
  std::optional<std::int32_t> boardNumber() const;
};

}  // namespace zibbo
