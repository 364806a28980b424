/*
 * Measures the generated sounds as numbers: level, length, offset, end points and the step across
 * a loop's seam. Most tests read one registry that is filled once for the suite, while the last
 * two make clips or registries of their own. The limits are on 16-bit samples, with stereo clips
 * interleaved left and right.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "art/SoundLibrary.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/AudioClip.h"
#include "engine/AudioClipRegistry.h"

namespace zibbo {
namespace {

// The registry is built before the first test of the suite and shared by all of them, so the clips
// are not made again for each test. The tests must only read it, or their results would depend on
// their order.
class SoundLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registry_ = new AudioClipRegistry;
    SoundLibrary::registerAll(*registry_);
  }
  static void TearDownTestSuite() {
    delete registry_;
    registry_ = nullptr;
  }
  static AudioClipRegistry* registry_;
};
AudioClipRegistry* SoundLibraryTest::registry_ = nullptr;

TEST_F(SoundLibraryTest, EveryClipTheAudioManagerNamesExists) {
  const char* clips[] = {"tobbClick",     "buttonClick", "zibboBounce",      "reverseGun",         "fireZibbo",
                         "redPlasmaWarn", "rockExplode", "bombExplode",      "fanfareA",           "fanfareFull",
                         "weddied",       "dullBones",   "stoneRumble",      "bombRumble",         "rowBuilder",
                         "zibboLand",     "transport",   "redPlasmaRetract", "storyStepCompleted", "fanfare02",
                         "drillPress",    "fireworks1",  "countDown"};
  for (const char* name : clips) {
    EXPECT_TRUE(registry_->contains(name)) << name;
    EXPECT_EQ(registry_->find(name)->name(), name);
  }
  // The counts must match as well, so an effect added to the library has to be added to the list
  // above too.
  EXPECT_EQ(SoundLibrary::effectNames().size(), std::size(clips));
  EXPECT_GE(SoundLibrary::laughNames().size(), 2u);
  for (const std::string& name : SoundLibrary::laughNames()) EXPECT_TRUE(registry_->contains(name)) << name;
  ASSERT_GE(SoundLibrary::musicTracks().size(), 2u);
  for (const auto& track : SoundLibrary::musicTracks()) {
    EXPECT_TRUE(registry_->contains(track.clip)) << track.clip;
    EXPECT_FALSE(track.displayName.empty());
  }
}

struct Levels {
  double peak = 0, rms = 0, mean = 0;
  std::size_t atRail = 0;
};
// Peak, RMS and mean are fractions of full scale: dividing by 32768 maps the lowest 16-bit value
// to exactly -1. An empty clip counts as one sample, which avoids dividing by zero and leaves the
// levels at 0.
Levels levels(const AudioClip& clip) {
  Levels l;
  double sum = 0, squares = 0;
  for (std::int16_t s : clip.samples()) {
    const double v = s / 32768.0;
    l.peak = std::max(l.peak, std::abs(v));
    sum += v;
    squares += v * v;
    // The sample is widened to int before abs, so -32768 gives 32768 without overflow. Anything
    // within about 67 of the top counts as touching the rail.
    if (std::abs(s) >= 32700) ++l.atRail;
  }
  const auto n = static_cast<double>(std::max<std::size_t>(clip.samples().size(), 1));
  l.mean = sum / n;
  l.rms = std::sqrt(squares / n);
  return l;
}

TEST_F(SoundLibraryTest, EffectsAreShortAudibleAndNeverClip) {
  std::vector<std::string> names = SoundLibrary::effectNames();
  for (const std::string& n : SoundLibrary::laughNames()) names.push_back(n);
  for (const std::string& name : names) {
    const auto clip = registry_->find(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->channels(), 1) << name;
    EXPECT_EQ(clip->sampleRate(), AudioClip::kSampleRate) << name;
    EXPECT_GE(clip->length(), 0.05) << name;
    EXPECT_LE(clip->length(), 2.5) << name;
    const Levels l = levels(*clip);
    // The peak has to lie between 0.3 and 0.8 of full scale, roughly 9830 to 26214 as samples,
    // which leaves headroom when several effects are mixed.
    EXPECT_LE(l.peak, 0.8) << name;
    EXPECT_GE(l.peak, 0.3) << name << " is too quiet";
    EXPECT_EQ(l.atRail, 0u) << name;
    EXPECT_LT(std::abs(l.mean), 0.02) << name << " sits off centre";
    // They start from silence and end in it: no click at either end.
    const auto& s = clip->samples();
    EXPECT_LT(std::abs(s.front()), 3000) << name;
    EXPECT_LT(std::abs(s.back()), 1000) << name;
  }
}

TEST_F(SoundLibraryTest, LoopsAreSeamless) {
  std::vector<std::string> loops{"redPlasmaWarn"};
  for (const auto& t : SoundLibrary::musicTracks()) loops.push_back(t.clip);
  for (const std::string& name : loops) {
    const auto clip = registry_->find(name);
    ASSERT_NE(clip, nullptr);
    const auto& s = clip->samples();
    const auto ch = static_cast<std::size_t>(clip->channels());
    // The step from the last frame back to the first is no bigger than the steps inside.
    double biggest = 0;
    // Compares samples one frame apart, i - ch, because neighbours in a stereo clip belong to
    // different channels.
    for (std::size_t i = ch; i < s.size(); ++i) biggest = std::max(biggest, std::abs(double(s[i]) - s[i - ch]));
    // Tighter than the largest inner step: half of it plus 50. If the biggest step inside is 4000,
    // the seam may jump by 2050; the 50 keeps a very quiet clip from failing over rounding.
    for (std::size_t c = 0; c < ch; ++c)
      EXPECT_LE(std::abs(double(s[c]) - s[s.size() - ch + c]), biggest * 0.5 + 50) << name;
  }
}

TEST_F(SoundLibraryTest, MusicLoopsLastSeveralBarsInStereo) {
  for (const auto& track : SoundLibrary::musicTracks()) {
    const auto clip = registry_->find(track.clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_GE(clip->length(), 8.0);
    EXPECT_LE(clip->length(), 40.0);
    const Levels l = levels(*clip);
    EXPECT_LE(l.peak, 0.8) << track.clip;
    EXPECT_EQ(l.atRail, 0u);
    EXPECT_GT(l.rms, 0.05) << track.clip << " is nearly silent";
    // Something plays in every second of the loop.
    const std::size_t second = AudioClip::kSampleRate * 2;
    for (std::size_t i = 0; i + second <= clip->samples().size(); i += second) {
      int loudest = 0;
      for (std::size_t k = i; k < i + second; ++k) loudest = std::max(loudest, std::abs(int(clip->samples()[k])));
      EXPECT_GT(loudest, 2000) << track.clip << " at " << i / second << " s";
    }
  }
  EXPECT_NE(SoundLibrary::musicTracks()[0].displayName, SoundLibrary::musicTracks()[1].displayName);
}

// Making a clip twice must give identical samples, so any noise in it has to come from a fixed
// seed. Different laughs must still differ, and an unknown name throws instead of giving silence.
TEST(SoundLibrary, SameSamplesEveryTime) {
  for (const char* name : {"fireZibbo", "laugh01", "bombRumble"}) {
    const AudioClip a = SoundLibrary::make(name);
    const AudioClip b = SoundLibrary::make(name);
    EXPECT_EQ(a.samples(), b.samples()) << name;
    EXPECT_EQ(a.name(), name);
  }
  EXPECT_NE(SoundLibrary::make("laugh01").samples(), SoundLibrary::make("laugh02").samples());
  EXPECT_THROW(SoundLibrary::make("no such clip"), std::logic_error);
}

TEST(SoundLibrary, FillsTheRegisteredRegistryOrSaysThereIsNone) {
  {
    log::Capture capture;
    // A null service stands for a program without a registry: registerAll has to log that and
    // return. The block ends the scope, so the real registry below is not hidden by it.
    ScopedService<AudioClipRegistry> none(nullptr);
    SoundLibrary::registerAll();
    EXPECT_TRUE(capture.contains("no clip registry"));
  }
  AudioClipRegistry registry;
  // Declared after the registry, so it is destroyed first and the service never points at a dead
  // object. One effect and one music track are then looked up, to see that both kinds were filled
  // in.
  ScopedService<AudioClipRegistry> scoped(&registry);
  SoundLibrary::registerAll();
  EXPECT_TRUE(registry.contains("countDown"));
  EXPECT_TRUE(registry.contains("music02"));
}

}  // namespace
}  // namespace zibbo
