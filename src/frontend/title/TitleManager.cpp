/*
 * Takes the player from start-up through the terms opt-in to the menus and on into a game. Start
 * waits for the remote settings; then, at once or after the terms are accepted,
 * startTutorialOrHideLoadingScreen starts the services a single time and leads to the tutorial or
 * the main menu. A menu change such as ShowPlayButtons blocks input, slides the old buttons out,
 * waits, swaps panels and slides the new buttons in, which lifts the block. The play choices put
 * their options into GameSetup before they load the game scene. Objects are reached through Refs,
 * and a missing one is skipped.
 */
#include "frontend/title/TitleManager.h"

#include <charconv>
#include <string>
#include <utility>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/SpriteAnimator.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/FeedbackForm.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/panels/AppSettings.h"
#include "frontend/panels/PanelParts.h"
#include "frontend/panels/RateUsMessage.h"
#include "frontend/panels/ZibboOriginalCrossSellMessage.h"
#include "frontend/startup/RemoteConfigWait.h"
#include "frontend/title/StoreAdSlider.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/InstructionManager_Addin.h"
#include "gameplay/screen/SavedGameDialogPanel.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/AnalyticsComponent.h"
#include "online/ads/AdmobManager.h"
#include "online/cloud/CloudAuthenticationManager.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/push/PushTopicManager.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/Leaderboards.h"
#include "online/social/SocialLogin.h"
#include "profile/GameInventory.h"
#include "profile/PlayerData.h"
#include "store/PlayerPrefsEx.h"
#include "ui/GlobalInputBlock.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteToggleButton.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

#ifndef ZIBBO_PRIVACY_POLICY_URL
#error "ZIBBO_PRIVACY_POLICY_URL must be set by the build (CMake cache variable of the same name)"
#endif

