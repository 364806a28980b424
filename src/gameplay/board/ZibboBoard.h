#pragma once
// The board of one playfield: 9 columns by 13 rows of cells hanging from the ceiling, each
// empty or holding a piece, with the fixed cell positions, the walks that decide which pieces
// still hang, and the rules that run when a fired piece comes to rest.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/Handle.h"
#include "engine/Vec.h"
#include "gameplay/board/GameConstants.h"

namespace zibbo {

class GameManagerInterface;
class GameplayManager;
class RateUsMessage;
class Zibbo;

class ZibboBoard {
 public:
  static constexpr std::int32_t PACKED_ZIBBO_BUFFER_SIZE_IN_BYTES = GameConstants::BOARD_CELL_MAX;
  static constexpr std::int32_t MAX_SPREADING_ZIBBOS = 3;
  static constexpr float JOKER_TIMEOUT = 0.0f;
  static constexpr float ROCK_TIMEOUT = 0.75f;
  static constexpr float MAXIMUM_VISE_HEIGHT = 4.7642951f;
  static constexpr float MOOD_UPDATE_DELTA_TIME = 1.0f;
  static constexpr float Y_OFFSET_JUMP = 0.01f;
  static constexpr float DIE_SECONDS_PER_ROW = 0.1f;
  static constexpr float DEATH_AFTER_ALL_DULLBONES_TIME = 3.0f;

  // Written by the play screen with the rest of the geometry.
  static float TOP_EDGE_OF_GUN;
  static float STARTING_VISE_OFFSET;

  ZibboBoard(GameManagerInterface* gameManagerIn, GameplayManager* gameplayManagerIn);
  ZibboBoard(const ZibboBoard&) = delete;
  ZibboBoard& operator=(const ZibboBoard&) = delete;

  // Cells. Outside columns 0-8 or rows 0-12 there is no piece and no position (-1).
  Zibbo* getZibbo(std::int32_t col, std::int32_t row) const;
  // Throws std::logic_error("ZibboBoard:setZibbo") outside the board.
  void setZibbo(Zibbo* zibbo, std::int32_t col, std::int32_t row);
  float getXPosition(std::int32_t col, std::int32_t row) const;
  float getYPosition(std::int32_t col, std::int32_t row) const;
  // The position formulas, without the ceiling offset.
  static float getPosX(std::int32_t col, std::int32_t row);
  static float getPosY(std::int32_t col, std::int32_t row);
  void setPosition(std::int32_t col, std::int32_t row, float x, float y);
  // (column, row) of the cell under a point; not clamped below, so points above the ceiling
  // or left of the wall give negative values.
  Vec2 getRowCol(float x, float y) const;

  void RemoveAllZibbos();
  // Marks what hangs from row 0 or from a starter piece and sets the rest falling. Returns the
  // count of unheld pieces, those already falling included.
  std::int32_t updateConnections();
  void recursiveClearStarter(std::int32_t row, std::int32_t col, std::int32_t fromRow, std::int32_t fromCol);
  bool checkOnlyDullbonesOrMagicZibbos() const;
  void makeAllZibbosFall();
  void updateZibboPresence();
  bool getIsTypePresent(ZibboTypeEnum type) const;
  bool getAnyTypePresent() const;
  void setFiringDestinationCell(std::int32_t col, std::int32_t row);
  std::int32_t LastCalculatedRowWithZibboOffsetByVise() const {
    return LastCalculatedLowestRowWithZibbo + LastCalculatedNumOfLevelsViseCanGoUp;
  }

  // Rules of a piece coming to rest.
  void attachZibboToBoard(Zibbo* zibbo, std::int32_t col, std::int32_t row);
  void createExplodingGroup(const std::vector<Ref<Zibbo>>& group);
  // The style bonus of a shot or rock blast that released `released` pieces, shown at (x, y).
  void applyReleaseStyleBonus(std::int32_t released, float x, float y);

  // Ceiling.
  void pushDown();
  void setTopRowZibbosViseMood();
  std::int32_t getNumberOfLevelsViseCanGoUp() const;

  // Board step: one step of `deltaTime` seconds; true once the round on this board has ended.
  bool UpdateBoard(float deltaTime);
  // Nothing on the board is under way: no shot in flight, no burst, no piece falling, no rock
  // shaking or crumbling, no joker row spreading, no sleeper about to wake.
  bool atRest() const;
  // The push-roof booster: raises the ceiling one row, or opens the store with none left.
  void pushUp();
  // Raises the ceiling's target by that many rows (only when there is room for all of them
  // with `OnlyMoveIfExact`); true when it rose.
  bool pushViseUp(std::int32_t numberOfLevelsToPushUp, bool OnlyMoveIfExact);
  // Removes the lowest occupied row as measured by the last board step; a row off the board
  // (the ceiling not at its top) is left alone with a log line.
  void removeBottomRow();
  // Positive while the ceiling moves down, negative while it moves up.
  float getViseMoving() const { return yViseOffset - destYViseOffset; }
  void explodeAllZibbos();
  void updateZibboMoods(float deltaTime);
  // The exchange of lobbed pieces between playfields; with one playfield nothing is lobbed.
  void lobZibboIfOneAvailable();
  void updateZibboBeingSent(float deltaTime);
  void updateZibboBeingLobbed(float deltaTime);
  // The continue offer after a loss. The gates decide whether one is made (and count down the
  // losses it is blocked for); the offer opens in the play screen's message panel.
  bool shouldShowReviveOffer();
  void showReviveOffer();
  // Free or paid, by the stored counts of the current cycle.
  bool shouldShowFreeReviveOffer();
  // The play screen's message panel, or none.
  RateUsMessage* getRateUsMessage() const;
  // The offer's answers; each acts only while the offer is open.
  void onFreeReviveGame();
  void onFreeRewardedVideoReviveGameClick();
  void onBuyReviveGame();
  void dismissReviveGame();
  // A rewarded video watched to its end for the offer.
  void OnGrantRewardedVideoRevive();
  // The ceiling back up (or the bottom row gone), the danger bar empty, rocks to fire.
  void reviveGame();

