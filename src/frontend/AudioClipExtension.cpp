/*
 * Forwards clip operations to AudioManager's static functions and keeps no state, so a loop
 * started here is the same one that AudioManager's own functions see.
 */
#include "frontend/AudioClipExtension.h"

#include "engine/AudioSource.h"
#include "frontend/AudioManager.h"

namespace zibbo {

void AudioClipExtension::Play2D(const std::shared_ptr<const AudioClip>& clip) {
  AudioManager::Play2DClipAtPointPooled(clip);
}

void AudioClipExtension::PlayLoop(const std::shared_ptr<const AudioClip>& clip, float volume,
                                  bool rePlayIfAlreadyPlaying) {
  AudioManager::PlayAudioClipInStoppableLoop(clip, volume, rePlayIfAlreadyPlaying);
}

void AudioClipExtension::StopLoop(const std::shared_ptr<const AudioClip>& clip) {
  AudioManager::StopAudioClipLoop(clip);
}

bool AudioClipExtension::IsLoopPlaying(const std::shared_ptr<const AudioClip>& clip) {
  return AudioManager::isLoopOn(clip);
}

float AudioClipExtension::LoopVolume(const std::shared_ptr<const AudioClip>& clip) {
  // Null without a live manager, for a clip that was never looped, or once the loop's object has
  // gone with its scene.
  const AudioSource* source = AudioManager::loopSource(clip);
  return source ? source->volume() : 0.0f;
}

}  // namespace zibbo
