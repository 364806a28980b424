#pragma once
// The sliding menu's controller: which page shows first, selecting a page from the bar, by a
// swipe or by code, and the bar following the page shown. It also runs the pages' button
// wiring a few frames after the scene has settled.
#include <functional>

#include "core/Enums.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace zibbo {

class GameOfTheDayPanel;
class HorizontalScrollSnap;
class MainMenuPanel;
class NavigationPanel;

class MainController : public Component {
 public:
  static constexpr const char* kObjectName = "MainController";
  static constexpr int kWiringDelayFrames = 5;

  void SelectPanel(ENavButtonType navButtonType);
  void GotoArcade() { SelectPanel(ENavButtonType::Arcade); }
  void GotoMoreGames() { SelectPanel(ENavButtonType::MoreGames); }
  void GotoDailyGame() { SelectPanel(ENavButtonType::GameOfTheDay); }

  // Waits five frames, then runs the action once. Pages start it on the controller's object.
  static Routine RoutineActionAfterFirstFrame(std::function<void()> action);
  // Starts that routine on the controller's object, or on `fallback`'s without a controller.
  static void RunAfterFirstFrames(MainController* controller, Component& fallback, std::function<void()> action);

  void Start() override;

  Ref<MainMenuPanel> WalkthroughPanel;
  Ref<NavigationPanel> _navigationPanel;
  Ref<HorizontalScrollSnap> _horizontalScrollSnap;
  Ref<GameOfTheDayPanel> gameOfTheDayPanel;

 private:
  void onPageChanged(int page);
  void panelSelected();
  Subscription navigation_;
};

}  // namespace zibbo
