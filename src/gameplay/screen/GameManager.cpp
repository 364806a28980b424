#include "gameplay/screen/GameManager.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteAnimator.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/TobbPanel.h"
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
#include "online/AnalyticsComponent.h"
#include "online/ads/AdmobManager.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "profile/GameInventory.h"
#include "profile/PlayerData.h"
#include "profile/Stat.h"
#include "puzzles/Puzzle.h"
#include "store/KeyValueStore.h"
#include "store/PlayerPrefsEx.h"
#include "ui/EventSystem.h"
#include "ui/GlobalInputBlock.h"
#include "ui/SlidingPanel.h"
#include "ui/UiImage.h"

namespace zibbo {

Ref<GameManager> GameManager::i_;
Ref<GameObject> GameManager::vise_;
Ref<GameObject> GameManager::energy_;
Ref<GameObject> GameManager::cannon_;
Ref<GameObject> GameManager::tapToFire_;

namespace {

using P = PlayerPrefsEx;

void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

bool activeInScene(const Ref<GameObject>& object) {
  const GameObject* o = object.get();
  return o && o->activeInHierarchy();
}

// The saved game's enum keys: the value when it names a member, else none.
template <typename E>
std::optional<E> savedEnum(std::string_view key, std::int32_t low, std::int32_t high) {
  const std::int32_t v = P::GetInt(key);
  if (v < low || v > high) {
    log::warning("saved game: \"" + std::string(key) + "\" holds " + TextFormat::integer(v) + ", not a valid value");
    return std::nullopt;
  }
  return static_cast<E>(v);
}

void flushStore() {
  if (auto* store = Services::find<KeyValueStore>()) store->flush();
}

}  // namespace

GameManager::GameManager() : touchGesturesSimplified(std::make_unique<TouchGesturesSimplified>()) {}

GameManager::~GameManager() = default;

// Creation ------------------------------------------------------------------------------------

void GameManager::Awake() {
  playerRect = {0, 0, 645, 500};
  numPlayers = 1;
  i_ = this;
  if (!zibbosContainerObject) zibbosContainerObject = &world().CreateObject("zibbos container");
}

void GameManager::Start() {
  // A menu blocks the toolkit's input while it loads the play screen; play starts unblocked.
  GlobalInputBlock::setBlocked(false);
  AudioManager::CreateIfMissing(world());
  AnalyticsComponent::TrackScreen("start_game_manager");
  touchGesturesSimplified->trackingMask = GestureType::Tap;
  oldAimEnabled_ = RemoteConfigSettings::OldAimEnabled();
  laserAimMode_ = RemoteConfigSettings::GetLaserAimMode(oldAimEnabled_);
  LoadGraphics();
  SetupScreenSizeStaticVars();
  AdmobManager::instance().init();
  subscribeToEvents();

  mouseClick_ = false;
  state = GameState::Play;
  controls_ = PlayerData::controlScheme();
  currentElapsedTime = 0;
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
  if (!PlayerData::UsingStoryQuestMode()) {
    goodieSprites[toInt(GoodieTypes::BOMB)] = goodieSprites[toInt(GoodieTypes::BOMB_BOOSTER)];
    goodieSprites[toInt(GoodieTypes::WILDCARD)] = goodieSprites[toInt(GoodieTypes::WILDCARD_BOOSTER)];
    goodieSprites[toInt(GoodieTypes::JOKER)] = goodieSprites[toInt(GoodieTypes::JOKER_BOOSTER)];
  }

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
      if (!GameSetup::resume) tutorial_->phase = tutorial_->step = 0;
      StartNewGame();
      break;
    case GameModeEnum::Story:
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
  auto find = [&w](std::string_view name) { return w.Find(name, FindInactive::Include); };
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
  unSubscribeToEvents();
  // Pieces are objects of this scene; the playfields go first so nothing points back at them.
  gameplayManagerArray.clear();
  if (i_.get() == this) i_ = nullptr;
}

// Events --------------------------------------------------------------------------------------

void GameManager::subscribeToEvents() {
  if (subscribedToEvents) return;
  // The database's gift links are left waiting in their node: a handler here would take them
  // before the link actions exist to grant them.
  AdmobManager& ads = AdmobManager::instance();
  subscriptions_.push_back(ads.OnAdClosedEvent.subscribe([this] { onAdHandled(); }));
  subscriptions_.push_back(ads.OnAdRewardedEvent.subscribe([] { log::info("ads: reward earned on the play screen"); }));
  subscriptions_.push_back(ads.OnRewardBasedVideoAdClosedEvent.subscribe([] {}));
  subscriptions_.push_back(InstructionManager_Addin::onRemoveInstructions.subscribe([this] { UnpauseGame(); }));
  subscriptions_.push_back(GameInventory::onCurrencyBalanceChangedEvent.subscribe([](std::int32_t) {}));
  subscribedToEvents = true;
}

void GameManager::unSubscribeToEvents() {
  subscriptions_.clear();
  subscribedToEvents = false;
}

void GameManager::onAdHandled() {
  if (state == GameState::HandleAd) state = GameState::AfterAdBeforeGameover;
}

// Rounds --------------------------------------------------------------------------------------

void GameManager::StartNewGame() {
  PlayerData::GetStat(StatType::GAMES_PLAYED).increase(1);
  LoadingAnimation::Hide();
  ShowGamePlayElements();
  RunGame();
}

std::uint32_t GameManager::roundSeed() {
  if (MenuComm::used) return MenuComm::seed;
  if (GameSetup::seed != 0) {
    const std::uint32_t seed = GameSetup::seed;
    GameSetup::seed = 0;
    return seed;
  }
  const Clock* clock = Services::find<Clock>();
  const std::int64_t ticks = clock ? clock->localNow().ticks() : 0;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) * 10000u);
}

