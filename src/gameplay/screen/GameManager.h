#pragma once
// The play screen's controller, on the object "Game Manager" of the scene "Game": it builds
// the screen, owns the per-game objects, starts every round and runs the frame states from
// the first shot to the end of a round. Its scene-facing side places the set's art, writes the
// board geometry, makes the piece objects and runs the goodie bar.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SpriteAnimator.h"
#include "engine/TextRenderer.h"
#include "engine/Vec.h"
#include "gameplay/board/GameManagerInterface.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/VRXUtils.h"
#include "online/social/SocialLogin.h"
#include "ui/SlidingPanel.h"
#include "ui/UiImage.h"

namespace zibbo {

class DynamicLinks;
class GameStats;
class GameplayManager;
class Messaging;
class Options;
class Puzzle;
class Sprite;
class Story;
class StoryQuest;
class StyleBonus;
class TouchGesturesSimplified;
class Tutorial;
class TutorialMessage;
class bonusCongrats;
struct PushMessage;
struct ReceivedDynamicLink;

class GameManager : public Component, public GameManagerInterface {
 public:
  using LaserAimModes = RemoteConfigSettings::LaserAimModes;
  // The one bonus-dictionary type of links and grants.
  using BonusDictionary = LinkParameters;

  static constexpr std::string_view NAME = "GameManager";
  static constexpr float HANDLE_AD_TIMEOUT = 3.0f;
  static constexpr int BACKGROUND_LAYER = 16;
  static constexpr std::string_view SCALE_TRIGGER = "scale";

  static constexpr std::string_view STR_MODE_PREFIX = "Type: ";
  static constexpr std::string_view STR_MODE_CLASSIC = "Type: Classic";
  static constexpr std::string_view STR_MODE_TIME_ATTACK = "Type: Attack";
  static constexpr std::string_view STR_MODE_PUZZLE = "Type: Puzzle";
  static constexpr std::string_view STR_MODE_STORY = "Type: Story";
  static constexpr std::string_view STR_MODE_TUTORIAL = "Type: Training";
  static constexpr std::string_view STR_DIFF_PREFIX = "Difficulty: ";
  static constexpr std::string_view STR_DIFF_CHILD = "Difficulty: Child";
  static constexpr std::string_view STR_DIFF_EASY = "Difficulty: Easy";
  static constexpr std::string_view STR_DIFF_MEDIUM = "Difficulty: Medium";
  static constexpr std::string_view STR_DIFF_HARD = "Difficulty: Hard";
  static constexpr std::string_view STR_DIFF_EVIL = "Difficulty: Evil";

  static constexpr std::string_view KEY_SAVE_GAME_VALID = "saveGameValid";
  // The previous round's completion bonus has a key of its own.
  static constexpr std::string_view KEY_PREVIOUS_COMPLETION_BONUS = "statPreviousCompletionBonus";

  // The live controller, or none.
  static GameManager* i() { return i_.get(); }

  GameManager();
  ~GameManager() override;

  // Lifecycle: creation (Awake), the start sequence (Start), the frame step (Update).
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Rounds.
  void StartNewGame();
  void RunGame();
  void PlayStoryMovie(bool increaseToNextPhase);
  void PlayStoryQuestMovie(bool goBackToMenu);
  void OnMovieCompleted() { storyMovieDone = true; }
  void OnStoryQuestMovieCompleted() { storyQuestMovieDone = true; }
  // The end of a lesson's tip: nothing more happens then.
  void HandleTutorialMessageClosedCallback() {}
  void CompleteTutorial();
  void onAdHandled();
  void returnToMenus();
  void GoToMainMenu();
  void setBorderText();
  void draw();

  // Pause.
  void OpenPausePanel();
  void UnpauseGame();

  // Saved game.
  void SaveBoard(bool showPopupSaveGameDialog);
  void LoadBoard();
  static void InvalidateSaveGame();
  static bool HasValidSave();

  // Pointer.
  bool IsPointerOverUIObject() const;
  static bool IsPointerInIphoneXSafeZone(Vec2 position);
  static Rect GetIphoneXSafeArea();

