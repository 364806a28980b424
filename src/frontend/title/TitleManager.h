#pragma once
// The classic title screen "Top Level Menu": its start-up at every entry (version compare and
// the bounded remote-configuration wait, the merchandise list, the data store, the privacy
// opt-in, the services, a Tutorial game for a brand-new player), then its two menus of sliding
// buttons (main menu: Play, Instructions, High Scores and About; play menu: piece set,
// difficulty, controls, the four modes, Resume and Back), the daily-game, about and
// how-to-play panels, the prompts and the back key. Starting a game here spends no life. It
// also keeps the stack of silent push messages that wait for the title screen.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Tween.h"
#include "engine/Vec.h"
#include "frontend/startup/MenuEventIntake.h"
#include "services/Messaging.h"

namespace zibbo {

class DailyGameLeaderboard;
class GameObject;
class Leaderboards;
class SlidingPanel;
class SpriteAnimator;
class SpriteButton;
class SpriteToggleButton;
class StoreAdSlider;
class TextRenderer;
class UiText;
class UiToggle;
class bonusCongrats;

class TitleManager : public Component {
 public:
  static constexpr std::string_view kSceneName = "Top Level Menu";
  static constexpr float BUTTON_MOVE_TIME = 0.4f;
  static constexpr float BUTTON_MOVE_DELAY = 0.2f;
  static constexpr float BUTTON_ANIMATION_TIME = 0.8f;
  static constexpr Vec3 buttonAnimOffset{0, -10, 0};

  using fcmMessageParams = MenuEventIntake::fcmMessageParams;
  // Newest on top; kept for the run, never saved. The play screen saves here too.
  static inline MenuEventIntake::SavedMessages silentFcmMessageParamsToRunAtStart;
  static void SaveSilentPushForNextLoadOfScene(Messaging* sender, const PushMessage& e);

  TitleManager();

  // One sliding button and its resting place.
  struct BtnVal {
    Ref<SpriteButton> btn;
    Vec3 oPos{};
    TweenId tween = 0;
  };
  enum Btn {
    Play,
    Instructions,
    HighScores,
    ZibboSetBtn,
    DifficultyBtn,
    ControlsBtn,
    Classic,
    Puzzle,
    TimeAttack,
    Story,
    Resume,
    PlayBack,
    kButtonCount
  };

  // The privacy page: the build's address, https and ending in "/privacyPolicy".
  static std::string_view privacyPolicyUrl();

  // Scene references ------------------------------------------------------------------------
  Ref<GameObject> BannerInEditorSimulator;
  Ref<StoreAdSlider> storeAdSlider;
  Ref<GameObject> splashLoadingImage;
  Ref<GameObject> PrivacyPolicyAndEULAPanel, ShortPrivacyContainer, LongPrivacyContainer;
  Ref<UiText> ShortPrivacyContentText, AcceptanceTermsText, SmallPrintText, IfYouDoNotAgreeText;
  Ref<UiToggle> PrivacyPolicyToggle;
  Ref<GameObject> PopUpDidNotAgreeToTermsPanel;
  Ref<GameObject> crossSellPanel, rateUsMessagePanel;
  Ref<zibbo::bonusCongrats> bonusCongratsPanel;
  Ref<DailyGameLeaderboard> dailyGameLeaderboard;
  Ref<Leaderboards> godLeaderboard;
  bool subscribedToEvents = false;

  Ref<SpriteButton> buttonPlay, buttonInstructions, buttonHighScores, buttonZibboSet, buttonDifficulty, buttonControls,
      buttonClassic, buttonPuzzle, buttonTimeAttack, buttonStory, buttonResume, buttonPlayBack;
  Ref<SlidingPanel> panelMenu, panelPlay, panelGeneralUI, panelTobb, panelCredits;
  Ref<GameObject> btnAbout, aboutPanel, gameOfTheDayPanel, InstructionsPanel, generalUILogo;
  // The daily-game button's holder: shown with the play menu.
  Ref<GameObject> gameOfTheDayButtonHolder;
  Ref<SpriteAnimator> labelZibboSet, labelDifficulty, labelControls;
  Ref<SpriteToggleButton> music, sfx;
  Ref<TextRenderer> creditLabel;

