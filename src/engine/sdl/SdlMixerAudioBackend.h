#pragma once
// Sound through SDL_mixer: each voice on a mixer channel (more channels are allocated when
// all are busy), the music looping on a channel of its own. The mixer runs in the clips' own
// rate and 16-bit stereo; a clip in another format is converted once and kept for the
// backend's life, one already in it plays from its own samples.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/AudioBackend.h"

struct Mix_Chunk;

namespace zibbo {

class SdlMixerAudioBackend : public AudioBackend {
 public:
  // The SDL_mixer backend, or the silent one after one log line when no sound device opens.
  static std::unique_ptr<AudioBackend> open();
  ~SdlMixerAudioBackend() override;
  SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
  SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

  AudioVoice play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, double startAt = 0.0) override;
  void stop(AudioVoice voice) override;
  void setVolume(AudioVoice voice, float volume) override;
  bool isPlaying(AudioVoice voice) const override;
  void stopAll() override;

  void playMusic(const std::shared_ptr<const AudioClip>& clip, float volume) override;
  void stopMusic() override;
  void setMusicVolume(float volume) override;
  bool isMusicPlaying() const override;

  bool audible() const override { return true; }

  // Mixer channels, the music's included.
  int channelCount() const { return static_cast<int>(channels_.size()); }
  int deviceFrequency() const { return frequency_; }

 private:
  SdlMixerAudioBackend(int frequency, std::uint16_t format, int channels);

  struct Converted {
    std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
    std::vector<std::uint8_t> pcm;          // device format, unless the clip's own samples are
    std::uint8_t* data = nullptr;           // what the chunk plays: pcm, or the clip's samples
    std::size_t size = 0;
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    AudioVoice voice = 0;
    Mix_Chunk* tail = nullptr;  // a play started part-way, sharing the clip's PCM
  };

  Converted* convert(const std::shared_ptr<const AudioClip>& clip);
  int freeChannel();
  int channelOf(AudioVoice voice) const;
  void releaseTail(Channel& channel);

  int frequency_;
  std::uint16_t format_;
  int deviceChannels_;
  std::map<const AudioClip*, std::unique_ptr<Converted>> cache_;
  std::vector<Channel> channels_;  // index 0 is the music's
  std::uint64_t nextSerial_ = 1;
  bool warnedFull_ = false;
};

}  // namespace zibbo
