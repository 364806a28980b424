/*
 * Builds a film's two sound tracks as sample buffers. The music path synthesises a four-bar loop
 * from the film's score and chapter, then repeats it under a fade envelope. The effects path walks
 * the shots, looks up the cues for each kind and mixes the named clips in at the shot's start
 * time. Both work in floats at the full AudioClip rate and are halved in the last step, so
 * framesFor gives them buffers of even length. Nothing is kept from one call to the next.
 */
#include "art/FilmScore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "art/SoundLibrary.h"
#include "art/Synth.h"

namespace zibbo {

namespace {

using W = Synth::Wave;
using F = Synth::Filter;
using K = StoryBook::Kind;

// Roots and chords are read by the same bar index, so entry n of one has to fit entry n of the
// other: in the tense tune, root 45 is an A under the A minor chord 57, 60, 64.
struct Tune {
  float beat;                  // seconds
  std::array<float, 4> roots;  // bass roots (midi), one chord a bar
  std::array<std::array<float, 3>, 4> chords;
  bool drums;
  W lead;
};

Tune tuneFor(StoryBook::Score score) {
  switch (score) {
    case StoryBook::Score::Tense:
      return {
          60.0f / 96.0f, {45, 41, 43, 40}, {{{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}}}, true, W::Square};
    case StoryBook::Score::Dreamy:
      return {
          60.0f / 84.0f, {41, 45, 38, 43}, {{{57, 60, 65}, {57, 60, 64}, {57, 62, 65}, {55, 59, 62}}}, false, W::Sine};
    case StoryBook::Score::Triumph:
      return {60.0f / 124.0f,
              {41, 43, 45, 36},
              {{{57, 60, 65}, {59, 62, 67}, {60, 64, 69}, {55, 60, 64}}},
              true,
              W::Triangle};
    case StoryBook::Score::Bright:
    default:
      return {60.0f / 112.0f,
              {36, 45, 41, 43},
              {{{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}}},
              true,
              W::Triangle};
  }
}

// Four bars of the tune, looping; the lead's notes come from the chapter, so each film has
// its own melody over the mood's chords.
Synth loopFor(const StoryBook::Film& film) {
  const Tune t = tuneFor(film.score);
  const float bar = t.beat * 4;
  Synth s(bar * 4, 1, true);
  // Unsigned overflow wraps, and the generator relies on that. The seed depends on the chapter
  // alone, so the same chapter gets the same melody each time.
  std::uint32_t seed = 2654435761u * static_cast<std::uint32_t>(film.chapter + 3);
  const auto pick = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    // The upper 16 bits are used because the low bits of this kind of generator repeat in short
    // cycles.
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  for (int b = 0; b < 4; ++b) {
    const float t0 = static_cast<float>(b) * bar;
    const auto& chord = t.chords[static_cast<std::size_t>(b)];
    for (float tone : chord)
      s.play({.wave = W::Saw,
              .start = t0,
              .length = bar - 0.15f,
              .from = Synth::midi(tone),
              .gain = 0.05f,
              .envelope = {.attack = 0.3f, .decay = 0.4f, .sustain = 0.7f, .release = 0.4f},
              .detuneCents = 7,
              .filter = F::LowPass,
              .cutoffFrom = 900,
              .cutoffTo = 1400});
    // The third beat rises seven semitones to the fifth, so a bar on root 45 plays 45, 45, 52, 45.
    for (int beat = 0; beat < 4; ++beat)
      s.play({.wave = W::Triangle,
              .start = t0 + static_cast<float>(beat) * t.beat,
              .length = t.beat * 0.6f,
              .from = Synth::midi(t.roots[static_cast<std::size_t>(b)] + (beat == 2 ? 7.0f : 0.0f)),
              .gain = 0.3f,
              .envelope = {.attack = 0.005f, .decay = 0.2f, .sustain = 0.5f, .release = 0.06f}});
    // The lead: eighths and quarters on the chord's tones, an octave up.
    float at = 0;
    // Steps are exact halves of a beat, so the sum has no rounding error. A full-beat note may
    // start at 3.5 and then rings into the next bar.
    while (at < 4.0f) {
      // Each step draws a length, then one chance in five of a rest, then a chord tone if it
      // sounds. The draws share one seed, so adding or reordering them changes every later note.
      const float length = pick(3) == 0 ? 1.0f : 0.5f;
      if (pick(5) != 0) {
        const float note = chord[static_cast<std::size_t>(pick(3))] + 12.0f;
        s.play({.wave = t.lead,
                .start = t0 + at * t.beat,
                .length = length * t.beat * 0.8f,
                .from = Synth::midi(note),
                .gain = t.lead == W::Square ? 0.06f : 0.16f,
                .envelope = {.attack = 0.01f, .decay = 0.15f, .sustain = 0.55f, .release = 0.1f},
                .duty = 0.3f,
                .vibratoHz = 5.5f,
                .vibratoCents = 10,
                .filter = t.lead == W::Square ? F::LowPass : F::None,
                .cutoffFrom = 2600});
      }
      at += length;
    }
    if (t.drums)
      for (int beat = 0; beat < 4; ++beat) {
        const float bt = t0 + static_cast<float>(beat) * t.beat;
        // The low drum, falling from 150 to 45 Hz, marks beats 0 and 2; the noise tick below comes
        // half a beat after each of the four.
        if (beat % 2 == 0)
          s.play({.wave = W::Sine,
                  .start = bt,
                  .length = 0.09f,
                  .from = 150,
                  .to = 45,
                  .gain = 0.5f,
                  .envelope = {.attack = 0.001f, .decay = 0.12f, .sustain = 0, .release = 0.03f}});
        s.play({.wave = W::Noise,
                .start = bt + t.beat * 0.5f,
                .length = 0.015f,
                .gain = 0.08f,
                .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0, .release = 0.02f},
                .filter = F::HighPass,
                .cutoffFrom = 7000,
                .seed = static_cast<std::uint32_t>(b * 4 + beat + 1)});
      }
  }
  // The echo goes in before the level is set, so that its repeats count towards that level.
  s.echo(t.beat * 0.75f, 0.22f, 0.15f);
  s.normalize(0.55f);
  return s;
}

// Half the rate: pairs of samples averaged, which also keeps what is above the new limit out.
std::vector<float> halved(const std::vector<float>& at44k) {
  // An odd last sample would have no partner and be dropped.
  std::vector<float> out(at44k.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (at44k[2 * i] + at44k[2 * i + 1]);
  return out;
}

// Clearing the lowest bit rounds down to an even count, so halved can pair every sample. A
// negative length gives an empty track.
std::size_t framesFor(double seconds) {
  return static_cast<std::size_t>(std::max(0.0, seconds) * AudioClip::kSampleRate) & ~std::size_t{1};
}

// The effect each kind of shot starts with, and when (seconds into the shot).
struct Cue {
  const char* clip;
  float at;
  float gain;
};

// Times and gains are per shot kind, and a kind may have several cues or, like Sleep, none. The
// names must be ones that SoundLibrary::make knows.
std::vector<Cue> cuesFor(K kind) {
  switch (kind) {
    case K::Title:
      return {{"storyStepCompleted", 0.1f, 0.6f}};
    case K::Hop:
      return {{"zibboBounce", 0.2f, 0.8f}, {"zibboBounce", 0.7f, 0.6f}};
    case K::Worry:
      return {{"redPlasmaWarn", 0.1f, 0.35f}};
    case K::CeilingDown:
      return {{"drillPress", 0.05f, 0.9f}};
    case K::CeilingUp:
      return {{"redPlasmaRetract", 0.05f, 0.9f}, {"fanfareA", 0.9f, 0.6f}};
    case K::Dullbones:
      return {{"dullBones", 0.1f, 0.9f}};
    case K::March:
      return {{"stoneRumble", 0.1f, 0.8f}, {"dullBones", 0.9f, 0.7f}};
    case K::Burst:
      return {{"zibboLand", 0.15f, 0.7f}, {"bombExplode", 0.6f, 0.8f}, {"fanfareA", 1.1f, 0.5f}};
    case K::Cheer:
      return {{"fireworks1", 0.1f, 0.8f}, {"fanfare02", 0.3f, 0.6f}};
    case K::Tobb:
      return {{"tobbClick", 0.1f, 0.8f}};
    case K::CloseUp:
      return {{"transport", 0.05f, 0.5f}};
    case K::Sleep:
      return {};
    case K::Magic:
      return {{"weddied", 0.2f, 0.8f}};
    case K::Meet:
      return {{"fanfareFull", 0.4f, 0.6f}};
    case K::Ending:
      return {{"storyStepCompleted", 0.3f, 0.6f}};
  }
  return {};
}

}  // namespace

AudioClip FilmScore::music(const StoryBook::Film& film, double seconds) {
  const Synth loop = loopFor(film);
  const std::vector<float>& tune = loop.samples();
  std::vector<float> out(framesFor(seconds));
  const float fadeIn = 0.6f * AudioClip::kSampleRate, fadeOut = 2.6f * AudioClip::kSampleRate;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float left = static_cast<float>(out.size() - i);
    // The lowest of the three wins: full level, the 0.6 s rise or the 2.6 s fall. In a film
    // shorter than 3.2 s the ramps cross below full level; at 2 s the loudest point is about 0.63.
    const float gain = std::min({1.0f, static_cast<float>(i) / fadeIn, left / fadeOut});
    // The modulo repeats the loop, and the empty check keeps it from dividing by zero.
    out[i] = tune.empty() ? 0.0f : tune[i % tune.size()] * gain;
  }
  return AudioClip::fromFloat("film music " + std::to_string(film.chapter), halved(out), 1, kSampleRate);
}