  // Aim settings.
  bool OldAimEnabled() const override { return oldAimEnabled_; }
  void setOldAimEnabled(bool value) { oldAimEnabled_ = value; }
  LaserAimModes LaserAimMode() const { return laserAimMode_; }
  void setLaserAimMode(LaserAimModes value) { laserAimMode_ = value; }
  bool LaserAimEnabled() const override;

  // Scene-facing side.
  void LoadGraphics();
  void SetupScreenSizeStaticVars();
  Zibbo* InstanciateZibbo() override;
  GameObject* InstanciateZibboAsset(Zibbo& zibbo, ZibboSet aSet) override;
  void SetupGunPositions(Gun& gun) override;
  void ShowGamePlayElements();
  void HideGamePlayElements();
  void BlockInput() { BlockInput(true); }
  void BlockInput(bool hidePlayElements) override;
  void UnblockInput() { UnblockInput(true); }
  void UnblockInput(bool showPlayElements) override;
  GameObject* messagePanelObject() override { return rateUsMessagePanel.get(); }
  void ShowTapToFireToolTip();

  // Goodie bar.
  void SetGoodieIconsToClassicIcons() override;
  void updateGoodieCount(TextRenderer* countLabel, std::int32_t count, GameObject* container, bool shouldHide);
  void updateGoodieCount(GoodieTypes goodie, std::int32_t count, bool shouldHide) override;
  void updateBombCount(std::int32_t count, bool shouldHide);
  void updateJokerCount(std::int32_t count, bool shouldHide);
  void updateWildcardCount(std::int32_t count, bool shouldHide);
  void updateDangerBarCount(std::int32_t count, bool shouldHide);
  void updatePushRoofCount(std::int32_t count, bool shouldHide) override;
  bool shouldFlashDangerGoodie();
  bool shouldFlashViseGoodie();
  void FlashDangerGoodie() override;
  void FlashViseGoodie() override;
  void loadGunWithBomb();
  void loadGunWithJoker();
  void loadGunWithWildcard();
  void emptyDangerBar();
  void pushViseUp();

  // In-play store: packs of 3, 9 and 18 of the goodie the player ran out of, for coins.
  void showStorePanel(GoodieTypes goodieType) override;
  void hideStorePanel();
  void buyProduct1();
  void buyProduct2();
  void buyProduct3();
  // A store button that closes the store and buys nothing.
  void buyProduct(std::string_view packId);
  void dismissConfirmationPopup();
  void onCurrencyBalanceChangedEvent(std::int32_t newBalance);
  // The packs of a goodie, smallest first; empty texts for a goodie without packs.
  static std::array<std::string_view, 3> packIds(GoodieTypes goodie);

  // Rewarded videos and the pre-game offer. The bonus's "BonusSource" tells which offer a
  // video belongs to.
  static constexpr std::string_view REWARDED_VIDEO_OFFER_SOURCE_AT_GAME_START = "rewarded_video_offer_at_game_start";
  static constexpr std::string_view REWARDED_VIDEO_OFFER_SOURCE_AT_REVIVE = "rewarded_video_offer_at_revive";
  // Keeps the bonus for the video and shows it; without a video the bonus is dropped and the
  // pre-game offer closes.
  void ShowRewardedVideoAd(const BonusDictionary& bonus) override;
  // The pre-game offer's play button.
  void playRewardedVideoButton(const BonusDictionary& bonus);
  // Closes the pre-game offer and gives play its input back.
  void BonusCongratsPanelClosedFromRewardedVideoOffer();
  bool gotRewardFromAd = false;
  // The ad manager's events: the reward is recorded at once; the closed video is judged later
  // on the main thread, once the reward is in or the remote wait for it has run out.
  void grantRewardedVideoBonusCallMainThread();
  void handleRewardBasedVideoAdClosedCallMainThread();
  void handleRewardBasedVideoAdClosed();
  bool shouldRewardedVideoOfferAtGameStartBeShown();
  BonusDictionary getRewardedVideoOfferToShow();

  // The reward panel's back button; whoever subscribed to its closing hears of it once.
  void OnCongratsBackButton();
  Event<> OnCongratsPanelClosedEvent;