namespace zibbo {

namespace {

// The queue is static and so outlives any one title screen; this hook is what lets a reset empty
// it.
const ResetHooks::Registrar reset("TitleManager", [] { TitleManager::silentFcmMessageParamsToRunAtStart = {}; });

constexpr std::string_view kGameScene = "Game";

// A long opt-in text: the remote format with the terms and privacy addresses, or the key's
// built-in one when the remote text is no format for those two.
std::string optInText(std::string_view key, const std::string& remote, std::string_view builtIn) {
  // The order belongs to the text format: the terms address first, the privacy address second.
  const std::vector<std::string> args{RemoteConfigSettings::AndroidEulaUrl(),
                                      RemoteConfigSettings::AndroidPrivacyPolicyUrl()};
  if (auto text = TextFormat::format(remote, args)) return *text;
  log::warning("title screen: \"" + std::string(key) +
               "\" is no format for the terms and privacy addresses; the built-in text is shown");
  // The built-in text is also passed as its own fallback, so there is a text to show even if it
  // cannot be formatted.
  return TextFormat::formatOr(builtIn, args, builtIn);
}

// Reads the leading digits only: "1234" gives 1234 and "12-34" gives 12. A text that starts with
// no digit, or a number too large for 32 bits, leaves the seed at 0.
std::uint32_t dateSeed(const std::string& dateId) {
  std::uint32_t seed = 0;
  std::from_chars(dateId.data(), dateId.data() + dateId.size(), seed);
  return seed;
}

}  // namespace

std::string_view TitleManager::privacyPolicyUrl() { return ZIBBO_PRIVACY_POLICY_URL; }

TitleManager::TitleManager()
    : intake_(*this, silentFcmMessageParamsToRunAtStart, bonusCongratsPanel, rateUsMessagePanel) {}

void TitleManager::SaveSilentPushForNextLoadOfScene(Messaging* sender, const PushMessage& e) {
  // The static queue keeps the message while no title screen exists; intake_ is constructed with
  // this same queue and handles it from handleSilentFCMInappMessage.
  silentFcmMessageParamsToRunAtStart.push(fcmMessageParams{sender, e});
  log::info("title screen: a silent push message waits for the title screen (" +
            std::to_string(silentFcmMessageParamsToRunAtStart.size()) + " waiting)");
}

// Start-up ------------------------------------------------------------------------------------

void TitleManager::Start() {
  setShown(BannerInEditorSimulator, false);
  StartCoroutine(waitForRemoteConfig());
}

// Nothing below the loop may move above it, since the store switch, the opt-in texts and the
// tutorial switch are all remote settings. The merchandise downloads start before the opt-in,
// which gives them time to finish before the play menu asks for the strip.
Routine TitleManager::waitForRemoteConfig() {
  const RemoteConfigWait wait(world());
  while (wait.waiting()) co_await WaitNextFrame();
  wait.reportFirstFetch();
  if (RemoteConfigSettings::ShowStore())
    if (StoreAdSlider* slider = storeAdSlider.get()) slider->populateItemAttributesArray();
  initTitleManager();
}

void TitleManager::initTitleManager() {
  AnalyticsComponent::TrackScreen(AnalyticsComponent::SCREEN_START_TITLE_MANAGER);
  // The data store is prepared before the first question to PlayerData, which is whether the terms
  // were accepted.
  PlayerData::PrepareDataStore(true);
  if (PlayerData::AcceptedPrivacyPolicy()) {
    startTutorialOrHideLoadingScreen();
    return;
  }
  // The block holds until OnPrivacyPolicyPlayButtonPressed accepts the terms. A player who
  // accepted on an earlier visit has already returned above.
  GlobalInputBlock::setBlocked(true);
  showPrivacyPolicyOptIn();
}

void TitleManager::showPrivacyPolicyOptIn() {
  if (UiText* t = AcceptanceTermsText.get())
    t->setText(optInText(RemoteConfigSettings::KEY_AcceptanceTermsTextAndroid,
                         RemoteConfigSettings::AcceptanceTermsTextAndroid(),
                         RemoteConfigSettings::DEFAULT_AcceptanceTermsTextAndroid));
  if (UiText* t = SmallPrintText.get())
    t->setText(optInText(RemoteConfigSettings::KEY_SmallPrintTextAndroid, RemoteConfigSettings::SmallPrintTextAndroid(),
                         RemoteConfigSettings::DEFAULT_SmallPrintTextAndroid));
  if (UiText* t = IfYouDoNotAgreeText.get())
    t->setText(optInText(RemoteConfigSettings::KEY_IfYouDoNotAgreeTextAndroid,
                         RemoteConfigSettings::IfYouDoNotAgreeTextAndroid(),
                         RemoteConfigSettings::DEFAULT_IfYouDoNotAgreeTextAndroid));
  const bool shortVariant = RemoteConfigSettings::ShortAcceptanceTermsOn();
  // The short text is set as it comes, without the two addresses that optInText puts into the long
  // ones.
  if (shortVariant)
    if (UiText* t = ShortPrivacyContentText.get()) t->setText(RemoteConfigSettings::ShortPrivacyContentText());
  setShown(ShortPrivacyContainer, shortVariant);
  setShown(LongPrivacyContainer, !shortVariant);
  // Shown last, when the texts are filled in and one of the two containers has been chosen.
  setShown(PrivacyPolicyAndEULAPanel, true);
}

void TitleManager::OnPrivacyPolicyPlayButtonPressed() {
  const UiToggle* toggle = PrivacyPolicyToggle.get();
  // In the long variant the toggle must be on, and a missing toggle counts as off. In the short
  // variant the toggle is not asked for: pressing Play is the acceptance.
  if (!(toggle && toggle->isOn()) && !RemoteConfigSettings::ShortAcceptanceTermsOn()) {
    setShown(PopUpDidNotAgreeToTermsPanel, true);
    return;
  }
  // The acceptance and its time are stored before any service starts, so the next visit skips the
  // opt-in even if this one ends during start-up.
  PlayerData::setAcceptedPrivacyPolicy(true);
  PlayerData::setLastPrivacyPolicyAcceptedDate(Services::get<Clock>().utcNow());
  GlobalInputBlock::setBlocked(false);
  startTutorialOrHideLoadingScreen();
}

void TitleManager::OnPopUpDidNotAgreeToTermsOKPressed() { setShown(PopUpDidNotAgreeToTermsPanel, false); }

void TitleManager::startTutorialOrHideLoadingScreen() {
  if (servicesStarted_) {
    log::info("title screen: the services have started already; a second Play changes nothing");
    return;
  }
  servicesStarted_ = true;
  // Subscribing comes before the services start, so an event raised while the inventory or the
  // database starts up already finds its listener. WriteNewUser comes after both the database and
  // the sign-in have been initialised.
  subscribeToEvents();
  GameInventory::initialize("");
  RealTimeDatabaseManager::instance().Init();
  CloudAuthenticationManager::instance().Init();
  RealTimeDatabaseManager::instance().WriteNewUser();
  // The flag is set before the tutorial loads, so a player who leaves halfway is not sent into it
  // again. This path returns without hiding the splash picture, which goes on covering the menu
  // while the game scene loads.
  if (RemoteConfigSettings::OnBoardingEnabled() && PlayerData::newPlayer && !PlayerData::startedTutorial()) {
    PlayerData::setStartedTutorial(true);
    StartTutorial();
    return;
  }
  setShown(splashLoadingImage, false);
  prepareScreenPanelsAndButtons();
}

void TitleManager::StartTutorial() {
  AnalyticsComponent::TutorialBegin();
  GameSetup::SetupNewGame(GameModeEnum::Tutorial, DifficultyEnum::Child, ZibboSet::New, false, 0, 0, 0);
  AnalyticsComponent::LogNewGame(GameModeEnum::Tutorial, DifficultyEnum::Child, ZibboSet::New, false, nullptr);
  world().LoadSceneAsync(kGameScene);
}

void TitleManager::handleCrossSellMessage() {
  GameObject* cross = crossSellPanel.get();
  GameObject* rateUs = rateUsMessagePanel.get();
  // An active rate-us panel takes precedence, so the two messages do not cover each other from
  // here.
  if (!cross || !rateUs || rateUs->activeSelf()) return;
  if (!ZibboOriginalCrossSellMessage::ShouldShowCrossSellFlow()) return;
  if (auto* message = cross->GetComponent<ZibboOriginalCrossSellMessage>()) {
    // The banner is removed only after every check has passed; a message that is not due leaves it
    // in place.
    hideBanner();
    message->ShowCrossSellMessage();
  }
}

void TitleManager::handleRateUsMessagePanel() {
  GameObject* rateUs = rateUsMessagePanel.get();
  if (!rateUs || !RateUsMessage::ShouldShowRateUsFlow()) return;
  if (auto* message = rateUs->GetComponent<RateUsMessage>()) {
    hideBanner();
    message->ShowRateUsFlow();
  }
}

void TitleManager::handleSilentFCMInappMessage() {
  // The banner is handed over as a callback, so it goes only if the intake finds a message that
  // calls for it.
  intake_.handleSilentFCMInappMessage([this] { hideBanner(); });
}

// Event intake ------------------------------------------------------------------------------

void TitleManager::subscribeToEvents() {
  // A second call would otherwise replace live subscriptions; unSubscribeToEvents clears the flag
  // so that subscribing can happen again.
  if (subscribedToEvents) return;
  subscribedToEvents = true;
  if (DailyGameLeaderboard* board = dailyGameLeaderboard.get()) board->gameObject().SetActive(true);
  // The events live outside this object, so the listeners hold a Ref and look the title screen up
  // at each call instead of capturing `this`.
  Ref<TitleManager> self(this);
  currencySubscription_ = GameInventory::onCurrencyBalanceChangedEvent.subscribe([self](std::int32_t balance) {
    if (TitleManager* title = self.get()) title->onCurrencyBalanceChanged(balance);
  });
  intake_.subscribePush();
  intake_.subscribeDynamicLinks();
  // The returned manager is not used here; the call is made for what obtaining the instance does.
  AdmobManager::instance();
  instructionsSubscription_ = InstructionManager_Addin::onRemoveInstructions.subscribe([self] {
    if (TitleManager* title = self.get()) title->InstructionsGone();
  });
  intake_.subscribeToRTDBEvents();
}

// OnDestroy comes here even if the terms were never accepted, so each step has to cope with a
// subscription that was never made.
void TitleManager::unSubscribeToEvents() {
  currencySubscription_.unsubscribe();
  intake_.unSubscribe();
  instructionsSubscription_.unsubscribe();
  subscribedToEvents = false;
}

void TitleManager::onCurrencyBalanceChanged(std::int32_t) {
  // The value sent with the event is ignored; the label reads the inventory, as it does when the
  // first menu is prepared.
  if (TextRenderer* label = creditLabel.get()) label->setText(std::to_string(GameInventory::currencyBalance()));
}

void TitleManager::OnCongratsBackButton() {
  AudioManager::PlayButtonClick();
  if (zibbo::bonusCongrats* panel = bonusCongratsPanel.get()) panel->closeCongratsPanel();
}

void TitleManager::OnDestroy() { unSubscribeToEvents(); }

// First interactive screen ------------------------------------------------------------------

void TitleManager::prepareScreenPanelsAndButtons() {
  showBanner();
  // Must come before BringInMenuButtons: slideIn works from these records, and without them it
  // finds no button and moves nothing.
  makeButtonRecords();
  handleResumeSavedGame();
  SetZibboLabel();
  SetControlsLabel();
  SetDifficultyLabel();
  dismiss(panelCredits);
  dismiss(panelPlay);
  BringInMenuButtons();
  if (TextRenderer* label = creditLabel.get()) label->setText(std::to_string(GameInventory::currencyBalance()));
  // Only the off state is set; when the sound is on, the button keeps the state it already has.
  if (SpriteToggleButton* m = music.get(); m && !PlayerData::musicActive()) m->SetToggleState("Off");
  if (SpriteToggleButton* s = sfx.get(); s && !PlayerData::sfxActive()) s->SetToggleState("Off");
  // The messages come after the menu and its banner are up, because each one may take the banner
  // away again.
  handleCrossSellMessage();
  handleRateUsMessagePanel();
  handleSilentFCMInappMessage();
  AnalyticsComponent::ScreenPanelsAndButtonsPrepared();
}

void TitleManager::showBanner() {
  // Only loading depends on the remote switch. hideBanner removes without asking, so switching
  // banners off cannot leave one on screen.
  if (RemoteConfigSettings::BannersActive()) AdmobManager::instance().loadBanner();
}

void TitleManager::hideBanner() { AdmobManager::instance().removeBanner(); }

void TitleManager::showMerchandise(bool show) {
  const StoreAdSlider* slider = storeAdSlider.get();
  // The strip and the logo take turns. If the play menu opens before the strip is built, `visible`
  // is false and the logo stays; a strip finished later appears the next time this is called with
  // true. With the store switched off remotely the strip is never filled, so the logo always
  // stays.
  const bool visible = show && slider && slider->MerchListSetup;
  if (slider) setShown(slider->MerchContainerScrollView, visible);
  setShown(generalUILogo, !visible);
}

// Slides --------------------------------------------------------------------------------------

void TitleManager::makeButtonRecords() {
  // The order must match the values of Btn, because slideIn, slideOut and the null checks index
  // buttons_ with them.
  const std::array<Ref<SpriteButton>*, kButtonCount> fields{
      &buttonPlay,    &buttonInstructions, &buttonHighScores, &buttonZibboSet, &buttonDifficulty, &buttonControls,
      &buttonClassic, &buttonPuzzle,       &buttonTimeAttack, &buttonStory,    &buttonResume,     &buttonPlayBack};
  // The resting places are where the scene put the buttons; a later entry of the first
  // screen would find them slid away.
  if (buttonRecordsMade_) return;
  buttonRecordsMade_ = true;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    BtnVal& record = buttons_[i];
    record.btn = *fields[i];
    // A missing button leaves its record without one; the slides then skip it and the null checks
    // report it.
    if (SpriteButton* b = record.btn.get()) record.oPos = b->gameObject().transform().localPosition();
  }
}

