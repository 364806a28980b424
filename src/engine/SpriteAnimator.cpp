/*
 * Steps a sheet's clips through time and hands the current frame to the SpriteRenderer on the same
 * object. Update first empties the trigger queue, then turns elapsed time into frame steps;
 * whatever changes the frame shows it through apply. Listeners run in the middle of this and may
 * call Play, so the state is checked again after a clip's end is announced.
 */
#include "engine/SpriteAnimator.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace zibbo {

namespace {
// Frame times add up in float steps; this keeps a frame from being shown one update too long.
constexpr double kTimeSlack = 1e-6;
// More frames than this in one update are skipped without being shown.
constexpr int kMaxStepsPerUpdate = 10000;
}  // namespace

void SpriteAnimator::setSheet(std::shared_ptr<const SpriteSheet> sheet) {
  restart(std::move(sheet));
  apply();
}

// Shows nothing itself, because the constructor calls it before the object is attached. Without a
// first animation the animator is left not playing.
void SpriteAnimator::restart(std::shared_ptr<const SpriteSheet> sheet) {
  sheet_ = std::move(sheet);
  animation_ = 0;
  frame_ = 0;
  frameTime_ = 0;
  playing_ = false;
  if (const SpriteAnimation* a = currentAnimation()) {
    fps_ = a->fps;
    playing_ = true;
  }
}

const SpriteAnimation* SpriteAnimator::currentAnimation() const {
  return sheet_ ? sheet_->animation(animation_) : nullptr;
}

void SpriteAnimator::Play(int animationIndex, int frame) {
  const SpriteAnimation* a = sheet_ ? sheet_->animation(animationIndex) : nullptr;
  // Frame 0 is accepted even for a clip without frames; apply and Update then leave such a clip
  // alone.
  if (!a || frame < 0 || (frame > 0 && static_cast<std::size_t>(frame) >= a->frames.size()))
    throw std::logic_error("SpriteAnimator:Play");
  animation_ = animationIndex;
  frame_ = frame;
  fps_ = a->fps;
  frameTime_ = 0;
  playing_ = true;
  apply();
}

bool SpriteAnimator::Play(std::string_view name) {
  const int index = sheet_ ? sheet_->indexOf(name) : -1;
  if (index < 0) {
    log::warning("animator of " + gameObject().name() + " has no animation \"" + std::string(name) + "\"");
    return false;
  }
  Play(index);
  return true;
}

void SpriteAnimator::SetTrigger(std::string_view name) {
  // A name already waiting is not queued again, so setting it twice before an update fires it
  // once.
  if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), name) == pendingTriggers_.end())
    pendingTriggers_.emplace_back(name);
}

void SpriteAnimator::ResetTrigger(std::string_view name) { std::erase(pendingTriggers_, name); }

void SpriteAnimator::setFrameIndex(int frame) {
  const SpriteAnimation* a = currentAnimation();
  if (!a || frame < 0 || static_cast<std::size_t>(frame) >= a->frames.size())
    throw std::logic_error("SpriteAnimator:setFrameIndex");
  frame_ = frame;
  frameTime_ = 0;
  apply();
}

void SpriteAnimator::setFps(float fps) {
  // Zero is allowed and holds the frame, since Update returns early on it; the negated test
  // rejects NaN.
  if (!(fps >= 0.0f)) throw std::logic_error("SpriteAnimator:setFps");
  fps_ = fps;
}

void SpriteAnimator::apply() {
  if (!attached()) return;  // constructed with a sheet: Awake shows the first frame
  const SpriteAnimation* a = currentAnimation();
  if (!a || a->frames.empty() || static_cast<std::size_t>(frame_) >= a->frames.size()) return;
  if (auto* r = GetComponent<SpriteRenderer>()) r->setSprite(a->frames[static_cast<std::size_t>(frame_)]);
}

void SpriteAnimator::advanceFrame() {
  const SpriteAnimation* a = currentAnimation();
  const int count = static_cast<int>(a->frames.size());
  if (frame_ + 1 < count) {
    ++frame_;
    apply();
    return;
  }
  // Remembered because a listener may change animation_. A looping clip keeps playing_ true, so
  // its `next` is not used.
  const int ended = animation_;
  if (a->loop) {
    frame_ = 0;
    apply();
  } else {
    playing_ = false;
  }
  clipEnded_.raise(ended);
  // A listener may have started something else; only an untouched ending moves on.
  if (!playing_ && animation_ == ended && sheet_ && !a->next.empty()) {
    const int next = sheet_->indexOf(a->next);
    if (next >= 0)
      Play(next);
    else
      log::warning("animation \"" + a->name + "\" goes on to a missing \"" + a->next + "\"");
  }
}

void SpriteAnimator::Update() {
  if (!pendingTriggers_.empty()) {
    // Emptied before firing, so a trigger set by a listener waits for the next update instead of
    // changing the list being walked.
    const std::vector<std::string> fired = std::exchange(pendingTriggers_, {});
    bool played = false;
    for (const std::string& trigger : fired) {
      const int index = sheet_ ? sheet_->indexOf(trigger) : -1;
      if (index >= 0) {
        Play(index);
        played = true;
      }
      // Announced even when no animation has that name, and after Play, so listeners already see
      // the new clip. With several matches the last one stays.
      triggered_.raise(trigger);
    }
    if (played) return;  // the triggered clip shows its first frame for a whole frame time
  }
  const SpriteAnimation* a = currentAnimation();
  if (!playing_ || !a || a->frames.empty() || !(fps_ > 0.0f)) return;
  frameTime_ += world().time().deltaTime;
  const double frameLength = 1.0 / fps_;
  // At 10 fps a frame lasts 0.1 s: from zero, a delta of 0.25 steps twice and keeps 0.05 for the
  // next frame.
  for (int steps = 0; playing_ && frameTime_ + kTimeSlack >= frameLength; ++steps) {
    if (steps == kMaxStepsPerUpdate) {
      // Drops the time still owed, so a huge delta or rate cannot keep the loop running.
      frameTime_ = 0;
      break;
    }
    frameTime_ -= frameLength;
    const int before = animation_;
    advanceFrame();
    if (animation_ != before) break;  // a new clip starts its own timing
  }
}

}  // namespace zibbo
