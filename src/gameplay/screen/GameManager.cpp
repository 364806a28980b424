/*
 * Runs the play screen from scene start to the end of a round. Start loads the graphics,
 * subscribes to events, builds the mode helpers and then either shows a film or goes through
 * StartNewGame to RunGame, which replaces the playfield and restores a saved one when asked. After
 * that, frameStep drives a state machine: play ends in a wait for an advertisement, then in the
 * end-of-game screen, with pause and store as side states. Films, prompts and offers hold that
 * machine with waitingForMovie or blockUpdateAndInput, so whoever sets one has to see it cleared.
 * SaveBoard and LoadBoard share one set of store keys and must change together. Callbacks that may
 * come late hold a Ref and test it before use.
 */
#include "gameplay/screen/GameManager.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteAnimator.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/TobbPanel.h"
#include "frontend/panels/RateUsMessage.h"
#include "frontend/title/TitleManager.h"
#include "gameplay/board/GameConstants.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/StyleBonus.h"
#include "gameplay/board/TouchGesturesSimplified.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/board/ZibboSetManager.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/modes/MenuComm.h"
#include "gameplay/modes/Options.h"
#include "gameplay/modes/Story.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/modes/Tutorial.h"
#include "gameplay/screen/CinematicManager.h"
#include "gameplay/screen/CountDownAnimation.h"
#include "gameplay/screen/GameCompleteManager.h"
#include "gameplay/screen/InstructionManager_Addin.h"
#include "gameplay/screen/PausePanel.h"
#include "gameplay/screen/TutorialMessage.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/AnalyticsComponent.h"
#include "online/ads/AdConstraintChecker.h"
#include "online/ads/AdmobManager.h"
#include "online/ads/rewardedVideoOffer.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "online/links/DynamicLinkManager.h"
#include "online/push/PushTopicManager.h"
#include "profile/GameInventory.h"
#include "profile/PlayerData.h"
#include "profile/Stat.h"
#include "puzzles/Puzzle.h"
#include "services/Messaging.h"
#include "store/KeyValueStore.h"
#include "store/PlayerPrefsEx.h"
#include "ui/EventSystem.h"
#include "ui/GlobalInputBlock.h"
#include "ui/SlidingPanel.h"
#include "ui/UiImage.h"