void TitleManager::slideIn(Btn which, float delay) {
  BtnVal& record = buttons_[which];
  SpriteButton* b = record.btn.get();
  if (!b) return;
  GameObject& o = b->gameObject();
  // A tween still running from an earlier slide would pull the button against the new one. The
  // button is put at its offset place straight away, so it spends the delay out there and not at
  // its resting place.
  world().tweens().cancel(record.tween);
  o.transform().setLocalPosition(record.oPos + buttonAnimOffset);
  record.tween = world().tweens().moveLocal(o, record.oPos, BUTTON_MOVE_TIME, Ease::Linear, delay);
}

void TitleManager::slideOut(Btn which, float delay) {
  BtnVal& record = buttons_[which];
  SpriteButton* b = record.btn.get();
  if (!b) return;
  // Unlike slideIn, this does not set a start position: a button caught halfway in leaves from
  // where it is.
  world().tweens().cancel(record.tween);
  record.tween = world().tweens().moveLocal(b->gameObject(), record.oPos + buttonAnimOffset, BUTTON_MOVE_TIME,
                                            Ease::Linear, delay);
}

// The answer is only reported to analytics; the slides go ahead with the buttons that exist.
bool TitleManager::isMenuButtonsNull() const {
  for (Btn b : {Play, Instructions, HighScores})
    if (!buttons_[b].btn) return true;
  return false;
}

