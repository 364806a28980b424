/*
 * Runs the daily-game page: it refreshes the date and scores when the page is selected, starts the
 * day's game when the play button is tapped, and builds the page's contents. A tap passes the lock
 * check, then spends a life, then sets up the seeded game and requests the play scene; a refusal
 * at either of the first two steps leaves the page usable. Create leaves the controller and both
 * popup handles empty, and the code checks them at use.
 */
#include "frontend/menu/GameOfTheDayPanel.h"

#include <charconv>
#include <string>
#include <tuple>

#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/menu/GameOfTheDayDateSelector.h"
#include "frontend/menu/MainController.h"
#include "frontend/menu/MenuText.h"
#include "frontend/menu/OutOfLifePopup.h"
#include "frontend/panels/PanelParts.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/VRXUtils.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/LeaderboardEntry.h"
#include "online/scores/Leaderboards.h"
#include "online/social/SocialLogin.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

// The saved unlock overrides the level test. Otherwise the threshold itself is still locked: with
// a threshold of 9, story level 9 is locked and 10 is open, and the message in
// OnButtonPlayGameOfTheDay names 9 + 1 = 10.
bool GameOfTheDayPanel::gotdIsLocked() const {
  return !PlayerData::GotdIsUnlocked() && RemoteConfigSettings::LevelToUnlockGOTD() >= PlayerData::StoryQuestLevel();
}

void GameOfTheDayPanel::Start() {
  // The delayed routine may run on the controller's object instead of this page's, so the page is
  // looked up through its handle when the action runs, and again at each click.
  MainController::RunAfterFirstFrames(mainController.get(), *this, [self = Ref<GameOfTheDayPanel>(this)] {
    GameOfTheDayPanel* page = self.get();
    UiButton* play = page ? page->GameOfTheDayPlayButton.get() : nullptr;
    if (!play) return;
    play->onClick().AddListener([self] {
      if (GameOfTheDayPanel* p = self.get()) p->OnButtonPlayGameOfTheDay();
    });
  });
}

void GameOfTheDayPanel::PanelSelected() {
  zibbo::GameOfTheDayDateSelector* selector = GameOfTheDayDateSelector.get();
  // The id must be copied before the selector is set back to today; afterwards the comparison
  // below could not tell that another day was on show.
  const std::string shown = selector ? selector->gameOfTheDayStringDate : std::string();
  if (selector) selector->SetGameOfTheDayDate(DailyGameLeaderboard::GetTodaysEasternTimeDate());
  // Scores are fetched on the first selection, or when the day on show was not today. Selecting
  // the page again on the same day keeps the rows it has.
  if (firsTimePanelSelected || DailyGameLeaderboard::GetTodaysEasternTimeDateAsString() != shown) {
    if (DailyGameLeaderboard* board = dailyGameLeaderboard.get()) board->RetrieveScoresByDateListener();
    firsTimePanelSelected = false;
  }
  AnalyticsComponent::TrackScreen(TextFormat::formatOr(AnalyticsComponent::SCREEN_SMENU_GOTD_LOGGED,
                                                       {SocialLogin::IsLoggedIn() ? "in" : "out"}, "smenu/gotd"));
}

void GameOfTheDayPanel::OnButtonPlayGameOfTheDay() {
  // Once a tap has asked for the play screen, a second one would spend a second life.
  if (gameRequested_) return;
  if (gotdIsLocked()) {
    if (auto* panel = bonusCongrats.get())
      VRXUtils::DrawInfoMessage(
          panel, "Locked",
          TextFormat::formatOr("Pass level {0} of the Story Quest to unlock the Daily Game!",
                               {TextFormat::integer(RemoteConfigSettings::LevelToUnlockGOTD() + 1)}, ""));
    return;
  }
  // The day played is today's, whatever day the selector shows. The id is read once, so the saved
  // day and the seed agree even if midnight passes meanwhile.
  const std::string dateId = DailyGameLeaderboard::GetTodaysEasternTimeDateAsString();
  std::uint32_t seed = 0;
  // The eight digits of the id are read as one decimal number, so equal dates give equal seeds;
  // the largest such number, 99999999, fits in 32 bits.
  std::from_chars(dateId.data(), dateId.data() + dateId.size(), seed);
  {
    // The day and the life reach the disk together.
    PlayerData::SaveScope save;
    PlayerData::setLastGameOfTheDayDateID(dateId);
    AudioManager::PlayButtonClick();
    LifeMechanism* lives = LifeMechanism::Instance();
    // Without a life manager, or when it refuses to start a game, the popup opens and no scene is
    // requested. Returning here also closes the save scope.
    if (!lives || !lives->StartGame()) {
      showOutOfLifePopup();
      return;
    }
  }
  // Set only after a life has been granted, so a tap refused for a lock or for lack of lives can
  // be repeated.
  gameRequested_ = true;
  LoadingAnimation::ShowAnimation();
  const ZibboSet set = PlayerData::zibboSet();
  // The mode, difficulty and seed are put in place before the scene load is requested.
  GameSetup::SetupNewGameOfTheDay(GameModeEnum::Classic, DifficultyEnum::Medium, set, false, seed, true, 1);
  AnalyticsComponent::LogNewGame(GameModeEnum::Classic, DifficultyEnum::Medium, set, false, nullptr);
  world().LoadSceneAsync("Game");
}

