#include "art/Synth.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zibbo {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr int kTableBits = 11;
constexpr std::size_t kTableSize = std::size_t{1} << kTableBits;

const std::array<float, kTableSize + 1>& sineTable() {
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (std::size_t i = 0; i <= kTableSize; ++i)
      t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / kTableSize));
    return t;
  }();
  return table;
}

float sine(float phase) {  // phase 0..1
  const float x = phase * static_cast<float>(kTableSize);
  const auto i = static_cast<std::size_t>(x);
  const float f = x - static_cast<float>(i);
  const auto& t = sineTable();
  return t[i] + (t[i + 1] - t[i]) * f;
}

// Rounds off the jumps of square and saw waves, so that high notes do not alias harshly.
float blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

struct Oscillator {
  float phase = 0;
  std::uint32_t noise = 1;

  float next(Synth::Wave wave, float step, float duty) {
    float out = 0;
    switch (wave) {
      case Synth::Wave::Sine:
        out = sine(phase);
        break;
      case Synth::Wave::Triangle:
        out = 4.0f * std::abs(phase - 0.5f) - 1.0f;
        break;
      case Synth::Wave::Saw:
        out = 2.0f * phase - 1.0f - blep(phase, step);
        break;
      case Synth::Wave::Square: {
        out = phase < duty ? 1.0f : -1.0f;
        out += blep(phase, step);
        float shifted = phase + 1.0f - duty;
        if (shifted >= 1.0f) shifted -= 1.0f;
        out -= blep(shifted, step);
        out -= 2.0f * duty - 1.0f;  // a narrow pulse is not centred on zero
        break;
      }
      case Synth::Wave::Noise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        out = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
        break;
    }
    phase += step;  // steps stay below one, so one subtraction wraps it
    if (phase >= 1.0f) phase -= 1.0f;
    return out;
  }
};

// A state-variable filter in its stable (trapezoidal) form.
struct StateVariable {
  float ic1 = 0, ic2 = 0, g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0;
  void tune(float cutoff, float resonance) {
    cutoff = std::clamp(cutoff, 20.0f, kRate * 0.45f);
    g = std::tan(std::numbers::pi_v<float> * cutoff / kRate);
    k = 1.0f / std::max(resonance, 0.1f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  float next(float v0, Synth::Filter type) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    switch (type) {
      case Synth::Filter::LowPass:
        return v2;
      case Synth::Filter::BandPass:
        return v1;
      case Synth::Filter::HighPass:
        return v0 - k * v1 - v2;
      case Synth::Filter::None:
        break;
    }
    return v0;
  }
};

// The envelope as a ramp from one level to the next, sample by sample, without divisions.
class EnvelopeRamp {
 public:
  EnvelopeRamp(const Synth::Envelope& e, float heldSamples) : e_(e), held_(heldSamples) {
    attack_ = std::max(e.attack * kRate, 1.0f);
    decay_ = std::max(e.decay * kRate, 1.0f);
    release_ = std::max(e.release * kRate, 1.0f);
  }
  // Level at sample i; i only grows.
  float at(long i) {
    const auto x = static_cast<float>(i);
    if (x < held_) {
      if (x < attack_) return level_ = x * (1.0f / attack_);
      if (x < attack_ + decay_) return level_ = 1.0f - (1.0f - e_.sustain) * (x - attack_) * (1.0f / decay_);
      return level_ = e_.sustain;
    }
    if (!releasing_) {
      releasing_ = true;
      releaseFrom_ = level_;
      releaseStep_ = level_ / release_;
    }
    releaseFrom_ = std::max(0.0f, releaseFrom_ - releaseStep_);
    return releaseFrom_;
  }

 private:
  Synth::Envelope e_;
  float held_, attack_, decay_, release_;
  float level_ = 0;
  bool releasing_ = false;
  float releaseFrom_ = 0, releaseStep_ = 0;
};

// An echo, sample by sample, keeping only the last `delay` samples of dry plus echo:
// w[i] = feedback × (x + w)[i - d]. Runs over a whole buffer or a loop made in blocks alike.
class EchoRun {
 public:
  EchoRun(std::size_t delay, float feedback, float mix) : history_(delay, 0.0f), feedback_(feedback), mix_(mix) {}
  void run(float* s, std::size_t n) {
    const std::size_t d = history_.size();
    for (std::size_t i = 0; i < n; ++i, h_ = h_ + 1 == d ? 0 : h_ + 1) {
      const float wet = feedback_ * history_[h_];
      history_[h_] = s[i] + wet;
      s[i] += wet * mix_;
    }
  }
  const std::vector<float>& history() const { return history_; }

