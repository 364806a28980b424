#pragma once
// One playfield for one round: the board, the ceiling, the launcher, the score tracker, the
// same-kind groups of the board and the four seeded generators.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Enums.h"
#include "core/SeededRand.h"
#include "engine/Handle.h"
#include "engine/Vec.h"

namespace zibbo {

class GameManagerInterface;
class Gun;
class HUD;
class Puzzle;
class StyleBonus;
class Vise;
class Zibbo;
class ZibboBoard;

class GameplayManager {
 public:
  using ZibboGroup = std::vector<Ref<Zibbo>>;

  static constexpr float gunAngleMin = 0.14f;
  static constexpr float gunAngleMax = 3.0015926f;
  static constexpr float gunAngleDelta = 2.8615925f;
  static constexpr float TAP_THRESHOLD = 0.5f;

  // `playfield` is the screen rectangle of the playfield; it is not kept.
  GameplayManager(GameManagerInterface* gameManagerIn, std::int32_t playfieldIndexIn, Rect playfield,
                  StyleBonus* styleBonusIn);
  ~GameplayManager();
  GameplayManager(const GameplayManager&) = delete;
  GameplayManager& operator=(const GameplayManager&) = delete;

  // Starts the round; `setSeed` false keeps the generator states a saved game restored.
  void init(std::uint32_t seed, bool setSeed);
  void draw();
  // The analytics screen name of the round being played.
  std::string getAnalyticsScreenName() const;

  // The saved board: the type string of a fresh encoding, then the other three strings of
  // that encoding.
  std::string GetBoardAsString();
  std::string GetBoardZibboSetAsString() const;
  std::string GetBoardZibboMoodAsString() const;
  std::string GetBoardStarterZibboAsString() const;

  // The playfield's frame step: aim and fire from the pointer (playfield 0), then the board,
  // ceiling, launcher, lob, style-bonus and score steps. True once its round is over.
  bool UpdateGameplay();
  // Forgets the press in progress: it neither aims on nor fires when play goes on.
  void cancelPress();
  // Runs the playfield's frames without input, each of `deltaTime`, until its board is at rest,
  // its round has ended, its death sequence has begun or the continue offer shows: what a save
  // keeps is then what play would have come to. At most MAX_SETTLE_SECONDS of frames; false
  // (logged) when the board still moves.
  bool settle(float deltaTime);
  static constexpr float MAX_SETTLE_SECONDS = 20.0f;
  // The goodie bar's booster buttons.
  void loadGunWithBomb();
  void loadGunWithWildcard();
  void loadGunWithJoker();

  // Groups.
  void buildBoardZibboGroupLists();
  bool isNeighboringGroup(const ZibboGroup& group1, const ZibboGroup& group2, bool withWildCards) const;
  // Rebuilds the groups, then the anchoring walk; its count of released pieces.
  std::int32_t recalculateBoardLists();

  // Starting boards. Every draw comes from the seeded generators in a fixed order, so one seed
  // rebuilds the same board; only the cells that take pre-game boosters are unseeded.
  // Marks over the board, indexed [column][row].
  using CeilingGrid = std::array<std::array<bool, 13>, 9>;
  void initializeRandomGameBoard(bool mixed, const std::vector<ZibboTypeEnum>* validTypes);
  void initializeGameBoardWithPuzzle(Puzzle& puzzle);
  // The board of a Story, Tutorial or story-quest game, by its script's board type. A
  // complete story quest has no board: std::logic_error("StoryQuest:getStoryQuestPuzzleNumber").
  void initUnsavedStoryBoard();
  void initUnsavedTutorialBoard();
  void initUnsavedStoryQuestBoard();
  // Rows a random board fills; -1 for none.
  std::int32_t getBoardLastRow() const;
  // Throw std::logic_error("GameplayManager:get...Chance") for a difficulty outside Child..Evil.
  float getDullboneChance() const;
  float getMagicZibboChance() const;
  float getSleepingZibboChance() const;
  // Breaks up the Dullbone groups that could leave a random board unsolvable without a bomb,
  // handing the displaced types back out in the order they were displaced.
  void breakUnsolvableDullboneGroups(std::deque<ZibboTypeEnum>& displacedTypes);
  // Places the pre-game boosters, gives back those that find no cell and clears the counts.
  void addSelectedGoodies();
  // Turns one suitable piece into a rock, wildcard or joker; false when no cell qualifies.
  bool replaceNonMagicZibbo(ZibboTypeEnum type);
  // The Dullbones and magic pieces hanging from row 0 through a chain of such pieces going
  // sideways and down in square steps.
  CeilingGrid GetSkullsAndMagicConnectedToCeiling() const;
  void markChildrenAndSiblingSkullsAndMagic(std::int32_t col, std::int32_t row, CeilingGrid& grid) const;
  // True when the piece may not take a booster.
  bool hasTwoOrMoreSkullMagicOrWallNeighbors(const Zibbo& zibbo, const CeilingGrid& grid,
                                             std::int32_t numOfMagicOrSkullNeighborsAllowed) const;
  // The pieces of the 3 x 3 square around the piece, column by column, its own cell excluded.
  std::vector<Zibbo*> getNeighbors(const Zibbo& zibbo) const;
  Zibbo* addZibboToListIfNotNull(std::vector<Zibbo*>& list, std::int32_t row, std::int32_t col) const;

  std::int32_t playfieldIndex;
  float GUN_ANGLE_STEP = 0.7875f;
  std::unique_ptr<ZibboBoard> zibboBoard;
  std::unique_ptr<Vise> vise;
  std::unique_ptr<Gun> gun;
  std::unique_ptr<HUD> hud;
  StyleBonus* styleBonus;
  std::vector<ZibboGroup> zibboGroupManager;

  std::string savedBoard;
  std::string savedBoardZibboSet;
  std::string savedBoardZibboMood;
  std::string savedBoardStarterZibbo;
  float savedEnergy = 0;
  ZibboTypeEnum savedZibboTypeInGun = ZibboTypeEnum::ZIBBO_TYPE_INVALID;
  ZibboSet savedZibboSetInGun = ZibboSet::Classic;
  ZibboTypeEnum savedZibboTypeOnDeck = ZibboTypeEnum::ZIBBO_TYPE_INVALID;
  ZibboSet savedZibboSetOnDeck = ZibboSet::Classic;

  bool gunEnabled = true;
  SeededRand boardRand;
  SeededRand zibboRand;
  SeededRand lobRand;
  SeededRand moodRand;
  float lastGunAngle = 0;
  ZibboTypeEnum lastFiredType = ZibboTypeEnum::ZIBBO_TYPE_INVALID;
  bool gameOver = false;
  GameManagerInterface* gameManager;

  // Aiming input.
  Vec2 prevWorldClickPos{};
  bool wasMouseClicked = false;
  bool wasFireClicked = false;
  bool isTouchInProgress = false;
  DateTime touchStartTime = DateTime::minValue();
  float prevdx = 0;

 private:
  // The frame's rules after the input: board, ceiling, launcher, lob, style bonus, score.
  bool stepRules(float deltaTime);

  // Scratch of the group rebuild, kept to avoid allocating on every shot.
  struct GroupScratch;
  std::unique_ptr<GroupScratch> scratch_;
};

}  // namespace zibbo
