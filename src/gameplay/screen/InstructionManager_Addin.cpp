/*
 * Runs the how-to-play pages as a hidden overlay that its host shows on demand. Create builds and
 * registers it, Show activates it, and OnEnable then rewinds the pages and lifts any loading text
 * or input block. Leaving deactivates the object and raises onRemoveInstructions.
 */
#include "gameplay/screen/InstructionManager_Addin.h"

#include "core/Services.h"
#include "engine/GameObject.h"
#include "frontend/LoadingAnimation.h"
#include "gameplay/screen/GameManager.h"
#include "profile/PlayerData.h"
#include "ui/GlobalInputBlock.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"

namespace zibbo {

InstructionManager_Addin::VoidDelegate InstructionManager_Addin::onRemoveInstructions;

namespace {
Ref<InstructionManager_Addin> gIns;
const ResetHooks::Registrar reset("InstructionManager_Addin", [] { gIns = nullptr; });
}  // namespace

InstructionManager_Addin* InstructionManager_Addin::ins() { return gIns.get(); }

void InstructionManager_Addin::Show() {
  if (InstructionManager_Addin* overlay = ins()) overlay->gameObject().SetActive(true);
}

InstructionManager_Addin& InstructionManager_Addin::Create(GameObject& uiParent) {
  RectTransform& rect = UiBuilder::Rect(uiParent, std::string(kObjectName));
  GameObject& o = rect.gameObject();
  o.SetActive(false);
  auto& overlay = o.AddComponent<InstructionManager_Addin>();
  Ref<InstructionManager_Addin> self(&overlay);
  Build(o, overlay, [self] {
    if (self) self->OnNextButtonInGameMode();
  });
  // Registered here as well as in OnEnable, so that Show can find an overlay that has not been
  // opened yet.
  gIns = &overlay;
  return overlay;
}

void InstructionManager_Addin::OnEnable() {
  gIns = this;
  setUpPages();
  PlayerData::setFirstTimeInstructionShown(true);
  LoadingAnimation::Hide();
  GlobalInputBlock::setBlocked(false);
}

void InstructionManager_Addin::OnDestroy() {
  // Another overlay may have registered since; its registration must survive this one's
  // destruction.
  if (gIns.get() == this) gIns = nullptr;
}

void InstructionManager_Addin::OnNextButtonInGameMode() {
  // Taken before OnNextButton, which may move activePage. With three pages, going from page 1 to
  // page 2 would otherwise read 2 + 1 >= 3 and resume play while the last page is only just
  // showing.
  const bool last = activePage + 1 >= static_cast<std::int32_t>(pages.size());
  OnNextButton();
  if (last)
    if (GameManager* manager = GameManager::i()) manager->UnpauseGame();
}

void InstructionManager_Addin::RemoveInstructions() {
  gameObject().SetActive(false);
  onRemoveInstructions.raise();
}

}  // namespace zibbo