bool TitleManager::isPlayMenuButtonsNull() const {
  for (Btn b : {ZibboSetBtn, DifficultyBtn, ControlsBtn, PlayBack, Classic, TimeAttack, Puzzle, Story, Resume})
    if (!buttons_[b].btn) return true;
  return false;
}

void TitleManager::BringInMenuButtons() {
  if (isMenuButtonsNull()) AnalyticsComponent::MenuButtonNull();
  AnalyticsComponent::TrackScreen(AnalyticsComponent::SCREEN_MAIN_MENU);
  // Lifts the block that DismissMenuButtons set. It does so as the slide begins, so the buttons
  // can be pressed while they are still moving.
  GlobalInputBlock::setBlocked(false);
  setShown(btnAbout, true);
  slideIn(Play, 0);
  slideIn(Instructions, BUTTON_MOVE_DELAY);
  slideIn(HighScores, 2 * BUTTON_MOVE_DELAY);
}

// The delays run in reverse: Play comes in first and leaves last. Input stays blocked afterwards,
// so whatever follows has to lift the block, usually by bringing buttons in.
void TitleManager::DismissMenuButtons() {
  GlobalInputBlock::setBlocked(true);
  setShown(btnAbout, false);
  slideOut(Play, 2 * BUTTON_MOVE_DELAY);
  slideOut(Instructions, BUTTON_MOVE_DELAY);
  slideOut(HighScores, 0);
}