void GameManager::RunGame() {
  waitingForMovie = countDownShown = false;
  setActive(vise_, true);
  setActive(gun, true);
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
  gameplayManagerArray.clear();
  gameplayManagerArray.push_back(std::make_unique<GameplayManager>(this, 0, playerRect, styleBonus.get()));
  hasGameplayManagerArray = true;

  bool setSeed = true;
  if (GameSetup::resume) {
    GameSetup::resume = false;
    InvalidateSaveGame();
    LoadBoard();
    if (GameCompleteManager* complete = GameCompleteManager::ins()) complete->gameManager = this;
    if (PlayerData::noGameplayManagerArray()) {
      HideGamePlayElements();
      state = GameState::GameOver;
      GameCompleteManager::OnGameEndedStep2GUI(this, true);
      return;
    }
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

// At most one prompt a round start: a lesson's tip, else the laser-aim award or the pause tip.
void GameManager::roundStartPrompt() {
  if (showLessonTip()) return;
  if (laserAimMode_ == LaserAimModes::AWARDED && !PlayerData::LaserAimAwarded() &&
      (PlayerData::NumberOfSessions() >= RemoteConfigSettings::NumOfSessionsToReceiveLaser() ||
       gameStats_->gamesWonInARow >= RemoteConfigSettings::GamesWonInARowToReceiveLaser())) {
    PlayerData::setLaserAimAwarded(true);
    AnalyticsComponent::LaserAwarded(options_->mode, options_->difficulty);
    return;
  }
  if (!PlayerData::firstTimeHowToPauseShown() && options_->mode != GameModeEnum::Story) {
    blockUpdateAndInput = true;
    HideGamePlayElements();
    Ref<GameManager> self(this);
    TobbPanel::Show("Tip: Use the BACK button to pause the game", [self] {
      if (GameManager* gm = self.get()) gm->UnblockInput();
    });
    PlayerData::setFirstTimeHowToPauseShown(true);
  }
}

bool GameManager::showLessonTip() {
  TutorialMessage* tip = tutorialMessage();
  const bool quest = options_->mode == GameModeEnum::StoryQuest && tip && storyQuest->ShouldShowTutorialMsg();
  const bool lesson = options_->mode == GameModeEnum::Tutorial && tip;
  if (!quest && !lesson) return false;
  Ref<GameManager> self(this);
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
  return gameplayManagerArray.empty() ? nullptr : gameplayManagerArray.front().get();
}

// Frame step ----------------------------------------------------------------------------------

bool GameManager::backPressed() const { return world().input().backPressed; }

void GameManager::Update() { frameStep(); }

void GameManager::frameStep() {
  currentElapsedTime += world().time().deltaTime;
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

  isTapIdentifiedByTouchGestureRecorder_ = false;
  const std::vector<Gesture> gestures = touchGesturesSimplified->RecordAndCalculateGestures();
  if ((gestures.size() == 1 && gestures[0].type == GestureType::Tap) ||
      (gestures.size() >= 2 && gestures[1].type == GestureType::Tap))
    isTapIdentifiedByTouchGestureRecorder_ = true;

  switch (state) {
    case GameState::Play:
      playState();
      break;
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
    case GameState::goneShopping:
      if (backPressed() && (activeInScene(storePanel) || activeInScene(slidingMenuStorePanel))) hideStorePanel();
      return;
    case GameState::HandleAd:
      if (currentElapsedTime - elapsedTimeAtAdHandleStart > HANDLE_AD_TIMEOUT) state = GameState::AfterAdBeforeGameover;
      break;
    case GameState::Nag:
      break;
  }

  draw();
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
    state = GameState::HandleAd;
    elapsedTimeAtAdHandleStart = currentElapsedTime;
    InvalidateSaveGame();
    HideGamePlayElements();
    GameCompleteManager::OnGameEndedStep1NoGUI(this);
    if (!AdmobManager::instance().serveInterstitialFromCampaign(false)) state = GameState::AfterAdBeforeGameover;
    return;
  }
  if (backPressed()) {
    if (options_->mode == GameModeEnum::Tutorial)
      if (TutorialMessage* tip = tutorialMessage()) tip->hideTutorialMessagePanel();
    state = GameState::Pause;
    HideGamePlayElements();
    PausePanel::TurnOn();
    SaveBoard(false);
  }
}

void GameManager::pauseState() {
  switch (PausePanel::action) {
    case PausePanel::Action::Quit:
      PausePanel::TurnOff();
      GameCompleteManager::OnQuitFromPauseMenu(this);
      return;  // a back key in the same frame quits nothing more
    case PausePanel::Action::Resume:
      PausePanel::TurnOff();
      ShowGamePlayElements();
      state = GameState::Play;
      InvalidateSaveGame();
      break;
    case PausePanel::Action::NotSet:
      break;
  }
  if (backPressed()) GameCompleteManager::OnQuitFromPauseMenu(this);
}

void GameManager::draw() {
  if (state == GameState::Nag) return;
  if (GameplayManager* playfield = getGameplayManager()) playfield->draw();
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
  if (const EventSystem* events = EventSystem::current(); events && !events->RaycastAll(position).empty()) return true;
  return !IsPointerInIphoneXSafeZone(position);
}

void GameManager::cancelAimingPress() {
  mouseClick_ = false;
  for (auto& playfield : gameplayManagerArray) playfield->cancelPress();
}

Rect GameManager::GetIphoneXSafeArea() {
  const World* w = World::current();
  return w ? w->input().safeArea : Rect{0, 0, 540, 960};
}

bool GameManager::IsPointerInIphoneXSafeZone(Vec2 position) {
  const Rect area = GetIphoneXSafeArea();
  return position.x >= area.x && position.x <= area.x + area.width && position.y >= area.y &&
         position.y <= area.y + area.height;
}

bool GameManager::LaserAimEnabled() const {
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
  if (state == GameState::GameOver) {
    GameCompleteManager::OnEscape();
    return;
  }
  // Pausing here would overwrite the end of the round that is being settled.
  if (state == GameState::HandleAd || state == GameState::AfterAdBeforeGameover) return;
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
  if (!paused) return;
  cancelAimingPress();
  saveOnLeavingForeground();
}

void GameManager::OnApplicationQuit() { saveOnLeavingForeground(); }

void GameManager::saveOnLeavingForeground() {
  // A chapter shown before the screen's first round leaves nothing to save: a save then would
  // resume into the end of a round never played.
  const bool noRoundYet = waitingForMovie && gameplayManagerArray.empty();
  if (!noRoundYet && (state == GameState::Play || state == GameState::GameOver || state == GameState::Pause))
    SaveBoard(true);
  RealTimeDatabaseManager::instance().WriteNewUser();
}

// Films ---------------------------------------------------------------------------------------

void GameManager::PlayStoryMovie(bool increaseToNextPhase) {
  HideGamePlayElements();
  if (increaseToNextPhase) {
    story_->phase += 1;
    story_->step = 0;
  }
  waitingForMovie = true;
  storyMovieDone = false;
  Ref<GameManager> self(this);
  CinematicManager::callback = [self] {
    if (GameManager* gm = self.get()) gm->OnMovieCompleted();
  };
  CinematicManager::index = story_->phase;
  LoadingAnimation::ShowAnimation();
  loadCinematics();
  StartCoroutine(WaitOnMovie());
}

void GameManager::loadCinematics() {
  if (world().hasScene(CinematicManager::kSceneName)) {
    world().LoadSceneAsync(CinematicManager::kSceneName, LoadSceneMode::Additive);
    return;
  }
  // Without the scene the chapter cannot show; the game goes on rather than wait for ever.
  log::error("GameManager: no scene \"Cinematics\"; chapter " + TextFormat::integer(CinematicManager::index) +
             " is skipped");
  CinematicManager::Mode = CinematicManager::CinematicMode::SpriteMode;
  if (auto done = CinematicManager::callback) done();
}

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
  storyQuestMovieDone = false;
  waitingForMovie = true;
  Ref<GameManager> self(this);
  CinematicManager::callback = [self] {
    if (GameManager* gm = self.get()) gm->OnStoryQuestMovieCompleted();
  };
  CinematicManager::index = storyQuest->CinematicManagerIndex();
  PlayerData::setLastCinematicIndexPlayed(CinematicManager::index);
  CinematicManager::Mode = storyQuest->GetCinematicMode();
  LoadingAnimation::ShowAnimation();
  loadCinematics();
  StartCoroutine(WaitOnStoryQuestMovie(goBackToMenu));
}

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
  tutorial_->phase = tutorial_->step = 0;
  Ref<GameManager> self(this);
  TobbPanel::Show("GREAT job!!\n Now lets try STORY mode!", [self] {
    AudioManager::PlayButtonClick();
    const DifficultyEnum difficulty = PlayerData::difficulty();
    const ZibboSet set = PlayerData::zibboSet();
    GlobalInputBlock::setBlocked(true);
    GameSetup::SetupNewGame(GameModeEnum::Story, difficulty, set, false, 0, 0, 0);
    AnalyticsComponent::LogNewGame(GameModeEnum::Story, difficulty, set, false, self.get());
    if (World* w = World::current()) w->LoadSceneAsync("Game");
  });
}

