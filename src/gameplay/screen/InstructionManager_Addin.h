#pragma once
// The how-to-play pages as an overlay inside another screen: the play screen's pause panel
// opens it (the object "Instruction Manager", whose presence holds the play screen's frame
// step), the classic title screen its own. It starts on page 0 each time it opens; leaving
// hides it and tells its host through onRemoveInstructions.
#include <string_view>

#include "core/Event.h"
#include "gameplay/screen/InstructionPages.h"

namespace zibbo {

class InstructionManager_Addin : public InstructionPages {
 public:
  using VoidDelegate = Event<>;
  static constexpr std::string_view kObjectName = "Instruction Manager";

  static VoidDelegate onRemoveInstructions;

  // The overlay, hidden, inside a retained-mode UI parent; its Next is the play screen's.
  static InstructionManager_Addin& Create(GameObject& uiParent);
  // The live overlay, or none.
  static InstructionManager_Addin* ins();
  // Shows the live overlay.
  static void Show();

  // The play screen's Next: on the last page it also resumes play.
  void OnNextButtonInGameMode();
  void RemoveInstructions();

  // Each time it opens: page 0, the profile notes the pages were seen, no loading text and
  // no input block.
  void OnEnable() override;
  void OnDestroy() override;

 protected:
  void leave() override { RemoveInstructions(); }
};

}  // namespace zibbo