void TitleManager::BringInPlayButtons() {
  AnalyticsComponent::TrackScreen(AnalyticsComponent::SCREEN_PLAY_MENU);
  hideBanner();
  GlobalInputBlock::setBlocked(false);
  setShown(gameOfTheDayButtonHolder, true);
  // The settings buttons and the mode buttons start together as two staggered groups. The back
  // button comes in last, five delays after the first ones.
  const float d = BUTTON_MOVE_DELAY;
  slideIn(ZibboSetBtn, 0);
  slideIn(DifficultyBtn, d);
  slideIn(ControlsBtn, 2 * d);
  slideIn(PlayBack, 5 * d);
  slideIn(Classic, 0);
  slideIn(TimeAttack, d);
  slideIn(Puzzle, 2 * d);
  slideIn(Story, 3 * d);
  slideIn(Resume, 4 * d);
}

// The banner belongs to the main menu: going back there passes true, while opening the daily-game
// panel passes false.
void TitleManager::DismissPlayButtons(bool shouldShowBanner) {
  if (isPlayMenuButtonsNull()) AnalyticsComponent::PlayMenuButtonNull();
  if (shouldShowBanner) showBanner();
  GlobalInputBlock::setBlocked(true);
  setShown(gameOfTheDayButtonHolder, false);
  const float d = BUTTON_MOVE_DELAY;
  slideOut(ZibboSetBtn, 3 * d);
  slideOut(DifficultyBtn, 2 * d);
  slideOut(ControlsBtn, d);
  slideOut(PlayBack, 0);
  // Classic is the last to leave and arrives after 4 * BUTTON_MOVE_DELAY + BUTTON_MOVE_TIME.
  // BUTTON_ANIMATION_TIME has to cover that, or the callers swap panels while buttons are still
  // sliding.
  slideOut(Classic, 4 * d);
  slideOut(TimeAttack, 3 * d);
  slideOut(Puzzle, 2 * d);
  slideOut(Story, d);
  slideOut(Resume, 0);
}

// Menu changes ----------------------------------------------------------------------------------

void TitleManager::OnPlayButton() { StartCoroutine(ShowPlayButtons()); }

Routine TitleManager::ShowPlayButtons() {
  AudioManager::PlayButtonClick();
  // OnGODBackButton runs this routine as well, with the menu buttons already out; they are then
  // sent to the place where they already are.
  DismissMenuButtons();
  co_await WaitForSeconds(BUTTON_ANIMATION_TIME);
  showMerchandise(true);
  dismiss(panelMenu);
  dismiss(panelTobb);
  bringIn(panelPlay);
  // Read again on each opening, since the saved game may have been dropped or changed since the
  // first screen was prepared.
  if (SpriteButton* resume = buttonResume.get())
    resume->gameObject().SetActive(PlayerPrefsEx::HasKey("saveGameValid") && PlayerPrefsEx::GetBool("saveGameValid"));
  BringInPlayButtons();
  co_await WaitForSeconds(BUTTON_ANIMATION_TIME);
}

void TitleManager::OnButtonPlayBack() { StartCoroutine(BackFromPlayButtons()); }

Routine TitleManager::BackFromPlayButtons() {
  AudioManager::PlayButtonClick();
  DismissPlayButtons(true);
  // The panels are swapped only after the wait, so the play buttons are seen leaving before their
  // panel goes.
  co_await WaitForSeconds(BUTTON_ANIMATION_TIME);
  bringIn(panelMenu);
  showMerchandise(false);
  bringIn(panelGeneralUI);
  dismiss(panelPlay);
  bringIn(panelTobb);
  BringInMenuButtons();
  co_await WaitForSeconds(BUTTON_ANIMATION_TIME);
}

void TitleManager::OnAboutButton() { StartCoroutine(ShowAboutPanel()); }

Routine TitleManager::ShowAboutPanel() {
  hideBanner();
  AudioManager::PlayButtonClick();
  DismissMenuButtons();
  AnalyticsComponent::TrackScreen(AnalyticsComponent::SCREEN_MENU_CREDITS);
  co_await WaitForSeconds(BUTTON_ANIMATION_TIME);
  dismiss(panelMenu);
  dismiss(panelTobb);
  dismiss(panelGeneralUI);
  // Input remains blocked from DismissMenuButtons on; OnCreditBackButton lifts it when it brings
  // the menu buttons back.
  setShown(aboutPanel, true);
}

