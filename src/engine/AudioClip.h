#pragma once
// A sound in memory: 16-bit signed PCM, interleaved when stereo, 44100 Hz unless made
// otherwise. The game's clips are synthesised in code; there are no sound files. A clip still
// being made is pending: it has no samples yet, and its registry fills it in place.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioStream.h"

namespace zibbo {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // Throws std::logic_error("AudioClip:create") unless channels is 1 or 2, the rate is
  // positive and the samples fill whole frames.
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels = 1, int sampleRate = kSampleRate);
  // Float samples in -1..1 (clamped), as synthesis produces them.
  static AudioClip fromFloat(std::string name, const std::vector<float>& samples, int channels = 1,
                             int sampleRate = kSampleRate);
  // A sine tone, mono, with short ramps at both ends so it starts and stops without a click.
  static AudioClip tone(std::string name, float frequency, float seconds, float amplitude = 0.5f);
  // A clip of that name to come.
  static AudioClip pending(std::string name, int channels = 1);
  // A clip of `frames` frames whose samples are made as it plays, each player's by a stream
  // `open` gives it; it holds no samples itself.
  using StreamOpener = std::function<std::unique_ptr<AudioStream>()>;
  static AudioClip streamed(std::string name, std::size_t frames, int channels, StreamOpener open);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Empty for a streamed clip.
  const std::vector<std::int16_t>& samples() const { return samples_; }
  // Sample frames: one sample per channel.
  std::size_t frameCount() const {
    return open_ ? streamedFrames_ : samples_.size() / static_cast<std::size_t>(channels_);
  }
  bool isStreamed() const { return static_cast<bool>(open_); }
  // A stream of its samples from the first; none unless it is streamed.
  std::unique_ptr<AudioStream> openStream() const { return open_ ? open_() : nullptr; }
  // Seconds.
  double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
  bool isPending() const { return pending_; }
  // A pending clip something tried to play: whoever makes clips may make it sooner.
  void want() const { wanted_ = pending_; }
  bool isWanted() const { return wanted_; }

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
  int channels_;
  int sampleRate_;
  bool pending_ = false;
  mutable bool wanted_ = false;
  std::size_t streamedFrames_ = 0;
  StreamOpener open_;
};

}  // namespace zibbo
