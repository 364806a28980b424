/*
 * Takes the player from the stand-alone how-to-play screen to a menu scene: the page buttons
 * disappear, the loading text and the input block come up, and the load starts.
 */
#include "gameplay/screen/InstructionManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/LoadingAnimation.h"
#include "profile/PlayerData.h"
#include "ui/GlobalInputBlock.h"

namespace zibbo {

void InstructionManager::GoToTitleMenu() {
  for (const Ref<GameObject>& button : {buttonBack, buttonPrevious, buttonNext})
    if (GameObject* b = button.get()) b->SetActive(false);
  LoadingAnimation::ShowAnimation();
  GlobalInputBlock::setBlocked(true);
  world().LoadSceneAsync(PlayerData::UsingStoryQuestMode() ? "MainSlidingMenu" : "Top Level Menu");
}

}  // namespace zibbo