void TitleManager::OnGameOfTheDayButton() { StartCoroutine(ShowGODPanel()); }

Routine TitleManager::ShowGODPanel() {
  AudioManager::PlayButtonClick();
  hideBanner();
  // The screen name carries the login state, "in" or "out", with a fixed name as the fallback.
  AnalyticsComponent::TrackScreen(TextFormat::formatOr(AnalyticsComponent::SCREEN_GOTD_LOGGED_MENU,
                                                       {SocialLogin::IsLoggedIn() ? "in" : "out"}, "gotd_logged/menu"));
  DismissPlayButtons(false);
  co_await WaitForSeconds(BUTTON_ANIMATION_TIME);
  // panelPlay is not dismissed here, so Update has to test for this panel before it tests for the
  // play menu.
  dismiss(panelGeneralUI);
  setShown(gameOfTheDayPanel, true);
  // The panel's leaderboard shows today's scores.
  if (Leaderboards* board = godLeaderboard.get()) board->GetLeaderboard();
}

void TitleManager::OnHighscoresButton() { StartCoroutine(LoadLevel("Highscores")); }

// The name is taken by value because the routine goes on after the caller's argument is gone.
Routine TitleManager::LoadLevel(std::string levelName) {
  hideBanner();
  AudioManager::PlayButtonClick();
  GlobalInputBlock::setBlocked(true);
  DismissMenuButtons();
  AnalyticsComponent::TrackScreen(AnalyticsComponent::SCREEN_MENU_HIGHSCORE);
  co_await WaitForSeconds(BUTTON_ANIMATION_TIME);
  if (!world().hasScene(levelName)) {
    // The high-score screen is not part of this build yet: the main menu comes back.
    log::warning("title screen: no scene \"" + levelName + "\"; the main menu stays");
    // Undoes the steps above: the banner returns, and BringInMenuButtons brings back the buttons
    // and lifts the input block.
    showBanner();
    BringInMenuButtons();
    co_return;
  }
  LoadingAnimation::ShowAnimation();
  dismiss(panelMenu);
  world().LoadSceneAsync(levelName);
}

void TitleManager::OnInstructionsButton() { StartCoroutine(LoadLevelAdd()); }

Routine TitleManager::LoadLevelAdd() {
  hideBanner();
  AudioManager::PlayButtonClick();
  GlobalInputBlock::setBlocked(true);
  DismissMenuButtons();
  AnalyticsComponent::TrackScreen(AnalyticsComponent::SCREEN_MENU_INSTRUCTIONS);
  co_await WaitForSeconds(BUTTON_ANIMATION_TIME);
  dismiss(panelMenu);
  // The way back is not in this routine: the onRemoveInstructions event calls InstructionsGone,
  // which restores the menu and lifts the input block.
  setShown(InstructionsPanel, true);
}

void TitleManager::OnCreditBackButton() {
  showBanner();
  AudioManager::PlayButtonClick();
  // No wait is needed here, as no buttons have to leave first; the panels dismissed by
  // ShowAboutPanel come straight back.
  showMerchandise(false);
  bringIn(panelMenu);
  bringIn(panelTobb);
  bringIn(panelGeneralUI);
  setShown(aboutPanel, false);
  BringInMenuButtons();
}

void TitleManager::OnGODBackButton() {
  showMerchandise(true);
  bringIn(panelGeneralUI);
  // Brings the play buttons back by the normal route, which includes its wait; the daily-game
  // panel is hidden without waiting for that.
  StartCoroutine(ShowPlayButtons());
  setShown(gameOfTheDayPanel, false);
}

void TitleManager::InstructionsGone() {
  showBanner();
  // Only panelMenu returns, because it is the only sliding panel that LoadLevelAdd dismissed.
  bringIn(panelMenu);
  BringInMenuButtons();
}

void TitleManager::OnNagGone() { GlobalInputBlock::setBlocked(false); }

// Settings buttons ------------------------------------------------------------------------------

void TitleManager::OnButtonZibboSet() {
  AudioManager::PlayButtonClick();
  // The setting changes first and the label then reads it back from PlayerData, so the label shows
  // what is stored. The other two settings buttons follow the same order.
  PlayerData::ToggleZibboSet();
  SetZibboLabel();
}

void TitleManager::OnButtonDifficulty() {
  AudioManager::PlayButtonClick();
  PlayerData::ToggleDifficulty();
  SetDifficultyLabel();
}

