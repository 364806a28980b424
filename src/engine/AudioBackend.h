#pragma once
// What sound components play through: mixer channels for effects and one music stream. The
// App registers one (SDL_mixer, or the silent stand-in when no device opens) as a service.
#include <cstdint>
#include <memory>

#include "engine/AudioClip.h"

namespace zibbo {

// One play of a clip on a channel; 0 names none. A finished voice's id is never reused, so a
// source asking about its old voice never sees someone else's sound.
using AudioVoice = std::uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts the clip on a free channel (more channels are made when all are busy), `startAt`
  // seconds into it; a looping play always starts at the clip's beginning. Volume 0..1.
  // Returns 0 when nothing can sound (no clip, or nothing left after `startAt`).
  virtual AudioVoice play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                          double startAt = 0.0) = 0;
  virtual void stop(AudioVoice voice) = 0;
  virtual void setVolume(AudioVoice voice, float volume) = 0;
  // True until the clip has run out, forever while looping, false once stopped.
  virtual bool isPlaying(AudioVoice voice) const = 0;
  // Every voice; the music goes on.
  virtual void stopAll() = 0;

  // The music stream: one clip, always looping, apart from the effect channels.
  virtual void playMusic(const std::shared_ptr<const AudioClip>& clip, float volume) = 0;
  virtual void stopMusic() = 0;
  virtual void setMusicVolume(float volume) = 0;
  virtual bool isMusicPlaying() const = 0;

  // False for the silent stand-in.
  virtual bool audible() const = 0;
};

}  // namespace zibbo
