/*
 * Drives the menu's start-up as a chain of stages, each calling the next: a coroutine waits for
 * the remote settings, then the menu mode is picked, the data store prepared, and either the
 * opt-in shown or the services started. The opt-in's Play button re-enters the chain at the
 * service stage. Ad callbacks go through post, so their follow-up work runs from the main-thread
 * queue when there is one. Two flags steer the end: servicesStarted_ lets the service stage run
 * once, and handingOver_ stops it before a game or prompt opens.
 */
#include "frontend/startup/MainSlidingMenuManager.h"

#include <string>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/panels/RateUsMessage.h"
#include "frontend/startup/PersistentObjects.h"
#include "frontend/startup/RemoteConfigWait.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/AnalyticsComponent.h"
#include "online/ads/AdmobManager.h"
#include "online/cloud/CloudAuthenticationManager.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/VRXUtils.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "profile/PlayerData.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

// The stack of saved messages is static and outlives each manager, so a registered hook empties it
// when the reset hooks run.
const ResetHooks::Registrar reset("MainSlidingMenuManager",
                                  [] { MainSlidingMenuManager::silentFcmMessageParamsToRunAtStart = {}; });

// A reference that yields no object is skipped, so a scene lacking one of them still starts.
void setShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

// The intake keeps references to the static stack and to this object's panel fields, so it sees
// what is assigned to them later. Those fields are declared before intake_ and are therefore
// destroyed after it.
MainSlidingMenuManager::MainSlidingMenuManager()
    : intake_(*this, silentFcmMessageParamsToRunAtStart, bonusCongratsPanel, rateUsMessagePanel) {}

// Static, so a message can be saved while no manager exists.
void MainSlidingMenuManager::SaveSilentPushForNextLoadOfScene(Messaging* sender, const PushMessage& e) {
  silentFcmMessageParamsToRunAtStart.push({sender, e});
}

// Stage 1 ---------------------------------------------------------------------------------------

void MainSlidingMenuManager::Start() { StartCoroutine(waitForRemoteConfig()); }

Routine MainSlidingMenuManager::waitForRemoteConfig() {
  CloudAuthenticationManager& auth = CloudAuthenticationManager::instance();
  // Nothing below checks how this sign-in ends.
  if (auth.NeedsToSignIn()) auth.AuthenticateWithCloud(false);
  const RemoteConfigWait wait(world());
  while (wait.waiting()) co_await WaitNextFrame();
  // Must follow the wait, because the choice reads remote settings. The result is not needed here:
  // handingOver_ carries it to the service stage.
  loadTitleManagerSceneIfNeeded(wait.isNewPlayer());
  wait.reportFirstFetch();
  initManager();
}

// Tries the cases in order. With the quest switched off remotely the stored mode is cleared; a
// player already in the quest stays; a new player, or an old one under migration, is moved into
// it. An old player with the quest on and migration off matches no branch, so `stay` remains false
// and the title scene loads.
bool MainSlidingMenuManager::loadTitleManagerSceneIfNeeded(bool isNewPlayer) {
  bool stay = false;
  if (!RemoteConfigSettings::StoryQuestEnabled()) {
    PlayerData::setUsingStoryQuestMode(false);
  } else if (PlayerData::UsingStoryQuestMode()) {
    stay = true;
  } else if (isNewPlayer || RemoteConfigSettings::MigrateOldUsersToStoryQuestEnabled()) {
    PlayerData::setUsingStoryQuestMode(true);
    stay = true;
  }
  // Comes after the branches, which may have changed the stored mode.
  AnalyticsComponent::SetAppModeUserProperty();
  if (stay) return false;
  // The rest of this entry still runs here, within this frame; the title screen replaces it at
  // the next.
  log::info("start: the classic menu mode; the title screen takes over");
  handingOver_ = true;
  world().LoadScene(kTitleSceneName);
  return true;
}

// Stage 2 ---------------------------------------------------------------------------------------

void MainSlidingMenuManager::initManager() {
  PlayerData::PrepareDataStore(true);
  if (PlayerData::AcceptedPrivacyPolicy()) {
    startTutorialOrHideLoadingScreen();
    return;
  }
  // Without acceptance the chain stops here; OnPrivacyPolicyPlayButtonPressed takes it up again.
  showPrivacyPolicyOptIn();
}

// The text is set before the panels are activated, so they do not appear with the scene's own
// wording first.
void MainSlidingMenuManager::showPrivacyPolicyOptIn() {
  if (UiText* text = ShortPrivacyContentText.get()) text->setText(RemoteConfigSettings::ShortPrivacyContentText());
  setShown(ShortPrivacyContainer, true);
  setShown(PrivacyPolicyAndEULAPanel, true);
}

