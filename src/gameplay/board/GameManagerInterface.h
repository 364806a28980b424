#pragma once
// What the rules need of the play screen: its per-game objects, piece creation, the random
// draws and the goodie-bar calls. GameManager implements it; rules tests use a small fake, so
// a round runs without the screen.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/SeededRand.h"

namespace zibbo {

class GameObject;
class GameStats;
class GameplayManager;
class Gun;
class Options;
class Puzzle;
class Story;
class Tutorial;
class Zibbo;

class GameManagerInterface {
 public:
  using GameState = zibbo::GameState;

  virtual ~GameManagerInterface() = default;

  // Per-game objects and flags of the play screen.
  virtual Options& options() = 0;
  virtual GameStats& gameStats() = 0;
  virtual Puzzle* puzzle() = 0;
  virtual Story* story() = 0;
  virtual Tutorial* tutorial() = 0;
  // Playfield 0, or none before the first round.
  virtual GameplayManager* getGameplayManager() = 0;
  virtual bool continuingFromSavedGame() const = 0;
  virtual std::int32_t numGamesWithoutRestarting() const = 0;
  virtual bool OldAimEnabled() const = 0;
  // The social network's logged-in state, for the daily game's reports.
  virtual bool IsSocialLoggedIn() const = 0;

  // A new piece object named "zibbo" under zibbosContainer(), carrying its piece.
  virtual Zibbo* InstanciateZibbo();
  // The piece's art-set sprite object, a child named "sprite" at the piece's origin: the set's
  // template when one is registered, else an empty object.
  virtual GameObject* InstanciateZibboAsset(Zibbo& zibbo, ZibboSet aSet);

  // Goodie bar.
  virtual void updatePushRoofCount(std::int32_t count, bool shouldHide) = 0;
  virtual void FlashViseGoodie() = 0;

  // Launcher, goodie bar and in-play store. The goodie names its own label and container; the
  // push-roof count goes to updatePushRoofCount unless overridden.
  virtual void SetupGunPositions(Gun& /*gun*/) {}
  virtual void SetGoodieIconsToClassicIcons() {}
  virtual void updateGoodieCount(GoodieTypes goodie, std::int32_t count, bool shouldHide);
  virtual void FlashDangerGoodie() {}
  virtual void showStorePanel(GoodieTypes /*goodieType*/) {}

  // Pointer flags written by the play screen earlier in the frame, and the aiming settings.
  virtual bool mouseClick() const { return false; }
  virtual bool isTapIdentifiedByTouchGestureRecorder() const { return false; }
  virtual Controls controls() const { return Controls::TAP_AND_DRAG; }
  virtual bool LaserAimEnabled() const { return false; }
  // The end-of-game message of this round went out already.
  virtual bool sentEndOfGameMessage() const { return false; }
  virtual void setContinuingFromSavedGame(bool /*value*/) {}

  // The continue offer: the play screen's input block (play stops, the elements stay or go),
  // the object of its message panel, and a rewarded video for a bonus dictionary.
  virtual void BlockInput(bool /*hidePlayElements*/) {}
  virtual void UnblockInput(bool /*showPlayElements*/) {}
  virtual GameObject* messagePanelObject() { return nullptr; }
  virtual void ShowRewardedVideoAd(const std::map<std::string, std::string, std::less<>>& /*bonus*/) {}
  // Scene objects: by default the active world's objects "vise" and "tap to fire".
  virtual GameObject* vise();
  virtual GameObject* tapToFire();

  // Unseeded draws, from the engine's random source: both ends included, and max excluded.
  virtual float randomNumber(float min, float max);
  virtual std::int32_t randomInt(std::int32_t min, std::int32_t max);

  // Seeded draws.
  static float seededRandomNumber(SeededRand& generator, float min, float max) {
    return generator.nextDoubleRange(min, max);
  }
  static std::int32_t seededRandomInt(SeededRand& generator, std::int32_t min, std::int32_t max) {
    return generator.nextIntRange(static_cast<float>(min), static_cast<float>(max));
  }
  // An entry of `validTypes` (which must not be empty), or an ordinary type when none.
  static ZibboTypeEnum getRandomZibboType(SeededRand& generator, const std::vector<ZibboTypeEnum>* validTypes);
  static ZibboTypeEnum getRandomMagicZibboType(SeededRand& generator);

 protected:
  // Parent of new piece objects; none: a root of the active scene.
  virtual GameObject* zibbosContainer() { return nullptr; }
};

}  // namespace zibbo