  // Push opt-in, push messages, gift links and dynamic links.
  void showNotificationOptInMsg();
  void optInToFCM(bool optIn);
  void optInToFcm() { optInToFCM(true); }
  void optOutOfFcm() { optInToFCM(false); }
  void subscribeToFCMEvents();
  void subscribeToRTDBEvents();
  void unsubscribeToRTDBEvents();
  void OnRealTimeDatabaseGoodieHandleDeeplinkEventReceived(const LinkParameters& parameters, bool checkIfPromoExpired,
                                                           bool checkUserID, bool showErrorMessage);
  void OnTokenReceived(Messaging& sender, const std::string& token);
  void OnMessageReceived(Messaging& sender, const PushMessage& message);
  void OnDynamicLink(DynamicLinks* sender, const ReceivedDynamicLink& link);

  // What the rules read through the interface.
  Options& options() override { return *options_; }
  GameStats& gameStats() override { return *gameStats_; }
  Puzzle* puzzle() override { return puzzle_.get(); }
  Story* story() override { return story_.get(); }
  Tutorial* tutorial() override { return tutorial_.get(); }
  GameplayManager* getGameplayManager() override;
  bool continuingFromSavedGame() const override { return continuingFromSavedGame_; }
  void setContinuingFromSavedGame(bool value) override { continuingFromSavedGame_ = value; }
  std::int32_t numGamesWithoutRestarting() const override { return numGamesWithoutRestarting_; }
  void setNumGamesWithoutRestarting(std::int32_t value) { numGamesWithoutRestarting_ = value; }
  bool IsSocialLoggedIn() const override { return SocialLogin::IsLoggedIn(); }
  bool mouseClick() const override { return mouseClick_; }
  void setMouseClick(bool value) { mouseClick_ = value; }
  bool isTapIdentifiedByTouchGestureRecorder() const override { return isTapIdentifiedByTouchGestureRecorder_; }
  Controls controls() const override { return controls_; }
  void setControls(Controls value) { controls_ = value; }
  bool sentEndOfGameMessage() const override { return sentEndOfGameMessage_; }
  GameObject* vise() override { return vise_.get(); }
  GameObject* tapToFire() override { return tapToFire_.get(); }
  static GameObject* energy() { return energy_.get(); }
  static GameObject* cannon() { return cannon_.get(); }

  // Frame control.
  GameState state = GameState::Play;
  bool blockUpdateAndInput = false;
  bool waitingForMovie = false;
  bool countDownShown = false;
  float currentElapsedTime = 0;
  float elapsedTimeAtAdHandleStart = 0;

  // Rounds.
  std::vector<std::unique_ptr<GameplayManager>> gameplayManagerArray;
  bool hasGameplayManagerArray = false;
  std::int32_t numPlayers = 1;
  Rect playerRect{0, 0, 645, 500};
  std::int32_t scoreAtBeginningOfThisRound = 0;
  bool receivedEndOfGameMessage = false;
  std::int32_t previousScore = -1;
  std::int32_t previousZibboUsed = -1;
  bool storyMovieDone = false;
  bool storyQuestMovieDone = false;
  bool subscribedToEvents = false;
  std::stack<BonusDictionary> rewardsToGrant;
  StoryQuest* storyQuest = nullptr;
  std::unique_ptr<StyleBonus> styleBonus;
  std::unique_ptr<TouchGesturesSimplified> touchGesturesSimplified;

