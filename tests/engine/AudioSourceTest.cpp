/*
 * Drives AudioSource components through a real World and a SilentAudioBackend, which keeps track
 * of what would be heard without making sound. A source finds its backend through the service
 * registered in the fixture, and its playback position advances with the world's frame time, so
 * tests move sound along by stepping frames. The backend's list of sounding voices is the second
 * witness beside isPlaying. The last tests drop the world and give the backend a clock of their
 * own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/AudioClipRegistry.h"
#include "engine/AudioSource.h"
#include "engine/SilentAudioBackend.h"
#include "engine/World.h"

namespace zibbo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The service holds the backend's address, so it is declared after the backend and, as members are
// destroyed in reverse, goes before it.
class AudioSourceTest : public ::testing::Test {
 protected:
  // A frame here is a step followed by endOfFrame, so the tests see the state after both.
  void step(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) {
      world.step(dt);
      world.endOfFrame();
    }
  }
  AudioSource& makeSource(std::shared_ptr<const AudioClip> clip) {
    auto& source = world.CreateObject("speaker").AddComponent<AudioSource>();
    source.setClip(std::move(clip));
    return source;
  }

  World world;
  SilentAudioBackend backend;
  ScopedService<AudioBackend> service{&backend};
  std::shared_ptr<const AudioClip> halfSecond = std::make_shared<const AudioClip>(AudioClip::tone("half", 440, 0.5f));
};

struct TimingCase {
  float seconds;
  float dt;
  int lastPlayingFrame;
};

TEST_F(AudioSourceTest, PlaysForItsClipLengthInFrameTimeThenStopsByItself) {
  // The last column is the final frame on which the clip still sounds. Half a second is 30 frames
  // of 1/60, so 29; at 0.02 a frame, 12 frames reach 0.24 of 0.25 seconds and the 13th passes the
  // end.
  const TimingCase cases[] = {{0.5f, 1.0f / 60.0f, 29}, {0.25f, 0.02f, 12}, {1.0f, 0.1f, 9}};
  for (const auto& c : cases) {
    AudioSource& source = makeSource(std::make_shared<const AudioClip>(AudioClip::tone("t", 440, c.seconds)));
    // The world's clock runs on from case to case, so positions are measured from here.
    const double start = world.time().time;
    source.Play();
    EXPECT_TRUE(source.isPlaying()) << c.seconds;
    step(c.lastPlayingFrame, c.dt);
    EXPECT_TRUE(source.isPlaying()) << c.seconds;
    EXPECT_NEAR(source.time(), world.time().time - start, 1e-9) << c.seconds;
    step(1, c.dt);
    EXPECT_FALSE(source.isPlaying()) << c.seconds;
    // A source that has run out goes back to position zero instead of resting at its end.
    EXPECT_DOUBLE_EQ(source.time(), 0.0);
  }
  EXPECT_TRUE(backend.sounding().empty());
}

// Sounds are made while the game runs: one still being made when asked for is skipped, a
// loop starts once it is made, and whoever holds the clip hears it from then on.
TEST_F(AudioSourceTest, AClipStillBeingMadeIsSkippedOnceAndALoopWaitsForIt) {
  AudioClipRegistry registry;
  const auto pending = registry.promise("fireZibbo");
  const auto music = registry.promise("music01", 2);
  EXPECT_TRUE(pending->isPending());
  // A promised clip reports no length until its samples arrive.
  EXPECT_EQ(pending->length(), 0.0);
  EXPECT_EQ(registry.promise("fireZibbo"), pending);  // one clip, however often promised

  AudioSource& shot = makeSource(pending);
  AudioSource& loop = makeSource(music);
  loop.setLoop(true);
  shot.Play();
  loop.Play();
  step(3);
  EXPECT_FALSE(shot.isPlaying());
  EXPECT_FALSE(loop.isPlaying());
  EXPECT_TRUE(backend.sounding().empty());

  // Adding under a promised name fills the promised object and returns that same pointer, which is
  // why the loop's source needs no new setClip.
  EXPECT_EQ(registry.add(AudioClip::tone("music01", 220, 1.0f)), music);
  step(1);
  EXPECT_FALSE(music->isPending());
  EXPECT_TRUE(loop.isPlaying()) << "the loop did not start once made";
  EXPECT_FALSE(shot.isPlaying()) << "a one-shot asked for too early played late";
  registry.add(AudioClip::tone("fireZibbo", 880, 0.3f));
  shot.Play();
  EXPECT_TRUE(shot.isPlaying());
  EXPECT_NEAR(pending->length(), 0.3, 1e-3);

  // A loop stopped while it waits stays stopped.
  const auto later = registry.promise("music02", 2);
  AudioSource& quiet = makeSource(later);
  quiet.setLoop(true);
  quiet.Play();
  quiet.Stop();
  registry.add(AudioClip::tone("music02", 330, 1.0f));
  step(2);
  EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioSourceTest, LoopingNeverEndsUntilStopped) {
  AudioSource& source = makeSource(halfSecond);
  source.setLoop(true);
  source.Play();
  step(600);  // ten seconds of a half-second clip
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GE(source.time(), 0.0);
  // The position wraps at the clip's length, so after ten seconds it is still below 0.5.
  EXPECT_LT(source.time(), 0.5);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(backend.sounding().empty());
  step(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, StopCutsShortAndPlayStartsOverFromTheBeginning) {
  AudioSource& source = makeSource(halfSecond);
  source.Play();
  step(20);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  step(29);
  EXPECT_TRUE(source.isPlaying());
  source.Play();  // again while playing: a fresh start, one voice only
  // The two runs add up to 58 frames, well past the clip's 30, so it sounds here only because the
  // second Play restarted it.
  step(29);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(backend.sounding().size(), 1u);
}

TEST_F(AudioSourceTest, SetTimeStartsPartWayThroughTheClip) {
  AudioSource& source = makeSource(halfSecond);
  source.setTime(0.4);
  EXPECT_DOUBLE_EQ(source.time(), 0.4);
  source.Play();
  ASSERT_EQ(backend.sounding().size(), 1u);
  EXPECT_DOUBLE_EQ(backend.sounding()[0].startAt, 0.4);
  // From 0.4 only 0.1 seconds remain, six frames of 1/60: it plays after five and has ended after
  // the sixth.
  step(5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.4 + 5 * static_cast<double>(kFrame), 1e-9);
  step(1);
  EXPECT_FALSE(source.isPlaying());

  source.Play();  // a later play starts from the beginning again
  EXPECT_DOUBLE_EQ(backend.sounding()[0].startAt, 0.0);
  step(10);
  source.setTime(0.1);  // while playing: jumps there and goes on
  ASSERT_EQ(backend.sounding().size(), 1u);
  EXPECT_DOUBLE_EQ(backend.sounding()[0].startAt, 0.1);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeIsOffByDefaultAndPlaysOnEveryActivationWhenOn) {
  AudioSource& quiet = makeSource(halfSecond);
  step(1);
  EXPECT_FALSE(quiet.isPlaying());

  GameObject& holder = world.CreateObject("holder");
  // The object is switched off before the source is added, so the later activation is the only
  // thing that can start it.
  holder.SetActive(false);
  auto& source = holder.AddComponent<AudioSource>();
  source.setClip(halfSecond);
  source.setPlayOnAwake(true);
  EXPECT_FALSE(source.isPlaying());
  holder.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  holder.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(backend.sounding().empty());
  holder.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectSilencesIt) {
  AudioSource& source = makeSource(halfSecond);
  source.setLoop(true);
  source.Play();
  world.Destroy(&source.gameObject());
  step(1);
  EXPECT_TRUE(backend.sounding().empty());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesAPlayingSound) {
  AudioSource& source = makeSource(halfSecond);
  source.setVolume(2.0f);
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  source.Play();
  // The new volume goes to the voice already sounding; no new Play is needed.
  source.setVolume(0.25f);
  ASSERT_EQ(backend.sounding().size(), 1u);
  EXPECT_FLOAT_EQ(backend.sounding()[0].volume, 0.25f);
  source.setVolume(-1.0f);
  EXPECT_FLOAT_EQ(backend.sounding()[0].volume, 0.0f);
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOne) {
  AudioSource& source = makeSource(halfSecond);
  source.setLoop(true);
  source.Play();
  // Swapping the clip stops the voice but does not start the new clip, even on a looping source;
  // that takes another Play.
  source.setClip(std::make_shared<const AudioClip>(AudioClip::tone("other", 220, 0.5f)));
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(backend.sounding().empty());
  source.Play();
  ASSERT_EQ(backend.sounding().size(), 1u);
  EXPECT_EQ(backend.sounding()[0].clip, "other");
}

TEST_F(AudioSourceTest, WithoutClipOrBackendNothingPlaysAndALineIsLogged) {
  // The capture has to exist before the first Play, or the line would be missed.
  log::Capture capture;
  AudioSource& empty = makeSource(nullptr);
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_TRUE(capture.contains("has no clip"));

  // A null service hides the fixture's backend until the end of this test.
  ScopedService<AudioBackend> none(nullptr);
  AudioSource& source = makeSource(halfSecond);
  source.Play();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  int warnings = 0;
  for (const auto& line : capture.lines())
    if (line.find("no sound backend") != std::string::npos) ++warnings;
  // Play was called twice, so the missing backend is reported once and not on each call.
  EXPECT_EQ(warnings, 1);
}

// The silent backend on its own ---------------------------------------------------------------

TEST(SilentAudioBackend, VoicesKeepTheirOwnTimingAndIdsAreNeverReused) {
  double now = 0.0;
  // The clock reads now by reference, so assigning to it moves the backend's time.
  SilentAudioBackend backend([&] { return now; });
  const auto clip = std::make_shared<const AudioClip>(AudioClip::tone("c", 440, 1.0f));
  const AudioVoice a = backend.play(clip, 1.0f, false);
  now = 0.5;
  const AudioVoice b = backend.play(clip, 1.0f, false);
  // Voice a runs from 0 to 1.0, b from 0.5 to 1.5, and this one has 0.25 seconds left and ends at
  // 0.75. At 1.2 only b still sounds.
  const AudioVoice tail = backend.play(clip, 1.0f, false, 0.75);
  EXPECT_NE(a, b);
  now = 1.2;
  EXPECT_FALSE(backend.isPlaying(a));
  EXPECT_TRUE(backend.isPlaying(b));
  EXPECT_FALSE(backend.isPlaying(tail));  // a quarter second left at 0.5
  backend.stop(b);
  const AudioVoice c = backend.play(clip, 1.0f, false);
  // Both a and b are over by now, yet their ids are not handed out again, so an old id cannot
  // reach a newer voice.
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_FALSE(backend.isPlaying(b));
  EXPECT_TRUE(backend.isPlaying(c));

  // Starting at the clip's very end makes no voice; 0 is the id that stands for none, as it also
  // does for a null clip.
  EXPECT_EQ(backend.play(clip, 1.0f, false, 1.0), 0u);  // nothing left to hear
  EXPECT_EQ(backend.play(nullptr, 1.0f, false), 0u);
  EXPECT_FALSE(backend.isPlaying(0));
}

TEST(SilentAudioBackend, SixteenOverlappingVoicesAllSound) {
  double now = 0.0;
  SilentAudioBackend backend([&] { return now; });
  const auto clip = std::make_shared<const AudioClip>(AudioClip::tone("c", 440, 1.0f));
  for (int i = 0; i < 16; ++i) backend.play(clip, 1.0f, false);
  // The clock stays at zero, so no voice runs out and a smaller count would mean the backend had
  // refused or replaced one.
  EXPECT_EQ(backend.sounding().size(), 16u);
  backend.stopAll();
  EXPECT_TRUE(backend.sounding().empty());
}

TEST(SilentAudioBackend, MusicLoopsUntilStoppedAndOutlivesStopAll) {
  double now = 0.0;
  SilentAudioBackend backend([&] { return now; });
  const auto track = std::make_shared<const AudioClip>(AudioClip::tone("track", 220, 0.5f));
  backend.playMusic(track, 0.8f);
  now = 100.0;
  backend.stopAll();
  // At 100 seconds the half-second track has gone round 200 times. Music is kept apart from the
  // voices, so stopAll leaves it running and stopMusic ends it.
  EXPECT_TRUE(backend.isMusicPlaying());
  EXPECT_EQ(backend.music(), track.get());
  backend.setMusicVolume(0.3f);
  EXPECT_FLOAT_EQ(backend.musicVolume(), 0.3f);
  backend.stopMusic();
  EXPECT_FALSE(backend.isMusicPlaying());
}

}  // namespace
}  // namespace zibbo