 private:
  std::vector<float> history_;
  std::size_t h_ = 0;
  float feedback_, mix_;
};

// Round a loop of `n` samples the echo's tail comes back at the start, each repeat `feedback`
// quieter: the first repeat, slot by slot of the delay. `history` holds the tail, slot
// (n - d + i) mod d for i.
std::vector<float> tailComingRound(const std::vector<float>& history, std::size_t n, float feedback) {
  const std::size_t d = history.size();
  const std::size_t shift = (n - d) % d;
  std::vector<float> back(d);
  for (std::size_t i = 0; i < d; ++i) back[i] = feedback * history[(shift + i) % d];
  return back;
}

// A rational curve close to tanh, cheap enough for whole music loops.
float softCurve(float x) {
  x = std::clamp(x, -3.0f, 3.0f);
  return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

}  // namespace

Synth::Synth(float seconds, int channels, bool loop) : channels_(channels), loop_(loop) {
  if (!(seconds > 0) || (channels != 1 && channels != 2)) throw std::logic_error("Synth:create");
  loopFrames_ = std::lround(seconds * kRate);
  samples_.assign(static_cast<std::size_t>(loopFrames_) * static_cast<std::size_t>(channels), 0.0f);
}

Synth::Synth(long frames, int channels, long first, long count)
    : channels_(channels), loop_(true), loopFrames_(frames), firstFrame_(first) {
  samples_.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(channels), 0.0f);
}

float Synth::midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Where a note made in one block of a loop got to, for the next block to go on from.
struct Synth::NoteProgress {
  bool made = false;
  long first = 0;  // the note's first frame: the same note
  long i = 0, at = 0;
  Oscillator a, b;
  StateVariable filter;
  float glideHz = 0, vibratoPhase = 0;
  EnvelopeRamp envelope{Synth::Envelope{}, 1.0f};
};