void TitleManager::OnButtonControls() {
  AudioManager::PlayButtonClick();
  // Anything other than ONE_TAP becomes ONE_TAP, so an unknown stored value is put right by one
  // press.
  PlayerData::setControlScheme(PlayerData::controlScheme() == Controls::ONE_TAP ? Controls::TAP_AND_DRAG
                                                                                : Controls::ONE_TAP);
  SetControlsLabel();
}

void TitleManager::SetZibboLabel() {
  if (SpriteAnimator* label = labelZibboSet.get()) label->Play(enumName(PlayerData::zibboSet()));
}

void TitleManager::SetDifficultyLabel() {
  // The cast turns a negative value into a very large one, so the single upper bound below rejects
  // both ends and plays an empty name.
  const auto value = static_cast<std::size_t>(PlayerData::difficulty());
  if (SpriteAnimator* label = labelDifficulty.get())
    label->Play(value < AppSettings::diffNameLookup.size() ? AppSettings::diffNameLookup[value] : "");
}

void TitleManager::SetControlsLabel() {
  const Controls scheme = PlayerData::controlScheme();
  // These are animation names and must match those of the label's animator; a scheme that is
  // neither of the two plays an empty name.
  const std::string_view name = scheme == Controls::ONE_TAP        ? "AimAndFire"
                                : scheme == Controls::TAP_AND_DRAG ? "AimThenFire"
                                                                   : "";
  if (SpriteAnimator* label = labelControls.get()) label->Play(name);
}

void TitleManager::ToggleMusic() { AudioManager::ToggleMusic(); }

void TitleManager::ToggleSFX() { AudioManager::ToggleSFX(); }

// Play choices ------------------------------------------------------------------------------------

void TitleManager::hideBackButton() {
  // A game is about to load when this runs, so the button that leads back to the menu is taken
  // away.
  if (SpriteButton* back = buttonPlayBack.get())
    back->gameObject().SetActive(false);
  else
    AnalyticsComponent::buttonPlayBackIsNull();
}

void TitleManager::modeButtonPressed() {
  AudioManager::PlayButtonClick();
  LoadingAnimation::ShowAnimation();
  hideBackButton();
}

void TitleManager::StartGame(GameModeEnum mode, DifficultyEnum difficulty, ZibboSet set) {
  modeButtonPressed();
  GlobalInputBlock::setBlocked(true);
  // The options are set before the load is requested, so they are in place whenever the new scene
  // starts.
  GameSetup::SetupNewGame(mode, difficulty, set, false, 0, 0, 0);
  AnalyticsComponent::LogNewGame(mode, difficulty, set, false, nullptr);
  world().LoadSceneAsync(kGameScene);
}

void TitleManager::OnButtonPlayClassic() {
  modeButtonPressed();
  StartGame(GameModeEnum::Classic, PlayerData::difficulty(), PlayerData::zibboSet());
}

void TitleManager::OnButtonPlayTimeAttack() {
  modeButtonPressed();
  StartGame(GameModeEnum::TimeAttack, PlayerData::difficulty(), PlayerData::zibboSet());
}

void TitleManager::OnButtonPlayPuzzle() {
  modeButtonPressed();
  StartGame(GameModeEnum::Puzzle, PlayerData::difficulty(), PlayerData::zibboSet());
}

void TitleManager::OnButtonPlayStory() {
  modeButtonPressed();
  StartGame(GameModeEnum::Story, PlayerData::difficulty(), PlayerData::zibboSet());
}

void TitleManager::OnButtonPlayGameOfTheDay() {
  // The panel works under the input block: only the first press loads the play screen.
  if (dailyGameRequested_) return;
  dailyGameRequested_ = true;
  if (PlayerData::FcmActivated()) PushTopicManager::instance().subscribeOnButtonPlayGameOfTheDay();
  // Read once, so the stored day and the seed agree even if the day changes during this call.
  const std::string today = DailyGameLeaderboard::GetTodaysEasternTimeDateAsString();
  PlayerData::setLastGameOfTheDayDateID(today);
  // The same day gives the same seed, and savedGameOfTheDayIsValid relies on that to recognise
  // today's game.
  const std::uint32_t seed = dateSeed(today);
  modeButtonPressed();
  modeButtonPressed();
  GlobalInputBlock::setBlocked(true);
  const ZibboSet set = PlayerData::zibboSet();
  // Mode and difficulty are fixed for the daily game, whatever the player has chosen; only the set
  // follows the player's setting.
  GameSetup::SetupNewGameOfTheDay(GameModeEnum::Classic, DifficultyEnum::Medium, set, false, seed, true, 1);
  AnalyticsComponent::LogNewGame(GameModeEnum::Classic, DifficultyEnum::Medium, set, false, nullptr);
  world().LoadSceneAsync(kGameScene);
}

