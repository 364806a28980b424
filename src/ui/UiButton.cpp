/*
 * Press() drops clicks while not interactable, otherwise plays the sound before listeners.
 */
#include "ui/UiButton.h"

namespace zibbo {

void UiButton::Press() {
  if (!IsInteractable()) return;
  playClick();
  onClick_.Invoke();
}

void UiButton::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace zibbo
