#pragma once
// Sound operations on a clip.
#include <memory>

#include "engine/AudioClip.h"

namespace zibbo {

class AudioClipExtension {
 public:
  // Plays the clip once, not positioned; nothing while sound effects are off.
  static void Play2D(const std::shared_ptr<const AudioClip>& clip);

  AudioClipExtension() = delete;
};

}  // namespace zibbo
