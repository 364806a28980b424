/*
 * Opens the story popup for the current level and turns a confirmed Play into a new story game.
 * Opening passes two gates, a finished quest and then missing lives, before the popup itself is
 * touched. The base class holds the choices and start counts, which are handed to the game setup
 * here.
 */
#include "gameplay/popups/StoryPlayPopup.h"

#include "core/Log.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "frontend/LoadingAnimation.h"
#include "gameplay/modes/GameSetup.h"
#include "online/AnalyticsComponent.h"
#include "online/links/VRXUtils.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"

namespace zibbo {

void StoryPlayPopup::Awake() { BoosterBasedPopup::Awake(); }

void StoryPlayPopup::ShowStoryPopup() {
  StoryQuest& quest = StoryQuest::Instance();
  if (quest.isCompleted()) {
    log::info("StoryPlayPopup: the story quest is complete at level " + std::to_string(quest.level()) +
              "; there is no level left to play");
    return;
  }
  LifeMechanism* lives = LifeMechanism::Instance();
  if (!lives || !lives->HasLives()) {
    showOutOfLifePopup();
    return;
  }
  // Clears the last showing's choices, so it comes before the rules and counts are filled in.
  open();
  // Levels are stored from 0, so level 22 reads "Level 23".
  if (TextRenderer* title = TitleText.get())
    title->setText(TextFormat::formatOr("Level {0}", {TextFormat::integer(quest.level() + 1LL)}, ""));
  showBoostersUnlockedMsgIfUnlocked();
  setBoostersAllowed(quest.GetBoostersAllowed());
  setGoodieCounters();
  gameObject().SetActive(true);
  if (GameObject* container = PopupContainer.get()) container->SetActive(true);
}

void StoryPlayPopup::showBoostersUnlockedMsgIfUnlocked() {
  // Levels 0 to 21 stop here, and so does a player whose flag is already set, which keeps the pack
  // from being granted twice.
  if (PlayerData::BoostersIsUnlocked() || PlayerData::StoryQuestLevel() < kBoostersUnlockLevel) return;
  PlayerData::setBoostersIsUnlocked(true);
  auto* panel = bonusCongrats.get();
  if (!panel) return;
  const std::optional<std::string> none;
  const std::optional<std::string> three = "3";
  VRXUtils::GrantBonusPack("Boosters Unlocked!", "Select boosters before you play to help you save ZIBBOS!", true, none,
                           none, none, none, none, none, three, three, three, none, none, panel);
}

void StoryPlayPopup::startGameOnPlay() {
  BoosterBasedPopup::startGameOnPlay();
  LoadingAnimation::ShowAnimation();
  const DifficultyEnum difficulty = PlayerData::difficulty();
  // The setup comes before the scene is requested, so the new game's settings are in place when
  // "Game" loads.
  GameSetup::SetupNewGame(GameModeEnum::StoryQuest, difficulty, ZibboSet::New, false, bombsToStart, wildCardToStart,
                          rowBuilderToStart);
  AnalyticsComponent::LogNewGame(GameModeEnum::StoryQuest, difficulty, ZibboSet::New, false, nullptr);
  world().LoadSceneAsync("Game");
}

// The popup is returned still hidden, and the menu's own fields are left for the caller to set.
StoryPlayPopup& StoryPlayPopup::Create(GameObject& uiParent) {
  GameObject& o = uiParent.CreateChild(kObjectName);
  // Hidden from the start: the popup binds its buttons when it first shows.
  o.SetActive(false);
  auto& popup = o.AddComponent<StoryPlayPopup>();
  layOut(o, popup);
  return popup;
}

}  // namespace zibbo
