#pragma once
// Sound operations on a clip.
#include <memory>

#include "engine/AudioClip.h"

namespace zibbo {

class AudioClipExtension {
 public:
  // Plays the clip once, not positioned; nothing while sound effects are off.
  static void Play2D(const std::shared_ptr<const AudioClip>& clip);
  // One looping source per clip. Every call sets its volume; it starts when it is not playing
  // yet, or always when `rePlayIfAlreadyPlaying`, and only while sound effects are on.
  static void PlayLoop(const std::shared_ptr<const AudioClip>& clip, float volume, bool rePlayIfAlreadyPlaying);
  // Stops the clip's looping source when it has one.
  static void StopLoop(const std::shared_ptr<const AudioClip>& clip);

  // The looping source of a clip: whether it plays and its volume (tests and diagnostics).
  static bool IsLoopPlaying(const std::shared_ptr<const AudioClip>& clip);
  static float LoopVolume(const std::shared_ptr<const AudioClip>& clip);

  AudioClipExtension() = delete;
};

}  // namespace zibbo
