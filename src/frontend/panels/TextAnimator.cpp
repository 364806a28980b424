/*
 * Cycles a label through a list of texts with a countdown that each frame shortens and each change
 * refills.
 */
#include "frontend/panels/TextAnimator.h"

#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"

namespace zibbo {

void TextAnimator::Awake() {
  if (!textComponent) textComponent = GetComponent<TextRenderer>();
  currentIntervalValue = updateInterval;
  show();
}

void TextAnimator::Update() {
  if (currentIntervalValue > 0) {
    // The frame that uses up the interval returns here, so the text changes on the following
    // frame.
    currentIntervalValue -= world().time().deltaTime;
    return;
  }
  if (!stringList.empty()) currentIndex = (currentIndex + 1) % static_cast<int>(stringList.size());
  show();
  currentIntervalValue = updateInterval;
}

void TextAnimator::show() {
  TextRenderer* text = textComponent.get();
  // An empty list or missing label leaves the old text.
  if (!text || currentIndex < 0 || currentIndex >= static_cast<int>(stringList.size())) return;
  text->setText(stringList[static_cast<std::size_t>(currentIndex)]);
}

}  // namespace zibbo
