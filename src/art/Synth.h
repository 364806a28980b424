#pragma once
// A small synthesiser for the game's sounds: notes of simple waves (or noise) with pitch
// glides, vibrato, an ADSR envelope and a swept filter, mixed into a buffer, then shaped by
// echo, soft clipping and normalising. A looping buffer folds notes that run past its end
// back to its start, so music loops without a seam.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"

namespace zibbo {

class Synth {
 public:
  enum class Wave { Sine, Triangle, Square, Saw, Noise };
  enum class Filter { None, LowPass, BandPass, HighPass };

  struct Envelope {
    float attack = 0.004f;  // seconds to full level
    float decay = 0.08f;    // seconds from full to sustain
    float sustain = 0.0f;   // level while held, 0..1
    float release = 0.04f;  // seconds to silence after the note's length
  };

  struct Note {
    Wave wave = Wave::Sine;
    float start = 0;      // seconds
    float length = 0.1f;  // seconds held, before the release
    float from = 440.0f;  // Hz at the start
    float to = 0;         // Hz at the end of the length (0: no glide)
    float gain = 0.5f;
    Envelope envelope{};
    float duty = 0.5f;  // of square waves
    float vibratoHz = 0, vibratoCents = 0;
    float detuneCents = 0;  // a second oscillator this far sharp thickens the tone
    Filter filter = Filter::None;
    float cutoffFrom = 2000, cutoffTo = 0, resonance = 0.7f;  // cutoffTo 0: no sweep
    float pan = 0;                                            // -1 left .. 1 right, for stereo buffers
    std::uint32_t seed = 1;                                   // noise
  };

  // Throws std::logic_error("Synth:create") unless the length is positive and channels 1 or 2.
  Synth(float seconds, int channels = 1, bool loop = false);

  void play(const Note& note);
  // Notes played from now on start this much later (the same part again further on).
  void setStartOffset(float seconds);
  // A feedback echo (loops fold it round too).
  void echo(float delaySeconds, float feedback, float mix);
  // Gentle saturation: `drive` times louder at low levels, peaks rounded off below ±1.
  void softClip(float drive);
  // Scales so that the loudest sample is `peak` (0..1).
  void normalize(float peak);
  // Adds another buffer of as many channels, starting at `atSeconds`; a looping buffer folds
  // what runs past its end round to its start.
  void mix(const Synth& other, float atSeconds, float gain = 1.0f);

  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  int channels() const { return channels_; }
  float seconds() const { return static_cast<float>(frames()) / static_cast<float>(AudioClip::kSampleRate); }
  const std::vector<float>& samples() const { return samples_; }
  AudioClip clip(std::string name) const;
  // The same clip, the synth's own samples let go as they are converted (so that a long loop
  // is never held whole in both forms); the synth is left empty.
  AudioClip takeClip(std::string name);

  // A note of the equal-tempered scale: 69 is A4 (440 Hz).
  static float midi(float note);

  // How a loop is finished: an echo (no echo at a delay of 0), soft clipping (none at a drive
  // of 0), then normalising to `peak`.
  struct LoopFinish {
    float echoDelay = 0, echoFeedback = 0, echoMix = 0;
    float drive = 0;
    float peak = 1;
  };
  // The loop `play` writes, finished, made a block of `blockFrames` at a time: the same samples
  // as playing it all into one buffer and finishing that, without ever holding the loop whole
  // as floats. `play` is called twice for every block, each time on a synth that holds only
  // that block of the loop.
  static AudioClip makeLoop(std::string name, float seconds, int channels, const std::function<void(Synth&)>& play,
                            const LoopFinish& finish, std::size_t blockFrames = kLoopBlockFrames);
  static constexpr std::size_t kLoopBlockFrames = std::size_t{1} << 16;
  // The same loop as a clip made while it plays, a block of `blockFrames` at a time, each time
  // round: only the first pass's findings are held. `play` must stay callable from any thread
  // for as long as the clip lives.
  static AudioClip streamLoop(std::string name, float seconds, int channels, std::function<void(Synth&)> play,
                              const LoopFinish& finish, std::size_t blockFrames = kStreamBlockFrames);
  static constexpr std::size_t kStreamBlockFrames = std::size_t{1} << 13;

 private:
  struct LoopPlan;
  class LoopReader;
  struct NoteProgress;
  static std::shared_ptr<const LoopPlan> planLoop(float seconds, int channels, std::function<void(Synth&)> play,
                                                  const LoopFinish& finish, std::size_t blockFrames);
  // A looping synth of `frames` holding only frames [first, first + count) of it.
  Synth(long frames, int channels, long first, long count);

  int channels_;
  bool loop_;
  long startOffset_ = 0;        // sample frames
  long loopFrames_ = 0;         // of the whole buffer, of which samples_ holds...
  long firstFrame_ = 0;         // ...the frames from this one on
  std::vector<float> samples_;  // interleaved
  // A block of a loop: where each note (by the order it is played in) got to in the block
  // before, and how many notes this block has played.
  std::vector<NoteProgress>* progress_ = nullptr;
  std::size_t calls_ = 0;
};

}  // namespace zibbo