  // Start-up ----------------------------------------------------------------------------------
  void initTitleManager();
  void showPrivacyPolicyOptIn();
  void OnPrivacyPolicyPlayButtonPressed();
  void OnPopUpDidNotAgreeToTermsOKPressed();
  void startTutorialOrHideLoadingScreen();
  void StartTutorial();
  void handleCrossSellMessage();
  void handleRateUsMessagePanel();
  // The menu-ready point: the newest saved silent message shows, the banner hidden first.
  void handleSilentFCMInappMessage();

  // Event intake ------------------------------------------------------------------------------
  void subscribeToEvents();
  void unSubscribeToEvents();
  void onCurrencyBalanceChanged(std::int32_t newBalance);
  void OnCongratsBackButton();
  MenuEventIntake& intake() { return intake_; }

  // Menus -------------------------------------------------------------------------------------
  void prepareScreenPanelsAndButtons();
  void showBanner();
  void hideBanner();
  void InstructionsGone();
  void OnPlayButton();
  void OnInstructionsButton();
  void OnHighscoresButton();
  void OnAboutButton();
  void OnCreditBackButton();
  void OnButtonPlayBack();
  void OnGameOfTheDayButton();
  void OnGODBackButton();
  void OnButtonPlayClassic();
  void OnButtonPlayTimeAttack();
  void OnButtonPlayPuzzle();
  void OnButtonPlayStory();
  void OnButtonPlayGameOfTheDay();
  void OnButtonResume();
  void OnButtonZibboSet();
  void OnButtonDifficulty();
  void OnButtonControls();
  void ToggleMusic();
  void ToggleSFX();
  void OnContactUsButton();
  void OnOpenPrivacyPolicyButton();
  void OnNagGone();

  void handleResumeSavedGame();
  static bool savedGameIsGameOfTheDay();
  static bool savedGameOfTheDayIsValid();
  void SetZibboLabel();
  void SetDifficultyLabel();
  void SetControlsLabel();
  void BringInMenuButtons();
  void DismissMenuButtons();
  void BringInPlayButtons();
  void DismissPlayButtons(bool shouldShowBanner);
  bool isMenuButtonsNull() const;
  bool isPlayMenuButtonsNull() const;
  void showMerchandise(bool show);
  void StartGame(GameModeEnum mode, DifficultyEnum difficulty, ZibboSet set);
  void ResumeGame();

  const BtnVal& btnVal(Btn which) const { return buttons_[which]; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine waitForRemoteConfig();
  Routine ShowPlayButtons();
  Routine BackFromPlayButtons();
  Routine ShowAboutPanel();
  Routine ShowGODPanel();
  Routine LoadLevel(std::string levelName);
  Routine LoadLevelAdd();

  void makeButtonRecords();
  void slideIn(Btn which, float delay);
  void slideOut(Btn which, float delay);
  // A mode button's first steps: click, loading text, the back button hidden.
  void modeButtonPressed();
  void hideBackButton();
  static void setShown(const Ref<GameObject>& object, bool shown);
  static void bringIn(const Ref<SlidingPanel>& panel);
  static void dismiss(const Ref<SlidingPanel>& panel);

  MenuEventIntake intake_;
  std::array<BtnVal, kButtonCount> buttons_{};
  bool buttonRecordsMade_ = false;
  // Stage 3 runs once, however often the opt-in's Play is pressed.
  bool servicesStarted_ = false;
  // The daily game's Play has asked for the play screen.
  bool dailyGameRequested_ = false;
  Subscription currencySubscription_;
  Subscription instructionsSubscription_;
};

}  // namespace zibbo
