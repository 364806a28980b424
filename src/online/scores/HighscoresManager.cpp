/*
 * Fills the high-score rows for one mode at a time, reading scores and names from PlayerData and
 * finding each row by its object name. A tab press focuses its mode and unfocuses the others,
 * which sets their toggle states and draw orders. Reset only swaps the scores panel for a
 * question; the tables are cleared when Yes is pressed, and Yes, No and Start share one routine
 * that swaps the panels back. The handles are filled from outside, and empty ones are skipped.
 */
#include "online/scores/HighscoresManager.h"

#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/panels/AppSettings.h"
#include "online/AnalyticsComponent.h"
#include "profile/PlayerData.h"
#include "ui/DrawOrder.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteToggleButton.h"

namespace zibbo {

namespace {

constexpr std::array<GameModeEnum, 3> kTabs{GameModeEnum::Classic, GameModeEnum::TimeAttack, GameModeEnum::Puzzle};
// Tabs draw from this order on; each depth step lower is a step further in front.
constexpr int kTabsOrder = 200;
constexpr int kTabOrdersPerDepth = 10;

// The mode's number is the array index, so the modes must stay numbered 0 to 2.
std::size_t index(GameModeEnum tab) { return static_cast<std::size_t>(toInt(tab)); }

}  // namespace

// The row counts from 0 while the name counts from 1. The scene builder names its rows with this
// same function, which is what lets showScores find them.
std::string HighscoresManager::rowObjectName(DifficultyEnum difficulty, int row) {
  return std::string(AppSettings::diffNameLookup[static_cast<std::size_t>(toInt(difficulty))]) + " " +
         TextFormat::integer(row + 1);
}

void HighscoresManager::Start() {
  AudioManager::CreateIfMissing(world());
  AnalyticsComponent::TrackScreen(AnalyticsComponent::SCREEN_START_HIGHSCORE_MANAGER);
  currentTab = GameModeEnum::Classic;
  // Puts the question away at once, so it is not seen sliding out as the screen opens;
  // closeConfirmation then brings the scores in.
  if (SlidingPanel* panel = panelAreYouSure.get()) panel->DismissImmediate();
  closeConfirmation();
  focus(GameModeEnum::Classic);
  unfocus(GameModeEnum::Puzzle);
  unfocus(GameModeEnum::TimeAttack);
  if (PlayerData::UsingStoryQuestMode())
    if (SpriteToggleButton* puzzle = buttons[index(GameModeEnum::Puzzle)].get()) puzzle->gameObject().SetActive(false);
}

void HighscoresManager::Update() {
  if (!world().input().backPressed) return;
  // The back key answers No while the question is up, and leaves the screen otherwise.
  const SlidingPanel* confirm = panelAreYouSure.get();
  if (confirm && confirm->gameObject().activeInHierarchy())
    OnButtonResetNo();
  else
    OnButtonDone();
}

float HighscoresManager::depth(GameModeEnum tab) const { return depths_[index(tab)]; }

// The order belongs to the button's parent, so the whole tab moves together. Depths 1, 2 and 3
// give orders 230, 220 and 210, and the focused depth of -1 gives 250, in front of the other tabs.
// The depth is stored even when the button is missing.
void HighscoresManager::setDepth(GameModeEnum tab, float value) {
  depths_[index(tab)] = value;
  SpriteToggleButton* button = buttons[index(tab)].get();
  GameObject* holder = button ? button->gameObject().parent() : nullptr;
  if (auto* order = holder ? holder->GetComponent<DrawOrder>() : nullptr)
    order->setBaseOrder(kTabsOrder + static_cast<int>((4.0f - value) * kTabOrdersPerDepth));
}

// Plays no click, so Start can use it too. The remembered tab is the one that a reset refills.
void HighscoresManager::focus(GameModeEnum tab) {
  currentTab = tab;
  if (SpriteToggleButton* button = buttons[index(tab)].get()) button->SetToggleState("On");
  setDepth(tab, kFocusedDepth);
  showScores(tab);
}

void HighscoresManager::unfocus(GameModeEnum tab) {
  if (SpriteToggleButton* button = buttons[index(tab)].get()) button->SetToggleState("Off");
  setDepth(tab, naturalPositions[index(tab)]);
}

void HighscoresManager::trackTab(GameModeEnum mode) {
  AnalyticsComponent::TrackScreen(
      TextFormat::formatOr(AnalyticsComponent::SCREEN_HIGHSCORE_MODE, {std::string(enumName(mode))}, "highscore"));
}

void HighscoresManager::showScores(GameModeEnum mode) {
  trackTab(mode);
  for (int d = 0; d < PlayerData::kHighScoreDifficulties; ++d)
    for (int i = 0; i < PlayerData::kHighScoreRows; ++i) {
      const auto difficulty = static_cast<DifficultyEnum>(d);
      // Rows under an inactive panel must be found as well, or they would keep the texts of an
      // earlier mode.
      GameObject* row = world().Find(rowObjectName(difficulty, i), FindInactive::Include);
      if (!row) continue;
      if (GameObject* score = row->Find("score"))
        if (auto* text = score->GetComponent<TextRenderer>())
          text->setText(TextFormat::integer(PlayerData::GetBestScore(mode, difficulty, i)));
      if (GameObject* name = row->Find("name"))
        if (auto* text = name->GetComponent<TextRenderer>())
          text->setText(PlayerData::GetBestScoreName(mode, difficulty, i));
    }
}

// Pressing the current tab again sets it to On once more, so a second press cannot leave every tab
// Off.
void HighscoresManager::tabButton(GameModeEnum tab) {
  AudioManager::PlayButtonClick();
  focus(tab);
  for (GameModeEnum other : kTabs)
    if (other != tab) unfocus(other);
}

void HighscoresManager::OnButtonClassic() { tabButton(GameModeEnum::Classic); }
void HighscoresManager::OnButtonTimeAttack() { tabButton(GameModeEnum::TimeAttack); }
void HighscoresManager::OnButtonPuzzle() { tabButton(GameModeEnum::Puzzle); }

void HighscoresManager::OnButtonDone() {
  // One way out per visit: the scene is already on its way.
  if (leaving_) return;
  leaving_ = true;
  // Both buttons go at once, so a reset cannot be started while the next scene loads.
  for (const char* name : {kButtonDoneName, kButtonResetName})
    if (GameObject* o = world().Find(name)) o->SetActive(false);
  LoadingAnimation::ShowAnimation();
  AudioManager::PlayButtonClick();
  world().LoadSceneAsync(PlayerData::UsingStoryQuestMode() ? "MainSlidingMenu" : "Top Level Menu");
}

void HighscoresManager::OnButtonReset() {
  AnalyticsComponent::TrackScreen(AnalyticsComponent::SCREEN_HIGHSCORE_RESET);
  AudioManager::PlayButtonClick();
  TweenManager& tweens = world().tweens();
  // Older tweens are cancelled first, since they would go on changing the scale that is set to
  // zero here.
  const auto grow = [&tweens](const Ref<GameObject>& ref, float delay) {
    GameObject* o = ref.get();
    if (!o) return;
    tweens.cancelAll(*o);
    o->transform().setLocalScale(0.0f);
    tweens.scale(*o, 1.0f, kResetTweenSeconds, Ease::OutElastic, delay);
  };
  // The delays bring in the mascot first, then the balloon, then Yes and No.
  grow(buttonResetYes, 0.3f);
  grow(buttonResetNo, 0.4f);
  grow(spriteTobb, 0.0f);
  grow(spriteAreYouSureBallon, 0.1f);
  // One panel of the screen at a time: the scores make way for the question.
  if (SlidingPanel* scores = panelScores.get()) scores->Dismiss();
  if (SlidingPanel* panel = panelAreYouSure.get()) panel->BringIn();
}

void HighscoresManager::OnButtonResetYes() {
  AudioManager::PlayButtonClick();
  PlayerData::ResetHighScores();
  closeConfirmation();
  // The rows hold copies of the texts, so they must be filled again after the tables are cleared.
  showScores(currentTab);
}

void HighscoresManager::OnButtonResetNo() {
  AudioManager::PlayButtonClick();
  closeConfirmation();
  // The question was tracked as a screen of its own, so going back tracks the tab again. Yes gets
  // this from showScores.
  trackTab(currentTab);
}

void HighscoresManager::closeConfirmation() {
  TweenManager& tweens = world().tweens();
  for (const Ref<GameObject>* ref : {&buttonResetYes, &buttonResetNo, &spriteTobb, &spriteAreYouSureBallon})
    if (GameObject* o = ref->get()) {
      // A tween still waiting for its delay would grow the object again after it is set to zero,
      // for example when the back key is pressed 0.2 seconds after Reset.
      tweens.cancelAll(*o);
      o->transform().setLocalScale(0.0f);
    }
  // The scores come back in as the confirmation goes.
  if (SlidingPanel* confirm = panelAreYouSure.get()) confirm->Dismiss();
  if (SlidingPanel* scores = panelScores.get()) scores->BringIn();
}

}  // namespace zibbo
