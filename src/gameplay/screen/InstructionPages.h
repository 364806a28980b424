#pragma once
// The how-to-play pages with their Back, Previous and Next buttons: one page shows at a time,
// Back only on the first page, Previous on the others; Next on the last page, Back, or the back
// key leaves. What leaving does is the screen's own (InstructionManager_Addin,
// InstructionManager).
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameObject;

class InstructionPages : public Component {
 public:
  // The pages and the three buttons under `parent`, bound to `pages`; `next` is what the Next
  // button calls (the screens differ there).
  static void Build(GameObject& parent, InstructionPages& pages, std::function<void()> next);

  std::vector<Ref<GameObject>> pages;
  std::int32_t activePage = 0;
  Ref<GameObject> buttonBack, buttonPrevious, buttonNext;

  void OnNextButton();
  void OnPreviousButton();
  void OnBackButton();

  // The back key leaves, and is taken out of the frame's input.
  void Update() override;
  void OnDisable() override;

 protected:
  // Finds the buttons and shows page 0 with Back.
  void setUpPages();
  virtual void leave() = 0;

 private:
  void show(std::int32_t page, bool on);
};

}  // namespace zibbo