void GameManager::returnToMenus() {
  SeededRand rand(MenuComm::seed);
  MenuComm::seed = rand.nextInt();
  GameCompleteManager::ReturnToMenus();
}

void GameManager::GoToMainMenu() {
  world().LoadScene(PlayerData::UsingStoryQuestMode() ? "MainSlidingMenu" : "Top Level Menu");
}

// Saved game ----------------------------------------------------------------------------------

void GameManager::InvalidateSaveGame() { P::SetBool(KEY_SAVE_GAME_VALID, false); }

bool GameManager::HasValidSave() { return P::HasKey(KEY_SAVE_GAME_VALID) && P::GetBool(KEY_SAVE_GAME_VALID); }

void GameManager::SaveBoard(bool showPopupSaveGameDialog) {
  GameplayManager* playfield = getGameplayManager();
  Gun* launcher = playfield ? playfield->gun.get() : nullptr;
  bool noBoard = true;
  if (launcher) {
    // What moves (a shot in flight, bursts, falls, a rock, a joker's row) is played out first, so
    // the save holds the board it comes to: nothing lost and nothing scored twice.
    ZibboBoard& board = *playfield->zibboBoard;
    if (!board.dying && !board.ReviveOfferShowing) playfield->settle(world().time().deltaTime);
    // Right after a shot the next piece is still on its way to the launcher.
    launcher->completeDeckToGun();
    if (!launcher->zibboNextToFire || !launcher->zibboOnDeck) {
      if (board.ReviveOfferShowing) gameStats_->setWinOrLose(false);
    } else if (board.dying || board.ReviveOfferShowing) {
      gameStats_->setWinOrLose(false);
    } else {
      P::SetString("board", playfield->GetBoardAsString());
      P::SetString("boardZibboSet", playfield->GetBoardZibboSetAsString());
      P::SetString("boardZibboMood", playfield->GetBoardZibboMoodAsString());
      P::SetString("boardStarterZibbo", playfield->GetBoardStarterZibboAsString());
      P::SetInt("zibboInGun", toInt(launcher->zibboNextToFire->type));
      P::SetInt("zibboSetInGun", toInt(launcher->zibboNextToFire->zibboSet));
      P::SetInt("zibboOnDeck", toInt(launcher->zibboOnDeck->type));
      P::SetInt("zibboSetOnDeck", toInt(launcher->zibboOnDeck->zibboSet));
      P::SetFloat("energy", launcher->energyAmount);
      P::SetInt("boardRand", static_cast<std::int32_t>(playfield->boardRand.seed()));
      P::SetInt("zibboRand", static_cast<std::int32_t>(playfield->zibboRand.seed()));
      P::SetInt("lobRand", static_cast<std::int32_t>(playfield->lobRand.seed()));
      P::SetInt("moodRand", static_cast<std::int32_t>(playfield->moodRand.seed()));
      noBoard = false;
    }
  }
  PlayerData::setNoGameplayManagerArray(noBoard);

  const GameStats& s = *gameStats_;
  P::SetInt("statZibbosUsed1", s.zibbosUsed);
  P::SetInt("statScore", s.score);
  P::SetInt("statStyleBonus", s.styleBonus);
  P::SetInt("statZibbosTeleported", s.zibbosTeleported);
  P::SetInt("statZibbosReleased", s.zibbosReleased);
  P::SetInt("statTotalScore", s.totalScore);
  P::SetInt("statMaxStyleBonus", s.maxStyleBonus);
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

  P::SetBool(KEY_SAVE_GAME_VALID, true);
  PlayerData::setShowPopupSaveGameDialog(showPopupSaveGameDialog);
  flushStore();
}