AudioClip FilmScore::effects(const StoryBook::Film& film, double seconds) {
  std::vector<float> out(framesFor(seconds));
  std::map<std::string, AudioClip> made;
  const std::vector<int>& cuts = StoryBook::cuts(film.chapter);
  for (std::size_t shot = 0; shot < film.shots.size(); ++shot) {
    // Cut k - 1 is where shot k begins, and the first shot begins at 0. Once the list has run out,
    // the last cut serves.
    const double start = shot == 0 ? 0.0 : cuts[std::min(shot, cuts.size()) - 1] / StoryBook::kFilmFramesPerSecond;
    for (const Cue& cue : cuesFor(film.shots[shot].kind)) {
      auto it = made.find(cue.clip);
      // A clip is made once per track however many cues use it, as with the two bounces of a hop.
      if (it == made.end()) it = made.emplace(cue.clip, SoundLibrary::make(cue.clip)).first;
      const AudioClip& clip = it->second;
      // Nothing here resamples, so a clip at another rate is left out rather than played at the
      // wrong pitch.
      if (clip.sampleRate() != AudioClip::kSampleRate) continue;
      const auto first = static_cast<std::size_t>((start + cue.at) * AudioClip::kSampleRate);
      const std::vector<std::int16_t>& samples = clip.samples();
      const auto channels = static_cast<std::size_t>(clip.channels());
      // A clip that outlasts the film is cut off at the buffer's end.
      for (std::size_t f = 0; f < clip.frameCount() && first + f < out.size(); ++f) {
        float sum = 0;
        for (std::size_t ch = 0; ch < channels; ++ch) sum += samples[f * channels + ch];
        // Channels are averaged to mono and 16-bit values scaled to about -1 to 1, then added to
        // what earlier cues left there.
        out[first + f] += cue.gain * sum / (32767.0f * static_cast<float>(channels));
      }
    }
  }
  // Cues that overlap may add up past full scale: the track is brought back under it.
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  // One factor serves the whole track, which keeps the cues' balance: a peak of 1.2 scales
  // everything by 0.75. Quieter tracks are not raised.
  if (peak > 0.9f)
    for (float& v : out) v *= 0.9f / peak;
  return AudioClip::fromFloat("film effects " + std::to_string(film.chapter), halved(out), 1, kSampleRate);
}

}  // namespace zibbo