void Synth::play(const Note& n) {
  NoteProgress* progress = nullptr;
  if (progress_) {
    const std::size_t call = calls_++;
    if (progress_->size() <= call) progress_->resize(call + 1);
    progress = &(*progress_)[call];
  }
  const auto first = static_cast<long>(std::lround(n.start * kRate)) + startOffset_;
  const float duration = n.length + n.envelope.release;
  long count = static_cast<long>(std::ceil(duration * kRate));
  const auto size = loopFrames_;
  const long span = static_cast<long>(frames());
  long at = first;
  if (loop_) {
    at %= size;
    if (at < 0) at += size;
  }
  // A synth holding part of its loop makes the note only as far as that part needs (its
  // samples up to there are the same either way), and not at all when it misses the part.
  long firstNeeded = 0;
  if (firstFrame_ != 0 || span != size) {
    long needed = 0;
    firstNeeded = count;
    for (long round = 0; round * size < at + count; ++round) {
      const long from = std::max(firstFrame_ + round * size - at, 0L);
      const long to = std::min(firstFrame_ + span + round * size - at, count);
      if (from < to) {
        needed = to;
        firstNeeded = std::min(firstNeeded, from);
      }
    }
    count = needed;
    if (count == 0) return;
  }
  const float to = n.to > 0 ? n.to : n.from;
  const float glide = std::log(to / n.from);
  const float cutoffTo = n.cutoffTo > 0 ? n.cutoffTo : n.cutoffFrom;
  Oscillator a, b;
  a.noise = n.seed | 1u;
  b.noise = (n.seed * 2654435761u) | 1u;
  b.phase = 0.31f;
  StateVariable filter;
  const float leftGain = channels_ == 2 ? std::sqrt(0.5f * (1.0f - n.pan)) : 1.0f;
  const float rightGain = std::sqrt(0.5f * (1.0f + n.pan));
  const float detune = std::pow(2.0f, n.detuneCents / 1200.0f);
  const float vibratoDepth = std::pow(2.0f, n.vibratoCents / 1200.0f) - 1.0f;
  const float vibratoStep = n.vibratoHz / kRate;
  const float heldSamples = std::max(n.length, 1e-4f) * kRate;
  // The glide runs as a product, one factor a sample, until the note is released.
  const float glideStep = std::exp(glide / heldSamples);
  float glideHz = n.from;
  float vibratoPhase = 0;
  EnvelopeRamp envelope(n.envelope, heldSamples);
  long i = 0;
  // A note the block before made part of goes on from where it stopped: the same samples as
  // making it again from its start, without the work.
  if (progress && progress->made && progress->first == first && progress->i <= firstNeeded) {
    i = progress->i;
    at = progress->at;
    a = progress->a;
    b = progress->b;
    filter = progress->filter;
    glideHz = progress->glideHz;
    vibratoPhase = progress->vibratoPhase;
    envelope = progress->envelope;
  }
  for (; i < count; ++i, ++at) {
    if (loop_) {
      if (at >= size) at -= size;
    } else if (at >= size) {
      break;
    }
    float hz = glideHz;
    if (static_cast<float>(i) < heldSamples) glideHz *= glideStep;
    if (n.vibratoCents > 0) {
      hz *= 1.0f + vibratoDepth * sine(vibratoPhase);
      vibratoPhase += vibratoStep;
      if (vibratoPhase >= 1.0f) vibratoPhase -= 1.0f;
    }
    const float step = hz * (1.0f / kRate);
    float s = a.next(n.wave, step, n.duty);
    if (n.detuneCents != 0) s = 0.6f * s + 0.6f * b.next(n.wave, step * detune, n.duty);
    if (n.filter != Filter::None) {
      if (i % 32 == 0) {
        const float u = std::min(static_cast<float>(i) / heldSamples, 1.0f);
        filter.tune(n.cutoffFrom * std::pow(cutoffTo / n.cutoffFrom, u), n.resonance);
      }
      s = filter.next(s, n.filter);
    }
    s *= n.gain * envelope.at(i);
    if (at < 0) continue;  // a note that starts before the buffer, in a buffer that does not loop
    const long local = at - firstFrame_;
    if (local < 0 || local >= span) continue;
    const auto frame = static_cast<std::size_t>(local) * static_cast<std::size_t>(channels_);
    if (channels_ == 1) {
      samples_[frame] += s;
    } else {
      samples_[frame] += s * leftGain;
      samples_[frame + 1] += s * rightGain;
    }
  }
  if (progress) *progress = {true, first, i, at, a, b, filter, glideHz, vibratoPhase, envelope};
}

void Synth::setStartOffset(float seconds) { startOffset_ = std::lround(std::max(seconds, 0.0f) * kRate); }

void Synth::echo(float delaySeconds, float feedback, float mix) {
  const std::size_t n = samples_.size();
  const auto d = static_cast<std::size_t>(std::lround(delaySeconds * kRate)) * static_cast<std::size_t>(channels_);
  if (d == 0 || d >= n) return;
  EchoRun run(d, feedback, mix);
  run.run(samples_.data(), n);
  if (!loop_) return;
  // Round a loop the tail comes back at the start: added until it is too quiet to matter.
  std::vector<float> back = tailComingRound(run.history(), n, feedback);
  std::size_t i = 0;
  for (float level = feedback; level > 1e-3f && i < n; level *= feedback)
    for (std::size_t k = 0; k < d && i < n; ++k, ++i) {
      samples_[i] += back[k] * mix;
      back[k] *= feedback;
    }
}

void Synth::mix(const Synth& other, float atSeconds, float gain) {
  if (other.channels_ != channels_) throw std::logic_error("Synth:mix");
  const std::size_t n = samples_.size();
  std::size_t at =
      static_cast<std::size_t>(std::lround(std::max(atSeconds, 0.0f) * kRate)) * static_cast<std::size_t>(channels_);
  std::size_t done = 0;
  // In runs that do not cross the end, so that the loop stays simple enough to widen.
  while (done < other.samples_.size()) {
    if (at >= n) {
      if (!loop_) return;
      at %= n;
    }
    const std::size_t run = std::min(other.samples_.size() - done, n - at);
    float* to = samples_.data() + at;
    const float* from = other.samples_.data() + done;
    for (std::size_t i = 0; i < run; ++i) to[i] += from[i] * gain;
    done += run;
    at += run;
  }
}

void Synth::softClip(float drive) {
  for (float& s : samples_) s = softCurve(s * drive);
}