namespace zibbo {

// These handles belong to the class, not to one screen, so findSceneReferences has to fill them
// again in each Start. Until then they may be empty, which setActive accepts.
Ref<GameManager> GameManager::i_;
Ref<GameObject> GameManager::vise_;
Ref<GameObject> GameManager::energy_;
Ref<GameObject> GameManager::cannon_;
Ref<GameObject> GameManager::tapToFire_;

namespace {

using P = PlayerPrefsEx;

// The opt-in prompt's picture.
constexpr std::string_view kOptInPicture = "approve_notifications_image";

// An empty handle is skipped, so a layout without one of these objects still plays.
void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

// Looks at the whole hierarchy: a panel that is on under a parent that is off does not count as
// active. An empty handle gives false.
bool activeInScene(const Ref<GameObject>& object) {
  const GameObject* o = object.get();
  return o && o->activeInHierarchy();
}

// The saved game's enum keys: the value when it names a member, else none.
template <typename E>
std::optional<E> savedEnum(std::string_view key, std::int32_t low, std::int32_t high) {
  // Both bounds are inclusive and are tested before the cast, so no number outside the range
  // becomes an enum value. With bounds 0 and 1, a stored 2 is logged and gives none; the caller
  // then decides between keeping its old value and refusing the save.
  const std::int32_t v = P::GetInt(key);
  if (v < low || v > high) {
    log::warning("saved game: \"" + std::string(key) + "\" holds " + TextFormat::integer(v) + ", not a valid value");
    return std::nullopt;
  }
  return static_cast<E>(v);
}

// Does nothing when no store is registered. SaveBoard calls it last, so that one flush covers the
// values and the flag that makes them valid.
void flushStore() {
  if (auto* store = Services::find<KeyValueStore>()) store->flush();
}

}  // namespace

// The recorder is made here because Start sets its tracking mask before it builds the other
// helpers.
GameManager::GameManager() : touchGesturesSimplified(std::make_unique<TouchGesturesSimplified>()) {}

// Defined here, where the headers above make the owned types complete: unique_ptr cannot delete a
// type that is only declared.
GameManager::~GameManager() = default;

// Creation ------------------------------------------------------------------------------------

void GameManager::Awake() {
  // The one playfield's rectangle, passed on by RunGame each time it builds a GameplayManager.
  playerRect = {0, 0, 645, 500};
  numPlayers = 1;
  i_ = this;
  // A container set by the layout is kept. Otherwise an empty one is made, so that
  // InstanciateZibbo has a parent and the pieces can be hidden together.
  if (!zibbosContainerObject) zibbosContainerObject = &world().CreateObject("zibbos container");
}

void GameManager::Start() {
  // A menu blocks the toolkit's input while it loads the play screen; play starts unblocked.
  GlobalInputBlock::setBlocked(false);
  AnalyticsComponent::TrackScreen("start_game_manager");
  touchGesturesSimplified->trackingMask = GestureType::Tap;
  // Read once per screen, so the aim does not change in the middle of a round. The old-aim switch
  // comes first because the laser mode is derived from it.
  oldAimEnabled_ = RemoteConfigSettings::OldAimEnabled();
  laserAimMode_ = RemoteConfigSettings::GetLaserAimMode(oldAimEnabled_);
  // Has to come before findSceneReferences: the launcher is created here under the name "gun",
  // which is the name looked up there.
  LoadGraphics();
  SetupScreenSizeStaticVars();
  AdmobManager::instance().init();
  subscribeToEvents();

  mouseClick_ = false;
  state = GameState::Play;
  controls_ = PlayerData::controlScheme();
  currentElapsedTime = 0;
  // No score or count is -1 at the start, so the first draw finds a difference and writes both
  // labels, even for 0.
  previousScore = previousZibboUsed = -1;
  options_ = std::make_unique<Options>(this);
  gameStats_ = std::make_unique<GameStats>(this);
  puzzle_ = std::make_unique<Puzzle>(*this);
  tutorial_ = std::make_unique<Tutorial>(this);
  story_ = std::make_unique<Story>(this);
  storyQuest = &StoryQuest::Instance();
  styleBonus = std::make_unique<StyleBonus>(this);
  numGamesWithoutRestarting_ = 0;
  findSceneReferences();
  // Outside the quest the booster pictures replace the plain ones in the array. showStorePanel
  // picks its product pictures by goodie type from that array, so it needs no mode test for them.
  if (!PlayerData::UsingStoryQuestMode()) {
    goodieSprites[toInt(GoodieTypes::BOMB)] = goodieSprites[toInt(GoodieTypes::BOMB_BOOSTER)];
    goodieSprites[toInt(GoodieTypes::WILDCARD)] = goodieSprites[toInt(GoodieTypes::WILDCARD_BOOSTER)];
    goodieSprites[toInt(GoodieTypes::JOKER)] = goodieSprites[toInt(GoodieTypes::JOKER_BOOSTER)];
  }

  // The mode decides what comes before the first round: a quest film if one is due, a story
  // chapter in Story, and the round itself in the other cases.
  switch (options_->mode) {
    case GameModeEnum::StoryQuest:
      if (storyQuest->ShouldShowMovie()) {
        PlayStoryQuestMovie(false);
      } else {
        ShowGamePlayElements();
        StartNewGame();
      }
      break;
    case GameModeEnum::Tutorial:
      // A resumed lesson is left alone here; LoadBoard reads its phase and step when RunGame gets
      // there.
      if (!GameSetup::resume) tutorial_->phase = tutorial_->step = 0;
      StartNewGame();
      break;
    case GameModeEnum::Story:
      // The film needs its chapter now, while LoadBoard runs only after the film, inside RunGame.
      // So these two keys are read here first and again there, where negative values are raised to
      // 0.
      if (GameSetup::resume) {
        story_->phase = P::GetInt("storyPhase");
        story_->step = P::GetInt("storyStep");
      } else {
        story_->phase = story_->step = 0;
      }
      PlayStoryMovie(false);
      break;
    default:
      StartNewGame();
      break;
  }
}

void GameManager::findSceneReferences() {
  World& w = world();
  // Inactive objects are included, since the tooltip, bars or launcher may be switched off when
  // this runs.
  auto find = [&w](std::string_view name) { return w.Find(name, FindInactive::Include); };
  // Gives null both when the object is absent and when it carries no text, and the code that
  // writes a label tests for that.
  auto label = [&](std::string_view name) -> TextRenderer* {
    GameObject* o = find(name);
    return o ? o->GetComponent<TextRenderer>() : nullptr;
  };
  vise_ = find("vise");
  energy_ = find("energy");
  cannon_ = find("cannon");
  tapToFire_ = find("tap to fire");
  gun = find("gun");
  goodiesBar = find("goodiesBar");
  if (GameObject* o = find("top info bar")) infoBarTop = o->GetComponent<SlidingPanel>();
  if (GameObject* o = find("bottom info bar")) infoBarBottom = o->GetComponent<SlidingPanel>();
  labelMode = label("label game mode");
  labelDifficulty = label("label difficulty");
  labelScore = label("label score");
  labelZibboUsed = label("label zibbo used");
}

void GameManager::OnDestroy() {
  // Most handlers capture a plain `this`, so they have to be gone before the object is.
  unSubscribeToEvents();
  // Pieces are objects of this scene; the playfields go first so nothing points back at them.
  gameplayManagerArray.clear();
  // The next screen may have registered itself in Awake already; clearing without the test would
  // wipe out its entry.
  if (i_.get() == this) i_ = nullptr;
}

// Events --------------------------------------------------------------------------------------

void GameManager::subscribeToEvents() {
  // A second call would add each handler twice, and one event would then run twice.
  if (subscribedToEvents) return;
  // Its handlers go into the same subscriptions_ list. It does nothing until the player has agreed
  // to notifications, so optInToFCM calls it again.
  subscribeToFCMEvents();
  subscriptions_.push_back(DynamicLinkManager::instance().DynamicLinkReceived.subscribe(
      [this](DynamicLinks* sender, const ReceivedDynamicLink& link) { OnDynamicLink(sender, link); }));
  subscribeToRTDBEvents();
  AdmobManager& ads = AdmobManager::instance();
  subscriptions_.push_back(ads.OnAdClosedEvent.subscribe([this] { onAdHandled(); }));
  subscriptions_.push_back(ads.OnAdRewardedEvent.subscribe([this] { grantRewardedVideoBonusCallMainThread(); }));
  subscriptions_.push_back(
      ads.OnRewardBasedVideoAdClosedEvent.subscribe([this] { handleRewardBasedVideoAdClosedCallMainThread(); }));
  // Closing the instructions is handled as the end of a pause: the play elements return and the
  // state becomes Play.
  subscriptions_.push_back(InstructionManager_Addin::onRemoveInstructions.subscribe([this] { UnpauseGame(); }));
  subscriptions_.push_back(GameInventory::onCurrencyBalanceChangedEvent.subscribe(
      [this](std::int32_t balance) { onCurrencyBalanceChangedEvent(balance); }));
  subscribedToEvents = true;
}

void GameManager::unSubscribeToEvents() {
  unsubscribeToRTDBEvents();
  // The push handlers are in this list too. That is why the push flag below goes back to false:
  // left true, it would make a later subscribeToFCMEvents return at once.
  subscriptions_.clear();
  subscribedToFCMEvents_ = false;
  congratsClosedSubscriptions_.clear();
  subscribedToEvents = false;
}

void GameManager::onAdHandled() {
  // The state test drops a close that comes after the timeout in frameStep has moved on, or from
  // an ad shown at some other moment. The end-of-game screen itself opens on a following frame.
  if (state == GameState::HandleAd) state = GameState::AfterAdBeforeGameover;
}

// Rounds --------------------------------------------------------------------------------------

void GameManager::StartNewGame() {
  // Common entry for a first round and for the round after a film. The loading animation is hidden
  // here because the film code turns it on.
  PlayerData::GetStat(StatType::GAMES_PLAYED).increase(1);
  LoadingAnimation::Hide();
  ShowGamePlayElements();
  RunGame();
}

std::uint32_t GameManager::roundSeed() {
  // Order of choice: the menu's seed while it is in use, then a seed given for one game, then the
  // clock.
  if (MenuComm::used) return MenuComm::seed;
  // Zero stands for no seed, and a given one is spent on use. With 42 set, this round gets 42 and
  // the next call falls through to the clock.
  if (GameSetup::seed != 0) {
    const std::uint32_t seed = GameSetup::seed;
    GameSetup::seed = 0;
    return seed;
  }
  const Clock* clock = Services::find<Clock>();
  const std::int64_t ticks = clock ? clock->localNow().ticks() : 0;
  // The product is taken unsigned, where overflow wraps instead of being undefined, and the low 32
  // bits are kept. Without a clock the seed is 0.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) * 10000u);
}

void GameManager::RunGame() {
  // Clearing waitingForMovie lets frameStep run again after a film. Clearing countDownShown gives
  // each Time Attack round its own countdown.
  waitingForMovie = countDownShown = false;
  setActive(vise_, true);
  setActive(gun, true);
  // Off for now: ShowTapToFireToolTip decides at the end of this method, and a resume that goes
  // straight to the end-of-game screen keeps it off.
  setActive(tapToFire_, false);
  setActive(zibbosContainerObject, true);
  if (SlidingPanel* top = infoBarTop.get()) top->BringIn();
  setActive(goodiesBar, true);
  if (SlidingPanel* bottom = infoBarBottom.get()) bottom->DismissImmediate();
  GameCompleteManager::Dismiss();
  state = GameState::Play;

  const std::uint32_t seed = roundSeed();
  scoreAtBeginningOfThisRound = gameStats_->score;
  sentEndOfGameMessage_ = receivedEndOfGameMessage = false;

  numPlayers = 1;
  // The old playfield is destroyed before the new one is built, so pointers from
  // getGameplayManager do not outlive a call to RunGame.
  gameplayManagerArray.clear();
  gameplayManagerArray.push_back(std::make_unique<GameplayManager>(this, 0, playerRect, styleBonus.get()));
  hasGameplayManagerArray = true;

  bool setSeed = true;
  if (GameSetup::resume) {
    // The request is used up at once, so the next round of this screen starts fresh. Invalidating
    // clears only the flag, and LoadBoard can still read the values behind it.
    GameSetup::resume = false;
    InvalidateSaveGame();
    LoadBoard();
    // Set before the branch below, because the end-of-game screen may open without any play on
    // this screen.
    if (GameCompleteManager* complete = GameCompleteManager::ins()) complete->gameManager = this;
    // The save was taken after its round had ended, so there is nothing to play. The elements
    // shown above are hidden again, the playfield stays without init, and the overview opens with
    // the high-score step turned off.
    if (PlayerData::noGameplayManagerArray()) {
      HideGamePlayElements();
      state = GameState::GameOver;
      GameCompleteManager::OnGameEndedStep2GUI(this, true);
      return;
    }
    // A restored playfield already has its random generators at the saved position, and seeding
    // them again would change the pieces to come. If LoadBoard refused the playfield, this is true
    // and the new round takes the seed from above.
    setSeed = !continuingFromSavedGame_;
  } else {
    continuingFromSavedGame_ = false;
  }

  gameplayManagerArray[0]->init(seed, setSeed);
  log::info("round: " + std::string(enumName(options_->mode)) + " " +
            std::string(enumName(options_->getInGameDifficulty())) + " set " +
            std::string(enumName(options_->zibboSet)) +
            (continuingFromSavedGame_ ? " resumed" : " seed " + TextFormat::integer(seed)));
  setBorderText();
  roundStartPrompt();
  ShowTapToFireToolTip();
}

// At most one prompt a round start: a lesson's tip, else the first of the laser-aim award,
// the push opt-in, the pause tip and the rewarded-video offer.
void GameManager::roundStartPrompt() {
  // A lesson's tip excludes the other prompts for this round, the laser award included.
  if (showLessonTip()) return;
  // Either enough sessions or a long enough winning streak earns it. The stored flag keeps it from
  // being given twice, and LaserAimEnabled reads that flag, so the laser works from this round on.
  if (laserAimMode_ == LaserAimModes::AWARDED && !PlayerData::LaserAimAwarded() &&
      (PlayerData::NumberOfSessions() >= RemoteConfigSettings::NumOfSessionsToReceiveLaser() ||
       gameStats_->gamesWonInARow >= RemoteConfigSettings::GamesWonInARowToReceiveLaser())) {
    PlayerData::setLaserAimAwarded(true);
    AnalyticsComponent::LaserAwarded(options_->mode, options_->difficulty);
    return;
  }
  // Asked once: optInToFCM sets the prompted flag for a yes and for a no.
  if (!PlayerData::FcmActivated() && !PlayerData::UserPromptedToActivateFcm()) {
    showNotificationOptInMsg();
    return;
  }
  if (!PlayerData::firstTimeHowToPauseShown() && options_->mode != GameModeEnum::Story) {
    // Play stands still under the tip until its callback runs UnblockInput. The callback tests the
    // handle because the screen may be gone by then.
    blockUpdateAndInput = true;
    HideGamePlayElements();
    Ref<GameManager> self(this);
    TobbPanel::Show("Tip: Use the BACK button to pause the game", [self] {
      if (GameManager* gm = self.get()) gm->UnblockInput();
    });
    // Marked as shown when it opens, not when it closes, so leaving the game with the tip open
    // does not bring it back.
    PlayerData::setFirstTimeHowToPauseShown(true);
    return;
  }
  if (shouldRewardedVideoOfferAtGameStartBeShown()) {
    GameObject* panel = RewardedVideoOfferPanel.get();
    auto* offer = panel ? panel->GetComponent<rewardedVideoOffer>() : nullptr;
    // Without its panel the offer could never be closed, and play would stay frozen.
    if (!offer) {
      log::warning("GameManager: no rewarded-video offer panel; the round-start offer is skipped");
      return;
    }
    // Counted after the panel has been found, so an offer that cannot be shown does not use up the
    // allowance.
    AdConstraintChecker::instance().OnRewardedVideoOfferShown();
    blockUpdateAndInput = true;
    BonusDictionary bonus = getRewardedVideoOfferToShow();
    VRXUtils::drawRewardedVideoOfferMessage(bonus, offer);
  }
}

bool GameManager::showLessonTip() {
  // Both cases need the panel. Without it the result is false, and roundStartPrompt goes on to its
  // other prompts.
  TutorialMessage* tip = tutorialMessage();
  const bool quest = options_->mode == GameModeEnum::StoryQuest && tip && storyQuest->ShouldShowTutorialMsg();
  const bool lesson = options_->mode == GameModeEnum::Tutorial && tip;
  if (!quest && !lesson) return false;
  Ref<GameManager> self(this);
  // The callback is static and so outlives this screen, hence the Ref in it. It is set before the
  // panel opens, so the first dismissal already finds it.
  TutorialMessage::onDismissed = [self] {
    if (GameManager* gm = self.get()) gm->HandleTutorialMessageClosedCallback();
  };
  if (quest)
    tip->ShowTutorialMessagePanel(storyQuest);
  else
    tip->ShowTutorialMessagePanel(tutorial_.get());
  return true;
}

TutorialMessage* GameManager::tutorialMessage() const {
  GameObject* panel = TutorialMsgPanel.get();
  return panel ? panel->GetComponent<TutorialMessage>() : nullptr;
}

void GameManager::setBorderText() {
  if (TextRenderer* mode = labelMode.get()) {
    // Starts empty, and a mode without a case leaves it so: the label is then cleared and does not
    // keep the text of an earlier round. Both story modes share one text.
    std::string_view text;
    switch (options_->mode) {
      case GameModeEnum::Classic:
        text = STR_MODE_CLASSIC;
        break;
      case GameModeEnum::TimeAttack:
        text = STR_MODE_TIME_ATTACK;
        break;
      case GameModeEnum::Puzzle:
        text = STR_MODE_PUZZLE;
        break;
      case GameModeEnum::Tutorial:
        text = STR_MODE_TUTORIAL;
        break;
      case GameModeEnum::Story:
      case GameModeEnum::StoryQuest:
        text = STR_MODE_STORY;
        break;
      default:
        break;
    }
    mode->setText(std::string(text));
  }
  if (TextRenderer* difficulty = labelDifficulty.get()) {
    std::string_view text;
    // The in-game difficulty is shown here, which is stored apart from the chosen one; SaveBoard
    // writes both.
    switch (options_->getInGameDifficulty()) {
      case DifficultyEnum::Child:
        text = STR_DIFF_CHILD;
        break;
      case DifficultyEnum::Easy:
        text = STR_DIFF_EASY;
        break;
      case DifficultyEnum::Medium:
        text = STR_DIFF_MEDIUM;
        break;
      case DifficultyEnum::Hard:
        text = STR_DIFF_HARD;
        break;
      case DifficultyEnum::Evil:
        text = STR_DIFF_EVIL;
        break;
      default:
        break;
    }
    difficulty->setText(std::string(text));
  }
}

GameplayManager* GameManager::getGameplayManager() {
  // Null until the first RunGame, for instance while an opening film plays, so callers have to
  // test it. There is one playfield, and the front one is it.
  return gameplayManagerArray.empty() ? nullptr : gameplayManagerArray.front().get();
}

// Frame step ----------------------------------------------------------------------------------

bool GameManager::backPressed() const { return world().input().backPressed; }

void GameManager::Update() { frameStep(); }

void GameManager::frameStep() {
  // Counted before the early return, so the clock also runs through films, prompts and offers.
  currentElapsedTime += world().time().deltaTime;
  // While one of these holds, the frame reads no input, moves no state and draws nothing. A block
  // that is not released freezes play.
  if (world().Find("Instruction Manager") || waitingForMovie || state == GameState::Nag || blockUpdateAndInput) return;
  AdmobManager::instance().removeBanner();

  const InputSnapshot& input = world().input();
  if (input.pointerDown && !IsPointerOverUIObject())
    mouseClick_ = true;
  else if (input.pointerUp && !IsPointerOverUIObject())
    mouseClick_ = false;
  // Only a press begun and held in play aims: one begun before or during a pause, the store or
  // the end of a round fires nothing after it.
  if (state != GameState::Play) cancelAimingPress();

  // Worked out anew in each frame that gets here. One gesture counts if it is a tap; with two or
  // more the second one decides. So a list of a tap and then something else is no tap, while the
  // reverse order is one.
  isTapIdentifiedByTouchGestureRecorder_ = false;
  const std::vector<Gesture> gestures = touchGesturesSimplified->RecordAndCalculateGestures();
  if ((gestures.size() == 1 && gestures[0].type == GestureType::Tap) ||
      (gestures.size() >= 2 && gestures[1].type == GestureType::Tap))
    isTapIdentifiedByTouchGestureRecorder_ = true;

  switch (state) {
    case GameState::Play:
      playState();
      break;
    // The state is set before the call, so that a state set during the call is not overwritten.
    case GameState::AfterAdBeforeGameover:
      state = GameState::GameOver;
      log::info("play: the end-of-game screen shows");
      GameCompleteManager::OnGameEndedStep2GUI(this, false);
      break;
    case GameState::GameOver:
      if (backPressed()) GameCompleteManager::OnEscape();
      break;
    case GameState::Pause:
      pauseState();
      break;
    // The store is the one state that returns here: the board is neither drawn nor counted down
    // under it.
    case GameState::goneShopping:
      if (backPressed() && (activeInScene(storePanel) || activeInScene(slidingMenuStorePanel))) hideStorePanel();
      return;
    case GameState::HandleAd:
      // Gives up on an ad whose close is not reported. The time runs from the stamp playState took
      // when the round ended, so the player still gets to the end-of-game screen.
      if (currentElapsedTime - elapsedTimeAtAdHandleStart > HANDLE_AD_TIMEOUT) state = GameState::AfterAdBeforeGameover;
      break;
    case GameState::Nag:
      break;
  }

  draw();
  // Comes after draw, so the board is already painted under the countdown. Play is blocked until
  // blockUpdateAndInput is cleared, and countDownShown keeps it to one countdown a round.
  if (options_->mode == GameModeEnum::TimeAttack && !countDownShown) {
    CountDownAnimation::Show(this);
    countDownShown = true;
    blockUpdateAndInput = true;
  }
}

void GameManager::playState() {
  bool ended = false;
  for (auto& playfield : gameplayManagerArray)
    if (playfield->UpdateGameplay()) {
      ended = true;
      break;
    }
  if (ended) {
    // State and time stamp are set before the ad is asked for, so a close reported during that
    // call already finds HandleAd and is not lost in onAdHandled.
    state = GameState::HandleAd;
    elapsedTimeAtAdHandleStart = currentElapsedTime;
    // A finished round must not be resumed as if it were still open.
    InvalidateSaveGame();
    HideGamePlayElements();
    GameCompleteManager::OnGameEndedStep1NoGUI(this);
    // With no ad served there is no close to wait for, so the waiting state is skipped at once.
    if (!AdmobManager::instance().serveInterstitialFromCampaign(false)) state = GameState::AfterAdBeforeGameover;
    return;
  }
  // Reached only when the round did not end in this frame, so a back key pressed at that moment
  // cannot pause a finished round.
  if (backPressed()) {
    if (TutorialMessage* tip = tutorialMessage()) {
      // A lesson's balloon would stay over the pause panel: the back key is its "Got it!".
      if (options_->mode != GameModeEnum::Tutorial && tip->showing()) {
        tip->OnDismissClicked();
        return;
      }
      if (options_->mode == GameModeEnum::Tutorial) tip->hideTutorialMessagePanel();
    }
    state = GameState::Pause;
    HideGamePlayElements();
    PausePanel::TurnOn();
    // Saved at the pause already, so the round survives if the game is ended from there. The false
    // keeps the saved-game question from being asked for this save.
    SaveBoard(false);
  }
}

void GameManager::pauseState() {
  // The panel leaves its answer in a static field, read here each frame; NotSet means it is still
  // waiting.
  switch (PausePanel::action) {
    case PausePanel::Action::Quit:
      PausePanel::TurnOff();
      GameCompleteManager::OnQuitFromPauseMenu(this);
      return;  // a back key in the same frame quits nothing more
    case PausePanel::Action::Resume:
      PausePanel::TurnOff();
      ShowGamePlayElements();
      state = GameState::Play;
      // The save taken at the pause is out of date as soon as play goes on.
      InvalidateSaveGame();
      break;
    case PausePanel::Action::NotSet:
      break;
  }
  if (backPressed()) GameCompleteManager::OnQuitFromPauseMenu(this);
}

void GameManager::draw() {
  if (state == GameState::Nag) return;
  // No playfield exists before the first round, but the labels below can still be written.
  if (GameplayManager* playfield = getGameplayManager()) playfield->draw();
  // The text is built only when the number has changed, which avoids making a new string in each
  // frame.
  if (gameStats_->score != previousScore) {
    if (TextRenderer* score = labelScore.get()) score->setText("SCORE: " + TextFormat::integer(gameStats_->score));
    previousScore = gameStats_->score;
  }
  if (gameStats_->zibbosUsed != previousZibboUsed) {
    if (TextRenderer* used = labelZibboUsed.get())
      used->setText("USED: " + TextFormat::integer(gameStats_->zibbosUsed));
    previousZibboUsed = gameStats_->zibbosUsed;
  }
}

// Anything of the interface that takes the pointer there (a button, the goodie bar, a panel or
// the dimmer under it) makes the press the interface's, never an aim.
bool GameManager::IsPointerOverUIObject() const {
  const Vec2 position = world().input().pointerPosition;
  // Without an event system only the safe area counts. With the fallback area of 540 by 960, a
  // press at height 1000 is outside it and is taken as the interface's.
  if (const EventSystem* events = EventSystem::current(); events && !events->RaycastAll(position).empty()) return true;
  return !IsPointerInIphoneXSafeZone(position);
}

void GameManager::cancelAimingPress() {
  // The press is kept in two places, here and in each playfield. Clearing one alone would leave a
  // shot that could still go off.
  mouseClick_ = false;
  for (auto& playfield : gameplayManagerArray) playfield->cancelPress();
}

Rect GameManager::GetIphoneXSafeArea() {
  const World* w = World::current();
  // With no current world the whole 540 by 960 screen is used.
  return w ? w->input().safeArea : Rect{0, 0, 540, 960};
}

bool GameManager::IsPointerInIphoneXSafeZone(Vec2 position) {
  const Rect area = GetIphoneXSafeArea();
  // The edges belong to the area: with x 0 and width 540, position 540 is inside and 541 is not.
  return position.x >= area.x && position.x <= area.x + area.width && position.y >= area.y &&
         position.y <= area.y + area.height;
}

bool GameManager::LaserAimEnabled() const {
  // The old aim wins over every laser mode. AWARDED asks the stored flag each time, so an award
  // made at the start of a round takes effect without a reload.
  if (oldAimEnabled_) return false;
  switch (laserAimMode_) {
    case LaserAimModes::ON:
      return true;
    case LaserAimModes::AWARDED:
      return PlayerData::LaserAimAwarded();
    default:
      return false;
  }
}

// Pause ---------------------------------------------------------------------------------------

void GameManager::OpenPausePanel() {
  // On the end-of-game screen there is nothing to pause, so the button acts as the back key.
  if (state == GameState::GameOver) {
    GameCompleteManager::OnEscape();
    return;
  }
  // Pausing here would overwrite the end of the round that is being settled.
  if (state == GameState::HandleAd || state == GameState::AfterAdBeforeGameover) return;
  // The same four steps as the back key in playState; a change to one belongs in the other too.
  state = GameState::Pause;
  HideGamePlayElements();
  PausePanel::TurnOn();
  SaveBoard(false);
}

void GameManager::UnpauseGame() {
  ShowGamePlayElements();
  state = GameState::Play;
}

void GameManager::OnApplicationPause(bool paused) {
  // The call with false reports the return to the game, where there is nothing to save.
  if (!paused) return;
  // The release may happen while the game is away, so the press is dropped before it can turn into
  // a shot.
  cancelAimingPress();
  saveOnLeavingForeground();
}

void GameManager::OnApplicationQuit() { saveOnLeavingForeground(); }

void GameManager::saveOnLeavingForeground() {
  // A chapter shown before the screen's first round leaves nothing to save: a save then would
  // resume into the end of a round never played.
  const bool noRoundYet = waitingForMovie && gameplayManagerArray.empty();
  // While the end of a round is being settled nothing is written: playState has already
  // invalidated the save, and a new one would bring that round back.
  if (!noRoundYet && (state == GameState::Play || state == GameState::GameOver || state == GameState::Pause))
    SaveBoard(true);
  RealTimeDatabaseManager::instance().WriteNewUser();
}

// Films ---------------------------------------------------------------------------------------

void GameManager::PlayStoryMovie(bool increaseToNextPhase) {
  HideGamePlayElements();
  // The next chapter starts at its first step. With false the current chapter is shown, as Start
  // does for a new or resumed story.
  if (increaseToNextPhase) {
    story_->phase += 1;
    story_->step = 0;
  }
  // Holds frameStep until RunGame clears it. The done flag is reset here too, since a second film
  // would otherwise end its wait at once.
  waitingForMovie = true;
  storyMovieDone = false;
  Ref<GameManager> self(this);
  // Callback and index are static and must be set before loadCinematics, which calls the callback
  // directly when the scene does not exist.
  CinematicManager::callback = [self] {
    if (GameManager* gm = self.get()) gm->OnMovieCompleted();
  };
  CinematicManager::index = story_->phase;
  LoadingAnimation::ShowAnimation();
  loadCinematics();
  // The film may already be reported over by now. The routine therefore tests a flag, which keeps,
  // and does not wait for an event, which would have passed.
  StartCoroutine(WaitOnMovie());
}

void GameManager::loadCinematics() {
  // Loaded additively: this screen stays alive under the film and takes over again when it ends.
  if (world().hasScene(CinematicManager::kSceneName)) {
    world().LoadSceneAsync(CinematicManager::kSceneName, LoadSceneMode::Additive);
    return;
  }
  // Without the scene the chapter cannot show; the game goes on rather than wait for ever.
  log::error("GameManager: no scene \"Cinematics\"; chapter " + TextFormat::integer(CinematicManager::index) +
             " is skipped");
  CinematicManager::Mode = CinematicManager::CinematicMode::SpriteMode;
  // The copy keeps the function alive during its own call, even if that call assigns a new one to
  // the static.
  if (auto done = CinematicManager::callback) done();
}

// Looks at the flag once a frame. After the film a finished story goes back to the menus;
// otherwise StartNewGame leads to RunGame, which ends the hold on frameStep.
Routine GameManager::WaitOnMovie() {
  while (!storyMovieDone) co_await WaitNextFrame();
  AudioManager::PlayButtonClick();
  if (story_->isCompleted()) {
    GameCompleteManager::ReturnToMenus();
  } else {
    ShowGamePlayElements();
    StartNewGame();
  }
}

void GameManager::PlayStoryQuestMovie(bool goBackToMenu) {
  HideGamePlayElements();
  // Reset before loadCinematics for the same reason as in PlayStoryMovie: the callback may run
  // inside that call.
  storyQuestMovieDone = false;
  waitingForMovie = true;
  Ref<GameManager> self(this);
  CinematicManager::callback = [self] {
    if (GameManager* gm = self.get()) gm->OnStoryQuestMovieCompleted();
  };
  CinematicManager::index = storyQuest->CinematicManagerIndex();
  // Stored before the film runs, so one that is broken off still counts as the last one played.
  PlayerData::setLastCinematicIndexPlayed(CinematicManager::index);
  CinematicManager::Mode = storyQuest->GetCinematicMode();
  LoadingAnimation::ShowAnimation();
  loadCinematics();
  StartCoroutine(WaitOnStoryQuestMovie(goBackToMenu));
}

// The flag is a parameter, so the routine keeps its own copy across the frames it waits. Either
// that request or a completed quest leads to the menus instead of a new round.
Routine GameManager::WaitOnStoryQuestMovie(bool goBackToMenu) {
  while (!storyQuestMovieDone) co_await WaitNextFrame();
  AudioManager::PlayButtonClick();
  if (goBackToMenu || storyQuest->isCompleted()) {
    GameCompleteManager::ReturnToMenus();
  } else {
    ShowGamePlayElements();
    StartNewGame();
  }
}

void GameManager::CompleteTutorial() {
  AnalyticsComponent::TutorialComplete();
  HideGamePlayElements();
  blockUpdateAndInput = true;
  // Back to the beginning, so that a save or a new tutorial does not start at the last lesson.
  tutorial_->phase = tutorial_->step = 0;
  Ref<GameManager> self(this);
  // The answer starts a Story game by loading the scene again. It asks for the current world,
  // because this screen may no longer exist when the button is pressed.
  TobbPanel::Show("GREAT job!!\n Now lets try STORY mode!", [self] {
    AudioManager::PlayButtonClick();
    const DifficultyEnum difficulty = PlayerData::difficulty();
    const ZibboSet set = PlayerData::zibboSet();
    // Input stays blocked while the scene loads; the Start of the new screen takes the block away.
    GlobalInputBlock::setBlocked(true);
    GameSetup::SetupNewGame(GameModeEnum::Story, difficulty, set, false, 0, 0, 0);
    AnalyticsComponent::LogNewGame(GameModeEnum::Story, difficulty, set, false, self.get());
    if (World* w = World::current()) w->LoadSceneAsync("Game");
  });
}

void GameManager::returnToMenus() {
  // The next menu seed is drawn from the present one, so the same starting seed leads to the same
  // chain of seeds.
  SeededRand rand(MenuComm::seed);
  MenuComm::seed = rand.nextInt();
  GameCompleteManager::ReturnToMenus();
}

void GameManager::GoToMainMenu() {
  // The quest has a menu scene of its own.
  world().LoadScene(PlayerData::UsingStoryQuestMode() ? "MainSlidingMenu" : "Top Level Menu");
}

// Saved game ----------------------------------------------------------------------------------

void GameManager::InvalidateSaveGame() { P::SetBool(KEY_SAVE_GAME_VALID, false); }

// The key is looked for first, so a store without any save gives false.
bool GameManager::HasValidSave() { return P::HasKey(KEY_SAVE_GAME_VALID) && P::GetBool(KEY_SAVE_GAME_VALID); }

void GameManager::SaveBoard(bool showPopupSaveGameDialog) {
  // Without a playfield there is no launcher either, and the save keeps only the statistics,
  // options and progress.
  GameplayManager* playfield = getGameplayManager();
  Gun* launcher = playfield ? playfield->gun.get() : nullptr;
  // True until a complete board has been written. LoadBoard then leaves the playfield alone, and
  // RunGame opens the end-of-game screen.
  bool noBoard = true;
  if (launcher) {
    // What moves (a shot in flight, bursts, falls, a rock, a joker's row) is played out first, so
    // the save holds the board it comes to: nothing lost and nothing scored twice.
    ZibboBoard& board = *playfield->zibboBoard;
    // A dying board, or one with the revive offer open, is not played on: its round is decided
    // below.
    if (!board.dying && !board.ReviveOfferShowing) playfield->settle(world().time().deltaTime);
    // Right after a shot the next piece is still on its way to the launcher.
    launcher->completeDeckToGun();
    // A board is worth saving only with both pieces at the launcher, since LoadBoard refuses a
    // save without them.
    if (!launcher->zibboNextToFire || !launcher->zibboOnDeck) {
      // Leaving with the revive offer open gives up the revival, so the round is kept as lost.
      if (board.ReviveOfferShowing) gameStats_->setWinOrLose(false);
    } else if (board.dying || board.ReviveOfferShowing) {
      // A board already dying is saved as a loss without its pieces. A resume then shows the
      // result and not a round that could be played again.
      gameStats_->setWinOrLose(false);
    } else {
      // Four parallel strings of equal length: piece, set, mood and starter mark. LoadBoard checks
      // each length.
      P::SetString("board", playfield->GetBoardAsString());
      P::SetString("boardZibboSet", playfield->GetBoardZibboSetAsString());
      P::SetString("boardZibboMood", playfield->GetBoardZibboMoodAsString());
      P::SetString("boardStarterZibbo", playfield->GetBoardStarterZibboAsString());
      P::SetInt("zibboInGun", toInt(launcher->zibboNextToFire->type));
      P::SetInt("zibboSetInGun", toInt(launcher->zibboNextToFire->zibboSet));
      P::SetInt("zibboOnDeck", toInt(launcher->zibboOnDeck->type));
      P::SetInt("zibboSetOnDeck", toInt(launcher->zibboOnDeck->zibboSet));
      P::SetFloat("energy", launcher->energyAmount);
      // The present state of each generator is saved, not the seed of the round, so a resumed
      // round goes on with the same draws. The store holds signed numbers: a state of 4294967295
      // is written as -1 and the cast in LoadBoard turns it back.
      P::SetInt("boardRand", static_cast<std::int32_t>(playfield->boardRand.seed()));
      P::SetInt("zibboRand", static_cast<std::int32_t>(playfield->zibboRand.seed()));
      P::SetInt("lobRand", static_cast<std::int32_t>(playfield->lobRand.seed()));
      P::SetInt("moodRand", static_cast<std::int32_t>(playfield->moodRand.seed()));
      noBoard = false;
    }
  }
  PlayerData::setNoGameplayManagerArray(noBoard);

  const GameStats& s = *gameStats_;
  // Note the 1 in this key: it holds the pieces used in the present round, while "statZibbosUsed"
  // further down holds those of the rounds before.
  P::SetInt("statZibbosUsed1", s.zibbosUsed);
  P::SetInt("statScore", s.score);
  P::SetInt("statStyleBonus", s.styleBonus);
  P::SetInt("statZibbosTeleported", s.zibbosTeleported);
  P::SetInt("statZibbosReleased", s.zibbosReleased);
  P::SetInt("statTotalScore", s.totalScore);
  P::SetInt("statMaxStyleBonus", s.maxStyleBonus);
  // Differs by one letter from "statZibboUsedBonus" below, which holds the earlier rounds' bonus.
  // Swapping the two would mix up the totals after a resume.
  P::SetInt("statZibbosUsedBonus", s.zibbosUsedBonus);
  P::SetInt("statCompletionBonus", s.completionBonus);
  P::SetInt("statPreviousScore", s.previousScore);
  P::SetInt("statPreviousStyleBonus", s.previousStyleBonus);
  P::SetInt("statPreviousTotalScore", s.previousTotalScore);
  P::SetInt("statZibbosUsed", s.previousZibbosUsed);
  P::SetInt("statZibboUsedBonus", s.previousZibbosUsedBonus);
  P::SetInt(KEY_PREVIOUS_COMPLETION_BONUS, s.previousCompletionBonus);
  P::SetFloat("statTimeStamp", s.timeStamp);
  P::SetBool("statWon", s.won);

  const Options& o = *options_;
  // Enums are stored as their numbers, so changing the order of their members would change the
  // meaning of saves already on a device.
  P::SetInt("options.zibboSet", toInt(o.zibboSet));
  P::SetInt("options.difficulty", toInt(o.difficulty));
  P::SetInt("options.inGameDifficulty", toInt(o.inGameDifficulty));
  P::SetInt("options.mode", toInt(o.mode));
  P::SetInt("options.gameType", toInt(o.gameType));

  P::SetInt("numGamesWithoutRestarting", numGamesWithoutRestarting_);
  P::SetInt("puzzleNumber", puzzle_->puzzleNumber);
  P::SetInt("storyPhase", story_->phase);
  P::SetInt("storyStep", story_->step);
  P::SetInt("tutorialPhase", tutorial_->phase);
  P::SetInt("tutorialStep", tutorial_->step);
  P::SetInt("GameSetup.gameOfTheDaySeed", static_cast<std::int32_t>(GameSetup::gameOfTheDaySeed));
  P::SetInt("GameSetup.gameOfTheDaySeedIncrement", static_cast<std::int32_t>(GameSetup::gameOfTheDaySeedIncrement));
  P::SetInt("gameStats.gamesWonInARow", s.gamesWonInARow);
  P::SetBool("GameSetup.isGameOfTheday", GameSetup::isGameOfTheday);

  // Set after all the values, then flushed with them.
  P::SetBool(KEY_SAVE_GAME_VALID, true);
  PlayerData::setShowPopupSaveGameDialog(showPopupSaveGameDialog);
  flushStore();
}

void GameManager::LoadBoard() {
  GameplayManager* playfield = getGameplayManager();
  // Stays false unless the whole playfield is accepted below; RunGame takes its decision about the
  // seed from it.
  continuingFromSavedGame_ = false;
  if (!PlayerData::noGameplayManagerArray() && playfield) {
    // Every value is checked before any is used: a damaged save starts a fresh round instead.
    const std::string board = P::GetString("board"), sets = P::GetString("boardZibboSet"),
                      moods = P::GetString("boardZibboMood"), starters = P::GetString("boardStarterZibbo");
    const auto size = static_cast<std::size_t>(ZibboBoard::PACKED_ZIBBO_BUFFER_SIZE_IN_BYTES);
    const bool stringsOk =
        board.size() == size && sets.size() == size && moods.size() == size && starters.size() == size;
    if (!stringsOk) log::warning("saved game: the board strings are missing or not 117 characters long");
    // The last real piece type, one below the end marker. The launcher's pieces start at 1, so a
    // stored 0 is refused.
    constexpr std::int32_t lastType = toInt(ZibboTypeEnum::ZIBBO_TYPE_MAX) - 1;
    const auto inGun = savedEnum<ZibboTypeEnum>("zibboInGun", 1, lastType);
    const auto onDeck = savedEnum<ZibboTypeEnum>("zibboOnDeck", 1, lastType);
    const auto inGunSet = savedEnum<ZibboSet>("zibboSetInGun", 0, 1);
    const auto onDeckSet = savedEnum<ZibboSet>("zibboSetOnDeck", 0, 1);
    const float energy = P::GetFloat("energy");
    // Both ends are allowed: 0.0 and 1.0 pass, while 1.01, a negative level or NaN does not.
    const bool energyOk = std::isfinite(energy) && energy >= 0.0f && energy <= 1.0f;
    if (!energyOk) log::warning("saved game: the danger bar level is out of range");
    // All or nothing: one bad value keeps the whole playfield out, so a board is not combined with
    // pieces from somewhere else.
    if (stringsOk && inGun && onDeck && inGunSet && onDeckSet && energyOk) {
      // The values are only laid down here; RunGame calls init on this playfield afterwards.
      playfield->savedBoard = board;
      playfield->savedBoardZibboSet = sets;
      playfield->savedBoardZibboMood = moods;
      playfield->savedBoardStarterZibbo = starters;
      // Level and target are set alike, so the bar does not start by moving towards an old target.
      playfield->gun->energyAmount = playfield->gun->energyTarget = energy;
      playfield->savedEnergy = energy;
      playfield->savedZibboTypeInGun = *inGun;
      playfield->savedZibboSetInGun = *inGunSet;
      playfield->savedZibboTypeOnDeck = *onDeck;
      playfield->savedZibboSetOnDeck = *onDeckSet;
      continuingFromSavedGame_ = true;
      // Has to stay together with continuingFromSavedGame_: that flag makes RunGame call init
      // without seeding, which leaves these states in place.
      playfield->boardRand.setSeed(static_cast<std::uint32_t>(P::GetInt("boardRand")));
      playfield->zibboRand.setSeed(static_cast<std::uint32_t>(P::GetInt("zibboRand")));
      playfield->lobRand.setSeed(static_cast<std::uint32_t>(P::GetInt("lobRand")));
      playfield->moodRand.setSeed(static_cast<std::uint32_t>(P::GetInt("moodRand")));
    } else {
      log::warning("saved game: the playfield is not restored; a new round starts");
    }
  }

  // Read whether or not a playfield was restored, because a save without a board still has to show
  // its score.
  GameStats& s = *gameStats_;
  // The keys pair up exactly as in SaveBoard, including the two that differ from their neighbours
  // by a single character.
  s.zibbosUsed = P::GetInt("statZibbosUsed1");
  s.score = P::GetInt("statScore");
  s.styleBonus = P::GetInt("statStyleBonus");
  s.zibbosTeleported = P::GetInt("statZibbosTeleported");
  s.zibbosReleased = P::GetInt("statZibbosReleased");
  s.totalScore = P::GetInt("statTotalScore");
  s.maxStyleBonus = P::GetInt("statMaxStyleBonus");
  s.zibbosUsedBonus = P::GetInt("statZibbosUsedBonus");
  s.completionBonus = P::GetInt("statCompletionBonus");
  s.previousScore = P::GetInt("statPreviousScore");
  s.previousStyleBonus = P::GetInt("statPreviousStyleBonus");
  s.previousTotalScore = P::GetInt("statPreviousTotalScore");
  s.previousZibbosUsed = P::GetInt("statZibbosUsed");
  s.previousZibbosUsedBonus = P::GetInt("statZibboUsedBonus");
  s.previousCompletionBonus = P::GetInt(KEY_PREVIOUS_COMPLETION_BONUS);
  const float stamp = P::GetFloat("statTimeStamp");
  // A NaN or infinite time would spread through later sums, so it becomes 0.
  s.timeStamp = std::isfinite(stamp) ? stamp : 0.0f;
  s.won = P::GetBool("statWon");

  Options& o = *options_;
  constexpr std::int32_t lastDifficulty = toInt(DifficultyEnum::Evil);
  // A value out of range leaves the option as it was set up for this screen; the other options are
  // still read.
  if (const auto set = savedEnum<ZibboSet>("options.zibboSet", 0, 1)) o.zibboSet = *set;
  if (const auto d = savedEnum<DifficultyEnum>("options.difficulty", 0, lastDifficulty)) o.difficulty = *d;
  if (const auto d = savedEnum<DifficultyEnum>("options.inGameDifficulty", 0, lastDifficulty)) o.inGameDifficulty = *d;
  if (const auto m = savedEnum<GameModeEnum>("options.mode", 0, toInt(GameModeEnum::StoryQuest))) o.mode = *m;
  if (const auto t = savedEnum<GameTypeEnum>("options.gameType", 0, toInt(GameTypeEnum::GAME_TYPE_MAX) - 1))
    o.gameType = *t;

  // Counters cannot be negative: a stored -3 becomes 0.
  numGamesWithoutRestarting_ = std::max(0, P::GetInt("numGamesWithoutRestarting"));
  puzzle_->puzzleNumber = P::GetInt("puzzleNumber");
  story_->phase = std::max(0, P::GetInt("storyPhase"));
  story_->step = std::max(0, P::GetInt("storyStep"));
  // A save without the tutorial keys starts the tutorial from its beginning.
  tutorial_->phase = P::HasKey("tutorialPhase") ? std::max(0, P::GetInt("tutorialPhase")) : 0;
  tutorial_->step = P::HasKey("tutorialStep") ? std::max(0, P::GetInt("tutorialStep")) : 0;

  // The saved puzzle was solved, so a resume moves on: puzzle 4 becomes 5 if there is a next one,
  // otherwise the numbering is reset. It has to follow the reading of the mode, the result and the
  // number above.
  if (s.won && o.mode == GameModeEnum::Puzzle) {
    if (puzzle_->hasNextPuzzle(*this))
      puzzle_->puzzleNumber += 1;
    else
      puzzle_->resetPuzzleNumber(*this);
  }

  // The cast brings back the unsigned seed that SaveBoard stored as a signed number.
  GameSetup::gameOfTheDaySeed = static_cast<std::uint32_t>(P::GetInt("GameSetup.gameOfTheDaySeed"));
  GameSetup::gameOfTheDaySeedIncrement = static_cast<std::uint32_t>(P::GetInt("GameSetup.gameOfTheDaySeedIncrement"));
  s.gamesWonInARow = std::max(0, P::GetInt("gameStats.gamesWonInARow"));
  GameSetup::isGameOfTheday = P::GetBool("GameSetup.isGameOfTheday");
}

// Scene-facing side ---------------------------------------------------------------------------

void GameManager::LoadGraphics() {
  World& w = world();
  // Taken from the setup and not from Options, which Start builds only later.
  const ZibboSet set = GameSetup::zibboSet;
  if (GameObject* launcher = w.Instantiate(ZibboSetManager::GetGunTemplate(set), nullptr, "gun"))
    gun = launcher;
  else
    log::error("GameManager: no launcher template for set " + std::string(enumName(set)));
  // Goes through the direct children only; a fog object nested deeper stays visible.
  auto hideFog = [](GameObject& background) {
    for (GameObject* child : background.children())
      if (child->name().starts_with("fog")) child->SetActive(false);
  };
  if (GameObject* background = w.Instantiate(ZibboSetManager::GetBackgroundTemplate(set), nullptr, "background"))
    hideFog(*background);
  // The empty background comes from the set that is not being played.
  const ZibboSet other = set == ZibboSet::Classic ? ZibboSet::New : ZibboSet::Classic;
  if (GameObject* empty =
          w.Instantiate(ZibboSetManager::GetEmptyBackgroundTemplate(other), nullptr, "emptyBackground")) {
    // The layer is set on the object and again on each direct child, since the children are given
    // theirs one by one.
    empty->setLayer(BACKGROUND_LAYER);
    empty->transform().setLocalScale(1.0f);
    for (GameObject* child : empty->children()) {
      child->setLayer(BACKGROUND_LAYER);
      if (child->name().starts_with("fog")) child->SetActive(false);
    }
  }
}

void GameManager::SetupScreenSizeStaticVars() {
  GameObject* base = world().Find("gun base", FindInactive::Include);
  if (!base) log::error("GameManager: no \"gun base\" in the scene; the board stands on y 0");
  // The height of the launcher's base fixes the geometry for the board, so this runs in Start
  // before any round. Without the base, 0 is used.
  GameConstants::setPlayGeometry(base ? base->transform().position().y : 0.0f);
}

Zibbo* GameManager::InstanciateZibbo() {
  GameObject* object = nullptr;
  // The template is optional: with no name, no such template or a failed copy, a bare object under
  // the same container takes its place.
  if (!zibboTemplate.empty() && world().hasTemplate(zibboTemplate))
    object = world().Instantiate(zibboTemplate, zibbosContainerObject.get(), "zibbo");
  if (!object) object = &world().CreateObject("zibbo", zibbosContainerObject.get());
  Zibbo* piece = object->GetComponent<Zibbo>();
  // A template may lack the component, so one is added. Callers therefore get a piece in each
  // case.
  return piece ? piece : &object->AddComponent<Zibbo>();
}

GameObject* GameManager::InstanciateZibboAsset(Zibbo& zibbo, ZibboSet aSet) {
  // The qualified name calls the base version directly; without it the method would call itself.
  return GameManagerInterface::InstanciateZibboAsset(zibbo, aSet);
}

void GameManager::SetupGunPositions(Gun& launcher) {
  // The firing position is static and shared by all launchers, while the deck position below
  // belongs to the one passed in.
  Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION = -0.03f;
  Gun::ZIBBO_NEXT_TO_FIRE_Y_POSITION = -3.47f;
  launcher.ZIBBO_ON_DECK_X_POSITION = -2.5f;
  launcher.ZIBBO_ON_DECK_Y_POSITION = -3.5f;
}

void GameManager::ShowGamePlayElements() {
  setActive(vise_, true);
  setActive(gun, true);
  // Asked each time the elements return, so the tooltip stays away once it has been marked as
  // shown.
  ShowTapToFireToolTip();
  setActive(zibbosContainerObject, true);
  if (SlidingPanel* top = infoBarTop.get()) top->BringIn();
  setActive(goodiesBar, true);
  // Both store panels are closed here, whichever was open, so going back to play also ends the
  // shopping.
  setActive(storePanel, false);
  setActive(slidingMenuStorePanel, false);
}

void GameManager::HideGamePlayElements() {
  setActive(vise_, false);
  if (SlidingPanel* bottom = infoBarBottom.get()) bottom->Dismiss();
  setActive(gun, false);
  setActive(zibbosContainerObject, false);
  if (SlidingPanel* top = infoBarTop.get()) top->Dismiss();
  setActive(goodiesBar, false);
  // Hiding closes the stores as well. Code that wants to show one has to hide the play elements
  // first, as showStorePanel does.
  setActive(storePanel, false);
  setActive(slidingMenuStorePanel, false);
  // The aiming line is reset so that it does not stay on the screen without its launcher. No
  // playfield exists yet when a film opens the screen.
  if (GameplayManager* playfield = getGameplayManager()) playfield->gun->resetSpotLightLine();
}

void GameManager::BlockInput(bool hidePlayElements) {
  // Hiding is optional, but the block is not. UnblockInput is the counterpart and should be given
  // the matching choice, or the elements stay hidden.
  if (hidePlayElements) HideGamePlayElements();
  blockUpdateAndInput = true;
}

void GameManager::UnblockInput(bool showPlayElements) {
  if (showPlayElements) ShowGamePlayElements();
  blockUpdateAndInput = false;
}

void GameManager::ShowTapToFireToolTip() {
  // Needs both: the tip not yet marked as shown, and the control scheme in which a tap fires.
  setActive(tapToFire_, !PlayerData::firstTimeTapToFireShown() && controls_ == Controls::TAP_AND_DRAG);
}

// Goodie bar ----------------------------------------------------------------------------------

void GameManager::SetGoodieIconsToClassicIcons() {
  if (UiImage* image = goodiebarWildCardImage.get()) image->setSprite(goodiebarClassicWildCardSprite);
  if (UiImage* image = goodiebarBombImage.get()) image->setSprite(goodiebarClassicStoneSprite);
  if (UiImage* image = goodiebarRowBuilderImage.get()) image->setSprite(goodiebarClassicRowBuilderSprite);
}

void GameManager::updateGoodieCount(TextRenderer* countLabel, std::int32_t count, GameObject* container,
                                    bool shouldHide) {
  if (!countLabel) return;
  // How a count is shown: -1 with hiding gives "-" and no container, -1 without hiding or 0 gives
  // "+", the unlimited value gives its sign, and 5 gives "5". The special values are tested first,
  // or they would be printed as numbers.
  if (count == -1 && shouldHide) {
    countLabel->setText("-");
    if (container) container->SetActive(false);
  } else if (count == -1 || count == 0) {
    countLabel->setText("+");
  } else if (count == Gun::UNLIMITED_GOODIES) {
    // Written as UTF-8 bytes, so the result does not depend on the encoding of the source.
    countLabel->setText("\xE2\x88\x9E");
  } else {
    countLabel->setText(TextFormat::integer(count));
    // Brings back a container that an earlier -1 had hidden. The "+" and unlimited cases leave the
    // container as it is.
    if (container) container->SetActive(true);
  }
}

void GameManager::updateGoodieCount(GoodieTypes goodie, std::int32_t count, bool shouldHide) {
  // Goodies without a counter on the bar fall through to the default and change nothing.
  switch (goodie) {
    case GoodieTypes::BOMB:
      updateBombCount(count, shouldHide);
      break;
    case GoodieTypes::JOKER:
      updateJokerCount(count, shouldHide);
      break;
    case GoodieTypes::WILDCARD:
      updateWildcardCount(count, shouldHide);
      break;
    case GoodieTypes::DANGERBAR:
      updateDangerBarCount(count, shouldHide);
      break;
    case GoodieTypes::PUSHROOF:
      updatePushRoofCount(count, shouldHide);
      break;
    default:
      break;
  }
}

void GameManager::updateBombCount(std::int32_t count, bool shouldHide) {
  updateGoodieCount(bombCountLabel.get(), count, goodiebarBombContainer.get(), shouldHide);
}
void GameManager::updateJokerCount(std::int32_t count, bool shouldHide) {
  // The joker's container goes by the name of row builder.
  updateGoodieCount(jokerCountLabel.get(), count, goodiebarRowBuilderContainer.get(), shouldHide);
}
void GameManager::updateWildcardCount(std::int32_t count, bool shouldHide) {
  updateGoodieCount(wildcardCountLabel.get(), count, goodiebarWildCardContainer.get(), shouldHide);
}
void GameManager::updateDangerBarCount(std::int32_t count, bool shouldHide) {
  updateGoodieCount(dangerbarCountLabel.get(), count, goodiebarDangerBarContainer.get(), shouldHide);
}
void GameManager::updatePushRoofCount(std::int32_t count, bool shouldHide) {
  // The push-roof counter sits in the container named push bar.
  updateGoodieCount(pushRoofCountLabel.get(), count, goodiebarPushBarContainer.get(), shouldHide);
}

bool GameManager::shouldFlashDangerGoodie() {
  if (!RemoteConfigSettings::ShouldFlashDangerGoodie()) return false;
  GameplayManager* playfield = getGameplayManager();
  if (!playfield || !playfield->zibboBoard) return false;
  const std::int64_t row = playfield->zibboBoard->LastCalculatedRowWithZibboOffsetByVise();
  const std::int64_t n = RemoteConfigSettings::NumOfRowsBeforeLastRowToShowDangerGoodieFlash();
  // Flashes in the last n rows up to row 12. With n = 3 these are rows 10, 11 and 12; row 9 is too
  // early and row 13 is past the end. An n of 0 or less turns it off.
  return n > 0 && row >= 13 - n && row <= 12;
}

bool GameManager::shouldFlashViseGoodie() {
  if (!RemoteConfigSettings::ShouldFlashViseGoodie()) return false;
  GameplayManager* playfield = getGameplayManager();
  if (!playfield || !playfield->zibboBoard) return false;
  // Here a low row number flashes, 10 included, so near row 10 both goodies can flash together.
  return playfield->zibboBoard->LastCalculatedRowWithZibboOffsetByVise() <= 10;
}

void GameManager::FlashDangerGoodie() {
  // The animator is tested first, so the row is not worked out when there is nothing to animate.
  if (SpriteAnimator* animator = dangerGoodieAnimator.get(); animator && shouldFlashDangerGoodie())
    animator->SetTrigger(SCALE_TRIGGER);
}

void GameManager::FlashViseGoodie() {
  if (SpriteAnimator* animator = viseGoodieAnimator.get(); animator && shouldFlashViseGoodie())
    animator->SetTrigger(SCALE_TRIGGER);
}

void GameManager::loadGunWithBomb() {
  // Does nothing before the first round, like the other goodie actions below.
  if (GameplayManager* playfield = getGameplayManager()) playfield->loadGunWithBomb();
}
void GameManager::loadGunWithJoker() {
  if (GameplayManager* playfield = getGameplayManager()) playfield->loadGunWithJoker();
}
void GameManager::loadGunWithWildcard() {
  if (GameplayManager* playfield = getGameplayManager()) playfield->loadGunWithWildcard();
}
void GameManager::emptyDangerBar() {
  if (GameplayManager* playfield = getGameplayManager()) playfield->gun->emptyDangerBarGoodieUsed();
}
void GameManager::pushViseUp() {
  if (GameplayManager* playfield = getGameplayManager()) playfield->zibboBoard->pushUp();
}

// In-play store -------------------------------------------------------------------------------

std::array<std::string_view, 3> GameManager::packIds(GoodieTypes goodie) {
  // The position in the array counts: buyProduct1 to 3 pass 0 to 2, so the packs have to stay in
  // the order 3, 9, 18 that the store's three products stand for.
  switch (goodie) {
    case GoodieTypes::BOMB:
      return {"bomb_3_pack", "bomb_9_pack", "bomb_18_pack"};
    case GoodieTypes::WILDCARD:
      return {"wildcard_3_pack", "wildcard_9_pack", "wildcard_18_pack"};
    case GoodieTypes::JOKER:
      return {"joker_3_pack", "joker_9_pack", "joker_18_pack"};
    case GoodieTypes::DANGERBAR:
      return {"danger_bar_3_pack", "danger_bar_9_pack", "danger_bar_18_pack"};
    case GoodieTypes::PUSHROOF:
      return {"push_roof_3_pack", "push_roof_9_pack", "push_roof_18_pack"};
    default:
      return {"", "", ""};
  }
}

void GameManager::showStorePanel(GoodieTypes goodieType) {
  const bool quest = PlayerData::UsingStoryQuestMode();
  log::info("store: opened for " + std::string(enumName(goodieType)));
  // Must come before the panel is switched on, because hiding the play elements also closes both
  // stores.
  HideGamePlayElements();
  setActive(quest ? slidingMenuStorePanel : storePanel, true);
  if (TextRenderer* credits = (quest ? slidingMenuCreditLabel : creditLabel).get())
    credits->setText("coins: " + TextFormat::integer(GameInventory::currencyBalance()));
  const auto index = static_cast<std::size_t>(toInt(goodieType));
  // A type beyond the array gives an empty picture and no read past its end.
  const auto picture = index < goodieSprites.size() ? goodieSprites[index] : nullptr;
  for (const Ref<UiImage>* image :
       quest ? std::array{&slidingMenuProduct1Image, &slidingMenuProduct2Image, &slidingMenuProduct3Image}
             : std::array{&product1Image, &product2Image, &product3Image})
    if (UiImage* i = image->get()) i->setSprite(picture);
  // Remembered for buyPack, whose buttons say only which of the three products was chosen.
  currentGoodieInStore = goodieType;
  // In this state frameStep neither plays nor draws, and the back key closes the store.
  state = GameState::goneShopping;
}

// The confirmation belongs to the store: whatever closes the store takes it down too.
void GameManager::hideStorePanel() {
  // Showing play closes the store panels as well, which is why they are not named here.
  ShowGamePlayElements();
  setActive(buySuccess, false);
  state = GameState::Play;
}

void GameManager::buyProduct1() { buyPack(0); }
void GameManager::buyProduct2() { buyPack(1); }
void GameManager::buyProduct3() { buyPack(2); }

void GameManager::buyPack(std::size_t index) {
  AudioManager::PlayButtonClick();
  const std::string packId(packIds(currentGoodieInStore)[index]);
  // A refused purchase changes nothing on the screen, so the player can pick another pack.
  if (!GameInventory::buyVirtualGoodPack(packId)) {
    log::info("store: \"" + packId + "\" not bought; the store stays open");
    return;
  }
  if (TextRenderer* text = confirmationPopupText.get())
    text->setText(TextFormat::integer(GameInventory::getVirtualProductPackPrice(packId)) +
                  " virtual coins removed from your account");
  // The store stays open under the confirmation; dismissing that closes both.
  setActive(buySuccess, true);
}

void GameManager::buyProduct(std::string_view /*packId*/) { hideStorePanel(); }

void GameManager::dismissConfirmationPopup() {
  AudioManager::PlayButtonClick();
  hideStorePanel();
  setActive(buySuccess, false);
}

void GameManager::onCurrencyBalanceChangedEvent(std::int32_t newBalance) {
  // Written to the label of the store in use whether or not it is open. A purchase thus shows the
  // new balance at once.
  if (TextRenderer* credits = (PlayerData::UsingStoryQuestMode() ? slidingMenuCreditLabel : creditLabel).get())
    credits->setText("coins: " + TextFormat::integer(newBalance));
}

// Rewarded videos and the pre-game offer --------------------------------------------------------

void GameManager::ShowRewardedVideoAd(const BonusDictionary& bonus) {
  // The source is read up front because it is needed after the bonus has been taken off the stack
  // again.
  const auto found = bonus.find(VRXUtils::PARAM_BONUS_SOURCE);
  const std::string source = found == bonus.end() ? std::string() : found->second;
  while (!rewardsToGrant.empty()) rewardsToGrant.pop();
  // The stack was emptied just before, so it holds one bonus: the one for this video.
  rewardsToGrant.push(bonus);
  // Cleared before the video starts, so a reward from an earlier one cannot pay for this one.
  gotRewardFromAd = false;
  if (AdmobManager::instance().showRewardedVideoAd()) return;
  // The video did not start, so no close event will take the bonus away. If it was the round-start
  // offer, that is closed as well, or play would stay blocked.
  rewardsToGrant.pop();
  if (source == REWARDED_VIDEO_OFFER_SOURCE_AT_GAME_START) BonusCongratsPanelClosedFromRewardedVideoOffer();
}

void GameManager::playRewardedVideoButton(const BonusDictionary& bonus) {
  AudioManager::PlayButtonClick();
  ShowRewardedVideoAd(bonus);
  AnalyticsComponent::RewardedVideoOfferOnGameStartPLAY();
}

void GameManager::BonusCongratsPanelClosedFromRewardedVideoOffer() {
  if (GameObject* panel = RewardedVideoOfferPanel.get()) panel->SetActive(false);
  // The counterpart to the block set in roundStartPrompt.
  blockUpdateAndInput = false;
  AnalyticsComponent::RewardedVideoOfferOnGameStartDismiss();
}

// Only notes the reward. The bonus is given after the close, in handleRewardBasedVideoAdClosed.
void GameManager::grantRewardedVideoBonusCallMainThread() { gotRewardFromAd = true; }

void GameManager::handleRewardBasedVideoAdClosedCallMainThread() {
  postForThisScreen(&GameManager::waitForRewardedVideoEvent);
}

void GameManager::postForThisScreen(void (GameManager::*action)()) {
  auto* queue = Services::find<MainThreadQueue>();
  // Without a queue the action runs at once, inside the caller.
  if (!queue) {
    (this->*action)();
    return;
  }
  // The screen may be destroyed before the queue gets to the action; the handle is then empty and
  // the action is dropped.
  Ref<GameManager> self(this);
  queue->post([self, action] {
    if (GameManager* gm = self.get()) (gm->*action)();
  });
}

// The SDK may report the close before the reward: the verdict waits for the reward, at most
// the remote number of seconds of real time.
void GameManager::waitForRewardedVideoEvent() {
  // If the reward came first there is nothing to wait for. Otherwise the routine below waits for
  // it.
  if (gotRewardFromAd) {
    postForThisScreen(&GameManager::handleRewardBasedVideoAdClosed);
    return;
  }
  StartCoroutine(WaitForAdRewardedEvent());
}

Routine GameManager::WaitForAdRewardedEvent() {
  // A fixed point in time: with a clock at 50 and a limit of 3 seconds, the wait ends at the first
  // check from 53 on, or sooner if the reward arrives.
  const double timeoutCompletion =
      world().time().realtime + static_cast<double>(RemoteConfigSettings::RewardedVideoEventFiredTimeoutInSeconds());
  auto rewardedOrTimedOut = [this, timeoutCompletion] {
    return gotRewardFromAd || world().time().realtime >= timeoutCompletion;
  };
  co_await WaitUntil(rewardedOrTimedOut);
  postForThisScreen(&GameManager::handleRewardBasedVideoAdClosed);
}

void GameManager::handleRewardBasedVideoAdClosed() {
  // An empty stack means the bonus was already dealt with, so a second close does not pay twice.
  if (rewardsToGrant.empty()) return;
  // Copied before the stack is emptied, as the reference from top would not survive that.
  const BonusDictionary bonus = rewardsToGrant.top();
  while (!rewardsToGrant.empty()) rewardsToGrant.pop();
  const auto found = bonus.find(VRXUtils::PARAM_BONUS_SOURCE);
  const bool gameStart = found != bonus.end() && found->second == REWARDED_VIDEO_OFFER_SOURCE_AT_GAME_START;
  bonusCongrats* panel = congratsPanel();
  // Subscribed before the panel opens, so even a quick dismissal releases play. Other sources did
  // not block play and need no such handler.
  if (gameStart && panel)
    congratsClosedSubscriptions_ +=
        OnCongratsPanelClosedEvent.subscribe([this] { BonusCongratsPanelClosedFromRewardedVideoOffer(); });
  if (gotRewardFromAd) {
    log::info("ads: the video earned its bonus");
    VRXUtils::GrantBonusPack(&bonus, panel, this);
  } else {
    log::info("ads: the video closed before its end; nothing is granted");
    // Uses the same panel as a real bonus, but carries only the message and no item.
    const BonusDictionary sorry{{std::string(VRXUtils::PARAM_SHOW_MESSAGE), "1"},
                                {std::string(VRXUtils::MESSAGE_TITLE_KEY), "Sorry"},
                                {std::string(VRXUtils::MESSAGE_DESCRIPTION_KEY),
                                 "You need to watch the video until the end in order to get the bonus"}};
    VRXUtils::GrantBonusPack(&sorry, panel, nullptr);
  }
  // Without a reward panel to close, the offer would hold play for good.
  if (gameStart && !panel) BonusCongratsPanelClosedFromRewardedVideoOffer();
}

bool GameManager::shouldRewardedVideoOfferAtGameStartBeShown() {
  // In the quest the offer waits until all goodies are known to the player, since it may give any
  // of them.
  if (PlayerData::UsingStoryQuestMode() && !storyQuest->AreAllGoodieBarItemsIntroduced()) return false;
  if (options_->mode == GameModeEnum::Tutorial) return false;
  if (!AdmobManager::instance().IsRewardedVideoLoaded()) return false;
  return AdConstraintChecker::instance().IsRewardedVideoEnabled(RewardedVideoType::REWARDED_VIDEO_PRE_GAME);
}

GameManager::BonusDictionary GameManager::getRewardedVideoOfferToShow() {
  BonusDictionary bonus{
      {std::string(VRXUtils::PARAM_SHOW_MESSAGE), "1"},
      {std::string(VRXUtils::MESSAGE_TITLE_KEY), "Special Offer"},
      {std::string(VRXUtils::PARAM_BONUS_SOURCE), std::string(REWARDED_VIDEO_OFFER_SOURCE_AT_GAME_START)}};
  const std::string description(VRXUtils::MESSAGE_DESCRIPTION_KEY);
  // Few coins come first: below 20 the offer is 20 coins, whatever else is lacking.
  if (PlayerData::CoinBalance() < 20) {
    bonus["coins"] = "20";
    bonus[description] = "Watch a video and \nearn coins!";
    return bonus;
  }
  struct Lack {
    std::int32_t (*balance)();
    const char* key;
    const char* amount;
  };
  // The order is the priority, and the first goodie at zero is offered. With 35 coins, one bomb
  // and no wildcards or jokers, the offer is two wildcards.
  static constexpr Lack kOrder[] = {{&PlayerData::BombBalance, "bomb", "2"},
                                    {&PlayerData::WildcardBalance, "wildcard", "2"},
                                    {&PlayerData::PushRoofBalance, "push_roof", "1"},
                                    {&PlayerData::DangerBarBalance, "danger_bar", "1"},
                                    {&PlayerData::JokerBalance, "joker", "3"}};
  for (const Lack& lack : kOrder)
    if (lack.balance() == 0) {
      bonus[lack.key] = lack.amount;
      bonus[description] = "Watch a video and \nget a bonus!";
      return bonus;
    }
  // Nothing is lacking, so the offer is a smaller number of coins.
  bonus["coins"] = "10";
  bonus[description] = "Watch a video and \nearn coins!";
  return bonus;
}

// Reward panel --------------------------------------------------------------------------------

bonusCongrats* GameManager::congratsPanel() const {
  // Null when either the object or its component is absent; callers pass that on or test for it.
  GameObject* carrier = bonusCongratsPanel.get();
  return carrier ? carrier->GetComponent<bonusCongrats>() : nullptr;
}

void GameManager::OnCongratsBackButton() {
  AudioManager::PlayButtonClick();
  if (bonusCongrats* panel = congratsPanel()) panel->closeCongratsPanel();
  if (!OnCongratsPanelClosedEvent.hasHandlers()) return;
  // Raised first and cleared afterwards, so each handler serves one closing. The next video
  // subscribes anew.
  OnCongratsPanelClosedEvent.raise();
  OnCongratsPanelClosedEvent.clear();
  congratsClosedSubscriptions_.clear();
}

// Push opt-in -----------------------------------------------------------------------------------

void GameManager::showNotificationOptInMsg() {
  GameObject* carrier = rateUsMessagePanel.get();
  RateUsMessage* message = carrier ? carrier->GetComponent<RateUsMessage>() : nullptr;
  // Without the panel there is nothing to answer: play must not wait for an answer.
  if (!message) {
    log::warning("GameManager: no message panel; the notification opt-in is not asked");
    return;
  }
  blockUpdateAndInput = true;
  AnalyticsComponent::fcmOptInImpression();
  Ref<GameManager> self(this);
  // Makes one callback for each answer. Closing the panel without a choice counts as a no, so the
  // block is released on each of the three ways out.
  const auto answer = [self](bool optIn) {
    return [self, optIn] {
      if (GameManager* gm = self.get()) gm->optInToFCM(optIn);
    };
  };
  const auto picture = Resources::hasSprite(kOptInPicture) ? Resources::getSprite(kOptInPicture) : nullptr;
  // A false result means the message did not appear, so no answer will come to release play.
  if (!message->ShowCustomMessageAllButtonsHandleDismiss(
          "Notifications", "Zibbo uses notifications to send you cool bonuses and offers - want them?", "YES",
          answer(true), "127835FF", "green", "NO", answer(false), "A30000FF", "red", answer(false), picture))
    blockUpdateAndInput = false;
}

void GameManager::optInToFCM(bool optIn) {
  PlayerData::setFcmActivated(optIn);
  // Set for both answers; roundStartPrompt tests it so as not to ask again.
  PlayerData::setUserPromptedToActivateFcm(true);
  // The answer is kept at once: it is asked only once.
  PlayerData::Save();
  if (optIn) {
    AnalyticsComponent::fcmOptInClick();
    // The call made in Start returned early because consent was lacking; now it goes through.
    subscribeToFCMEvents();
    PushTopicManager::instance().SubscribeNewInstall();
  } else {
    AnalyticsComponent::fcmOptOutClick();
  }
  ShowGamePlayElements();
  blockUpdateAndInput = false;
}

// Push messages, gift links and dynamic links ---------------------------------------------------

void GameManager::subscribeToFCMEvents() {
  // Called from subscribeToEvents and again after a yes, so the flag keeps the handlers from being
  // added twice.
  if (!PlayerData::FcmActivated() || subscribedToFCMEvents_) return;
  Messaging* push = Services::find<Messaging>();
  if (!push) {
    log::info("GameManager: no messaging service; push messages are not received here");
    return;
  }
  subscriptions_.push_back(push->subscribeTokenReceived(
      [this](Messaging& sender, const std::string& token) { OnTokenReceived(sender, token); }));
  subscriptions_.push_back(push->subscribeMessageReceived(
      [this](Messaging& sender, const PushMessage& message) { OnMessageReceived(sender, message); }));
  subscribedToFCMEvents_ = true;
}

void GameManager::subscribeToRTDBEvents() {
  // Held in a handle of its own, apart from the common list, and so ended separately in
  // unsubscribeToRTDBEvents.
  rtdbSubscription_ = RealTimeDatabaseManager::instance().subscribeOnRealTimeDatabaseGoodieHandleDeeplinkEvent(
      [this](const LinkParameters& parameters, bool checkIfPromoExpired, bool checkUserID, bool showErrorMessage) {
        OnRealTimeDatabaseGoodieHandleDeeplinkEventReceived(parameters, checkIfPromoExpired, checkUserID,
                                                            showErrorMessage);
      });
}

void GameManager::unsubscribeToRTDBEvents() { rtdbSubscription_.unsubscribe(); }

void GameManager::OnRealTimeDatabaseGoodieHandleDeeplinkEventReceived(const LinkParameters& parameters,
                                                                      bool checkIfPromoExpired, bool checkUserID,
                                                                      bool showErrorMessage) {
  VRXUtils::handleDeepLink(parameters, congratsPanel(), checkIfPromoExpired, checkUserID, showErrorMessage);
}

void GameManager::OnTokenReceived(Messaging& /*sender*/, const std::string& token) {
  // Consent is tested at arrival too, not just when subscribing.
  if (PlayerData::FcmActivated()) PushTopicManager::instance().receivedFCMToken(token);
}

// A silent message is never shown during play: it waits on the title screen's stack.
void GameManager::OnMessageReceived(Messaging& sender, const PushMessage& message) {
  if (!PlayerData::FcmActivated()) return;
  const std::string* silent = message.value("silent");
  // Only the exact text "1" makes a message silent; a message without the key, or with another
  // value, is handled at once.
  if (silent && *silent == "1") {
    TitleManager::SaveSilentPushForNextLoadOfScene(&sender, message);
    return;
  }
  VRXUtils::handleFCMMessageReceived(&sender, &message, congratsPanel());
}

void GameManager::OnDynamicLink(DynamicLinks* sender, const ReceivedDynamicLink& link) {
  // The reward panel may be null here, as in the other handlers of messages and links.
  VRXUtils::handleDynamicLinkReceived(sender, &link, congratsPanel());
}

}  // namespace zibbo
