#pragma once
// The launcher of one playfield: the piece about to be fired and the next one on the deck, the
// aim, the firing paths and the aim line, the danger bar, and the boosters loaded in play.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "core/Event.h"
#include "engine/Handle.h"
#include "engine/Vec.h"
#include "gameplay/board/ZibboSetManager.h"

namespace zibbo {

class GameManagerInterface;
class GameObject;
class GameplayManager;
class LineRenderer;
class Zibbo;
class ZibboBoard;

class Gun {
 public:
  // A booster slot: the piece it loads and the balance it spends.
  struct Goodie {
    ZibboTypeEnum zibboType;
    std::string storeItemId;
    bool isActive = false;
  };

  static constexpr std::int32_t DECK_TO_GUN_FRAMES = 6;
  static constexpr float DECK_TO_GUN_MIN_TIME_PER_FRAME = 1.0f / 15.0f;
  // Corners a firing path may have; one slot more holds the point where a path is cut.
  static constexpr std::int32_t MAX_PATH_CORNERS = 40;
  static constexpr std::int32_t MAX_PATH_POINTS = MAX_PATH_CORNERS + 1;
  static constexpr std::int32_t MAX_PATH_STEPS = 999;
  static constexpr float TRAIL_STEP = 1.0f / 540.0f;
  static constexpr float ENERGY_FLASH_TIME = 0.5f;
  static constexpr std::int32_t NUM_GOODIE_SLOTS = 3;
  // The count that means unlimited: nothing is taken or given back.
  static constexpr std::int32_t UNLIMITED_GOODIES = 2147483647;

  // Where the piece about to be fired sits and every path starts.
  static float ZIBBO_NEXT_TO_FIRE_X_POSITION;
  static float ZIBBO_NEXT_TO_FIRE_Y_POSITION;

  Gun(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn);
  Gun(const Gun&) = delete;
  Gun& operator=(const Gun&) = delete;

  // Loads both pieces and the goodie bar for the round and starts listening to balances.
  void init();
  void UpdateGun(float deltaTime);
  // Ends a pending move of the on-deck piece into the launcher at once, as its last frame
  // would; nothing when none is pending. Done before a save, so that both pieces are there.
  void completeDeckToGun();
  void draw();

  // Firing.
  bool isFiringEnabled() const;
  void fireZibbo();
  // The newer path: cell boundary to cell boundary, bouncing off the walls. `firingZibbo`
  // stores it for the shot, otherwise for the aim line.
  void SetPath(bool firingZibbo);
  // The older path: small steps with three probes and a timed trail.
  void getZibboFireInfo();
  Vec2 getXYTrail() const;
  bool getShootingTimeExpired() const;
  // Clears the no-destination flag, so that a continued round can fire again.
  void resetCouldntFire() { couldntFire = false; }

  // Aim line.
  void DrawSpotlight();
  std::vector<Vec2> GetPointsForAimer(const std::vector<float>& xs, const std::vector<float>& ys) const;
  void resetSpotLightLine();
  // The aim-line settings of the pause panel's full-path switch.
  void setFullAimPath(bool on);

  // Path geometry.
  std::int32_t GetCol(float x, float y) const;
  std::int32_t GetRow(float y) const;
  float GetX(std::int32_t col, std::int32_t row) const;
  float GetY(std::int32_t row) const;
  ZibboTypeEnum MapValue(std::int32_t col, std::int32_t row) const;
  float vDistToNextRow(std::int32_t row, float y, float dy) const;
  float hDistToNextCol(std::int32_t col, std::int32_t row, float x, float dx, bool& isWall) const;

  // New pieces.
  void createInitialZibboInGun();
  void createNewOnDeckZibbo();
  // A random ordinary type still on the board, or any ordinary type when the board holds
  // nothing that can be matched. After 1000 draws without a match the last one is kept.
  ZibboTypeEnum getValidNewZibboType();
  float getCheeseFactor() const;

  // Danger bar.
  float getEnergyVelocity() const;
  void incrementEnergyPercent(float increase);
  // Relief when pieces are released; nothing in Time Attack.
  void decrementEnergyPercent(float decrease);
  void EmptyDangerBar() { energyTarget = 0; }
  void emptyDangerBarGoodieUsed();

  // Boosters.
  void useGoodie(GoodieTypes goodieType, std::string_view gameAsset, ZibboTypeEnum zibboType);
  void loadGunWithSpecialZibbo(ZibboTypeEnum zibboType);
  void restoreLastZibboInGun();
  void deactivateAllGoodies(bool restoreBalance);
  bool anyGoodieIsActive() const;
  // The count shown and spent for a goodie: the story quest's in that mode, else the balance.
  std::int32_t getGoodieCount(GoodieTypes goodieType) const;
  void onGoodBalanceChanged(const std::string& productId, std::int32_t newBalance);
  void RemoveAllZibbos();

