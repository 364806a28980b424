#pragma once
// The pre-game popup of Classic and Time Attack: the mode's title, the difficulty chooser and
// the three boosters, any of which may be taken along. Play spends a life, takes the chosen
// boosters, sets the game up and loads the play screen; without a life the out-of-lives popup
// shows instead.
#include <array>
#include <cstdint>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "gameplay/popups/MessagePanelRef.h"

namespace zibbo {

class GameObject;
class MainController;
class OutOfLifePopup;
class TextRenderer;
class UiButton;
class UiImage;

class ArcadePlayPopup : public Component {
 public:
  enum class popupMode : std::int32_t { Classic = 0, TimeAttack = 1 };

  static constexpr const char* kObjectName = "arcade play popup";

  void ShowClassicPopup();
  void ShowTimeAttackPopup();
  void setDifficulty();
  void setGoodieCounters();
  void ToggleDifficultyForward();
  void ToggleDifficultyBackwards();
  void OnBombButton();
  void OnWildCardButton();
  void OnRowbuilderButton();
  void OnPlay();
  void DismissPopup();
  void showOutOfLifePopup();

  // Binds the buttons, the first time the popup shows.
  void Awake() override;

  // The popup laid out under a UI parent, hidden, every field but the menu's own set.
  static ArcadePlayPopup& Create(GameObject& uiParent);

  Ref<GameObject> PopupContainer;
  Ref<TextRenderer> GameTypeTitleText;
  std::array<Ref<UiImage>, 5> DifficultyImages;
  Ref<UiButton> DifficultyButton, DifficultyRightButton, DifficultyLeftButton, DismissButton, PlayButton;
  Ref<UiButton> BombButton, WildCardButton, RowbuilderButton;
  Ref<GameObject> BombCheck, WildCardCheck, RowbuilderCheck;
  Ref<TextRenderer> BombCount, WildCardCount, RowbuilderCount;
  Ref<OutOfLifePopup> outOfLifePopup;
  Ref<MainController> mainController;
  MessagePanelRef bonusCongrats;

  bool bombSelected = false;
  bool WildCardSelected = false;
  bool RowbuilderSelected = false;
  popupMode mode = popupMode::Classic;

 private:
  struct Slot {
    Ref<UiButton> ArcadePlayPopup::*button;
    Ref<GameObject> ArcadePlayPopup::*check;
    Ref<TextRenderer> ArcadePlayPopup::*count;
    bool ArcadePlayPopup::*selected;
  };
  static const std::array<Slot, 3> kSlots;

  void show(popupMode shownMode, const char* title);
  void boosterPressed(std::size_t booster);
  void showSelection(std::size_t booster);
  GameModeEnum gameMode() const;
  // A successful Play has asked for the play screen: the buttons wait for the next showing.
  bool playStarted_ = false;
};

}  // namespace zibbo