void MainSlidingMenuManager::OnPrivacyPolicyPlayButtonPressed() {
  PlayerData::setAcceptedPrivacyPolicy(true);
  PlayerData::setLastPrivacyPolicyAcceptedDate(Services::get<Clock>().utcNow());
  startTutorialOrHideLoadingScreen();
}

// Stage 3 ---------------------------------------------------------------------------------------

void MainSlidingMenuManager::startTutorialOrHideLoadingScreen() {
  if (servicesStarted_) {
    log::info("start: the services have started already; a second Play changes nothing");
    return;
  }
  servicesStarted_ = true;
  // The handlers are attached before the Init calls below, so a grant raised during them already
  // finds a listener.
  subscribeToEvents();
  // The component is null when this scene's object did not make the player data itself; then
  // nothing is enabled here.
  if (PersistentObjects* objects = persistentObjects.get())
    if (AnalyticsComponent* analytics = objects->analyticsComponent()) analytics->setEnabled(true);
  RealTimeDatabaseManager::instance().Init();
  CloudAuthenticationManager::instance().Init();
  RealTimeDatabaseManager::instance().WriteNewUser();
  // The title screen comes at the next frame: a game or a prompt opened here would die with this
  // scene or race its load. Saved messages wait for this menu's next ready point.
  if (handingOver_) return;
  // All four conditions must hold. The started flag is set before the game opens, so a tutorial
  // that was broken off is not launched again from here. This path returns with the splash image
  // still up.
  if (RemoteConfigSettings::OnBoardingEnabled() && PlayerData::newPlayer && PlayerData::StoryQuestLevel() == 0 &&
      !PlayerData::startedTutorial()) {
    PlayerData::setStartedTutorial(true);
    StartTutorial();
    return;
  }
  setShown(splashLoadingImage, false);
  // The rate-us prompt goes before the saved message because both use the same panel: showOrSave
  // puts the message back on the stack when that panel is active.
  handleRateUsMessagePanel();
  handleSilentFCMInappMessage();
}

// The game is fully set up before the asynchronous load is requested, so the game scene cannot
// begin without it.
void MainSlidingMenuManager::StartTutorial() {
  LoadingAnimation::ShowAnimation();
  const DifficultyEnum difficulty = PlayerData::difficulty();
  GameSetup::SetupNewGame(GameModeEnum::StoryQuest, difficulty, ZibboSet::New, false, 0, 0, 0);
  AnalyticsComponent::LogNewGame(GameModeEnum::StoryQuest, difficulty, ZibboSet::New, false, nullptr);
  log::info("start: a new player goes straight into the story quest");
  world().LoadSceneAsync(kGameSceneName);
}

void MainSlidingMenuManager::handleRateUsMessagePanel() {
  GameObject* panel = rateUsMessagePanel.get();
  if (!panel || !RateUsMessage::ShouldShowRateUsFlow()) return;
  if (auto* message = panel->GetComponent<RateUsMessage>()) message->ShowRateUsFlow();
}

void MainSlidingMenuManager::handleSilentFCMInappMessage() { intake_.handleSilentFCMInappMessage(); }

// Event intake --------------------------------------------------------------------------------

void MainSlidingMenuManager::subscribeToEvents() {
  // adSubscriptions_ collects tokens with +=, so a second pass without this check would answer
  // each ad event twice.
  if (subscribedToEvents) return;
  subscribedToEvents = true;
  if (DailyGameLeaderboard* board = dailyGameLeaderboard.get()) board->gameObject().SetActive(true);
  intake_.subscribePush();
  intake_.subscribeDynamicLinks();
  intake_.subscribeToRTDBEvents();
  AdmobManager& ads = AdmobManager::instance();
  // The handlers capture a raw `this`, so the tokens must not outlive the manager; OnDestroy
  // clears them.
  adSubscriptions_ += ads.OnAdRewardedEvent.subscribe([this] { grantRewardedVideoBonusCallMainThread(); });
  adSubscriptions_ +=
      ads.OnRewardBasedVideoAdClosedEvent.subscribe([this] { handleRewardBasedVideoAdClosedCallMainThread(); });
}

// The ad handlers are tokens: a manager that never subscribed never makes the ad manager.
void MainSlidingMenuManager::unSubscribeToEvents() {
  intake_.unSubscribe();
  adSubscriptions_.clear();
  subscribedToEvents = false;
}