  // Pieces.
  Ref<Zibbo> zibboNextToFire;
  Ref<Zibbo> zibboOnDeck;
  float ZIBBO_ON_DECK_X_POSITION = -2.5f;
  float ZIBBO_ON_DECK_Y_POSITION = -3.5f;
  std::int32_t deckToGunFrameCounter = 0;
  float deckToGunFrameTimer = 0;
  bool firstZibboGottenOnDeck = true;
  bool nextZibboOnDeckIsBomb = false;

  // Aim and firing.
  float gunAngleRad;
  float ZIBBO_FIRE_MAGNITUDE = 0.16f;
  float MINIMUM_TIME_BETWEEN_FIRINGS = 0.5f;
  float fireTimer = 0;
  float timeLastFired = -1;
  bool justFired = false;
  bool couldntFire = false;
  std::int32_t numBanksLastFired = 0;
  std::vector<float> xTrail;
  std::vector<float> yTrail;
  float trailTotalTime = 0;

  // The current shot's corners, the horizontal direction to take at each, the corner reached
  // and the last corner's index, and the destination cell.
  std::array<float, MAX_PATH_POINTS> targetx{};
  std::array<float, MAX_PATH_POINTS> targety{};
  std::array<float, MAX_PATH_POINTS> targetdx{};
  std::int32_t targetstep = 0;
  std::int32_t maxsteps = 0;
  std::int32_t stopx = 0;
  std::int32_t stopy = 0;

  // Aim line: the last path computed for it, its object and line, and what it shows.
  std::vector<float> xTrailSpotLight;
  std::vector<float> yTrailSpotLight;
  Ref<GameObject> spotlightGO;
  LineRenderer* spotlightLine = nullptr;
  std::int32_t AIMER_NUMBER_OF_BOUNCES_TO_SHOW;
  float AIMER_DISTANCE_FROM_TARGET;
  float AIMER_DISTANCE_OF_AIMER_FROM_WALL;
  static constexpr bool AIMER_LASTBOUNCE_GOES_TO_END_DEFAULT_VALUE = false;
  bool AIMER_LASTBOUNCE_GOES_TO_END = AIMER_LASTBOUNCE_GOES_TO_END_DEFAULT_VALUE;

  // Danger bar.
  float energyAmount = 0;
  float energyTarget = 0;
  float ENERGY_INCREMENT_PER_SHOT = 0.12f;
  float CHILD_ENERGY_VELOCITY = 0.01f;
  float EASY_ENERGY_VELOCITY = 0.02f;
  float MEDIUM_ENERGY_VELOCITY = 0.03f;
  float HARD_ENERGY_VELOCITY = 0.04f;
  float EVIL_ENERGY_VELOCITY = 0.05f;
  bool mEnergyFlashing = false;
  bool mEnergyWarning = false;
  float mEnergyFlashTimer = 0;

  // Boosters, by GoodieTypes BOMB, WILDCARD, JOKER.
  std::array<Goodie, NUM_GOODIE_SLOTS> goodies;
  // The piece a booster replaced, brought back as it was when the booster is cancelled.
  ZibboTypeEnum lastZibboTypeInGun = ZibboTypeEnum::ZIBBO_TYPE_INVALID;
  ZibboSet lastZibboSetInGun = ZibboSet::New;

  GameManagerInterface* gameManager;
  GameplayManager* gameplayManager;
  ZibboBoard* zibboBoard;
  Ref<GameObject> spriteCannon;
  Ref<GameObject> spriteEnergy;
  Vec3 tempAngle{};
  Vec3 tempEnergyPosition{};
  SetValues setVars;

 private:
  // A new launcher piece at (x, y).
  Zibbo* newPiece(ZibboTypeEnum type, ZibboSet set, ZibboStateEnum state, float x, float y);
  ZibboSet setOf(bool classic) const { return classic ? ZibboSet::Classic : ZibboSet::New; }
  bool optionsClassic() const;
  // The Story step's row of a three-entry table: step 0, step 1, later steps.
  float storyStepValue(const std::array<float, 3>& table) const;
  bool storyMixMode() const;
  void updateDangerBands(float deltaTime);
  // The end of the deck-to-launcher move: the on-deck piece is the next to fire, a new one
  // comes on deck.
  void finishDeckToGun();

  Subscription goodsBalanceSubscription_;
};

}  // namespace zibbo
