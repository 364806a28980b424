#include "frontend/AudioClipExtension.h"

#include "frontend/AudioManager.h"

namespace zibbo {

void AudioClipExtension::Play2D(const std::shared_ptr<const AudioClip>& clip) { AudioManager::record(clip, 0); }

}  // namespace zibbo
