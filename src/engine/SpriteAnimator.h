#pragma once
// Plays a sprite sheet's animations on the SpriteRenderer of its object, advancing with the
// world's frame time. A trigger plays the animation of that name from its first frame at the
// next update and is announced to listeners, so effects that are not frames can follow it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/SpriteSheet.h"

namespace zibbo {

class SpriteAnimator : public Component {
 public:
  SpriteAnimator() = default;
  explicit SpriteAnimator(std::shared_ptr<const SpriteSheet> sheet) { restart(std::move(sheet)); }

  // Starts the sheet's first animation.
  void setSheet(std::shared_ptr<const SpriteSheet> sheet);
  const std::shared_ptr<const SpriteSheet>& sheet() const { return sheet_; }

  // Plays from `frame` at the animation's own rate.
  void Play(int animationIndex, int frame = 0);
  // False, with a log line, when the sheet has no such animation.
  bool Play(std::string_view name);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Freezes on the current frame until the next Play.
  void Stop() { playing_ = false; }

  int animationIndex() const { return animation_; }
  const SpriteAnimation* currentAnimation() const;
  int frameIndex() const { return frame_; }
  void setFrameIndex(int frame);
  // Frames per second of what plays now; Play resets it to the animation's rate.
  float fps() const { return fps_; }
  void setFps(float fps);
  // False once a clip that does not loop has ended, or after Stop.
  bool isPlaying() const { return playing_; }

  // Raised with the animation index each time a clip reaches its end (every lap of a loop).
  Event<int>& clipEnded() { return clipEnded_; }
  Event<const std::string&>& triggered() { return triggered_; }

  void Awake() override { apply(); }
  void Start() override { apply(); }
  void Update() override;

 private:
  void restart(std::shared_ptr<const SpriteSheet> sheet);
  void apply();
  void advanceFrame();

  std::shared_ptr<const SpriteSheet> sheet_;
  int animation_ = 0;
  int frame_ = 0;
  float fps_ = 0;
  double frameTime_ = 0;  // time shown so far of the current frame
  bool playing_ = false;
  std::vector<std::string> pendingTriggers_;
  Event<int> clipEnded_;
  Event<const std::string&> triggered_;
};

}  // namespace zibbo
