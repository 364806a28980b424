#pragma once
// The story quest's pre-game popup: titled with the level the player is about to play, with
// the level's booster rules, and the one grant of boosters when they first unlock.
#include "gameplay/popups/BoosterBasedPopup.h"

namespace zibbo {

class GameObject;

class StoryPlayPopup : public BoosterBasedPopup {
 public:
  static constexpr const char* kObjectName = "story play popup";
  // The first level (0-based) with boosters before the game.
  static constexpr std::int32_t kBoostersUnlockLevel = 22;

  // Opens nothing once the quest is complete: there is no board left to play.
  void ShowStoryPopup();
  void showBoostersUnlockedMsgIfUnlocked();

  void Awake() override;
  void startGameOnPlay() override;

  static StoryPlayPopup& Create(GameObject& uiParent);
};

}  // namespace zibbo
