/*
 * Lays out the Home page and keeps it in step with the player's quest progress. Create builds the
 * widgets with placeholder text; Start then fills in the level label and chapter picture, unlocks
 * at most one further mode and decides on the daily reward button. A tap on the level button opens
 * the story popup, or, once the quest is complete, shows a message and moves to the daily game.
 * The controller, story popup and bonus panel are not made here and must be assigned after Create.
 */
#include "frontend/menu/MainStoryQuestPanel.h"

#include <array>
#include <string_view>

#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "frontend/AudioManager.h"
#include "frontend/menu/MainController.h"
#include "frontend/menu/MenuText.h"
#include "frontend/panels/PanelParts.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/popups/StoryPlayPopup.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/VRXUtils.h"
#include "profile/DailyReward.h"
#include "profile/PlayerData.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

// The modes the Home page unlocks, in the order it unlocks them.
struct Unlock {
  bool (*isUnlocked)();
  void (*setUnlocked)(bool);
  // A function rather than a number, so the threshold is read when the check runs and not when the
  // table is built.
  std::int64_t (*level)();
  std::string_view title;
  std::string_view text;
  // The page the menu moves to once the unlock message has been requested.
  ENavButtonType page;
};

// The order of the rows is the order of unlocking, whatever the thresholds say. Classic and Time
// Attack both lead to the Arcade page.
const std::array<Unlock, 3> kUnlocks{{
    {&PlayerData::ClassicIsUnlocked, &PlayerData::setClassicIsUnlocked, &RemoteConfigSettings::LevelToUnlockClassic,
     "Classic Unlocked", "Congratulations! You unlocked Classic Mode!", ENavButtonType::Arcade},
    {&PlayerData::TimeAttackIsUnlocked, &PlayerData::setTimeAttackIsUnlocked,
     &RemoteConfigSettings::LevelToUnlockTimeAttack, "Time Attack Unlocked",
     "Congratulations! You unlocked Time Attack Mode!", ENavButtonType::Arcade},
    {&PlayerData::GotdIsUnlocked, &PlayerData::setGotdIsUnlocked, &RemoteConfigSettings::LevelToUnlockGOTD,
     "Daily Game Unlocked", "Congratulations! You unlocked Daily Game Challengse!", ENavButtonType::GameOfTheDay},
}};

}  // namespace

// Expects the references to be in place already. The label, picture and unlock are handled at
// once, while the button's listener is added later.
void MainStoryQuestPanel::Start() {
  // Until this callback runs, a tap on the level button has no effect. Page and button are looked
  // up again inside it, as either may be gone by then.
  MainController::RunAfterFirstFrames(mainController.get(), *this, [self = Ref<MainStoryQuestPanel>(this)] {
    MainStoryQuestPanel* page = self.get();
    UiButton* button = page ? page->LevelPlayButton.get() : nullptr;
    if (!button) return;
    button->onClick().AddListener([self] {
      if (MainStoryQuestPanel* p = self.get()) p->OnLevelPlayButton();
    });
  });

  const StoryQuest& quest = StoryQuest::Instance();
  if (UiText* label = LevelPlayButtonText.get()) {
    if (quest.isCompleted()) {
      label->setText("Coming Soon...");
      label->setFontSize(kComingSoonFontSize);
    } else {
      // The stored level counts from zero, so level 0 is shown as "Level 1". The 1LL makes the
      // addition 64-bit, so it can't overflow a 32-bit level.
      label->setText(TextFormat::formatOr("Level {0}", {TextFormat::integer(quest.level() + 1LL)}, ""));
      label->setFontSize(kLevelFontSize);
    }
  }
  // Without a chapter picture the menu's sky shows through.
  if (UiImage* background = bgImage.get()) {
    auto picture = quest.GetBgSprite();
    background->setSprite(picture);
    background->gameObject().SetActive(picture != nullptr);
  }
  unlockNextMode();
  // The component both answers whether the button is due and applies the answer; Create left the
  // button hidden.
  if (DailyReward* reward = dailyReward.get()) reward->ShowDailyRewardButton(reward->shouldShowDailyRewardButton());
}

