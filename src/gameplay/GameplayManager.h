#pragma once
// One playfield for one round: the board, the ceiling, the launcher, the score tracker, the
// same-kind groups of the board and the four seeded generators.
#include <cstdint>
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

  // Groups.
  void buildBoardZibboGroupLists();
  bool isNeighboringGroup(const ZibboGroup& group1, const ZibboGroup& group2, bool withWildCards) const;
  // Rebuilds the groups, then the anchoring walk; its count of released pieces.
  std::int32_t recalculateBoardLists();

  // Starting boards (built with the starting-board rules).
  void initializeRandomGameBoard(bool mixed, const std::vector<ZibboTypeEnum>* validTypes);
  void initializeGameBoardWithPuzzle(Puzzle& puzzle);
  void initUnsavedStoryBoard();
  void initUnsavedTutorialBoard();
  void initUnsavedStoryQuestBoard();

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
  // Scratch of the group rebuild, kept to avoid allocating on every shot.
  struct GroupScratch;
  std::unique_ptr<GroupScratch> scratch_;
};

}  // namespace zibbo
