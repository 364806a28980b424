#pragma once
// The sound backend when there is no sound device (headless runs, tests, a machine without
// audio): nothing is heard, but every voice keeps the timing it would have, measured in frame
// time, so that whatever waits for a clip to end behaves the same.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace zibbo {

class SilentAudioBackend : public AudioBackend {
 public:
  using TimeSource = std::function<double()>;

  // Seconds from `now`; without one, the current world's frame time.
  explicit SilentAudioBackend(TimeSource now = {});

  AudioVoice play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, double startAt = 0.0) override;
  void stop(AudioVoice voice) override;
  void setVolume(AudioVoice voice, float volume) override;
  bool isPlaying(AudioVoice voice) const override;
  void stopAll() override;

  void playMusic(const std::shared_ptr<const AudioClip>& clip, float volume) override;
  void stopMusic() override;
  void setMusicVolume(float volume) override;
  bool isMusicPlaying() const override { return music_ != nullptr; }

  bool audible() const override { return false; }

  // What would be heard now (headless checks and tests).
  struct Sounding {
    AudioVoice voice = 0;
    std::string clip;
    float volume = 0.0f;
    bool loop = false;
    double startAt = 0.0;
  };
  std::vector<Sounding> sounding() const;
  const AudioClip* music() const { return music_.get(); }
  float musicVolume() const { return musicVolume_; }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume = 0.0f;
    bool loop = false;
    double startAt = 0.0;
    double started = 0.0;
  };
  bool alive(const Voice& v) const;
  void forgetFinished();

  TimeSource now_;
  std::map<AudioVoice, Voice> voices_;
  AudioVoice nextVoice_ = 1;
  std::shared_ptr<const AudioClip> music_;
  float musicVolume_ = 1.0f;
};

}  // namespace zibbo
