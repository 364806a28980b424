/*
 * Ties the navigation bar and the pager together. A tap on the bar goes through SelectPanel, which
 * moves the pager; a page change reported by the pager goes through onPageChanged, which saves the
 * page and marks the bar. Page numbers are converted directly to and from ENavButtonType, so the
 * pager's order must match the enum's values.
 */
#include "frontend/menu/MainController.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/WaitFor.h"
#include "engine/World.h"
#include "frontend/menu/GameOfTheDayPanel.h"
#include "frontend/menu/MainMenuPanel.h"
#include "frontend/menu/NavigationPanel.h"
#include "online/AnalyticsComponent.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "profile/ThemeManager.h"
#include "ui/HorizontalScrollSnap.h"

namespace zibbo {

Routine MainController::RoutineActionAfterFirstFrame(std::function<void()> action) {
  co_await WaitFor::Frames(kWiringDelayFrames);
  if (action) action();
}

void MainController::RunAfterFirstFrames(MainController* controller, Component& fallback,
                                         std::function<void()> action) {
  // The routine belongs to the chosen object, and the action is moved into it, so the caller's
  // copy need not outlive this call.
  GameObject& owner = controller ? controller->gameObject() : fallback.gameObject();
  owner.world().startRoutine(owner, RoutineActionAfterFirstFrame(std::move(action)));
}

void MainController::Start() {
  AnalyticsComponent::TrackScreen(AnalyticsComponent::SCREEN_START_SLIDING_MENU);
  const Ref<MainController> self(this);
  if (NavigationPanel* bar = _navigationPanel.get())
    navigation_ = bar->OnClick.subscribe([self](ENavButtonType page) {
      if (MainController* c = self.get()) c->SelectPanel(page);
    });
  if (HorizontalScrollSnap* pager = _horizontalScrollSnap.get())
    pager->OnSelectionPageChangedEvent().AddListener([self](int page) {
      if (MainController* c = self.get()) c->onPageChanged(page);
    });
  LifeMechanism::Instance();

  // The theme is initialised before the bar is told to apply it.
  if (ThemeManager* theme = ThemeManager::Instance()) theme->Init(ThemeManager::Theme::Dark);
  if (NavigationPanel* bar = _navigationPanel.get()) bar->SetTheme();
  // Only the two pages left of Home are remembered; More Games and anything else open Home.
  const ENavButtonType saved = PlayerData::LastMenuPage();
  const ENavButtonType start =
      saved == ENavButtonType::GameOfTheDay || saved == ENavButtonType::Arcade ? saved : ENavButtonType::Home;
  if (HorizontalScrollSnap* pager = _horizontalScrollSnap.get()) pager->setStartingScreen(toInt(start));
  if (MainMenuPanel* walkthrough = WalkthroughPanel.get()) walkthrough->SetActive(true);
  // The listeners above are already in place when this first selection is made.
  SelectPanel(start);
}

void MainController::SelectPanel(ENavButtonType navButtonType) {
  if (NavigationPanel* bar = _navigationPanel.get()) bar->SelectButton(navButtonType);
  HorizontalScrollSnap* pager = _horizontalScrollSnap.get();
  switch (navButtonType) {
    case ENavButtonType::GameOfTheDay:
      if (pager) pager->GoToScreen(0);
      // The daily page needs a refresh of its date and scores on selection; the other pages only
      // need the scroll.
      panelSelected();
      break;
    case ENavButtonType::Arcade:
    case ENavButtonType::Home:
    case ENavButtonType::MoreGames:
      if (pager) pager->GoToScreen(toInt(navButtonType));
      break;
  }
}

void MainController::onPageChanged(int page) {
  const auto selected = enumFromInt<ENavButtonType>(page);
  // A number that matches no page is ignored, leaving the saved page and the bar alone.
  if (!selected) return;
  PlayerData::setLastMenuPage(*selected);
  if (*selected == ENavButtonType::GameOfTheDay) panelSelected();
  // Marks the button directly instead of calling SelectPanel, which would send the pager to a page
  // it has already reported.
  if (NavigationPanel* bar = _navigationPanel.get()) bar->SelectButton(*selected);
}

void MainController::panelSelected() {
  if (GameOfTheDayPanel* page = gameOfTheDayPanel.get()) page->PanelSelected();
}

}  // namespace zibbo