void TitleManager::OnButtonResume() {
  AudioManager::PlayButtonClick();
  ResumeGame();
}

// Resuming ----------------------------------------------------------------------------------------

bool TitleManager::savedGameIsGameOfTheDay() {
  return PlayerPrefsEx::HasKey("GameSetup.isGameOfTheday") && PlayerPrefsEx::GetBool("GameSetup.isGameOfTheday");
}

bool TitleManager::savedGameOfTheDayIsValid() {
  // The preference is a signed number and the seed is unsigned, hence the cast. A seed of
  // 3000000000 kept in 32 signed bits reads back as -1294967296, and the cast makes it 3000000000
  // again.
  return PlayerPrefsEx::HasKey("GameSetup.gameOfTheDaySeed") &&
         static_cast<std::uint32_t>(PlayerPrefsEx::GetInt("GameSetup.gameOfTheDaySeed")) ==
             dateSeed(DailyGameLeaderboard::GetTodaysEasternTimeDateAsString());
}

void TitleManager::handleResumeSavedGame() {
  bool valid = PlayerPrefsEx::HasKey("saveGameValid") && PlayerPrefsEx::GetBool("saveGameValid");
  // A daily game can be resumed only on its own day. The result is written back and not just kept
  // in `valid`, because ShowPlayButtons later reads the same preference to show or hide the resume
  // button.
  if (valid && savedGameIsGameOfTheDay() && !savedGameOfTheDayIsValid()) {
    log::info("title screen: the saved daily game is of another day; it can no longer be resumed");
    PlayerPrefsEx::SetBool("saveGameValid", false);
    valid = false;
  }
  if (valid && !SavedGameDialogPanel::SavedGameOptions()) {
    log::warning("title screen: the saved game names no mode, difficulty or set that can be played; it is dropped");
    PlayerPrefsEx::SetBool("saveGameValid", false);
    valid = false;
  }
  if (SpriteButton* resume = buttonResume.get()) resume->gameObject().SetActive(valid);
  // Offered only if the game passed both checks above and the player's setting allows the dialog;
  // otherwise the resume button is the only way in.
  if (valid && PlayerData::ShowPopupSaveGameDialog()) SavedGameDialogPanel::TurnOn();
}

void TitleManager::ResumeGame() {
  const auto saved = SavedGameDialogPanel::SavedGameOptions();
  // Leaves before the loading animation and the input block, so the menu stays usable when nothing
  // can be resumed.
  if (!saved) {
    log::warning("title screen: the saved game cannot be set up; nothing is resumed");
    return;
  }
  LoadingAnimation::ShowAnimation();
  hideBackButton();
  GlobalInputBlock::setBlocked(true);
  // The fourth argument is true here and false for the new games; it marks this start as a resumed
  // one.
  GameSetup::SetupNewGame(saved->mode, saved->difficulty, saved->zibboSet, true, 0, 0, 0);
  world().LoadSceneAsync(kGameScene);
}

// Links -------------------------------------------------------------------------------------------

void TitleManager::OnContactUsButton() {
  AudioManager::PlayButtonClick();
  PanelParts::openLink(FeedbackForm::Address());
}

void TitleManager::OnOpenPrivacyPolicyButton() {
  AudioManager::PlayButtonClick();
  PanelParts::openLink(privacyPolicyUrl());
}

// Back key ----------------------------------------------------------------------------------------

void TitleManager::Update() {
  // Each branch below calls the same handler as the matching on-screen back button, so both ways
  // back take the same steps.
  if (!world().input().backPressed) return;
  // The bonus panel takes the key itself.
  if (const zibbo::bonusCongrats* bonus = bonusCongratsPanel.get(); bonus && bonus->isShowing()) return;
  // The daily-game panel first: the play menu stays under it.
  const auto active = [](const Ref<GameObject>& o) { return o && o->activeSelf(); };
  if (active(gameOfTheDayPanel)) {
    OnGODBackButton();
  } else if (active(aboutPanel)) {
    OnCreditBackButton();
  } else if (panelPlay && panelPlay->gameObject().activeSelf()) {
    OnButtonPlayBack();
  } else if (active(InstructionsPanel)) {
    // The overlay takes the key itself.
  } else {
    log::info("title screen: the back key closes the app");
    world().Quit();
  }
}

// Helpers -----------------------------------------------------------------------------------------

void TitleManager::setShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

void TitleManager::bringIn(const Ref<SlidingPanel>& panel) {
  if (SlidingPanel* p = panel.get()) p->BringIn();
}

void TitleManager::dismiss(const Ref<SlidingPanel>& panel) {
  if (SlidingPanel* p = panel.get()) p->Dismiss();
}

}  // namespace zibbo
