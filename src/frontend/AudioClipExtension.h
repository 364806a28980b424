#pragma once
// Sound operations on a clip, played by the live audio manager.
#include <memory>

#include "engine/AudioClip.h"

namespace zibbo {

class AudioClipExtension {
 public:
  // Plays the clip once, not positioned, on a pooled source; nothing while sound effects are off.
  static void Play2D(const std::shared_ptr<const AudioClip>& clip);
  // One looping source per clip. Every call sets its volume; it starts when it is not playing
  // yet, or always when `rePlayIfAlreadyPlaying`, and only while sound effects are on.
  static void PlayLoop(const std::shared_ptr<const AudioClip>& clip, float volume, bool rePlayIfAlreadyPlaying);
  // Stops the clip's looping source when it has one.
  static void StopLoop(const std::shared_ptr<const AudioClip>& clip);

  // The clip's looping source: whether its loop is on and its volume, 0 without one (tests and
  // diagnostics).
  static bool IsLoopPlaying(const std::shared_ptr<const AudioClip>& clip);
  static float LoopVolume(const std::shared_ptr<const AudioClip>& clip);

  AudioClipExtension() = delete;
};

}  // namespace zibbo
