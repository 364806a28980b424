#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "art/SoundLibrary.h"
#include "art/SoundMaker.h"
#include "core/Services.h"
#include "engine/AudioClipRegistry.h"
#include "engine/AudioSource.h"
#include "engine/SilentAudioBackend.h"
#include "engine/World.h"

namespace zibbo {
namespace {

// Heard, as far as the sound maker can tell: a machine with a sound device.
class HeardBackend : public SilentAudioBackend {
 public:
  bool audible() const override { return true; }
};

void runFrames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) {
    world.step(1.0f / 60.0f);
    world.endOfFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Made on the worker, filled frame by frame into the clips promised at the start: every
// effect at once, a music track once something plays it.
TEST(SoundMaker, FillsThePromisedClipsWhileTheGameRuns) {
  HeardBackend backend;
  ScopedService<AudioBackend> service{&backend};
  AudioClipRegistry registry;
  World world;
  SoundMaker& maker = SoundMaker::start(world, registry);
  const auto clips = SoundLibrary::clips();
  ASSERT_EQ(registry.size(), clips.size());
  const auto music = registry.find("music01");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->channels(), 2);
  const auto frames = [&](auto done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (int i = 0; i < 3 || (!done() && std::chrono::steady_clock::now() < deadline); ++i) {
      world.step(1.0f / 60.0f);
      world.endOfFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  frames([&] { return maker.idle(); });
  ASSERT_TRUE(maker.idle());
  for (const auto& c : clips) {
    const auto clip = registry.find(c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_EQ(clip->channels(), c.channels) << c.name;
    const bool isMusic = c.name.starts_with("music");
    EXPECT_EQ(clip->isPending(), isMusic) << c.name;
    if (!isMusic) {
      EXPECT_GT(clip->frameCount(), 0u) << c.name;
    }
  }

  // The music plays from when it is made; the clip looked up at the start is the one filled.
  auto& track = world.CreateObject("music").AddComponent<AudioSource>();
  track.setClip(music);
  track.setLoop(true);
  track.Play();
  frames([&] { return !music->isPending() && track.isPlaying(); });
  EXPECT_FALSE(music->isPending());
  EXPECT_TRUE(track.isPlaying());
  EXPECT_EQ(registry.find("music01"), music);
  // Made as it plays, never held whole: its stream gives the very samples of the track made whole.
  ASSERT_TRUE(music->isStreamed());
  const AudioClip whole = SoundLibrary::make("music01");
  std::vector<std::int16_t> streamed(whole.samples().size());
  EXPECT_EQ(music->openStream()->read(streamed.data(), whole.frameCount()), whole.frameCount());
  EXPECT_TRUE(streamed == whole.samples());
  EXPECT_TRUE(registry.find("music02")->isPending()) << "a track nobody played was made";
}

// No sound device: every clip is promised, so that lookups and plays behave, and none is made,
// even when something plays it.
TEST(SoundMaker, MakesNothingWhenNothingIsHeard) {
  SilentAudioBackend backend;
  ScopedService<AudioBackend> service{&backend};
  AudioClipRegistry registry;
  World world;
  SoundMaker& maker = SoundMaker::start(world, registry);
  ASSERT_EQ(registry.size(), SoundLibrary::clips().size());
  auto& track = world.CreateObject("music").AddComponent<AudioSource>();
  track.setClip(registry.find("music01"));
  track.setLoop(true);
  track.Play();
  runFrames(world, 30);
  EXPECT_TRUE(maker.idle());
  for (const auto& name : registry.names()) EXPECT_TRUE(registry.find(name)->isPending()) << name;
}

TEST(SoundMaker, AWorldThatEndsWhileSoundsAreMadeStopsTheWorker) {
  AudioClipRegistry registry;
  {
    World world;
    SoundMaker::start(world, registry);
    world.step(1.0f / 60.0f);
  }
  // Whatever was not made stays pending, silent; nothing reaches the registry any more.
  const auto pending = [&] {
    std::size_t n = 0;
    for (const auto& name : registry.names()) n += registry.find(name)->isPending() ? 1 : 0;
    return n;
  };
  const std::size_t left = pending();
  EXPECT_GT(left, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(pending(), left);
}

}  // namespace
}  // namespace zibbo