// Grants one mode per call at most. A player who has passed several thresholds gets the next mode
// at a later Start of this page, so each has its own message and page change.
void MainStoryQuestPanel::unlockNextMode() {
  const std::int32_t level = PlayerData::StoryQuestLevel();
  for (const Unlock& mode : kUnlocks) {
    if (mode.isUnlocked()) continue;
    // The first mode still locked decides: a later one never unlocks before it.
    if (level <= mode.level()) return;
    // Reached when the level is strictly above the threshold: with a threshold of 10, level 10
    // returns above and level 11 gets here. The flag is set before the panel is looked up, so the
    // unlock holds even when there is no panel to announce it.
    mode.setUnlocked(true);
    auto* panel = bonusCongrats.get();
    if (!panel) return;
    VRXUtils::DrawInfoMessage(panel, mode.title, mode.text);
    // The page choice comes from the row just unlocked and replaces the menu's start page.
    if (MainController* controller = mainController.get()) controller->SelectPanel(mode.page);
    return;
  }
}

// Asks the quest for its state at the tap instead of relying on the label that Start wrote.
void MainStoryQuestPanel::OnLevelPlayButton() {
  AudioManager::PlayButtonClick();
  if (!StoryQuest::Instance().isCompleted()) {
    if (StoryPlayPopup* popup = storyPlayPopup.get()) popup->ShowStoryPopup();
    return;
  }
  if (auto* panel = bonusCongrats.get())
    VRXUtils::DrawInfoMessage(panel, "All levels completed!",
                              "Chalenge yourself with Game Of The Day while we prepare new levels for you!");
  // Done even when there is no bonus panel for the message, so the tap still leads somewhere.
  if (MainController* controller = mainController.get()) controller->SelectPanel(ENavButtonType::GameOfTheDay);
}

// Adds the component to the pager's page itself and fills in the references to the widgets it
// creates.
MainStoryQuestPanel& MainStoryQuestPanel::Create(RectTransform& page) {
  GameObject& p = page.gameObject();
  auto& panel = p.AddComponent<MainStoryQuestPanel>();
  UiImage& background = UiBuilder::Fill(p, "bgImage", Color::white());
  background.setPreserveAspect(true);
  panel.bgImage = &background;

  MenuText::Heading(p, "logo", "Zibbo", 124, -86);
  MenuText::Caption(p, "subtitle", "Story Quest", 34, -176);
  UiImage& tobb = PanelParts::icon(p, "mascot", "Tobb/still");
  tobb.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 96}, {300, 300});

  UiButton& level = PanelParts::button(p, "LevelPlayButton", "button green", {420, 150});
  level.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {420, 150});
  UiText* label = PanelParts::labelOf(level);
  // Placeholder text; Start replaces it with the real level or the "Coming Soon..." label.
  label->setText("Level 1");
  label->setFontSize(kLevelFontSize);
  label->setShrinkToFit(0);
  panel.LevelPlayButton = &level;
  panel.LevelPlayButtonText = label;

  UiButton& reward = PanelParts::button(p, "dailyRewardButton", "button yellow", {380, 100});
  reward.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {380, 100});
  UiText* rewardLabel = PanelParts::labelOf(reward);
  rewardLabel->setText("Daily Reward");
  // The label begins 96 units from the left to leave room for the gift icon, which is centred 64
  // units in.
  rewardLabel->gameObject().GetComponent<RectTransform>()->stretch(96, 10, 20, 0);
  UiImage& gift = PanelParts::icon(reward.gameObject(), "gift", "Icons/gift");
  gift.gameObject().GetComponent<RectTransform>()->place({0, 0.5f}, {0.5f, 0.5f}, {64, 4}, {76, 76});
  // Hidden until Start has asked whether a reward is due.
  reward.gameObject().SetActive(false);
  // Sits on the page and not on the button, so hiding the button doesn't deactivate this
  // component.
  auto& daily = p.AddComponent<DailyReward>();
  daily.dailyRewardButton = &reward;
  panel.dailyReward = &daily;
  return panel;
}

}  // namespace zibbo
