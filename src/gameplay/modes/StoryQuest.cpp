/*
 * Turns the saved level into the rules of a story-quest round: board type and number, chapter,
 * tutorial text, forced pieces, danger-bar factors, goodie counts and boosters. The level is read
 * from the profile at each query, and constant tables of level ranges decide most answers. The
 * constructor builds the chapter list, which getCinematicManagerIndex searches and boardNumber
 * uses to turn a level into a tutorial board. The single instance is made on first use and dropped
 * by the reset hook, which also restores the titles.
 */
#include "gameplay/modes/StoryQuest.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "profile/GameInventory.h"
#include "profile/PlayerData.h"

namespace zibbo {

namespace {

using T = ZibboTypeEnum;

// A function-local static is built on first use, so it does not depend on the order in which
// static objects of different source files are initialised.
std::unique_ptr<StoryQuest>& slot() {
  static std::unique_ptr<StoryQuest> s;
  return s;
}

// The last negative saved level that was logged, so that a damaged value is reported once
// rather than at every query.
std::optional<std::int32_t>& loggedBadLevel() {
  static std::optional<std::int32_t> l;
  return l;
}

// Indexed by tutorial board number minus one; UpdateTutorialAimTitle fills entry 0.
constexpr std::array<std::string_view, StoryQuest::NUM_OF_TITLES> kTitles = {
    "",  // the control-scheme text
    "Watch The DANGER BAR",
    "Use the WALLS!",
    "Tap STONE on bottom to destroy the Dullbones!",
    "Tap ROW BUILDER to spread out & infiltrate the Dullbones!",
    "Tap WILD CARD on bottom match any 2 Zibbos you touch!",
    "Tap the Danger capsule on bottom to empty the Danger Bar!",
    "Tap the Vice button on the bottom to push the ceiling up!",
};

// Chapter starts as story-quest board numbers; the chapter's first level is one less.
constexpr std::array<std::int32_t, 14> kChapterFirstBoards = {4, 8, 14, 26, 37, 39, 56, 60, 63, 79, 96, 168, 181, 304};
// Chapters shown as a comic page rather than a film.
constexpr std::array<std::int32_t, 3> kComicPageChapters = {-1, 4, 7};
// The first tutorial board of the chapters that play or tip from tutorial boards.
constexpr std::int32_t kFirstTutorialBoard = 1;
// Must equal the first level of a chapter, since boardNumber looks up the tutorial offset by that
// level. Board 60 in kChapterFirstBoards gives level 59.
constexpr std::int32_t kClassicMagicFirstLevel = 59;
constexpr std::int32_t kClassicMagicTutorialBoard = 4;
constexpr std::int32_t kEmptyDangerFirstLevel = 36;

// Levels below the first chapter have chapter index -1.
constexpr std::int32_t kFirstChapterLevel = 3;
// Counted from 0, so the message to the player shows it plus one.
constexpr std::int32_t kBoosterUnlockLevel = 22;

// Half-open, so neighbouring ranges can share a bound without overlapping: {180, 184} ends at
// level 183 and {184, 303} starts at 184.
struct LevelRange {
  std::int32_t from, to;  // to excluded
  bool holds(std::int32_t lvl) const { return lvl >= from && lvl < to; }
};

constexpr LevelRange kClassicZibbos{0, 3};
constexpr LevelRange kClassicMagicIntro{59, 62};
constexpr LevelRange kBoosterIntro{22, 25};
constexpr LevelRange kDangerEmptyAndViseUpIntro{36, 38};
constexpr LevelRange kMixedRandom{180, 184};
constexpr LevelRange kMixedNotRandom{184, 303};

// Board type by level, first match wins; every other level plays its story-quest board.
struct BoardTypeRule {
  LevelRange levels;
  std::int32_t boardType;
};
// Levels 184 to 302 are left out on purpose of the lookup: they mix the art sets but still play
// numbered story-quest boards.
constexpr std::array<BoardTypeRule, 5> kBoardTypes = {{
    {kClassicZibbos, StoryQuest::TUTORIAL_PUZZLE_BOARD_TYPE},
    {kClassicMagicIntro, StoryQuest::TUTORIAL_PUZZLE_BOARD_TYPE},
    {kBoosterIntro, StoryQuest::NORMAL_BOARD_TYPE},
    {kDangerEmptyAndViseUpIntro, StoryQuest::TUTORIAL_RANDOM_PUZZLE_BOARD_TYPE},
    {kMixedRandom, StoryQuest::NORMAL_BOARD_TYPE},
}};

// Danger-bar factors by level, first match wins; every other level 1 and 1.
struct EnergyRule {
  LevelRange levels;
  float increment, decrement;
};
// Level 180 scales increments by 0.5 and decrements by 2, level 181 by 0.75 and 1.5, and levels
// 182 and 183 leave both unchanged.
constexpr std::array<EnergyRule, 5> kEnergyFactors = {{
    {{180, 181}, 0.5f, 2.0f},
    {{181, 182}, 0.75f, 1.5f},
    {{182, 184}, 1.0f, 1.0f},
    {kMixedNotRandom, 0.75f, 1.5f},
    {kDangerEmptyAndViseUpIntro, 4.0f, 2.0f},
}};

// The goodies of the goodie bar and the level that introduces each.
constexpr std::int32_t kStoneIntroLevel = 59;
// These levels must stay in step with the tutorial boards and their titles: level 60 plays
// tutorial board 5, whose title at index 4 is about the row builder.
constexpr std::int32_t kRowBuilderIntroLevel = 60;
constexpr std::int32_t kWildcardIntroLevel = 61;
constexpr std::int32_t kDangerBarIntroLevel = 36;
constexpr std::int32_t kPushRoofIntroLevel = 37;

// A marker as well as a count: adding to it would overflow.
constexpr std::int32_t kUnlimited = INT32_MAX;

// Level 1's forced on-deck pieces, by the count handed out before.
constexpr std::array<T, 4> kLevelOneOnDeck = {T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_VERDALIE,
                                              T::ZIBBO_TYPE_VERDALIE};

void resetTitles(std::array<std::string, StoryQuest::NUM_OF_TITLES>& titles) {
  for (std::size_t i = 0; i < titles.size(); ++i) titles[i] = std::string(kTitles[i]);
}

// Destroys the instance, so a reference obtained from Instance() before a reset must not be used
// afterwards.
const ResetHooks::Registrar resetStoryQuest("StoryQuest", [] {
  slot().reset();
  loggedBadLevel().reset();
  resetTitles(StoryQuest::titles());
});

}  // namespace

// The returned array is shared and writable; changes show up in GetTitle until the reset hook
// restores the table.
std::array<std::string, StoryQuest::NUM_OF_TITLES>& StoryQuest::titles() {
  static std::array<std::string, NUM_OF_TITLES> t = [] {
    std::array<std::string, NUM_OF_TITLES> fresh;
    resetTitles(fresh);
    return fresh;
  }();
  return t;
}

// Reads the constant table, so neither edits made through titles() nor the aim text appear here.
// An index out of range gives an empty string.
std::string StoryQuest::defaultTitle(std::int32_t index) {
  return index >= 0 && index < NUM_OF_TITLES ? std::string(kTitles[static_cast<std::size_t>(index)]) : std::string();
}

std::string_view StoryQuest::aimTitle(Controls controls) {
  return controls == Controls::TAP_AND_DRAG ? AIM_THEN_TAP_TO_FIRE_TEXT : HOLD_THEN_RELEASE_TO_FIRE_TEXT;
}

StoryQuest& StoryQuest::Instance() {
  auto& s = slot();
  if (!s) {
    // Stored before the title update, which may come back here through the control scheme.
    s.reset(new StoryQuest());
    s->UpdateTutorialAimTitle();
  }
  return *s;
}

StoryQuest::StoryQuest() {
  // The boards must be listed in ascending order, because getCinematicManagerIndex does a binary
  // search on the resulting levels. The list must also be complete before the next loop, which
  // takes its bound from it.
  for (const std::int32_t board : kChapterFirstBoards) addStagePuzzle(board);
  for (std::int32_t chapter = -1; chapter < static_cast<std::int32_t>(sortedMapCinematicToLevel.size()); ++chapter)
    isSpriteModeByCinematicIndex[chapter] =
        std::find(kComicPageChapters.begin(), kComicPageChapters.end(), chapter) != kComicPageChapters.end();
  // Each key is a chapter's first level and each value the tutorial board that level plays. Level
  // 36 gets 4 + 3 = 7, so levels 36 and 37 play boards 7 and 8.
  stageFirstLvlToTutorialOffsetMap[0] = kFirstTutorialBoard;
  stageFirstLvlToTutorialOffsetMap[kClassicMagicFirstLevel] = kClassicMagicTutorialBoard;
  // The two tips of the empty-danger chapter follow the six tutorial boards.
  stageFirstLvlToTutorialOffsetMap[kEmptyDangerFirstLevel] =
      stageFirstLvlToTutorialOffsetMap[kClassicMagicFirstLevel] + 3;
}

void StoryQuest::addStagePuzzle(std::int32_t puzzleNumber) {
  const std::int32_t firstLevel = puzzleNumber - 1;
  // The list size is the new chapter's index only while the level has not been appended yet. Board
  // 4 becomes level 3 at index 0.
  firstLeveLToCinematicIndex[firstLevel] = static_cast<std::int32_t>(sortedMapCinematicToLevel.size());
  sortedMapCinematicToLevel.push_back(firstLevel);
}

// Negative saved values become 0 here, which lets the range tables and chapter lookup assume a
// level of at least 0. The saved value itself is not corrected.
std::int32_t StoryQuest::level() const {
  const std::int32_t stored = PlayerData::StoryQuestLevel();
  if (stored >= 0) return stored;
  // An empty optional differs from every number, so the first bad value is logged; a different bad
  // value is logged again.
  if (loggedBadLevel() != stored) {
    loggedBadLevel() = stored;
    log::warning("StoryQuest: the saved level " + std::to_string(stored) + " is negative; playing level 0");
  }
  return 0;
}

void StoryQuest::setLevel(std::int32_t value) { PlayerData::setStoryQuestLevel(value); }

std::int32_t StoryQuest::getBoardType() const {
  const std::int32_t lvl = level();
  for (const BoardTypeRule& rule : kBoardTypes)
    if (rule.levels.holds(lvl)) return rule.boardType;
  return PUZZLE_BOARD_TYPE;
}

std::optional<std::int32_t> StoryQuest::boardNumber() const {
  const std::int32_t lvl = level();
  // Tested before the board type, because a level past the end matches no range and would
  // otherwise count as a numbered board.
  if (lvl >= LastLevel()) return std::nullopt;
  switch (getBoardType()) {
    case PUZZLE_BOARD_TYPE:
      return lvl + 1;
    case TUTORIAL_PUZZLE_BOARD_TYPE:
    case TUTORIAL_RANDOM_PUZZLE_BOARD_TYPE: {
      // Level 60 falls in the chapter that starts at level 59 with offset 4, so it plays board 4 +
      // 60 - 59 = 5. Levels 0 to 2 have no chapter and play boards 1 to 3.
      const std::int32_t chapter = getCinematicManagerIndex(lvl);
      if (chapter < 0) return lvl + 1;
      const std::int32_t first = sortedMapCinematicToLevel[static_cast<std::size_t>(chapter)];
      const auto offset = stageFirstLvlToTutorialOffsetMap.find(first);
      return (offset == stageFirstLvlToTutorialOffsetMap.end() ? 0 : offset->second) + lvl - first;
    }
    default:
      return std::nullopt;
  }
}

// Throws when the quest is complete or the level plays a random board; use boardNumber where that
// can happen.
std::int32_t StoryQuest::getStoryQuestPuzzleNumber() const {
  const auto number = boardNumber();
  if (!number) throw std::logic_error("StoryQuest:getStoryQuestPuzzleNumber");
  return *number;
}

bool StoryQuest::getMixMode() const { return isMixedRandomStage() || isMixedNotRandomStage(); }

std::vector<ZibboTypeEnum> StoryQuest::getValidZibboTypes() const {
  // The booster introduction plays with five piece types instead of seven, leaving out WUMO and
  // VERDALIE.
  if (isBoosterIntroductionLevel())
    return {T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_TOBB, T::ZIBBO_TYPE_PRIKK, T::ZIBBO_TYPE_KREL};
  return {T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_TOBB,    T::ZIBBO_TYPE_PRIKK,
          T::ZIBBO_TYPE_WUMO,  T::ZIBBO_TYPE_KREL,    T::ZIBBO_TYPE_VERDALIE};
}

std::int32_t StoryQuest::GetLastRow() const {
  if (isMixedRandomStage()) {
    // Levels 180, 181 and 182 are steps 0, 1 and 2 and give rows 4, 3 and 2. Level 183 is step 3
    // and falls through to 5.
    const std::int32_t step = getCalculatedStep();
    if (step >= 0 && step <= 2) return 4 - step;
  }
  return 5;
}

bool StoryQuest::IsClassicZibbos() const { return kClassicZibbos.holds(level()); }

std::int32_t StoryQuest::getCinematicManagerIndex(std::int32_t lvl) const {
  if (lvl < kFirstChapterLevel) return -1;
  const auto& list = sortedMapCinematicToLevel;
  // Finds the first chapter start not below the level. Level 36 matches index 4 exactly; level 37
  // lands on 38 at index 5 and steps back to 4. Past the last start the search returns the end,
  // which must not be dereferenced, and the last chapter is used.
  const auto at = std::lower_bound(list.begin(), list.end(), lvl);
  const auto position = static_cast<std::int32_t>(at - list.begin());
  return at != list.end() && *at == lvl ? position : position - 1;
}

CinematicMode StoryQuest::GetCinematicMode() const {
  const auto it = isSpriteModeByCinematicIndex.find(CinematicManagerIndex());
  return it != isSpriteModeByCinematicIndex.end() && it->second ? CinematicMode::SpriteMode : CinematicMode::VideoMode;
}

// The comparison is strict, so a chapter whose index is already stored as played is not shown
// again.
bool StoryQuest::ShouldShowMovie() const { return PlayerData::LastCinematicIndexPlayed() < CinematicManagerIndex(); }

std::string StoryQuest::GetBgSpriteName() const {
  // The shift by one keeps the number from going negative for the levels before the first chapter,
  // whose index is -1.
  return std::string(BG_SPRITE_PATH) + TextFormat::twoDigits(CinematicManagerIndex() + 1);
}

std::shared_ptr<const Sprite> StoryQuest::GetBgSprite() const { return Resources::getSprite(GetBgSpriteName()); }

bool StoryQuest::ShouldShowTutorialMsg() const {
  const std::int32_t type = getBoardType();
  return type == TUTORIAL_PUZZLE_BOARD_TYPE || type == TUTORIAL_RANDOM_PUZZLE_BOARD_TYPE;
}

bool StoryQuest::ShowDarkTutorialBG() const {
  // Narrower than ShouldShowTutorialMsg: levels 0 to 2 show tutorial text without the dark
  // background.
  return kClassicMagicIntro.holds(level()) || isDangerEmptyAndViseUpIntro();
}

std::string StoryQuest::GetTitle() const {
  const auto number = boardNumber();
  if (!number) return {};
  // Boards count from 1 and titles from 0. Level 37 plays board 8 and takes index 7.
  const std::int32_t index = *number - 1;
  if (index < 0 || index >= NUM_OF_TITLES) return {};
  return titles()[static_cast<std::size_t>(index)];
}

// The text is copied from the control scheme at the time of the call, so it has to be called again
// after the scheme changes.
void StoryQuest::UpdateTutorialAimTitle() {
  auto& t = titles();
  if (t.empty()) return;
  t[0] = std::string(aimTitle(PlayerData::controlScheme()));
}

std::int32_t StoryQuest::getGoodieCount(std::string_view productId, std::int32_t levelToIntroduceGoodie) const {
  const std::int32_t balance = GameInventory::productBalance(productId);
  const std::int32_t lvl = level();
  // -1 means not introduced yet and none owned, as distinct from 0 for used up. With no stock, the
  // stone gives -1 at level 58, unlimited at 59 and 0 at 60. Owned pieces count even before the
  // introduction.
  if (balance <= 0 && lvl < levelToIntroduceGoodie) return -1;
  if (lvl == levelToIntroduceGoodie) return kUnlimited;
  return balance;
}

std::int32_t StoryQuest::GetPushRoofCount() const {
  return getGoodieCount(PlayerData::KEY_PUSH_ROOF, kPushRoofIntroLevel);
}
std::int32_t StoryQuest::GetDangerBarCount() const {
  return getGoodieCount(PlayerData::KEY_DANGER_BAR, kDangerBarIntroLevel);
}
std::int32_t StoryQuest::GetClassicWildcardCount() const {
  return getGoodieCount(PlayerData::KEY_WILDCARD, kWildcardIntroLevel);
}
// Row builders are stocked under KEY_JOKER, and stones under KEY_BOMB; using another key would
// read a different balance.
std::int32_t StoryQuest::GetClassicRowBuilderCount() const {
  return getGoodieCount(PlayerData::KEY_JOKER, kRowBuilderIntroLevel);
}
std::int32_t StoryQuest::GetClassicStoneCount() const { return getGoodieCount(PlayerData::KEY_BOMB, kStoneIntroLevel); }

ZibboTypeEnum StoryQuest::GetOverideZibboOnDeckAndIncrementZibboShot() {
  // The piece is picked before the counter rises, so a count of 0 takes the first entry. A check
  // with OverideZibboOnDeckAt has to use the count from before this call.
  const ZibboTypeEnum type = GetOverideZibboOnDeckAt(level(), numOfZibbosShot);
  ++numOfZibbosShot;
  return type;
}

bool StoryQuest::OverideInitialZibboAt(std::int32_t position) { return position == 0 || position == 1; }

ZibboTypeEnum StoryQuest::GetOverideInitialZibboAt(std::int32_t position) {
  // Positions other than 0 and 1 also get SOLVI, so the result means something only when
  // OverideInitialZibboAt is true.
  return position == 1 ? T::ZIBBO_TYPE_VERDALIE : T::ZIBBO_TYPE_SOLVI;
}

bool StoryQuest::OverideZibboOnDeckAt(std::int32_t position, std::int32_t zibbosShot) {
  if (position == 0) return true;
  // Position 0 is forced without limit, position 1 only for counts 0 to 3, the length of
  // kLevelOneOnDeck.
  return position == 1 && zibbosShot < static_cast<std::int32_t>(kLevelOneOnDeck.size());
}

ZibboTypeEnum StoryQuest::GetOverideZibboOnDeckAt(std::int32_t position, std::int32_t zibbosShot) {
  if (position == 1 && zibbosShot >= 0 && zibbosShot < static_cast<std::int32_t>(kLevelOneOnDeck.size()))
    return kLevelOneOnDeck[static_cast<std::size_t>(zibbosShot)];
  return T::ZIBBO_TYPE_SOLVI;
}

float StoryQuest::GetEnergyIncrementMultiplier() const {
  const std::int32_t lvl = level();
  for (const EnergyRule& rule : kEnergyFactors)
    if (rule.levels.holds(lvl)) return rule.increment;
  return 1.0f;
}

float StoryQuest::GetEnergyDecrementMultiplier() const {
  const std::int32_t lvl = level();
  for (const EnergyRule& rule : kEnergyFactors)
    if (rule.levels.holds(lvl)) return rule.decrement;
  return 1.0f;
}

StoryQuest::BoosterGoodiesPerLevel StoryQuest::GetBoostersAllowed() {
  BoosterGoodiesPerLevel allowed;
  // Clears the permissions and the total but leaves the messages, so the locked case can set its
  // text first.
  auto allowNothing = [&allowed] {
    allowed.IsBombBoostersAllowed = allowed.IsRowBuilderBoostersAllowed = allowed.IsWildCardBoostersAllowed = false;
    allowed.NumOfTotalBoostersAllowed = 0;
  };
  const std::int32_t lvl = level();
  if (lvl < kBoosterUnlockLevel) {
    const std::string text =
        TextFormat::formatOr("Boosters unlock at level {0}", {TextFormat::integer(kBoosterUnlockLevel + 1)}, "");
    allowed.Msg = allowed.BombMsg = allowed.WildcardMsg = allowed.RowbuilderMsg = text;
    allowNothing();
    return allowed;
  }
  // A complete quest has no board to count room on.
  if (lvl >= LastLevel()) {
    allowNothing();
    return allowed;
  }
  // The completed quest has been ruled out above, and both cases that ask for a board number have
  // one, so getStoryQuestPuzzleNumber does not throw here.
  switch (getBoardType()) {
    case PUZZLE_BOARD_TYPE:
      puzzle.LoadStoryQuestPuzzle(getStoryQuestPuzzleNumber());
      allowed.NumOfTotalBoostersAllowed = puzzle.CheckStoryQuestNumOfBoostersAllowed();
      break;
    case TUTORIAL_PUZZLE_BOARD_TYPE:
      // Tutorial and story-quest boards are numbered separately: 4 is both a tutorial board and
      // the first chapter's board, so the loader must match the board type.
      puzzle.LoadTutorialPuzzle(getStoryQuestPuzzleNumber());
      allowed.NumOfTotalBoostersAllowed = puzzle.CheckStoryQuestNumOfBoostersAllowed();
      break;
    case NORMAL_BOARD_TYPE:
    // Random boards have no layout to count room on, so the defaults of BoosterGoodiesPerLevel
    // stand.
    case TUTORIAL_RANDOM_PUZZLE_BOARD_TYPE:
      break;
    default:
      allowNothing();
      break;
  }
  return allowed;
}

bool StoryQuest::isBoosterIntroductionLevel() const { return kBoosterIntro.holds(level()); }
bool StoryQuest::isDangerEmptyAndViseUpIntro() const { return kDangerEmptyAndViseUpIntro.holds(level()); }
bool StoryQuest::isMixedRandomStage() const { return kMixedRandom.holds(level()); }
bool StoryQuest::isMixedNotRandomStage() const { return kMixedNotRandom.holds(level()); }

// Counts levels from the start of the chapter: level 181 is step 1 of the chapter that starts at
// 180. Before the first chapter the level itself is the step.
std::int32_t StoryQuest::getCalculatedStep() const {
  const std::int32_t lvl = level();
  const std::int32_t chapter = getCinematicManagerIndex(lvl);
  if (chapter < 0) return lvl;
  return lvl - sortedMapCinematicToLevel[static_cast<std::size_t>(chapter)];
}

}  // namespace zibbo