  // Scene references: found by name when the controller initialises, or set by the layout.
  Ref<GameObject> gun;
  Ref<GameObject> goodiesBar;
  Ref<SlidingPanel> infoBarTop;
  Ref<SlidingPanel> infoBarBottom;
  Ref<TextRenderer> labelMode;
  Ref<TextRenderer> labelDifficulty;
  Ref<TextRenderer> labelScore;
  Ref<TextRenderer> labelZibboUsed;
  Ref<GameObject> zibbosContainerObject;
  // Resource path of the piece template; the set's own template hangs under it.
  std::string zibboTemplate;
  Ref<GameObject> TutorialMsgPanel;
  Ref<GameObject> RewardedVideoOfferPanel;
  Ref<GameObject> bonusCongratsPanel;
  // The message panel (RateUsMessage), hidden until the continue offer or the opt-in opens it.
  Ref<GameObject> rateUsMessagePanel;
  Ref<GameObject> storePanel;
  Ref<GameObject> slidingMenuStorePanel;
  // The store's coin text and pack pictures, per menu mode, and its confirmation popup.
  Ref<TextRenderer> creditLabel, slidingMenuCreditLabel;
  Ref<UiImage> product1Image, product2Image, product3Image;
  Ref<UiImage> slidingMenuProduct1Image, slidingMenuProduct2Image, slidingMenuProduct3Image;
  Ref<GameObject> buySuccess;
  Ref<TextRenderer> confirmationPopupText;
  GoodieTypes currentGoodieInStore = GoodieTypes::BOMB;

  // Goodie bar, indexed by GoodieTypes where it names a goodie.
  std::array<std::shared_ptr<const Sprite>, 8> goodieSprites{};
  std::shared_ptr<const Sprite> goodiebarClassicStoneSprite;
  std::shared_ptr<const Sprite> goodiebarClassicRowBuilderSprite;
  std::shared_ptr<const Sprite> goodiebarClassicWildCardSprite;
  Ref<GameObject> goodiebarBombContainer, goodiebarRowBuilderContainer, goodiebarWildCardContainer,
      goodiebarDangerBarContainer, goodiebarPushBarContainer;
  Ref<UiImage> goodiebarBombImage, goodiebarRowBuilderImage, goodiebarWildCardImage;
  Ref<TextRenderer> bombCountLabel, jokerCountLabel, wildcardCountLabel, dangerbarCountLabel, pushRoofCountLabel;
  Ref<SpriteAnimator> dangerGoodieAnimator, viseGoodieAnimator;

 protected:
  GameObject* zibbosContainer() override { return zibbosContainerObject.get(); }

 private:
  void findSceneReferences();
  void subscribeToEvents();
  void unSubscribeToEvents();
  void frameStep();
  void playState();
  void pauseState();
  bool backPressed() const;
  std::uint32_t roundSeed();
  void roundStartPrompt();
  // A Tutorial round's or a story-quest lesson's tip, when the scene has a tip panel.
  bool showLessonTip();
  TutorialMessage* tutorialMessage() const;
  void loadCinematics();
  Routine WaitOnMovie();
  Routine WaitOnStoryQuestMovie(bool goBackToMenu);
  void saveOnLeavingForeground();
  // Drops the pointer press in progress, so that it fires nothing once play goes on.
  void cancelAimingPress();
  void logRoundOutcome();
  void buyPack(std::size_t index);
  bonusCongrats* congratsPanel() const;
  void waitForRewardedVideoEvent();
  Routine WaitForAdRewardedEvent();
  // Puts an action on the main-thread queue, for this controller if it is still there.
  void postForThisScreen(void (GameManager::*action)());

  static Ref<GameManager> i_;
  static Ref<GameObject> vise_, energy_, cannon_, tapToFire_;

  std::unique_ptr<Options> options_;
  std::unique_ptr<GameStats> gameStats_;
  std::unique_ptr<Puzzle> puzzle_;
  std::unique_ptr<Story> story_;
  std::unique_ptr<Tutorial> tutorial_;
  bool oldAimEnabled_ = false;
  LaserAimModes laserAimMode_ = LaserAimModes::OFF;
  bool continuingFromSavedGame_ = false;
  std::int32_t numGamesWithoutRestarting_ = 0;
  bool mouseClick_ = false;
  bool isTapIdentifiedByTouchGestureRecorder_ = false;
  Controls controls_ = Controls::TAP_AND_DRAG;
  bool sentEndOfGameMessage_ = false;
  std::vector<Subscription> subscriptions_;
  Subscription rtdbSubscription_;
  bool subscribedToFCMEvents_ = false;
  SubscriptionBag congratsClosedSubscriptions_;
};

}  // namespace zibbo