void Synth::normalize(float peak) {
  float most = 0;
  for (float s : samples_) most = std::max(most, std::abs(s));
  if (most <= 0) return;
  const float k = peak / most;
  for (float& s : samples_) s *= k;
}

namespace {
// As AudioClip::fromFloat rounds (half away from zero, clamped), without a library call a sample.
std::int16_t pcmOf(float s) {
  const float v = (s == s ? std::clamp(s, -1.0f, 1.0f) : 0.0f) * 32767.0f;
  return static_cast<std::int16_t>(v >= 0.0f ? v + 0.5f : v - 0.5f);
}
}  // namespace

AudioClip Synth::clip(std::string name) const {
  std::vector<std::int16_t> pcm(samples_.size());
  for (std::size_t i = 0; i < samples_.size(); ++i) pcm[i] = pcmOf(samples_[i]);
  return AudioClip(std::move(name), std::move(pcm), channels_);
}

AudioClip Synth::takeClip(std::string name) {
  constexpr std::size_t kStep = std::size_t{1} << 16;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto address = [](const float* p) { return reinterpret_cast<std::uintptr_t>(p); };
  // Whole pages of samples already converted go back to the system (they read as zeros after,
  // and nothing reads them); the clip's own pages are touched only as it fills.
  std::uintptr_t released = (address(samples_.data()) + page - 1) / page * page;
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples_.size());
  for (std::size_t from = 0; from < samples_.size(); from += kStep) {
    const std::size_t to = std::min(samples_.size(), from + kStep);
    for (std::size_t i = from; i < to; ++i) pcm.push_back(pcmOf(samples_[i]));
    const std::uintptr_t done = address(samples_.data() + to) / page * page;
    if (done > released) {
      madvise(reinterpret_cast<void*>(released), done - released, MADV_DONTNEED);
      released = done;
    }
  }
  std::vector<float>().swap(samples_);
  return AudioClip(std::move(name), std::move(pcm), channels_);
}

// What the first pass of a loop learns, for the second to make its samples a block at a time.
struct Synth::LoopPlan {
  long frames = 0;
  int channels = 1;
  std::size_t blockFrames = 0;
  std::function<void(Synth&)> play;
  LoopFinish finish;
  std::size_t delay = 0;  // the echo's, in samples; none at 0
  float gain = 1;         // to the peak
  // The start of the loop, where the echo's tail comes round (Synth::echo), finished: the end of
  // the first pass knows it.
  std::vector<std::int16_t> start;

  float curve(float x) const { return finish.drive == 0 ? x : softCurve(x * finish.drive); }
  // Calls `each(block, at)` for the blocks of [first, end) in order (first on a block's edge),
  // made and echoed by `echo`, which must have echoed all before `first`; `progress` holds
  // where the notes of the block before stopped.
  template <typename Each>
  void blocks(EchoRun& echo, std::vector<NoteProgress>& progress, long first, long end, Each&& each) const {
    for (; first < end; first += static_cast<long>(blockFrames)) {
      Synth block(frames, channels, first, std::min(static_cast<long>(blockFrames), frames - first));
      block.progress_ = &progress;
      play(block);
      if (delay) echo.run(block.samples_.data(), block.samples_.size());
      each(block.samples_, static_cast<std::size_t>(first) * static_cast<std::size_t>(channels));
    }
  }
  EchoRun freshEcho() const { return EchoRun(delay ? delay : 1, finish.echoFeedback, finish.echoMix); }
};

// Reads a planned loop in order, making each block as it is reached.
class Synth::LoopReader : public AudioStream {
 public:
  explicit LoopReader(std::shared_ptr<const LoopPlan> plan) : plan_(std::move(plan)), echo_(plan_->freshEcho()) {}