void GameManager::LoadBoard() {
  GameplayManager* playfield = getGameplayManager();
  continuingFromSavedGame_ = false;
  if (!PlayerData::noGameplayManagerArray() && playfield) {
    // Every value is checked before any is used: a damaged save starts a fresh round instead.
    const std::string board = P::GetString("board"), sets = P::GetString("boardZibboSet"),
                      moods = P::GetString("boardZibboMood"), starters = P::GetString("boardStarterZibbo");
    const auto size = static_cast<std::size_t>(ZibboBoard::PACKED_ZIBBO_BUFFER_SIZE_IN_BYTES);
    const bool stringsOk =
        board.size() == size && sets.size() == size && moods.size() == size && starters.size() == size;
    if (!stringsOk) log::warning("saved game: the board strings are missing or not 117 characters long");
    constexpr std::int32_t lastType = toInt(ZibboTypeEnum::ZIBBO_TYPE_MAX) - 1;
    const auto inGun = savedEnum<ZibboTypeEnum>("zibboInGun", 1, lastType);
    const auto onDeck = savedEnum<ZibboTypeEnum>("zibboOnDeck", 1, lastType);
    const auto inGunSet = savedEnum<ZibboSet>("zibboSetInGun", 0, 1);
    const auto onDeckSet = savedEnum<ZibboSet>("zibboSetOnDeck", 0, 1);
    const float energy = P::GetFloat("energy");
    const bool energyOk = std::isfinite(energy) && energy >= 0.0f && energy <= 1.0f;
    if (!energyOk) log::warning("saved game: the danger bar level is out of range");
    if (stringsOk && inGun && onDeck && inGunSet && onDeckSet && energyOk) {
      playfield->savedBoard = board;
      playfield->savedBoardZibboSet = sets;
      playfield->savedBoardZibboMood = moods;
      playfield->savedBoardStarterZibbo = starters;
      playfield->gun->energyAmount = playfield->gun->energyTarget = energy;
      playfield->savedEnergy = energy;
      playfield->savedZibboTypeInGun = *inGun;
      playfield->savedZibboSetInGun = *inGunSet;
      playfield->savedZibboTypeOnDeck = *onDeck;
      playfield->savedZibboSetOnDeck = *onDeckSet;
      continuingFromSavedGame_ = true;
      playfield->boardRand.setSeed(static_cast<std::uint32_t>(P::GetInt("boardRand")));
      playfield->zibboRand.setSeed(static_cast<std::uint32_t>(P::GetInt("zibboRand")));
      playfield->lobRand.setSeed(static_cast<std::uint32_t>(P::GetInt("lobRand")));
      playfield->moodRand.setSeed(static_cast<std::uint32_t>(P::GetInt("moodRand")));
    } else {
      log::warning("saved game: the playfield is not restored; a new round starts");
    }
  }

  GameStats& s = *gameStats_;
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
  s.timeStamp = std::isfinite(stamp) ? stamp : 0.0f;
  s.won = P::GetBool("statWon");

  Options& o = *options_;
  constexpr std::int32_t lastDifficulty = toInt(DifficultyEnum::Evil);
  if (const auto set = savedEnum<ZibboSet>("options.zibboSet", 0, 1)) o.zibboSet = *set;
  if (const auto d = savedEnum<DifficultyEnum>("options.difficulty", 0, lastDifficulty)) o.difficulty = *d;
  if (const auto d = savedEnum<DifficultyEnum>("options.inGameDifficulty", 0, lastDifficulty)) o.inGameDifficulty = *d;
  if (const auto m = savedEnum<GameModeEnum>("options.mode", 0, toInt(GameModeEnum::StoryQuest))) o.mode = *m;
  if (const auto t = savedEnum<GameTypeEnum>("options.gameType", 0, toInt(GameTypeEnum::GAME_TYPE_MAX) - 1))
    o.gameType = *t;

  numGamesWithoutRestarting_ = std::max(0, P::GetInt("numGamesWithoutRestarting"));
  puzzle_->puzzleNumber = P::GetInt("puzzleNumber");
  story_->phase = std::max(0, P::GetInt("storyPhase"));
  story_->step = std::max(0, P::GetInt("storyStep"));
  tutorial_->phase = P::HasKey("tutorialPhase") ? std::max(0, P::GetInt("tutorialPhase")) : 0;
  tutorial_->step = P::HasKey("tutorialStep") ? std::max(0, P::GetInt("tutorialStep")) : 0;

  if (s.won && o.mode == GameModeEnum::Puzzle) {
    if (puzzle_->hasNextPuzzle(*this))
      puzzle_->puzzleNumber += 1;
    else
      puzzle_->resetPuzzleNumber(*this);
  }

  GameSetup::gameOfTheDaySeed = static_cast<std::uint32_t>(P::GetInt("GameSetup.gameOfTheDaySeed"));
  GameSetup::gameOfTheDaySeedIncrement = static_cast<std::uint32_t>(P::GetInt("GameSetup.gameOfTheDaySeedIncrement"));
  s.gamesWonInARow = std::max(0, P::GetInt("gameStats.gamesWonInARow"));
  GameSetup::isGameOfTheday = P::GetBool("GameSetup.isGameOfTheday");
}

