#pragma once
// The sliding menu's daily-game page: the day's game (the same seeded board for every player,
// by the Eastern date), the leaderboard of today and the three days before, and the
// friends/global toggle.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class DailyGameLeaderboard;
class GameObject;
class GameOfTheDayDateSelector;
class MainController;
class OutOfLifePopup;
class RectTransform;
class UiButton;
class bonusCongrats;

class GameOfTheDayPanel : public Component {
 public:
  // Called whenever the pager selects or scrolls to the page.
  void PanelSelected();
  bool gotdIsLocked() const;
  void OnButtonPlayGameOfTheDay();
  void showOutOfLifePopup();

  void Start() override;

  // The page's contents on a page of the pager: the date selector and the leaderboard panel
  // that the leaderboard looks up, and its login button.
  static GameOfTheDayPanel& Create(RectTransform& page, DailyGameLeaderboard& leaderboard);

  Ref<zibbo::GameOfTheDayDateSelector> GameOfTheDayDateSelector;
  Ref<DailyGameLeaderboard> dailyGameLeaderboard;
  Ref<UiButton> GameOfTheDayPlayButton;
  Ref<OutOfLifePopup> outOfLifePopup;
  Ref<MainController> mainController;
  Ref<zibbo::bonusCongrats> bonusCongrats;
  Ref<GameObject> Root;
  bool firsTimePanelSelected = true;

 private:
  // A tap has asked for the play screen: every later tap does nothing.
  bool gameRequested_ = false;
};

}  // namespace zibbo