  std::size_t read(std::int16_t* out, std::size_t frames) override {
    const auto ch = static_cast<std::size_t>(plan_->channels);
    std::size_t done = 0;
    while (done < frames) {
      if (at_ == block_.size()) {
        if (next_ >= plan_->frames) break;
        makeBlock();
      }
      const std::size_t n = std::min(frames - done, (block_.size() - at_) / ch);
      std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(at_), n * ch, out + done * ch);
      at_ += n * ch;
      done += n;
    }
    return done;
  }

  void rewind() override {
    echo_ = plan_->freshEcho();
    progress_.clear();
    next_ = 0;
    block_.clear();
    at_ = 0;
  }

 private:
  void makeBlock() {
    const LoopPlan& p = *plan_;
    const long first = next_;
    next_ = std::min(p.frames, first + static_cast<long>(p.blockFrames));
    p.blocks(echo_, progress_, first, next_, [&](const std::vector<float>& samples, std::size_t at) {
      block_.resize(samples.size());
      for (std::size_t i = 0; i < samples.size(); ++i)
        block_[i] = at + i < p.start.size() ? p.start[at + i] : pcmOf(p.curve(samples[i]) * p.gain);
    });
    at_ = 0;
  }

  std::shared_ptr<const LoopPlan> plan_;
  EchoRun echo_;
  std::vector<NoteProgress> progress_;
  long next_ = 0;  // the first frame of the block to make next
  std::vector<std::int16_t> block_;
  std::size_t at_ = 0;  // the next sample of it to read
};

std::shared_ptr<const Synth::LoopPlan> Synth::planLoop(float seconds, int channels, std::function<void(Synth&)> play,
                                                       const LoopFinish& f, std::size_t blockFrames) {
  if (!(seconds > 0) || (channels != 1 && channels != 2) || blockFrames == 0 || !play)
    throw std::logic_error("Synth:create");
  auto plan = std::make_shared<LoopPlan>();
  plan->frames = std::lround(seconds * kRate);
  plan->channels = channels;
  plan->blockFrames = blockFrames;
  plan->play = std::move(play);
  plan->finish = f;
  const auto ch = static_cast<std::size_t>(channels);
  const std::size_t n = static_cast<std::size_t>(plan->frames) * ch;
  const auto d = static_cast<std::size_t>(std::lround(f.echoDelay * kRate)) * ch;
  const bool echoes = d != 0 && d < n;
  plan->delay = echoes ? d : 0;
  std::size_t rounds = 0;
  for (float level = f.echoFeedback; echoes && level > 1e-3f; level *= f.echoFeedback) ++rounds;
  const std::size_t head = echoes ? std::min(n, rounds * d) : 0;
  std::vector<float> start(head);
  float most = 0;
  EchoRun echo = plan->freshEcho();
  std::vector<NoteProgress> progress;
  plan->blocks(echo, progress, 0, plan->frames, [&](const std::vector<float>& block, std::size_t at) {
    for (std::size_t i = 0; i < block.size(); ++i) {
      if (at + i < head)
        start[at + i] = block[i];
      else
        most = std::max(most, std::abs(plan->curve(block[i])));
    }
  });
  if (echoes) {
    // As Synth::echo adds the tail round the start, each round `feedback` quieter.
    std::vector<float> back = tailComingRound(echo.history(), n, f.echoFeedback);
    for (std::size_t i = 0; i < head; ++i) {
      start[i] += back[i % d] * f.echoMix;
      back[i % d] *= f.echoFeedback;
      start[i] = plan->curve(start[i]);
      most = std::max(most, std::abs(start[i]));
    }
  }
  plan->gain = most > 0 ? f.peak / most : 1.0f;
  plan->start.resize(head);
  for (std::size_t i = 0; i < head; ++i) plan->start[i] = pcmOf(start[i] * plan->gain);
  return plan;
}

AudioClip Synth::makeLoop(std::string name, float seconds, int channels, const std::function<void(Synth&)>& play,
                          const LoopFinish& finish, std::size_t blockFrames) {
  const auto plan = planLoop(seconds, channels, play, finish, blockFrames);
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(plan->frames) * static_cast<std::size_t>(channels));
  LoopReader(plan).read(pcm.data(), static_cast<std::size_t>(plan->frames));
  return AudioClip(std::move(name), std::move(pcm), channels);
}

AudioClip Synth::streamLoop(std::string name, float seconds, int channels, std::function<void(Synth&)> play,
                            const LoopFinish& finish, std::size_t blockFrames) {
  std::shared_ptr<const LoopPlan> plan = planLoop(seconds, channels, std::move(play), finish, blockFrames);
  const auto frames = static_cast<std::size_t>(plan->frames);
  return AudioClip::streamed(std::move(name), frames, channels,
                             [plan = std::move(plan)] { return std::make_unique<LoopReader>(plan); });
}

}  // namespace zibbo
