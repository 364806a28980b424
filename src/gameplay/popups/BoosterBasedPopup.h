#pragma once
// The base of the pre-game popups whose boosters follow the story quest's rules of the level:
// which boosters may be taken and how many in all. A booster is chosen only when the rules
// let it and the player owns one; the lock marks show what cannot be added now. Play spends a
// life, takes the chosen boosters and hands the start counts to the derived popup's start.
#include <array>
#include <cstdint>
#include <optional>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/popups/MessagePanelRef.h"

namespace zibbo {

class GameObject;
class MainController;
class OutOfLifePopup;
class TextRenderer;
class UiButton;

class BoosterBasedPopup : public Component {
 public:
  // Binds the buttons, the first time the popup shows.
  void Awake() override;
  virtual void OnPlay();
  // Spends a life; without one the popup's object hides and the out-of-lives popup shows.
  virtual bool checkForLifeAndShowPopup();
  virtual void startGameOnPlay() {}
  virtual void useBoosters();

  void setGoodieCounters();
  // Holds the rules (none: nothing locked) and shows the lock marks they give.
  void setBoostersAllowed(std::optional<StoryQuest::BoosterGoodiesPerLevel> rules);
  void OnBombButton();
  void OnWildCardButton();
  void OnRowbuilderButton();
  void boosterButtonPressed(GoodieTypes goodie);
  void resetUsedBoosterCount();
  void DismissPopup();
  void showOutOfLifePopup();

  Ref<GameObject> PopupContainer;
  Ref<TextRenderer> TitleText;
  Ref<UiButton> DismissButton, PlayButton;
  Ref<UiButton> BombButton, WildCardButton, RowbuilderButton;
  Ref<GameObject> BombCheck, WildCardCheck, RowbuilderCheck;
  Ref<GameObject> BombLock, WildCardLock, RowbuilderLock;
  Ref<TextRenderer> BombCount, WildCardCount, RowbuilderCount;
  Ref<OutOfLifePopup> outOfLifePopup;
  Ref<MainController> mainController;
  MessagePanelRef bonusCongrats;

  bool bombSelected = false;
  bool WildCardSelected = false;
  bool RowbuilderSelected = false;
  std::int32_t bombsToStart = 0;
  std::int32_t wildCardToStart = 0;
  std::int32_t rowBuilderToStart = 0;
  std::optional<StoryQuest::BoosterGoodiesPerLevel> boosterGoodiesPerLevel;

 protected:
  // Shows the popup with nothing chosen and its buttons listening again.
  void open();
  // Lays out a popup of the derived kind under a UI parent, hidden, every field but the menu's
  // own set.
  static void layOut(GameObject& popupObject, BoosterBasedPopup& popup);

 private:
  struct Slot {
    Ref<UiButton> BoosterBasedPopup::*button;
    Ref<GameObject> BoosterBasedPopup::*check;
    Ref<GameObject> BoosterBasedPopup::*lock;
    Ref<TextRenderer> BoosterBasedPopup::*count;
    bool BoosterBasedPopup::*selected;
    std::int32_t BoosterBasedPopup::*toStart;
    bool StoryQuest::BoosterGoodiesPerLevel::*allowed;
    std::optional<std::string> StoryQuest::BoosterGoodiesPerLevel::*message;
  };
  static const std::array<Slot, 3> kSlots;

  bool lockShown(std::size_t booster) const;
  void setLock(std::size_t booster, bool shown);
  bool allowed(std::size_t booster) const;
  // A successful Play has asked for the play screen: the buttons wait for the next showing.
  bool playStarted_ = false;
};

}  // namespace zibbo
