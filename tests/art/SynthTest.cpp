/*
 * Checks the synthesiser by measuring what it renders: pitch by counting zero crossings, loudness
 * by taking peaks over windows of samples. Notes are played into a Synth's buffer, then echo, soft
 * clipping and normalising work on the whole buffer before it becomes a clip. Loops can also be
 * made or streamed a block at a time, and those must match the whole-buffer result exactly. Window
 * positions are sample numbers at 44100 a second, so 4410 is a tenth of a second in mono.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "art/Synth.h"

namespace zibbo {
namespace {

// Counts changes of sign between neighbouring samples in [from, to). Zero counts as positive, so
// silence gives no crossings. A steady tone crosses twice a period, which makes the count divided
// by twice the seconds its frequency.
int zeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
  return n;
}

// Gives the largest absolute sample in [from, to), or 0 for an empty range. The positions count
// samples and not frames, so in a stereo buffer both channels are taken together.
float peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float p = 0;
  for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

TEST(Synth, PlaysNotesAtTheirPitch) {
  for (Synth::Wave wave : {Synth::Wave::Sine, Synth::Wave::Triangle, Synth::Wave::Square, Synth::Wave::Saw}) {
    Synth s(1.0f);
    s.play({.wave = wave,
            .length = 0.9f,
            .from = 440,
            .gain = 0.5f,
            .envelope = {.attack = 0.01f, .decay = 0.01f, .sustain = 1, .release = 0.05f}});
    // Half a second in the middle of the note: 220 periods, two crossings each.
    EXPECT_NEAR(zeroCrossings(s.samples(), 11025, 33075), 440, 4) << static_cast<int>(wave);
  }
  // Note 69 is the A at 440 Hz, and twelve semitones up doubles it, so 81 gives 880.
  EXPECT_NEAR(Synth::midi(69), 440.0f, 1e-3f);
  EXPECT_NEAR(Synth::midi(81), 880.0f, 1e-2f);
}

TEST(Synth, GlidesFromOnePitchToTheOther) {
  Synth s(1.0f);
  s.play({.length = 1.0f,
          .from = 200,
          .to = 800,
          .gain = 0.5f,
          .envelope = {.attack = 0.001f, .decay = 0.001f, .sustain = 1, .release = 0.01f}});
  // Both windows last a tenth of a second, so 43 crossings would mean 43 / 0.1 / 2 = 215 Hz. The
  // tolerances are wide because the pitch moves inside a window: a glide even in hertz averages
  // 230 in the first tenth and 770 in the last, one even in semitones about 214 and 747.
  const int early = zeroCrossings(s.samples(), 0, 4410);
  const int late = zeroCrossings(s.samples(), 39690, 44100);
  EXPECT_NEAR(early / 0.1f / 2, 215, 25);
  EXPECT_NEAR(late / 0.1f / 2, 760, 50);
}

TEST(Synth, EnvelopeShapesTheNoteAndReleasesToSilence) {
  Synth s(1.0f);
  s.play({.start = 0.1f,
          .length = 0.3f,
          .from = 500,
          .gain = 0.8f,
          .envelope = {.attack = 0.05f, .decay = 0.1f, .sustain = 0.5f, .release = 0.1f}});
  // The note starts at sample 4410. Its attack ends 2205 samples later and its decay 6615 after
  // the start, so the window from 8820 sees sustain alone, 0.8 * 0.5 = 0.4. The release begins
  // when the length is over, at 13230, and ends at 17640, just before the last window.
  const auto& v = s.samples();
  EXPECT_EQ(peak(v, 0, 4400), 0.0f) << "nothing before the start";
  EXPECT_NEAR(peak(v, 4410 + 2205, 4410 + 2646), 0.8f, 0.05f) << "full level after the attack";
  EXPECT_NEAR(peak(v, 4410 + 8820, 4410 + 13000), 0.4f, 0.03f) << "sustain";
  EXPECT_EQ(peak(v, 4410 + 17700, v.size()), 0.0f) << "silent after the release";
}

TEST(Synth, LoopsFoldTheTailRoundToTheStart) {
  // The same note goes into a plain buffer and a looping one. It starts at 0.9 and lasts 0.3
  // seconds, so 0.2 seconds run past the end: the plain buffer drops them, the loop adds them from
  // its start.
  Synth once(1.0f, 1, false), loop(1.0f, 1, true);
  const Synth::Note late{.start = 0.9f,
                         .length = 0.3f,
                         .from = 300,
                         .gain = 0.5f,
                         .envelope = {.attack = 0.01f, .decay = 0.01f, .sustain = 1, .release = 0.01f}};
  once.play(late);
  loop.play(late);
  EXPECT_EQ(peak(once.samples(), 0, 4410), 0.0f);
  EXPECT_GT(peak(loop.samples(), 0, 4410), 0.4f);

  // The note at 0.8 echoes 0.3 seconds later, at 1.1, which in a loop of one second is 0.1, or
  // sample 4410. The note itself is too short to reach that window.
  Synth echo(1.0f, 1, true);
  echo.play({.start = 0.8f, .length = 0.05f, .from = 300, .gain = 0.5f});
  echo.echo(0.3f, 0.5f, 1.0f);
  EXPECT_GT(peak(echo.samples(), 4410, 8820), 0.1f) << "the echo comes back round at the start";
}

TEST(Synth, MixesNormalisesAndStereoPans) {
  Synth left(0.5f, 2), extra(0.5f, 2);
  left.play({.length = 0.4f,
             .from = 400,
             .gain = 0.5f,
             .envelope = {.attack = 0.01f, .decay = 0.01f, .sustain = 1},
             .pan = -1});
  float l = 0, r = 0;
  // Stereo samples are interleaved, left then right, so a step of two moves one frame. With the
  // pan at -1 the right side must stay all but silent.
  for (std::size_t i = 0; i < left.samples().size(); i += 2) {
    l = std::max(l, std::abs(left.samples()[i]));
    r = std::max(r, std::abs(left.samples()[i + 1]));
  }
  EXPECT_GT(l, 0.4f);
  EXPECT_LT(r, 1e-3f);
  extra.play({.length = 0.4f, .from = 400, .gain = 0.5f, .envelope = {.attack = 0.01f, .decay = 0.01f, .sustain = 1}});
  left.mix(extra, 0);
  left.normalize(0.7f);
  // The peak is taken over both channels after the mix, so normalising has to scale left and right
  // by what the louder one needs.
  EXPECT_NEAR(peak(left.samples(), 0, left.samples().size()), 0.7f, 1e-5f);
  Synth mono(0.5f);
  // Mixing needs equal channel counts, a synth needs a length above zero, and three channels are
  // refused. Each breach throws std::logic_error.
  EXPECT_THROW(left.mix(mono, 0), std::logic_error);
  EXPECT_THROW(Synth(0.0f), std::logic_error);
  EXPECT_THROW(Synth(1.0f, 3), std::logic_error);
}

TEST(Synth, SoftClipKeepsPeaksInsideAndTheSign) {
  Synth s(0.2f);
  // A gain of 3 drives the samples well past full scale, so the bound below is met through the
  // clipping and not because the note was quiet.
  s.play({.length = 0.15f, .from = 100, .gain = 3.0f, .envelope = {.attack = 0.001f, .decay = 0.001f, .sustain = 1}});
  s.softClip(2.0f);
  EXPECT_LE(peak(s.samples(), 0, s.samples().size()), 1.0f + 1e-6f);
  const AudioClip clip = s.clip("loud");
  EXPECT_EQ(clip.name(), "loud");
  EXPECT_EQ(clip.frameCount(), s.frames());
}

// Taking the clip gives the same samples, of a long stereo loop too, and empties the synth.
TEST(Synth, TakingTheClipGivesTheSameSamplesAndEmptiesTheSynth) {
  for (const auto& [seconds, channels] : {std::pair{0.01f, 1}, std::pair{3.0f, 2}}) {
    Synth s(seconds, channels, true);
    s.play({.wave = Synth::Wave::Saw, .length = seconds, .from = 220, .gain = 1.5f});
    // The copy has to be made first, because takeClip leaves the synth with no frames.
    const AudioClip copy = s.clip("copy");
    const AudioClip taken = s.takeClip("taken");
    EXPECT_EQ(taken.samples(), copy.samples()) << seconds;
    EXPECT_EQ(taken.channels(), channels);
    EXPECT_EQ(s.frames(), 0u);
  }
}

// A loop made a block at a time equals the same loop played into one buffer and finished there,
// sample for sample: notes across block edges and round the end, long filtered pads, repeats
// of a part further on, an echo whose tail comes round, soft clipping or none.
TEST(Synth, ALoopMadeInBlocksEqualsTheLoopMadeWhole) {
  using W = Synth::Wave;
  // The same notes are handed to the whole, block and streamed renderings, so a difference can
  // come only from how they are rendered. The function keeps no state between calls and plays the
  // same notes each time.
  const auto play = [](Synth& s) {
    for (int repeat = 0; repeat < 2; ++repeat) {
      // The offset is added to the starts that follow, so the second pad begins at 0.65. With its
      // length and release it runs to 1.85, well past the loop's 1.25 seconds, and has to come
      // round.
      s.setStartOffset(0.6f * static_cast<float>(repeat));
      s.play({.wave = W::Saw,
              .start = 0.05f,
              .length = 0.9f,
              .from = 220,
              .to = 330,
              .gain = 0.4f,
              .envelope = {.attack = 0.2f, .decay = 0.1f, .sustain = 0.7f, .release = 0.3f},
              .vibratoHz = 5,
              .vibratoCents = 20,
              .detuneCents = 9,
              .filter = Synth::Filter::LowPass,
              .cutoffFrom = 700,
              .cutoffTo = 1500,
              .pan = -0.4f});
      s.play({.wave = W::Noise, .start = 0.3f, .length = 0.05f, .gain = 0.3f, .pan = 0.5f, .seed = 7u});
    }
    // Back to zero, or the two notes below would start 0.6 seconds late.
    s.setStartOffset(0);
    // Round the end of the loop, back to its start.
    s.play({.wave = W::Square, .start = 1.1f, .length = 0.4f, .from = 440, .gain = 0.6f, .duty = 0.3f});
    // This short note lies at the loop's very start, on top of the square note, which lasts until
    // 1.5 and so reaches 0.25 seconds into the next round.
    s.play({.wave = W::Sine, .start = 0.0f, .length = 0.02f, .from = 880, .gain = 0.9f});
  };
  // An echo delay or drive of 0 leaves that step out. The loop has 55125 frames, which none of the
  // smaller block sizes divides, so the last block is a short one; 1 << 16 holds the loop in one
  // block. The echo of 2 seconds is longer than the loop itself.
  const struct {
    int channels;
    float echoDelay, echoFeedback, echoMix, drive;
    std::size_t blockFrames;
  } cases[] = {
      {2, 0.25f, 0.35f, 0.3f, 0.0f, 4096}, {2, 0.25f, 0.35f, 0.3f, 1.2f, 1000},     {1, 0.1f, 0.6f, 0.5f, 2.0f, 777},
      {1, 0.0f, 0.0f, 0.0f, 0.0f, 3000},   {2, 0.3f, 0.25f, 0.18f, 1.2f, 1u << 16}, {1, 2.0f, 0.5f, 0.5f, 0.0f, 5000},
  };
  constexpr float kSeconds = 1.25f;
  for (const auto& c : cases) {
    Synth whole(kSeconds, c.channels, true);
    play(whole);
    // Echo, clipping and normalising must run in this order to match LoopFinish: clipping is not
    // linear, so doing it before the echo or after the scaling gives other samples.
    if (c.echoDelay > 0) whole.echo(c.echoDelay, c.echoFeedback, c.echoMix);
    if (c.drive > 0) whole.softClip(c.drive);
    whole.normalize(0.6f);
    const AudioClip expected = whole.clip("loop");
    const Synth::LoopFinish finish{
        .echoDelay = c.echoDelay, .echoFeedback = c.echoFeedback, .echoMix = c.echoMix, .drive = c.drive, .peak = 0.6f};
    const AudioClip made = Synth::makeLoop("loop", kSeconds, c.channels, play, finish, c.blockFrames);
    EXPECT_EQ(made.channels(), c.channels);
    // Compared inside EXPECT_TRUE so that a failure prints the message and not tens of thousands
    // of samples.
    EXPECT_TRUE(made.samples() == expected.samples()) << "blocks of " << c.blockFrames << ", echo " << c.echoDelay;

    // Streamed, read in uneven pieces, to the end, past it, and again from the start.
    const AudioClip streamed = Synth::streamLoop("loop", kSeconds, c.channels, play, finish, c.blockFrames);
    ASSERT_TRUE(streamed.isStreamed());
    EXPECT_TRUE(streamed.samples().empty());
    EXPECT_EQ(streamed.frameCount(), expected.frameCount());
    const std::unique_ptr<AudioStream> stream = streamed.openStream();
    const auto ch = static_cast<std::size_t>(c.channels);
    for (int pass = 0; pass < 2; ++pass) {
      // Room for 64 frames more than the loop has, so a stream that runs on past its end gives a
      // wrong count instead of being cut off by the buffer.
      std::vector<std::int16_t> read(expected.samples().size() + 64 * ch, 0);
      std::size_t frames = 0;
      // Each request is cut to the room left. After 1, 333 and 5000 frames the last one asks for
      // 49855, though the loop has 49791 to give.
      for (std::size_t piece : {std::size_t{1}, std::size_t{333}, std::size_t{5000}, read.size()})
        frames += stream->read(read.data() + frames * ch, std::min(piece, read.size() / ch - frames));
      EXPECT_EQ(frames, expected.frameCount()) << "pass " << pass;
      read.resize(frames * ch);
      EXPECT_TRUE(read == expected.samples()) << "streamed in blocks of " << c.blockFrames << ", pass " << pass;
      // At the end a read gives 0 frames and does not start the loop again by itself; the rewind
      // after it is what makes the second pass possible.
      EXPECT_EQ(stream->read(read.data(), 10), 0u);
      stream->rewind();
    }
  }
}

TEST(Synth, NoiseRepeatsFromItsSeed) {
  // Every call renders with a new synth, so equal results rest on the seed and not on state left
  // from an earlier note.
  auto render = [](std::uint32_t seed) {
    Synth s(0.1f);
    s.play({.wave = Synth::Wave::Noise,
            .length = 0.08f,
            .gain = 0.5f,
            .filter = Synth::Filter::BandPass,
            .cutoffFrom = 1000,
            .cutoffTo = 3000,
            .seed = seed});
    return s.samples();
  };
  EXPECT_EQ(render(7), render(7));
  EXPECT_NE(render(7), render(8));
}

}  // namespace
}  // namespace zibbo
