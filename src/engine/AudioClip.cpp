/*
 * Builds clips from finished PCM, from float samples or from a sine, plus two kinds that hold no
 * samples. Each factory ends in the one checking constructor, so the channel, rate and frame rules
 * hold however a clip is made; pending and streamed then set their own fields on the empty result.
 */
#include "engine/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace zibbo {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
  // The channel test comes first so that the modulo is not reached with zero channels.
  if ((channels != 1 && channels != 2) || sampleRate <= 0 || samples_.size() % static_cast<std::size_t>(channels) != 0)
    throw std::logic_error("AudioClip:create");
}

AudioClip AudioClip::fromFloat(std::string name, const std::vector<float>& samples, int channels, int sampleRate) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    // NaN would pass through the clamp and has no defined rounding, so it becomes silence.
    const float clamped = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
  });
  return AudioClip(std::move(name), std::move(pcm), channels, sampleRate);
}

AudioClip AudioClip::pending(std::string name, int channels) {
  AudioClip clip(std::move(name), {}, channels);
  clip.pending_ = true;
  return clip;
}

AudioClip AudioClip::streamed(std::string name, std::size_t frames, int channels, StreamOpener open) {
  if (!open) throw std::logic_error("AudioClip:create");
  AudioClip clip(std::move(name), {}, channels);
  clip.streamedFrames_ = frames;
  clip.open_ = std::move(open);
  return clip;
}

AudioClip AudioClip::tone(std::string name, float frequency, float seconds, float amplitude) {
  const auto frames = static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * kSampleRate));
  // A 0.1 s tone has 4410 frames and ramps of 220; the half-length limit keeps the ramps of a very
  // short tone from overlapping.
  const std::size_t ramp = std::min<std::size_t>(frames / 2, kSampleRate / 200);  // 5 ms
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    float gain = amplitude;
    if (ramp > 0) {
      const std::size_t edge = std::min(i, frames - 1 - i);
      if (edge < ramp) gain *= static_cast<float>(edge) / static_cast<float>(ramp);
    }
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / kSampleRate;
    out[i] = gain * static_cast<float>(std::sin(phase));
  }
  return fromFloat(std::move(name), out);
}

}  // namespace zibbo
