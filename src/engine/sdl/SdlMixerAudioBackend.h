#pragma once
// Sound mixed by the game itself on one SDL audio device: each voice on a channel (more
// channels are made when all are busy), the music looping on a channel of its own. The device
// runs at the clips' own rate, 16-bit stereo; a mono clip is mixed into both sides from its
// own samples, and only a clip at another rate is converted, once, and kept for the backend's
// life. A streamed clip (the music) is read from its stream as it is mixed. (SDL_mixer would do the same, but brings a
// dozen decoder libraries the game never uses.)
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/AudioBackend.h"

namespace zibbo {

class SdlMixerAudioBackend : public AudioBackend {
 public:
  // The backend, or the silent one after one log line when no sound device opens.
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

  // Mixer channels, the music's included, and how many of them sound now.
  int channelCount() const;
  int playingCount() const;
  int deviceFrequency() const { return AudioClip::kSampleRate; }
  // What the device would hear next, mixed into `out` (16-bit stereo), with the device held
  // still meanwhile: tests compare it with the clips.
  void mixNextForTest(std::int16_t* out, int frames);

 private:
  explicit SdlMixerAudioBackend(SDL_AudioDeviceID device);

  // What a channel plays: a clip's own samples, or its converted copy, or (a streamed clip)
  // a stream of its own.
  struct Source {
    std::shared_ptr<const AudioClip> clip;
    std::vector<std::int16_t> converted;          // at the device's rate, the clip's channels
    mutable std::unique_ptr<AudioStream> stream;  // read by the mixer only
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    int channels = 1;
  };
  struct Channel {
    AudioVoice voice = 0;
    std::shared_ptr<const Source> source;  // released on the main thread only
    std::size_t frame = 0;                 // the next frame to mix
    int volume = 0;                        // 0..SDL_MIX_MAXVOLUME
    bool loop = false;
    bool playing = false;  // cleared by the mixer when a clip runs out
  };

  static void mixInto(void* self, Uint8* stream, int bytes);
  void mix(std::int16_t* out, int frames);
  std::shared_ptr<const Source> sourceFor(const std::shared_ptr<const AudioClip>& clip);
  // Under the device's lock.
  int freeChannel();
  int channelOf(AudioVoice voice) const;
  void start(int channel, std::shared_ptr<const Source> source, std::size_t frame, float volume, bool loop);

  SDL_AudioDeviceID device_;
  std::map<const AudioClip*, std::shared_ptr<const Source>> converted_;
  std::vector<Channel> channels_;       // index 0 is the music's
  std::vector<std::int16_t> stereo_;    // the mixer's own: one channel's frames, both sides
  std::vector<std::int16_t> streamed_;  // and a stream's frames as read
  std::uint64_t nextSerial_ = 1;
  bool warnedFull_ = false;
};

}  // namespace zibbo