void MainSlidingMenuManager::OnCongratsBackButton() {
  AudioManager::PlayButtonClick();
  if (zibbo::bonusCongrats* panel = bonusCongratsPanel.get()) panel->closeCongratsPanel();
}

void MainSlidingMenuManager::OnDestroy() { unSubscribeToEvents(); }

// Rewarded videos -------------------------------------------------------------------------------

void MainSlidingMenuManager::post(void (MainSlidingMenuManager::*action)()) {
  // Without a queue the action runs at once, inside the caller's call. With one, the lambda holds
  // a Ref rather than a raw pointer, so an action still queued when the manager is destroyed does
  // nothing.
  auto* queue = Services::find<MainThreadQueue>();
  if (!queue) {
    (this->*action)();
    return;
  }
  queue->post([self = Ref<MainSlidingMenuManager>(this), action] {
    if (MainSlidingMenuManager* manager = self.get()) (manager->*action)();
  });
}

void MainSlidingMenuManager::grantRewardedVideoBonusCallMainThread() {
  // At once: a closed-video verdict that runs later sees it.
  VRXUtils::GotRewardFromAd = true;
  post(&MainSlidingMenuManager::GrantRewardedVideoBonus);
}

void MainSlidingMenuManager::GrantRewardedVideoBonus() {
  if (VRXUtils::RewardsToGrant.empty()) return;
  // Copied, because top() refers into the stack that the next line empties. One reward is granted
  // per notice: with three waiting, the top one is granted and the other two are dropped.
  const LinkParameters bonus = VRXUtils::RewardsToGrant.top();
  VRXUtils::RewardsToGrant = {};
  VRXUtils::GrantBonusPack(&bonus, bonusCongratsPanel.get(), nullptr);
}

void MainSlidingMenuManager::handleRewardBasedVideoAdClosedCallMainThread() {
  post(&MainSlidingMenuManager::waitForRewardedVideoEvent);
}

// The SDK may report the close before the reward: the verdict waits for the reward notice, at
// most the remote number of seconds of real time.
void MainSlidingMenuManager::waitForRewardedVideoEvent() {
  if (AdmobManager::instance().RewardedEventFired) {
    post(&MainSlidingMenuManager::handleRewardBasedVideoAdClosed);
    return;
  }
  StartCoroutine(WaitForAdRewardedEvent());
}

Routine MainSlidingMenuManager::WaitForAdRewardedEvent() {
  // The deadline is an absolute real time, fixed once: a wait begun at 100 s with a setting of 5
  // ends at 105 s, or sooner if the notice arrives.
  const double timeoutCompletion =
      world().time().realtime + static_cast<double>(RemoteConfigSettings::RewardedVideoEventFiredTimeoutInSeconds());
  auto firedOrTimedOut = [this, timeoutCompletion] {
    return AdmobManager::instance().RewardedEventFired || world().time().realtime >= timeoutCompletion;
  };
  co_await WaitUntil(firedOrTimedOut);
  post(&MainSlidingMenuManager::handleRewardBasedVideoAdClosed);
}

void MainSlidingMenuManager::handleRewardBasedVideoAdClosed() {
  // Cleared for the next video, whose close would otherwise find this notice and skip its wait.
  AdmobManager::instance().RewardedEventFired = false;
  // Set by grantRewardedVideoBonusCallMainThread and only read here.
  if (VRXUtils::GotRewardFromAd) return;
  log::info("ads: the video closed before its end; nothing is granted");
  // The apology takes the same route as a bonus, as a parameter set that holds just a message.
  const LinkParameters sorry{{std::string(VRXUtils::PARAM_SHOW_MESSAGE), "1"},
                             {std::string(VRXUtils::MESSAGE_TITLE_KEY), "Sorry"},
                             {std::string(VRXUtils::MESSAGE_DESCRIPTION_KEY),
                              "You need to watch the video until the end in order to get the bonus"}};
  VRXUtils::GrantBonusPack(&sorry, bonusCongratsPanel.get(), nullptr);
}

// The player's record ---------------------------------------------------------------------------

void MainSlidingMenuManager::writeRecordWhenSignedIn() {
  // Skipped while a sign-in is still needed.
  if (!CloudAuthenticationManager::instance().NeedsToSignIn()) RealTimeDatabaseManager::instance().WriteNewUser();
}

void MainSlidingMenuManager::OnApplicationPause(bool paused) {
  // Mobile systems may end a background app without a quit call, so the record is written on the
  // way out. The return to the foreground writes nothing.
  if (paused) writeRecordWhenSignedIn();
}

void MainSlidingMenuManager::OnApplicationQuit() { writeRecordWhenSignedIn(); }

}  // namespace zibbo
