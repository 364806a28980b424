/*
 * Exercises the SDL_mixer sound backend on SDL's dummy driver, so no sound hardware is needed.
 * open() may hand back a silent backend instead; two tests check that fallback, and the fixture
 * skips its tests when it happens. The others follow voices, the separate music, streamed clips
 * and an AudioSource in a World, mostly by asking what is playing, and in one case by comparing
 * mixed samples. The driver variable has to be set before open() is called.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/AudioSource.h"
#include "engine/AudioStream.h"
#include "engine/SilentAudioBackend.h"
#include "engine/World.h"
#include "engine/sdl/SdlMixerAudioBackend.h"

namespace zibbo {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the pointer from getenv may no longer hold once setenv has
    // run.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // An empty optional means the variable was not set at all. It is then removed again, which
    // differs from leaving it set to an empty text.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept and the destructor uses it again, so the name must outlive the
  // object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

std::shared_ptr<const AudioClip> tone(float seconds) {
  return std::make_shared<const AudioClip>(AudioClip::tone("tone", 440.0f, seconds));
}

class SdlMixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = SdlMixerAudioBackend::open();
    // The cast gives null for the silent fallback. The tests in this fixture can then rely on
    // mixer, because SetUp skips them otherwise, with the logged reason if there is one.
    mixer = dynamic_cast<SdlMixerAudioBackend*>(backend.get());
    if (!mixer) GTEST_SKIP() << "no mixer on this machine: " << (capture.lines().empty() ? "" : capture.lines()[0]);
  }

  // Declared first, so the variable is set before SetUp opens the backend and put back only after
  // the backend has been destroyed.
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  log::Capture capture;
  std::unique_ptr<AudioBackend> backend;
  // A second view of the object that backend owns, for the calls AudioBackend does not offer.
  SdlMixerAudioBackend* mixer = nullptr;
};

TEST(SdlMixerAudioBackend, OpensOnTheDummyDriverOrFallsBackWithOneLogLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  log::Capture capture;
  auto backend = SdlMixerAudioBackend::open();
  ASSERT_NE(backend, nullptr);
  // Either outcome passes, but the log has to match it: nothing when the mixer opened, exactly one
  // line when the silent backend took over.
  if (backend->audible()) {
    EXPECT_NE(dynamic_cast<SdlMixerAudioBackend*>(backend.get()), nullptr);
    EXPECT_TRUE(capture.lines().empty());
  } else {
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
    EXPECT_EQ(capture.lines().size(), 1u);
  }
}

TEST(SdlMixerAudioBackend, AMissingDeviceFallsBackToSilenceWithOneLogLine) {
  // SDL knows no driver of this name, so opening fails on every machine and the fallback is
  // certain to be tested.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  log::Capture capture;
  auto backend = SdlMixerAudioBackend::open();
  ASSERT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("sound off"));
  EXPECT_NE(backend->play(tone(0.5f), 1.0f, false), 0u);  // timing is still kept
}

TEST_F(SdlMixerAudioBackendTest, PlaysAndStopsAVoice) {
  // The device runs at the clips' own rate, so a clip made at that rate needs no resampling.
  EXPECT_EQ(mixer->deviceFrequency(), AudioClip::kSampleRate);
  const AudioVoice v = backend->play(tone(2.0f), 0.5f, false);
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(backend->isPlaying(v));
  backend->setVolume(v, 0.1f);
  backend->stop(v);
  EXPECT_FALSE(backend->isPlaying(v));
  backend->stop(v);  // twice, and unknown voices: harmless
  backend->stop(0);
  backend->stop(0xFFFF'FFFFull);
  backend->setVolume(12345, 1.0f);
  EXPECT_FALSE(backend->isPlaying(12345));

  // A new voice on the freed channel is not the old one.
  const AudioVoice w = backend->play(tone(2.0f), 1.0f, false);
  ASSERT_NE(w, 0u);
  EXPECT_NE(w, v);
  // The old handle must stay dead, or a late stop() by its holder could silence an unrelated
  // sound.
  EXPECT_FALSE(backend->isPlaying(v));
  EXPECT_TRUE(backend->isPlaying(w));
}

TEST_F(SdlMixerAudioBackendTest, AShortClipEndsOnItsOwnAndALoopDoesNot) {
  const AudioVoice shortOne = backend->play(tone(0.05f), 1.0f, false);
  // Same length as the one-shot clip and started after it. The loop still plays once the other has
  // ended, so it is being repeated and not just slower to finish.
  const AudioVoice loop = backend->play(tone(0.05f), 1.0f, true);
  ASSERT_NE(shortOne, 0u);
  // The dummy device consumes sound in real time; allow it plenty.
  for (int waited = 0; waited < 5000 && backend->isPlaying(shortOne); waited += 10) SDL_Delay(10);
  EXPECT_FALSE(backend->isPlaying(shortOne));
  EXPECT_TRUE(backend->isPlaying(loop));
  backend->stopAll();
  EXPECT_FALSE(backend->isPlaying(loop));
}

TEST_F(SdlMixerAudioBackendTest, ChannelsGrowWhenEveryOneIsBusy) {
  const auto clip = tone(2.0f);
  const int before = mixer->channelCount();
  std::vector<AudioVoice> voices;
  // The voices loop, so none ends by itself and frees a channel while the rest are being started.
  for (int i = 0; i < 40; ++i) voices.push_back(backend->play(clip, 0.2f, true));
  for (const AudioVoice v : voices) {
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(backend->isPlaying(v));
  }
  EXPECT_GT(mixer->channelCount(), before);
  // At least one channel more than the 40 voices, so they do not take up all there are.
  EXPECT_GE(mixer->channelCount(), 41);
  backend->stopAll();
  for (const AudioVoice v : voices) EXPECT_FALSE(backend->isPlaying(v));
}

TEST_F(SdlMixerAudioBackendTest, PlaysFromPartWayAndNothingPastTheEnd) {
  const auto clip = tone(1.0f);
  // The last argument is the start position in seconds: 0.5 leaves half of this one-second clip to
  // play.
  const AudioVoice tail = backend->play(clip, 1.0f, false, 0.5);
  ASSERT_NE(tail, 0u);
  EXPECT_TRUE(backend->isPlaying(tail));
  // A start exactly at the end already counts as nothing to play. The answer is then 0, the value
  // that stands for no voice, as it also is for a null clip.
  EXPECT_EQ(backend->play(clip, 1.0f, false, 1.0), 0u);
  EXPECT_EQ(backend->play(clip, 1.0f, false, 5.0), 0u);
  EXPECT_EQ(backend->play(nullptr, 1.0f, false), 0u);
  backend->stop(tail);
}

TEST_F(SdlMixerAudioBackendTest, ClipsOfOtherRatesAndStereoAreConverted) {
  // Stereo samples are interleaved, so 22050 * 2 values are one second at 22050 frames a second.
  std::vector<std::int16_t> stereo(22050 * 2, 1000);
  const auto clip = std::make_shared<const AudioClip>("stereo", std::move(stereo), 2, 22050);
  const AudioVoice v = backend->play(clip, 1.0f, false);
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(backend->isPlaying(v));
}

TEST_F(SdlMixerAudioBackendTest, MusicLoopsOnItsOwnChannelUntilStopped) {
  backend->playMusic(tone(0.05f), 0.7f);
  EXPECT_TRUE(backend->isMusicPlaying());
  // stopAll() ends the voices but must leave the music alone.
  backend->stopAll();
  // 200 ms is four times the length of the 0.05 s clip, so music still playing afterwards must
  // have looped.
  SDL_Delay(200);
  EXPECT_TRUE(backend->isMusicPlaying());
  backend->setMusicVolume(0.2f);
  backend->playMusic(tone(0.5f), 0.7f);  // a new track replaces the old one
  EXPECT_TRUE(backend->isMusicPlaying());
  backend->stopMusic();
  EXPECT_FALSE(backend->isMusicPlaying());
}

// Counts up from its first sample; the last `missing` frames never come.
class CountingStream : public AudioStream {
 public:
  // missing must not exceed frames: the subtraction is unsigned and would wrap.
  CountingStream(std::size_t frames, int channels, std::size_t missing) : end_(frames - missing), channels_(channels) {}
  std::size_t read(std::int16_t* out, std::size_t frames) override {
    // Near the end fewer frames come back than were asked for, and then 0. The return value is the
    // only sign that the stream has ended.
    const std::size_t n = std::min(frames, end_ - at_);
    for (std::size_t i = 0; i < n * static_cast<std::size_t>(channels_); ++i)
      out[i] = static_cast<std::int16_t>(at_ * static_cast<std::size_t>(channels_) + i + 1);
    // The position moves on by whole frames, so numbering continues across reads: in stereo, a
    // read starting at frame 100 begins with 100 * 2 + 0 + 1 = 201. No sample is 0, so silence can
    // be told from sound.
    at_ += n;
    return n;
  }
  void rewind() override { at_ = 0; }

 private:
  std::size_t end_, at_ = 0;
  int channels_;
};

// A streamed clip sounds exactly like the same samples held whole: looping as the music,
// played once as a voice, mono or stereo; one whose stream ends early goes silent for the rest.
TEST_F(SdlMixerAudioBackendTest, AStreamedClipSoundsLikeTheClipHeldWhole) {
  constexpr std::size_t kFrames = 1500;
  for (const int channels : {1, 2})
    for (const bool music : {true, false})
      for (const std::size_t missing : {std::size_t{0}, std::size_t{200}}) {
        CountingStream counting(kFrames, channels, missing);
        // Filled with zeros first, so when the stream stops 200 frames early the whole clip holds
        // silence in that place, which is what the streamed one has to reproduce.
        std::vector<std::int16_t> samples(kFrames * static_cast<std::size_t>(channels), 0);
        counting.read(samples.data(), kFrames);
        const auto whole = std::make_shared<const AudioClip>("whole", samples, channels);
        // The clip gets a function that makes streams, not a stream, so playback can begin with a
        // new one at its first frame.
        const auto streamed = std::make_shared<const AudioClip>(AudioClip::streamed("streamed", kFrames, channels, [=] {
          return std::make_unique<CountingStream>(kFrames, channels, missing);
        }));
        std::vector<std::vector<std::int16_t>> heard;
        for (const auto& clip : {whole, streamed}) {
          if (music)
            backend->playMusic(clip, 1.0f);
          else
            backend->play(clip, 1.0f, false);
          // 4000 stereo frames, two samples each. That is longer than the 1500-frame clip: music
          // is heard twice in full and 1000 frames into a third pass, and a single voice is
          // followed by silence.
          heard.emplace_back(2 * 4000);
          mixer->mixNextForTest(heard.back().data(), 4000);
          // Both calls are needed, since stopAll() leaves music running and it would be mixed into
          // the next recording.
          backend->stopMusic();
          backend->stopAll();
        }
        EXPECT_TRUE(heard[0] == heard[1]) << channels << " channels, as music " << music << ", missing " << missing;
        // Two silent recordings would also be equal, so the left sample of frame 10 must hold
        // sound.
        EXPECT_NE(heard[1][2 * 10], 0);
      }
}

TEST_F(SdlMixerAudioBackendTest, ASourcePlaysThroughTheMixerAndStopsWithItsObject) {
  // AudioSource reaches the mixer through this registration. It is made before the World, so it is
  // still in place when the World is destroyed.
  ScopedService<AudioBackend> service(backend.get());
  World world;
  GameObject& o = world.CreateObject("speaker");
  auto& source = o.AddComponent<AudioSource>();
  source.setClip(tone(2.0f));
  source.setLoop(true);
  source.Play();
  world.step(1.0f / 60.0f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(mixer->playingCount(), 1);
  world.Destroy(&o);
  // The object is destroyed first and a step is run before counting, so its sound must have ended
  // by the end of that frame, although the clip loops.
  world.step(1.0f / 60.0f);
  EXPECT_EQ(mixer->playingCount(), 0);
}

}  // namespace
}  // namespace zibbo
