/*
 * Pins down the sample layout of AudioClip and the lookup rules of AudioClipRegistry. Clips hold
 * interleaved 16-bit samples, and length and frame count are worked out from the sample count,
 * channels and rate. Float input and generated tones are checked on the stored integers. The
 * registry keeps one shared clip per name, and tests compare pointers to tell which clip a lookup
 * returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioClipRegistry.h"

namespace zibbo {
namespace {

struct LengthCase {
  const char* what;
  std::size_t samples;
  int channels;
  int rate;
  double seconds;
};

TEST(AudioClip, LengthCountsFramesNotSamples) {
  const LengthCase cases[] = {
      {"mono second", 44100, 1, 44100, 1.0},
      {"stereo second", 88200, 2, 44100, 1.0},
      {"half second at 22050", 11025, 1, 22050, 0.5},
      {"empty", 0, 2, 44100, 0.0},
  };
  for (const auto& c : cases) {
    const AudioClip clip("c", std::vector<std::int16_t>(c.samples), c.channels, c.rate);
    EXPECT_DOUBLE_EQ(clip.length(), c.seconds) << c.what;
    // Stereo takes two samples a frame: 88200 samples are 44100 frames, one second at 44100.
    EXPECT_EQ(clip.frameCount(), c.samples / static_cast<std::size_t>(c.channels)) << c.what;
  }
}

TEST(AudioClip, RejectsImpossibleLayouts) {
  EXPECT_THROW(AudioClip("c", {}, 0), std::logic_error);
  EXPECT_THROW(AudioClip("c", {}, 3), std::logic_error);
  EXPECT_THROW(AudioClip("c", {}, 1, 0), std::logic_error);
  EXPECT_THROW(AudioClip("c", {1, 2, 3}, 2), std::logic_error);  // half a stereo frame
}

TEST(AudioClip, FloatSamplesAreClampedAndSilenceReplacesNaN) {
  const AudioClip clip = AudioClip::fromFloat("f", {2.0f, -2.0f, 0.5f, 0.0f, std::numeric_limits<float>::quiet_NaN()});
  // Full scale is 32767 both ways, so -2 is clamped to -32767 and not -32768; 0.5 gives 16383.5,
  // which rounds up to 16384.
  EXPECT_EQ(clip.samples(), (std::vector<std::int16_t>{32767, -32767, 16384, 0, 0}));
}

TEST(AudioClip, ToneHasItsPitchLengthAndLevelAndStartsAndEndsSilent) {
  const AudioClip clip = AudioClip::tone("beep", 440.0f, 0.25f, 0.5f);
  EXPECT_EQ(clip.name(), "beep");
  EXPECT_EQ(clip.channels(), 1);
  EXPECT_EQ(clip.sampleRate(), AudioClip::kSampleRate);
  ASSERT_EQ(clip.frameCount(), 11025u);
  const auto& s = clip.samples();
  EXPECT_EQ(s.front(), 0);
  EXPECT_EQ(s.back(), 0);
  int peak = 0;
  int crossings = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    // Zero counts as not negative, so a sample that lands on zero cannot add a second crossing.
    if (i > 0 && (s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  }
  EXPECT_NEAR(peak, 16384, 40);
  // A quarter second of 440 Hz is 110 cycles, hence about 220 crossings.
  EXPECT_NEAR(crossings, 2 * 440 / 4, 2);  // two per cycle over a quarter second
}

TEST(AudioClipRegistry, FindsByNameAndTheLatestOfANameWins) {
  AudioClipRegistry registry;
  const auto first = registry.add(AudioClip::tone("buttonClick", 880.0f, 0.1f));
  registry.add(AudioClip::tone("countDown", 440.0f, 0.1f));
  EXPECT_EQ(registry.find("buttonClick"), first);
  EXPECT_EQ(registry.find("nothing"), nullptr);
  EXPECT_FALSE(registry.contains("nothing"));

  const auto second = registry.add(AudioClip::tone("buttonClick", 660.0f, 0.2f));
  EXPECT_EQ(registry.find("buttonClick"), second);
  EXPECT_EQ(registry.size(), 2u);
  // The replaced name appears once, so adding it again took over the old entry.
  EXPECT_EQ(registry.names(), (std::vector<std::string>{"buttonClick", "countDown"}));
  EXPECT_THROW(registry.add(std::shared_ptr<const AudioClip>()), std::logic_error);
}

}  // namespace
}  // namespace zibbo
