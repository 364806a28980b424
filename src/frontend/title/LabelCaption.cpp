/*
 * Checks the animator once a frame and rewrites the caption only when the animation index changes;
 * shown_ starts at -2, unlike the -1 for nothing playing, so the first check writes too.
 */
#include "frontend/title/LabelCaption.h"

#include "engine/SpriteAnimator.h"
#include "engine/TextRenderer.h"

namespace zibbo {

void LabelCaption::LateUpdate() {
  const SpriteAnimator* animator = label.get();
  TextRenderer* text = caption.get();
  if (!animator || !text) return;
  const SpriteAnimation* playing = animator->currentAnimation();
  const int index = playing ? animator->animationIndex() : -1;
  if (index == shown_) return;
  shown_ = index;
  std::string words;
  if (playing)
    for (const auto& [name, said] : captions)
      if (name == playing->name) words = said;
  text->setText(words);
}

}  // namespace zibbo
