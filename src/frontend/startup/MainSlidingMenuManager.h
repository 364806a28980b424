#pragma once
// The start-up of the app, run by the sliding menu "MainSlidingMenu" at every entry: the cloud
// sign-in, the app-version compare and the bounded remote-configuration wait, the menu mode
// (staying here or handing over to the title screen), the data store, the privacy opt-in, the
// services, a brand-new player's first story-quest game, else the uncovered menu with the
// rate-us prompt and one saved silent push message. While the menu is up it takes in push
// messages, links and grants, judges rewarded videos, and writes the player's record when the
// app goes to the background or quits.
#include <string_view>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "frontend/startup/MenuEventIntake.h"

namespace zibbo {

class DailyGameLeaderboard;
class GameObject;
class PersistentObjects;
class UiText;
class bonusCongrats;

class MainSlidingMenuManager : public Component {
 public:
  static constexpr std::string_view kTitleSceneName = "Top Level Menu";
  static constexpr std::string_view kGameSceneName = "Game";

  using fcmMessageParams = MenuEventIntake::fcmMessageParams;
  static inline MenuEventIntake::SavedMessages silentFcmMessageParamsToRunAtStart;
  static void SaveSilentPushForNextLoadOfScene(Messaging* sender, const PushMessage& e);

  MainSlidingMenuManager();

  // Scene references ------------------------------------------------------------------------
  Ref<GameObject> splashLoadingImage;
  Ref<GameObject> PrivacyPolicyAndEULAPanel, ShortPrivacyContainer;
  Ref<UiText> ShortPrivacyContentText;
  Ref<GameObject> rateUsMessagePanel;
  Ref<zibbo::bonusCongrats> bonusCongratsPanel;
  Ref<DailyGameLeaderboard> dailyGameLeaderboard;
  Ref<PersistentObjects> persistentObjects;
  bool subscribedToEvents = false;

  // Start-up ----------------------------------------------------------------------------------
  // True when the title screen was asked for: the menu mode is the classic one.
  bool loadTitleManagerSceneIfNeeded(bool isNewPlayer);
  void initManager();
  void showPrivacyPolicyOptIn();
  void OnPrivacyPolicyPlayButtonPressed();
  void startTutorialOrHideLoadingScreen();
  void StartTutorial();
  void handleRateUsMessagePanel();
  void handleSilentFCMInappMessage();

  // Event intake ------------------------------------------------------------------------------
  void subscribeToEvents();
  void unSubscribeToEvents();
  void OnCongratsBackButton();
  MenuEventIntake& intake() { return intake_; }

  // Rewarded videos -----------------------------------------------------------------------------
  void grantRewardedVideoBonusCallMainThread();
  void GrantRewardedVideoBonus();
  void handleRewardBasedVideoAdClosedCallMainThread();
  void waitForRewardedVideoEvent();
  void handleRewardBasedVideoAdClosed();

  // The stages this entry has reached.
  bool handingOverToTitleScreen() const { return handingOver_; }
  bool servicesStarted() const { return servicesStarted_; }

  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  Routine waitForRemoteConfig();
  Routine WaitForAdRewardedEvent();
  // Runs the action on the next frame, if this manager is still there then.
  void post(void (MainSlidingMenuManager::*action)());
  void writeRecordWhenSignedIn();

  MenuEventIntake intake_;
  SubscriptionBag adSubscriptions_;
  // "Top Level Menu" was asked for in this entry: the title screen starts the first game and
  // shows the prompts.
  bool handingOver_ = false;
  // Stage 3 runs once, however often the opt-in's Play is pressed.
  bool servicesStarted_ = false;
};

}  // namespace zibbo