  // Draws the grid, the piece in flight, the launcher's pieces, the explosions (removing the
  // finished ones) and the joker's spreading pieces.
  void draw();

  // Saved board: four strings (types, sets, moods, starter flags) of one character per cell,
  // rows from the ceiling down, each row the ceiling has come down written as nine '0'.
  void fillPackedBuffer();
  // Rebuilds the board from the four strings; any text is taken, what cannot be read counts as
  // an empty cell or a missing code.
  void updateFromString(const std::string& board, const std::string& moods, const std::string& sets,
                        const std::string& starters);
  static std::string GetStringFromMood(std::int32_t mood);
  // The reverse codes of one character; an empty (missing) code gives an empty cell, an angry
  // face, the classic set and no starter.
  static ZibboTypeEnum getZibboTypeFromString(std::string_view code);
  static ZibboMoodEnum getZibboMoodFromString(std::string_view code);
  static ZibboSet getZibboSetFromString(std::string_view code);
  static bool getStarterZibboFromString(std::string_view code);

  // Cells and positions.
  std::array<Ref<Zibbo>, GameConstants::BOARD_CELL_MAX> zibboArray{};
  std::array<float, GameConstants::BOARD_CELL_MAX> boardPosArrayX{};
  std::array<float, GameConstants::BOARD_CELL_MAX> boardPosArrayY{};

  // Ceiling.
  float yViseOffset = 0;
  float destYViseOffset = 0;
  bool viseDirectionMovingDown = false;

  bool boardActive = false;
  Ref<Zibbo> zibboBeingFired;
  std::int32_t firingDestCellRow = -1;
  std::int32_t firingDestCellCol = -1;
  std::vector<Ref<Zibbo>> explodingZibboGroup;
  float explosionTimer = 0;
  bool allZibbosExploding = false;
  std::array<bool, toInt(ZibboTypeEnum::ZIBBO_TYPE_MAX)> typesPresentOnBoard{};
  bool zibboCurrentlyFalling = false;

  bool rockZibboActive = false;
  float rockZibboActiveTime = 0;
  std::int32_t rockZibboRow = -1;
  std::int32_t rockZibboCol = -1;

  bool jokerZibboActive = false;
  float jokerZibboActiveTime = 0;
  std::int32_t jokerZibboRow = -1;
  std::int32_t jokerZibboCol = -1;
  // Slot spreadingID + 1: left, centre, right.
  std::array<Ref<Zibbo>, MAX_SPREADING_ZIBBOS> spreadingZibbos{};
  ZibboTypeEnum spreadType = ZibboTypeEnum::ZIBBO_TYPE_INVALID;

  bool showingResults = false;
  bool dying = false;
  float dyingUpdateTime = 0;
  float postDeathTimer = 0;
  float moodCurrentTime = 0;
  float lastMoodUpdateTime = 0;
  std::int32_t releaseStreak = 0;
  std::int32_t RevivesInARow = 0;
  bool reviveOfferDismissed = false;
  bool ReviveOfferShowing = false;
  std::int32_t LastCalculatedLowestRowWithZibbo = 0;
  std::int32_t LastCalculatedNumOfLevelsViseCanGoUp = 0;

  std::string packedZibboBuffer;
  std::string packedZibboSetBuffer;
  std::string packedZibboMoodBuffer;
  std::string packedStarterZibboBuffer;
  bool boardChanged = false;

  Ref<Zibbo> zibboToBeLobbed;
  Ref<Zibbo> zibboBeingLobbed;
  Ref<Zibbo> zibboBeingSent;

  GameManagerInterface* gameManager;
  GameplayManager* gameplayManager;

 private:
  static bool inBoard(std::int32_t col, std::int32_t row) {
    return col >= 0 && col < GameConstants::BOARD_WIDTH && row >= 0 && row < GameConstants::BOARD_HEIGHT;
  }
  bool addsToStats() const;
  void rockRule(Zibbo& rock);
  void wildcardRule(Zibbo& wildcard);
  void jokerRule(Zibbo& joker);
  void landingRule(Zibbo& landed);
  void blowRock(Zibbo& rock);
  // The death sequence's step; true when it has ended.
  bool updateDying(float deltaTime);
  // An answer of the offer for the message panel: it runs only while this board lives.
  std::function<void()> offerAnswer(void (ZibboBoard::*answer)(), const char* what);
  // The offer is open; otherwise the answer is logged and does nothing.
  bool offerOpen(const char* answer) const;

  // The message panel's callbacks hold it weakly: they find no board once it has gone.
  std::shared_ptr<ZibboBoard*> self_ = std::make_shared<ZibboBoard*>(this);
};

}  // namespace zibbo