void GameOfTheDayPanel::showOutOfLifePopup() {
  if (OutOfLifePopup* popup = outOfLifePopup.get()) popup->ShowOutOfLifePopup();
}

// Builds from the top of the page down and hands the widgets to the panel, the selector and the
// leaderboard. The play button gets its listener later, in Start, while the arrows and the toggle
// are wired here.
GameOfTheDayPanel& GameOfTheDayPanel::Create(RectTransform& page, DailyGameLeaderboard& leaderboard) {
  GameObject& p = page.gameObject();
  auto& panel = p.AddComponent<GameOfTheDayPanel>();
  panel.Root = &p;
  panel.dailyGameLeaderboard = &leaderboard;
  MenuText::Heading(p, "title", "Game of the Day", 76, -62);

  // The date, with the days before and after it.
  GameObject& dates = UiBuilder::Rect(p, Leaderboards::kDateSelectorName).gameObject();
  dates.GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, {0, -148}, {460, 76});
  UiImage& plate = UiBuilder::Fill(dates, "plate", Color{0, 0, 0, 0.3f});
  plate.setSprite(UiSkin::roundedRect());
  plate.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 1.2f);
  plate.gameObject().GetComponent<RectTransform>()->stretch(70, 4, 70, 4);
  UiText& shown = UiBuilder::Text(dates, "date", "", 36, Color::white());
  shown.setBold(true);
  shown.setWrap(false);
  auto& selector = dates.AddComponent<zibbo::GameOfTheDayDateSelector>();
  selector.displayedDate = &shown;
  selector.dailyGameLeaderboard = &leaderboard;
  const Ref<zibbo::GameOfTheDayDateSelector> selectorRef(&selector);
  // The strip is 460 wide, so arrows 72 wide centred at 194 on either side end exactly at its
  // edges: 194 + 36 = 230.
  for (const auto& [name, x, icon, back] : {std::tuple{"yesterday", -194.0f, "Icons/arrow left", true},
                                            std::tuple{"tomorrow", 194.0f, "Icons/arrow right", false}}) {
    UiButton& arrow = PanelParts::button(dates, name, "button blue", {72, 72});
    arrow.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {72, 72});
    UiImage& mark = PanelParts::icon(arrow.gameObject(), "arrow", icon);
    mark.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {40, 40});
    // The direction is copied into each listener, because the loop's values are gone by the time
    // of a click.
    arrow.onClick().AddListener([selectorRef, back = back] {
      AudioManager::PlayButtonClick();
      if (auto* s = selectorRef.get()) back ? s->OnYesterdayButton() : s->OnTomorrowButton();
    });
  }
  panel.GameOfTheDayDateSelector = &selector;

  UiButton& toggle = PanelParts::button(p, "SocialFriendsToggleButton", "button grey", {260, 58});
  toggle.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, {0, -226}, {260, 58});
  UiText* toggleText = PanelParts::labelOf(toggle);
  // The selector starts with global scores, so the toggle first offers the friends view.
  toggleText->setText("Friends scores");
  selector.SocialFriendsToggleButtonText = toggleText;
  toggle.onClick().AddListener([selectorRef] {
    AudioManager::PlayButtonClick();
    if (auto* s = selectorRef.get()) s->toggleSocialFriendsOnly();
  });

  UiImage& board = UiBuilder::Fill(p, "leaderboard frame", Color{0.05f, 0.03f, 0.12f, 0.55f});
  board.setSprite(UiSkin::roundedRect());
  board.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 1.2f);
  // The toggle above ends 255 below the page's top (226 + 29) and the play button reaches 146
  // above its bottom (86 + 60), so insets of 272 and 170 keep the frame clear of both.
  board.gameObject().GetComponent<RectTransform>()->stretch(24, 170, 24, 272);
  Leaderboards& rows = Leaderboards::Create(board.gameObject(), Leaderboards::kSlidingMenuPanelName,
                                            LeaderboardEntry::kSlidingMenuTemplate);
  rows.gameObject().GetComponent<RectTransform>()->stretch(14, 14, 14, 14);
  UiButton& login = PanelParts::button(board.gameObject(), "LoginButton", "button blue", {320, 92});
  login.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {320, 92});
  PanelParts::labelOf(login)->setText("Log in");
  // The login button starts hidden; the leaderboard is given its handle on the next line.
  login.gameObject().SetActive(false);
  leaderboard.LoginButton = &login;

  UiButton& play = PanelParts::button(p, "GameOfTheDayPlayButton", "button green", {420, 120});
  play.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0.5f}, {0, 86}, {420, 120});
  PanelParts::labelOf(play)->setText("Play today's game");
  panel.GameOfTheDayPlayButton = &play;
  return panel;
}

}  // namespace zibbo
