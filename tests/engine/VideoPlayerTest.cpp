/*
 * Plays made-up films through a video player and checks its picture, its events and the sound
 * tracks it starts on a silent audio backend. The fixture steps the world by hand, and
 * subscriptions count completed preparations and ends and collect error messages. Play on a new
 * film takes effect after preparation, which needs one step, and film time runs from the step
 * after that. With the usual 12 fps film and 60 steps a second, a film frame lasts five steps, and
 * most expected numbers come from that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/SilentAudioBackend.h"
#include "engine/VideoPlayer.h"
#include "engine/World.h"

namespace zibbo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Frame n is a 2x2 picture whose red channel is n (mod 256), so a test can see which was drawn.
std::shared_ptr<VideoClip> film(int frames, double rate, int tracks = 0) {
  auto clip = std::make_shared<VideoClip>();
  clip->name = "chapter";
  clip->frameCount = frames;
  clip->frameRate = rate;
  clip->frameSource = [](int index) {
    Image image(2, 2);
    image.pixel(0, 0)[0] = static_cast<std::uint8_t>(index % 256);
    return image;
  };
  // Tracks are named by index, so that tests can tell which ones sound, and last as long as the
  // film: 24 frames at 12 fps make 2 seconds.
  for (int t = 0; t < tracks; ++t)
    clip->audioTracks.push_back(std::make_shared<const AudioClip>(
        AudioClip::tone("track " + std::to_string(t), 300.0f + 100.0f * t, static_cast<float>(frames / rate))));
  return clip;
}

int shownFrame(const VideoPlayer& p) { return p.texture().pixel(0, 0)[0]; }

// Runs a function in its own Update, to act as another component would mid-frame.
class Caller : public Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    // The function is taken out of the member before it is called, so it runs in one Update and
    // not again in the next.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

class VideoPlayerTest : public ::testing::Test {
 protected:
  VideoPlayerTest() {
    subs += player.prepareCompleted.subscribe([this](VideoPlayer&) { ++prepared; });
    subs += player.loopPointReached.subscribe([this](VideoPlayer&) { ++ended; });
    subs += player.errorReceived.subscribe([this](VideoPlayer&, const std::string& m) { errors.push_back(m); });
  }
  void step(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) {
      world.step(dt);
      world.endOfFrame();
    }
  }
  // Prepared and playing, the picture at frame 0 and no frame time spent yet.
  void startPlaying(std::shared_ptr<const VideoClip> clip) {
    player.setClip(std::move(clip));
    player.Play();
    // This step completes the preparation and spends no film time, so tests can count their own
    // steps from zero.
    step(1);
    // A failed ASSERT leaves just this helper; the test that called it carries on.
    ASSERT_TRUE(player.isPlaying());
  }
  std::vector<std::string> soundingClips() const {
    std::vector<std::string> out;
    for (const auto& s : backend.sounding()) out.push_back(s.clip);
    return out;
  }

  World world;
  SilentAudioBackend backend;
  // Members are built in the order declared, so the backend is in place as a service before the
  // player is added to the world. The player needs object, and object needs world, so these must
  // keep their order as well.
  ScopedService<AudioBackend> service{&backend};
  GameObject& object = world.CreateObject("Video Player");
  VideoPlayer& player = object.AddComponent<VideoPlayer>();
  SubscriptionBag subs;
  int prepared = 0;
  int ended = 0;
  std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, PreparationCompletesOnTheNextFrameOnce) {
  player.setClip(film(24, 12.0));
  player.Prepare();
  EXPECT_FALSE(player.isPrepared());
  EXPECT_EQ(prepared, 0);
  step(1);
  EXPECT_TRUE(player.isPrepared());
  EXPECT_EQ(prepared, 1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.frame(), 0);
  // Preparing also draws frame 0, so there is a picture before anything plays.
  EXPECT_FALSE(player.texture().empty());
  // Asking again when already prepared does not raise the event a second time.
  player.Prepare();
  step(3);
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, PreparationAskedForMidFrameWaitsForTheFollowingFrame) {
  // The caller updates before this player, so the request comes earlier in the same frame.
  auto& caller = world.CreateObject("caller").AddComponent<Caller>();
  // The fixture's own player was created before the caller and would update ahead of it, so a
  // second player is made after it. Its Update follows the request within the same step and must
  // still wait for the next one.
  auto& late = world.CreateObject("late player").AddComponent<VideoPlayer>();
  int lateReady = 0;
  subs += late.prepareCompleted.subscribe([&](VideoPlayer&) { ++lateReady; });
  late.setClip(film(24, 12.0));
  caller.onUpdate = [&] { late.Prepare(); };
  step(1);
  EXPECT_EQ(lateReady, 0);
  step(1);
  EXPECT_EQ(lateReady, 1);
}

struct RateCase {
  double fps;
  int worldFps;
};

TEST_F(VideoPlayerTest, FramesAdvanceAtTheFilmsOwnRate) {
  const RateCase cases[] = {{12.0, 60}, {24.0, 30}, {30.0, 60}, {25.0, 50}};
  for (const auto& c : cases) {
    startPlaying(film(1000, c.fps));
    const float dt = 1.0f / static_cast<float>(c.worldFps);
    for (int k = 1; k <= 3 * c.worldFps; ++k) {
      step(1, dt);
      // Whole-number arithmetic gives the exact frame: at 12 fps and 60 steps, k = 4 gives 48 / 60
      // = 0 and k = 5 gives 1. A player that let rounding errors in dt build up could be a step
      // late and fail here.
      const int expected = static_cast<int>(k * static_cast<int>(c.fps) / c.worldFps);
      ASSERT_EQ(player.frame(), expected) << c.fps << " fps, world frame " << k;
      ASSERT_EQ(shownFrame(player), expected % 256);
    }
    player.setClip(nullptr);
  }
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndPlayResumesFromIt) {
  startPlaying(film(240, 12.0, 1));
  step(30);
  // 30 steps are half a second, so 0.5 * 12 = frame 6.
  EXPECT_EQ(player.frame(), 6);
  player.Pause();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(backend.sounding().empty());
  step(60);
  EXPECT_EQ(player.frame(), 6);
  player.Play();
  // Play on a paused film starts the sound at once, without a step in between.
  ASSERT_EQ(backend.sounding().size(), 1u);
  EXPECT_NEAR(backend.sounding()[0].startAt, 0.5, 1e-6);  // the track picks up where the picture is
  step(5);
  // The steps before and after the pause add up to 35, and 35 * 12 / 60 = 7; the 60 paused steps
  // count for nothing.
  EXPECT_EQ(player.frame(), 7);
}

TEST_F(VideoPlayerTest, SeekingChangesTheFrameAtOnceAndPlaybackGoesOnFromThere) {
  startPlaying(film(1200, 12.0, 1));
  step(10);
  player.setFrame(131);
  // No step has run since the seek: frame, picture and sound have all moved within the call.
  EXPECT_EQ(player.frame(), 131);
  EXPECT_EQ(shownFrame(player), 131);
  EXPECT_TRUE(player.isPlaying());
  ASSERT_EQ(backend.sounding().size(), 1u);
  EXPECT_NEAR(backend.sounding()[0].startAt, 131.0 / 12.0, 1e-9);
  // Time now runs from the start of frame 131: four steps are 0.8 of a frame, and the fifth
  // completes it.
  step(4);
  EXPECT_EQ(player.frame(), 131);
  step(1);
  EXPECT_EQ(player.frame(), 132);

  player.setTime(2.0);
  EXPECT_EQ(player.frame(), 24);
  // Frames out of range are clamped to the film, here 0 to 1199, rather than refused.
  player.setFrame(5000);
  EXPECT_EQ(player.frame(), 1199);
  player.setFrame(-3);
  EXPECT_EQ(player.frame(), 0);

  player.Pause();
  player.setFrame(600);  // while paused: moves the picture, stays paused
  EXPECT_EQ(shownFrame(player), 600 % 256);
  step(10);
  EXPECT_EQ(player.frame(), 600);
  EXPECT_TRUE(backend.sounding().empty());
}

TEST_F(VideoPlayerTest, EndReachedFiresOnceOnTheLastFrameAndPlayStartsOver) {
  startPlaying(film(24, 12.0, 1));  // two seconds
  // 119 steps come to 23.8 frames, still on the last one, number 23. Step 120 completes the two
  // seconds and raises the event, while the picture stays where it is.
  step(119);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(player.frame(), 23);
  step(1);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.frame(), 23);
  EXPECT_TRUE(backend.sounding().empty());
  step(60);
  EXPECT_EQ(ended, 1);

  // After the end, Play rewinds to frame 0, unlike Play after a pause, which goes on from the held
  // frame.
  player.Play();
  EXPECT_EQ(player.frame(), 0);
  step(10);
  EXPECT_EQ(player.frame(), 2);
}

TEST_F(VideoPlayerTest, ALoopingFilmWrapsAndReportsEveryLap) {
  player.setLooping(true);
  startPlaying(film(12, 12.0, 1));  // one second
  // A lap takes 60 steps, so 150 steps are two and a half laps: ends at 60 and 120, then 30 steps
  // to frame 6.
  step(150);
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.frame(), 6);
  ASSERT_EQ(backend.sounding().size(), 1u);
  // startAt is the place where the track was started, not where it is now, so it is 0 although the
  // film is half a second into its lap. A single entry shows that earlier laps left no track
  // sounding.
  EXPECT_NEAR(backend.sounding()[0].startAt, 0.0, 1e-6);
}

TEST_F(VideoPlayerTest, SoundTracksFollowTheirMuteSwitches) {
  player.setClip(film(240, 12.0, 2));
  EXPECT_EQ(player.audioTrackCount(), 2);
  player.SetDirectAudioMute(1, true);  // before preparing, as a film that starts muted
  player.Play();
  step(1);
  EXPECT_EQ(soundingClips(), (std::vector<std::string>{"track 0"}));

  step(60);
  player.SetDirectAudioMute(1, false);
  EXPECT_EQ(soundingClips(), (std::vector<std::string>{"track 0", "track 1"}));
  ASSERT_EQ(backend.sounding().size(), 2u);
  // A track unmuted during play joins at the film's current time, one second in, rather than at
  // its own beginning.
  EXPECT_NEAR(backend.sounding()[1].startAt, player.time(), 1e-9);

  player.SetDirectAudioMute(0, true);
  EXPECT_TRUE(player.GetDirectAudioMute(0));
  EXPECT_FALSE(player.GetDirectAudioMute(1));
  // Muting takes the track off the backend altogether instead of playing it at no volume.
  EXPECT_EQ(soundingClips(), (std::vector<std::string>{"track 1"}));
  player.setFrame(10);
  // A seek starts the sound again from the new place, and that must not bring back a muted track.
  EXPECT_EQ(soundingClips(), (std::vector<std::string>{"track 1"}));

  // Track numbers run from 0 to 65535, so both calls are just outside.
  EXPECT_THROW(player.SetDirectAudioMute(-1, true), std::logic_error);
  EXPECT_THROW(player.SetDirectAudioMute(65536, true), std::logic_error);
  player.SetDirectAudioMute(7, true);  // a track the film lacks: remembered, harmless
  EXPECT_TRUE(player.GetDirectAudioMute(7));
}

TEST_F(VideoPlayerTest, DisablingOrDestroyingThePlayerSilencesItsTracks) {
  startPlaying(film(240, 12.0, 2));
  player.setEnabled(false);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(backend.sounding().empty());
  player.setEnabled(true);
  // Enabling does not resume the film by itself. The player is still prepared, though, so Play
  // brings both tracks back without a step.
  player.Play();
  EXPECT_EQ(backend.sounding().size(), 2u);
  // Once the step has destroyed the object, the references object and player must not be used, so
  // just the backend is checked.
  world.Destroy(&object);
  step(1);
  EXPECT_TRUE(backend.sounding().empty());
}

TEST_F(VideoPlayerTest, PictureOpacityIsKeptInRange) {
  EXPECT_FLOAT_EQ(player.targetAlpha(), 1.0f);
  player.setTargetAlpha(0.25f);
  EXPECT_FLOAT_EQ(player.targetAlpha(), 0.25f);
  // Values beyond 0 to 1 are clamped to the nearer end.
  player.setTargetAlpha(3.0f);
  EXPECT_FLOAT_EQ(player.targetAlpha(), 1.0f);
  player.setTargetAlpha(-1.0f);
  EXPECT_FLOAT_EQ(player.targetAlpha(), 0.0f);

  startPlaying(film(24, 12.0));
  const auto revision = player.textureRevision();
  // Five steps draw one new film frame, and a redrawn picture raises the revision.
  step(5);
  EXPECT_GT(player.textureRevision(), revision);
}

struct BadFilm {
  const char* what;
  std::function<void(VideoClip&)> spoil;  // null: no film at all
};

TEST_F(VideoPlayerTest, ABadFilmRaisesTheErrorEventAndNeverPlays) {
  const BadFilm cases[] = {
      {"no film", nullptr},
      {"no frames", [](VideoClip& c) { c.frameCount = 0; }},
      {"no rate", [](VideoClip& c) { c.frameRate = 0.0; }},
      {"no picture source", [](VideoClip& c) { c.frameSource = nullptr; }},
      {"source draws nothing", [](VideoClip& c) { c.frameSource = [](int) { return Image(); }; }},
      {"source throws", [](VideoClip& c) { c.frameSource = [](int) -> Image { throw std::runtime_error("broken"); }; }},
      {"missing sound track", [](VideoClip& c) { c.audioTracks.push_back(nullptr); }},
  };
  for (const auto& c : cases) {
    log::Capture capture;
    errors.clear();
    prepared = 0;
    std::shared_ptr<VideoClip> clip;
    if (c.spoil) {
      clip = film(24, 12.0, 1);
      // The film is spoilt after it has been built, so a rate of 0 never enters the division that
      // gives the tracks their length.
      c.spoil(*clip);
    }
    player.setClip(clip);
    player.Play();
    step(3);
    // Three steps and still one error: a failed preparation is not tried again by itself.
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_FALSE(errors[0].empty()) << c.what;
    // The log must contain the same text that the event carried.
    EXPECT_TRUE(capture.contains(errors[0])) << c.what;
    EXPECT_EQ(prepared, 0) << c.what;
    EXPECT_FALSE(player.isPrepared()) << c.what;
    EXPECT_FALSE(player.isPlaying()) << c.what;
    EXPECT_EQ(player.frame(), 0) << c.what;
    EXPECT_TRUE(backend.sounding().empty()) << c.what;
    EXPECT_EQ(ended, 0) << c.what;
  }
}

TEST_F(VideoPlayerTest, AFrameFailingMidFilmStopsItWithTheErrorEvent) {
  auto clip = film(240, 12.0, 1);
  // The original source is copied first; if the new one called clip->frameSource instead, it would
  // call itself without end.
  auto draw = clip->frameSource;
  clip->frameSource = [draw](int index) { return index == 10 ? Image() : draw(index); };
  startPlaying(clip);
  // Frame 10 falls due at step 50, so ten more steps follow the failure without a second error.
  // The start succeeds because the bad frame is not drawn until playback reaches it.
  step(60);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("frame 10"), std::string::npos);
  EXPECT_FALSE(player.isPlaying());
  // The last good picture stays in the texture.
  EXPECT_EQ(shownFrame(player), 9);
  EXPECT_TRUE(backend.sounding().empty());
}

}  // namespace
}  // namespace zibbo