// Scene-facing side ---------------------------------------------------------------------------

void GameManager::LoadGraphics() {
  World& w = world();
  const ZibboSet set = GameSetup::zibboSet;
  if (GameObject* launcher = w.Instantiate(ZibboSetManager::GetGunTemplate(set), nullptr, "gun"))
    gun = launcher;
  else
    log::error("GameManager: no launcher template for set " + std::string(enumName(set)));
  auto hideFog = [](GameObject& background) {
    for (GameObject* child : background.children())
      if (child->name().starts_with("fog")) child->SetActive(false);
  };
  if (GameObject* background = w.Instantiate(ZibboSetManager::GetBackgroundTemplate(set), nullptr, "background"))
    hideFog(*background);
  const ZibboSet other = set == ZibboSet::Classic ? ZibboSet::New : ZibboSet::Classic;
  if (GameObject* empty =
          w.Instantiate(ZibboSetManager::GetEmptyBackgroundTemplate(other), nullptr, "emptyBackground")) {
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
  GameConstants::setPlayGeometry(base ? base->transform().position().y : 0.0f);
}

Zibbo* GameManager::InstanciateZibbo() {
  GameObject* object = nullptr;
  if (!zibboTemplate.empty() && world().hasTemplate(zibboTemplate))
    object = world().Instantiate(zibboTemplate, zibbosContainerObject.get(), "zibbo");
  if (!object) object = &world().CreateObject("zibbo", zibbosContainerObject.get());
  Zibbo* piece = object->GetComponent<Zibbo>();
  return piece ? piece : &object->AddComponent<Zibbo>();
}

GameObject* GameManager::InstanciateZibboAsset(Zibbo& zibbo, ZibboSet aSet) {
  return GameManagerInterface::InstanciateZibboAsset(zibbo, aSet);
}

void GameManager::SetupGunPositions(Gun& launcher) {
  Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION = -0.03f;
  Gun::ZIBBO_NEXT_TO_FIRE_Y_POSITION = -3.47f;
  launcher.ZIBBO_ON_DECK_X_POSITION = -2.5f;
  launcher.ZIBBO_ON_DECK_Y_POSITION = -3.5f;
}

void GameManager::ShowGamePlayElements() {
  setActive(vise_, true);
  setActive(gun, true);
  ShowTapToFireToolTip();
  setActive(zibbosContainerObject, true);
  if (SlidingPanel* top = infoBarTop.get()) top->BringIn();
  setActive(goodiesBar, true);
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
  setActive(storePanel, false);
  setActive(slidingMenuStorePanel, false);
  if (GameplayManager* playfield = getGameplayManager()) playfield->gun->resetSpotLightLine();
}

void GameManager::BlockInput(bool hidePlayElements) {
  if (hidePlayElements) HideGamePlayElements();
  blockUpdateAndInput = true;
}

void GameManager::UnblockInput(bool showPlayElements) {
  if (showPlayElements) ShowGamePlayElements();
  blockUpdateAndInput = false;
}

void GameManager::ShowTapToFireToolTip() {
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
  if (count == -1 && shouldHide) {
    countLabel->setText("-");
    if (container) container->SetActive(false);
  } else if (count == -1 || count == 0) {
    countLabel->setText("+");
  } else if (count == Gun::UNLIMITED_GOODIES) {
    countLabel->setText("\xE2\x88\x9E");
  } else {
    countLabel->setText(TextFormat::integer(count));
    if (container) container->SetActive(true);
  }
}

void GameManager::updateGoodieCount(GoodieTypes goodie, std::int32_t count, bool shouldHide) {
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
  updateGoodieCount(jokerCountLabel.get(), count, goodiebarRowBuilderContainer.get(), shouldHide);
}
void GameManager::updateWildcardCount(std::int32_t count, bool shouldHide) {
  updateGoodieCount(wildcardCountLabel.get(), count, goodiebarWildCardContainer.get(), shouldHide);
}
void GameManager::updateDangerBarCount(std::int32_t count, bool shouldHide) {
  updateGoodieCount(dangerbarCountLabel.get(), count, goodiebarDangerBarContainer.get(), shouldHide);
}
void GameManager::updatePushRoofCount(std::int32_t count, bool shouldHide) {
  updateGoodieCount(pushRoofCountLabel.get(), count, goodiebarPushBarContainer.get(), shouldHide);
}

bool GameManager::shouldFlashDangerGoodie() {
  if (!RemoteConfigSettings::ShouldFlashDangerGoodie()) return false;
  GameplayManager* playfield = getGameplayManager();
  if (!playfield || !playfield->zibboBoard) return false;
  const std::int64_t row = playfield->zibboBoard->LastCalculatedRowWithZibboOffsetByVise();
  const std::int64_t n = RemoteConfigSettings::NumOfRowsBeforeLastRowToShowDangerGoodieFlash();
  return n > 0 && row >= 13 - n && row <= 12;
}

bool GameManager::shouldFlashViseGoodie() {
  if (!RemoteConfigSettings::ShouldFlashViseGoodie()) return false;
  GameplayManager* playfield = getGameplayManager();
  if (!playfield || !playfield->zibboBoard) return false;
  return playfield->zibboBoard->LastCalculatedRowWithZibboOffsetByVise() <= 10;
}

void GameManager::FlashDangerGoodie() {
  if (SpriteAnimator* animator = dangerGoodieAnimator.get(); animator && shouldFlashDangerGoodie())
    animator->SetTrigger(SCALE_TRIGGER);
}

void GameManager::FlashViseGoodie() {
  if (SpriteAnimator* animator = viseGoodieAnimator.get(); animator && shouldFlashViseGoodie())
    animator->SetTrigger(SCALE_TRIGGER);
}

void GameManager::loadGunWithBomb() {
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

void GameManager::showStorePanel(GoodieTypes goodieType) {
  GameObject* panel = PlayerData::UsingStoryQuestMode() ? slidingMenuStorePanel.get() : storePanel.get();
  log::info("store: opened for " + std::string(enumName(goodieType)));
  HideGamePlayElements();
  if (panel) panel->SetActive(true);
  state = GameState::goneShopping;
}

void GameManager::hideStorePanel() {
  ShowGamePlayElements();
  state = GameState::Play;
}

// Rewarded videos and the pre-game offer --------------------------------------------------------

void GameManager::ShowRewardedVideoAd(const BonusDictionary& bonus) {
  const auto found = bonus.find("BonusSource");
  const std::string source = found == bonus.end() ? std::string() : found->second;
  while (!rewardsToGrant.empty()) rewardsToGrant.pop();
  rewardsToGrant.push(bonus);
  gotRewardFromAd = false;
  if (AdmobManager::instance().showRewardedVideoAd()) return;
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
  blockUpdateAndInput = false;
  AnalyticsComponent::RewardedVideoOfferOnGameStartDismiss();
}

}  // namespace zibbo
