/*
 * Runs the audio manager and the clip extension calls against a simulated world and checks what
 * reaches the sound backend. A play goes from a static call through the manager to a recording
 * backend, which notes the clip and the world's frame time, and the tests compare those notes with
 * exact expected times. The store, backend, clip registry, random source and world belong to the
 * fixture and are new for each test, while the reset hooks clear what is kept statically. Settings
 * that start-up reads, such as the music switch and the stored track, must be set before the
 * manager is created. After that, time moves only when a test steps frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/AudioClipRegistry.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/RandomSource.h"
#include "engine/Scene.h"
#include "engine/SilentAudioBackend.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "profile/PlayerData.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"

namespace zibbo {
namespace {

using Clip = AudioManager::Clip;

// The silent backend, remembering every play it was asked for and when.
class RecordingBackend : public SilentAudioBackend {
 public:
  // One request as the backend received it. The time is the world's frame time at the call, so two
  // plays in the same frame compare as equal.
  struct Start {
    std::string clip;
    double at;
    bool loop;
  };
  // Notes the request first and then lets the silent backend handle it, so voices and their state
  // behave as they do without the recording. A null clip is noted under an empty name, and a call
  // with no current world is noted at 0.0.
  AudioVoice play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, double startAt) override {
    const World* world = World::current();
    starts.push_back({clip ? clip->name() : std::string(), world ? world->time().time : 0.0, loop});
    return SilentAudioBackend::play(clip, volume, loop, startAt);
  }
  // Returns the times in the order of the calls and keeps duplicates, which is how a doubled first
  // play shows up as two equal entries.
  std::vector<double> startsOf(const std::string& clip) const {
    std::vector<double> out;
    for (const Start& s : starts)
      if (s.clip == clip) out.push_back(s.at);
    return out;
  }
  // Counts voices that sound now, where startsOf counts every request so far. The list is held in
  // a local so that begin and end belong to the same container.
  std::size_t soundingOf(const std::string& clip) const {
    const auto all = sounding();
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [&](const auto& s) { return s.clip == clip; }));
  }
  // Grows until a test clears it. A test that wants only later plays has to call clear() first.
  std::vector<Start> starts;
};

constexpr float kStep = 0.25f;  // exact in binary, so waits end on a known frame

class AudioManagerTest : public ::testing::Test {
 protected:
  // The fixture's members are constructed before this runs, so the store is already installed when
  // the two switches are written.
  void SetUp() override {
    ResetHooks::resetAll();
    // Every tone lasts 0.5 s, which is two frames of kStep. The expected times of the repeated and
    // pooled plays are built on that length.
    for (const char* name : {"buttonClick", "tobbClick", "redPlasmaWarn", "fanfare02", "fireZibbo", "music01",
                             "music02", "laughA", "laughB", "laughC"})
      registry.add(AudioClip::tone(name, 440, 0.5f));
    // Effects on and music off is the common start, so a test that counts starts or sounding
    // voices sees no music among them. Music tests turn it on themselves.
    PlayerData::setSfxActive(true);
    PlayerData::setMusicActive(false);
  }
  // Runs before the members are destroyed, so the static state is reset while the world and the
  // services still exist.
  void TearDown() override { ResetHooks::resetAll(); }

  // One pass is a whole frame, update and then end of frame. Work left for the end of a frame is
  // therefore done before the next check.
  void step(int frames = 1, float dt = kStep) {
    for (int i = 0; i < frames; ++i) {
      world.step(dt);
      world.endOfFrame();
    }
  }
  // Until frame time reaches `seconds`.
  void runTo(double seconds) {
    while (world.time().time + 1e-9 < seconds) step();
  }
  // A manager whose template names `tracks` music tracks "Track 0", "Track 1", ...
  AudioManager& managerWithTracks(int tracks) {
    GameObject& object = world.persistentScene().CreateObject(AudioManager::kObjectName);
    // The object stays inactive while its lists are filled. Activation at the end lets the manager
    // start with all its tracks in place, and with music on the stored track plays at once,
    // without a frame being stepped.
    object.SetActive(false);
    auto& manager = object.AddComponent<AudioManager>();
    for (int i = 0; i < tracks; ++i) {
      auto& source = object.CreateChild("track").AddComponent<AudioSource>();
      // Each track lasts one second and loops, so a track that still plays after several seconds
      // has really wrapped round.
      source.setClip(registry.add(AudioClip::tone("track" + std::to_string(i), 220, 1.0f)));
      source.setLoop(true);
      manager.musicTracks.emplace_back(&source);
      manager.musicTrackNames.push_back("Track " + std::to_string(i));
    }
    object.SetActive(true);
    return manager;
  }
  // The index of every music track that plays.
  static std::vector<int> playingTracks(const AudioManager& manager) {
    // Returns all indices and not just the first, so comparing with a one-element vector also
    // proves that no second track plays.
    std::vector<int> out;
    for (std::size_t i = 0; i < manager.musicTracks.size(); ++i)
      if (manager.musicTracks[i]->isPlaying()) out.push_back(static_cast<int>(i));
    return out;
  }
  Clip clip(AudioManager::ClipField field) { return AudioManager::clip(field); }
  // Reads the store directly instead of asking PlayerData, which shows that a setting was written
  // and not merely changed in memory. A missing key or a value of another type gives -99, which
  // can't be mistaken for a switch's 0 or 1.
  std::int32_t storedInt(std::string_view key) {
    const MemoryStore::Value* v = store.find(key);
    return v && std::holds_alternative<std::int32_t>(*v) ? std::get<std::int32_t>(*v) : -99;
  }

  // The order of these members matters because C++ destroys them in reverse. The world goes first,
  // while the services its objects may use are still installed, and each guard goes before the
  // object it points to.
  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  RecordingBackend backend;
  ScopedService<AudioBackend> backendGuard{&backend};
  AudioClipRegistry registry;
  ScopedService<AudioClipRegistry> registryGuard{&registry};
  // The fixed seed makes the draws the same on every run, so the laugh counts can't pass one time
  // and fail another.
  RandomSource random{7};
  ScopedService<RandomSource> randomGuard{&random};
  World world;
};

// Start-up ------------------------------------------------------------------------------------

TEST_F(AudioManagerTest, FirstActivationMakesThePersistentManagerWithItsPoolAndMusic) {
  // Set before the manager exists because start-up decides from this switch whether the first
  // track plays.
  PlayerData::setMusicActive(true);
  world.registerScene("menu", [](Scene& s) { s.CreateObject("Main Camera").AddComponent<Camera>(); });
  world.LoadSceneNow("menu");
  AudioManager& manager = AudioManager::CreateIfMissing(world);
  EXPECT_EQ(AudioManager::ins(), &manager);
  EXPECT_EQ(&AudioManager::CreateIfMissing(world), &manager) << "never a second one";
  EXPECT_EQ(manager.gameObject().name(), "Audio Manager");
  EXPECT_TRUE(manager.gameObject().scene()->persistent());

  GameObject* templ = manager.audioSourceTemplate.get();
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(templ->name(), "AudioSourcePoolObj");
  EXPECT_EQ(templ->parent(), &manager.gameObject());
  EXPECT_FALSE(templ->activeSelf());
  ASSERT_NE(templ->GetComponent<AudioSource>(), nullptr);
  EXPECT_EQ(templ->GetComponent<AudioSource>()->spatialBlend(), 0.0f);
  // The free count leaves the template out: 15 sources are ready, while 16 children carry the pool
  // object's name.
  EXPECT_EQ(manager.sourcePool().countFree(), 15u);
  EXPECT_EQ(manager.sourcePool().countActive(), 0u);
  EXPECT_EQ(manager.gameObject().ChildrenWithPrefix("AudioSourcePoolObj").size(), 16u) << "the template and 15 copies";

  // Clips by field name from the registry; music and laughs from the sound library.
  EXPECT_EQ(manager.buttonClick, registry.find("buttonClick"));
  EXPECT_EQ(manager.tobbClick, registry.find("tobbClick"));
  ASSERT_GE(manager.musicTracks.size(), 1u);
  EXPECT_EQ(manager.musicTrackNames.size(), manager.musicTracks.size());
  EXPECT_FALSE(manager.laughs.empty());
  // No track has been stored in the new store, so the first one plays.
  EXPECT_EQ(playingTracks(manager), std::vector<int>{0});
  // Exactly one start also shows that the second CreateIfMissing call did not begin the music
  // again.
  EXPECT_EQ(backend.startsOf("music01").size(), 1u);

  world.registerScene("game", [](Scene&) {});
  world.LoadSceneNow("game");
  // A frame passes after the load so that end-of-frame clean-up has happened before the manager is
  // looked for.
  step();
  ASSERT_EQ(AudioManager::ins(), &manager) << "survives the scene change";
  EXPECT_EQ(playingTracks(manager), std::vector<int>{0});
}

TEST_F(AudioManagerTest, MissingClipsAreSilentAndNothingFailsWithoutSound) {
  // These two guards replace the fixture's registry and backend with nothing for the length of
  // this test. They come before the manager is made, so its clip fields are filled without a
  // registry.
  ScopedService<AudioClipRegistry> noClips(nullptr);
  ScopedService<AudioBackend> noSound(nullptr);
  log::Capture capture;
  PlayerData::setMusicActive(true);
  AudioManager& manager = AudioManager::CreateIfMissing(world);
  ASSERT_TRUE(manager.countDown);
  EXPECT_EQ(manager.countDown->name(), "countDown");
  EXPECT_EQ(manager.countDown->length(), 0.0);

  AudioManager::PlayButtonClick();
  AudioManager::PlayAudioClip(manager.countDown, 2);
  AudioClipExtension::Play2D(manager.fireZibbo);
  AudioClipExtension::PlayLoop(manager.redPlasmaWarn, 0.5f, false);
  AudioManager::PlayRandomLaugh();
  AudioManager::NextTrack();
  step(8);
  EXPECT_TRUE(AudioClipExtension::IsLoopPlaying(manager.redPlasmaWarn)) << "on, though nothing can be heard";
  EXPECT_FLOAT_EQ(AudioClipExtension::LoopVolume(manager.redPlasmaWarn), 0.5f);
  ASSERT_GE(AudioManager::history().size(), 3u);
  EXPECT_EQ(AudioManager::history()[0].clip, "buttonClick");
  EXPECT_EQ(AudioManager::history()[1].clip, "countDown");
  EXPECT_EQ(AudioManager::history()[1].loops, 2);
  int warnings = 0;
  for (const std::string& line : capture.lines())
    if (line.find("no sound backend") != std::string::npos) ++warnings;
  // Several plays above find no backend, yet the warning is logged once and not once per play.
  EXPECT_EQ(warnings, 1);
}

TEST_F(AudioManagerTest, WithoutAManagerEveryOperationIsHarmless) {
  // The registry and the backend are both present here, so a play that got through without a
  // manager would be recorded and fail the last check.
  const Clip c = registry.find("fireZibbo");
  AudioManager::PlayButtonClick();
  AudioManager::PlayAudioClip(c, 3);
  AudioClipExtension::Play2D(c);
  AudioClipExtension::PlayLoop(c, 1.0f, true);
  AudioClipExtension::StopLoop(c);
  AudioManager::PlayCurrentTrack();
  AudioManager::NextTrack();
  AudioManager::PreviousTrack();
  EXPECT_EQ(AudioManager::GetCurrentTrackName(), "");
  EXPECT_FALSE(AudioClipExtension::IsLoopPlaying(c));
  EXPECT_EQ(AudioClipExtension::LoopVolume(c), 0.0f);
  EXPECT_TRUE(backend.starts.empty());
}

// The effects switch ------------------------------------------------------------------------

struct SilencedCase {
  // A label for failure messages and the play to try. The manager is passed in because some cases
  // need its clip fields.
  const char* what;
  std::function<void(AudioManager&)> play;
};

TEST_F(AudioManagerTest, WithEffectsOffNothingSoundsButARunningLoopGoesOn) {
  AudioManager& manager = AudioManager::CreateIfMissing(world);
  const Clip warn = manager.redPlasmaWarn;
  // The loop has to start before the switch goes off, since a new loop is refused afterwards, as
  // the last case in the table shows.
  AudioClipExtension::PlayLoop(warn, 1.0f, false);
  AudioManager::ToggleSFX();
  ASSERT_FALSE(PlayerData::sfxActive());
  EXPECT_EQ(storedInt(PlayerData::KEY_SFX_ACTIVE), 0) << "saved";

  const SilencedCase cases[] = {
      {"button click", [](AudioManager&) { AudioManager::PlayButtonClick(); }},
      {"mascot click", [](AudioManager&) { AudioManager::PlayTobbClick(); }},
      {"repeated play", [](AudioManager& m) { AudioManager::PlayAudioClip(m.fanfare02, 3); }},
      {"pooled play", [](AudioManager& m) { AudioClipExtension::Play2D(m.fireZibbo); }},
      {"laugh", [](AudioManager&) { AudioManager::PlayRandomLaugh(); }},
      {"new loop", [](AudioManager& m) { AudioClipExtension::PlayLoop(m.fireZibbo, 1.0f, true); }},
  };
  for (const auto& c : cases) {
    // Empties the record before each case, which also removes the loop's own start from the first
    // one.
    backend.starts.clear();
    c.play(manager);
    // Twelve frames are 3 s. The repeated play would make its last start 1 s after the call, so a
    // repeat that slipped through late is caught as well.
    step(12);
    EXPECT_TRUE(backend.starts.empty()) << c.what;
    // The history is not cleared between cases, so an entry left by an earlier case would fail
    // here too.
    EXPECT_TRUE(AudioManager::history().empty()) << c.what;
  }
  EXPECT_EQ(manager.sourcePool().countActive(), 0u);
  EXPECT_FALSE(AudioClipExtension::IsLoopPlaying(manager.fireZibbo));

  EXPECT_TRUE(AudioClipExtension::IsLoopPlaying(warn));
  EXPECT_EQ(backend.soundingOf("redPlasmaWarn"), 1u);
  // With effects on, the true argument would restart the loop. Here only its other half, the new
  // volume, takes effect.
  AudioClipExtension::PlayLoop(warn, 0.4f, true);
  EXPECT_TRUE(backend.starts.empty()) << "no restart while effects are off";
  EXPECT_FLOAT_EQ(AudioClipExtension::LoopVolume(warn), 0.4f) << "the volume still follows";
  // Stopping has to work with effects off, otherwise a loop that was running when the switch
  // changed could not be silenced.
  AudioClipExtension::StopLoop(warn);
  EXPECT_FALSE(AudioClipExtension::IsLoopPlaying(warn));
  EXPECT_EQ(backend.soundingOf("redPlasmaWarn"), 0u);

  AudioManager::ToggleSFX();
  EXPECT_TRUE(PlayerData::sfxActive());
  EXPECT_EQ(storedInt(PlayerData::KEY_SFX_ACTIVE), 1);
  AudioManager::PlayButtonClick();
  EXPECT_EQ(backend.startsOf("buttonClick").size(), 1u);
}

// Music -----------------------------------------------------------------------------------------

struct TrackCase {
  // The index in the store before start-up, the step taken, the one track that should then play,
  // and the index stored afterwards. The last two differ when a stored index outside the list is
  // left alone.
  std::int32_t stored;
  enum class Op { None, Next, Previous } op;
  int plays;
  std::int32_t storedAfter;
};
void PrintTo(const TrackCase& c, std::ostream* os) {
  // Indexed by the value of Op, so the words must stay in the order None, Next, Previous.
  static const char* ops[] = {"", "next ", "previous "};
  *os << ops[static_cast<int>(c.op)] << "from stored " << c.stored;
}

class MusicTracks : public AudioManagerTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(MusicTracks, TheStoredTrackPlaysAndTheNeighboursWrap) {
  const TrackCase& c = GetParam();
  PlayerData::setMusicActive(true);
  // Stored before the manager is activated, because that is when the starting track is chosen.
  PlayerData::setMusicTrack(c.stored);
  AudioManager& manager = managerWithTracks(4);
  if (c.op == TrackCase::Op::Next) AudioManager::NextTrack();
  if (c.op == TrackCase::Op::Previous) AudioManager::PreviousTrack();
  EXPECT_EQ(playingTracks(manager), std::vector<int>{c.plays});
  EXPECT_EQ(PlayerData::musicTrack(), c.storedAfter);
  EXPECT_EQ(AudioManager::GetCurrentTrackName(), "Track " + std::to_string(c.plays));
}

using Op = TrackCase::Op;
// With four tracks, next from 3 gives 0 and previous from 0 gives 3. The pair of -1 and previous
// is the telling one: -1 counts as 0 and steps back to 3, where plain arithmetic on -1 would reach
// -2 and wrap to 2. Without a step, 4 and -1 play track 0 but stay in the store as they are.
INSTANTIATE_TEST_SUITE_P(FourTracks, MusicTracks,
                         ::testing::Values(TrackCase{2, Op::None, 2, 2}, TrackCase{4, Op::None, 0, 4},
                                           TrackCase{-1, Op::None, 0, -1}, TrackCase{3, Op::Next, 0, 0},
                                           TrackCase{1, Op::Next, 2, 2}, TrackCase{0, Op::Previous, 3, 3},
                                           TrackCase{2, Op::Previous, 1, 1},
                                           // An unknown stored track counts as the first, which plays.
                                           TrackCase{4, Op::Next, 1, 1}, TrackCase{-1, Op::Previous, 3, 3}));

// Keeps apart the stored choice, the switch and the sound. Next moves the choice from 1 to 2 in
// silence, and the switch later starts track 2, not the track that was stored at start-up.
TEST_F(AudioManagerTest, ToggleMusicStartsAndStopsTheStoredTrackAndSaves) {
  PlayerData::setMusicTrack(1);
  AudioManager& manager = managerWithTracks(3);
  EXPECT_TRUE(playingTracks(manager).empty()) << "music is off";
  AudioManager::NextTrack();
  EXPECT_EQ(PlayerData::musicTrack(), 2) << "the choice is kept while music is off";
  EXPECT_TRUE(playingTracks(manager).empty());

  AudioManager::ToggleMusic();
  EXPECT_TRUE(PlayerData::musicActive());
  EXPECT_EQ(storedInt(PlayerData::KEY_MUSIC_ACTIVE), 1);
  EXPECT_EQ(playingTracks(manager), std::vector<int>{2});
  // Twenty frames are 5 s, five times the length of a track.
  step(20);
  EXPECT_EQ(playingTracks(manager), std::vector<int>{2}) << "music loops";

  AudioManager::ToggleSFX();
  EXPECT_EQ(playingTracks(manager), std::vector<int>{2}) << "the effects switch leaves music alone";

  AudioManager::ToggleMusic();
  EXPECT_FALSE(PlayerData::musicActive());
  EXPECT_EQ(storedInt(PlayerData::KEY_MUSIC_ACTIVE), 0);
  EXPECT_TRUE(playingTracks(manager).empty());
  // Asking for the current track does not get round the switch; with music off it stays silent.
  AudioManager::PlayCurrentTrack();
  EXPECT_TRUE(playingTracks(manager).empty());

  // Music has to be playing again for StopAllMusic to have something to stop.
  AudioManager::ToggleMusic();
  AudioManager::StopAllMusic();
  EXPECT_TRUE(playingTracks(manager).empty());
  EXPECT_TRUE(PlayerData::musicActive()) << "stopping the music is not the switch";
}

// Loops -------------------------------------------------------------------------------------

struct ReplayCase {
  // The flag for the second call, the total starts the backend should have seen by then, and
  // whether the source stands at time zero afterwards.
  bool rePlay;
  std::size_t starts;
  bool fromTheBeginning;
};
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << "rePlay " << c.rePlay; }

class StoppableLoop : public AudioManagerTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(StoppableLoop, ASecondCallWhilePlayingSetsTheVolumeAndRestartsOnlyWhenAsked) {
  const ReplayCase& c = GetParam();
  AudioManager& manager = AudioManager::CreateIfMissing(world);
  const Clip warn = manager.redPlasmaWarn;
  AudioClipExtension::PlayLoop(warn, 1.0f, false);
  // This frame moves the source to 0.25 s. Without it the time would be zero in both cases and a
  // restart could not be told from a loop that simply went on.
  step(1);
  AudioClipExtension::PlayLoop(warn, 0.3f, c.rePlay);

  EXPECT_EQ(backend.startsOf("redPlasmaWarn").size(), c.starts);
  EXPECT_TRUE(backend.starts.back().loop);
  // Holds for the restart too: the second start takes the place of the first voice and doesn't
  // sound on top of it.
  ASSERT_EQ(backend.soundingOf("redPlasmaWarn"), 1u);
  EXPECT_FLOAT_EQ(backend.sounding()[0].volume, 0.3f);
  AudioSource* source = AudioManager::loopSource(warn);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->time() == 0.0, c.fromTheBeginning);
  EXPECT_EQ(source->gameObject().name(), "Audio: redPlasmaWarn");
  // Two calls for the same clip share one entry and one source object.
  EXPECT_EQ(manager.audioSourceObjectPerAudioClip.size(), 1u);

  // Forty frames are 10 s, twenty times the clip's length.
  step(40);
  EXPECT_TRUE(source->isPlaying()) << "loops on";
  AudioClipExtension::StopLoop(warn);
  EXPECT_FALSE(source->isPlaying());
  AudioClipExtension::StopLoop(warn);  // again: nothing to stop
  // False only means that a running loop is left running; a stopped one starts all the same.
  AudioClipExtension::PlayLoop(warn, 1.0f, false);
  EXPECT_TRUE(source->isPlaying()) << "the same source starts again";
}

INSTANTIATE_TEST_SUITE_P(Replay, StoppableLoop,
                         ::testing::Values(ReplayCase{false, 1u, false}, ReplayCase{true, 2u, true}));

TEST_F(AudioManagerTest, ALoopBelongsToItsSceneAndTheNextSceneGetsANewOne) {
  world.registerScene("first", [](Scene&) {});
  world.registerScene("second", [](Scene&) {});
  world.LoadSceneNow("first");
  AudioManager& manager = AudioManager::CreateIfMissing(world);
  const Clip warn = manager.redPlasmaWarn;
  AudioClipExtension::PlayLoop(warn, 1.0f, false);
  // The reference turns false once the object is destroyed, which the check after the second load
  // relies on.
  Ref<GameObject> first = world.Find("Audio: redPlasmaWarn");
  ASSERT_TRUE(first);
  // The loop's object is put in the loaded scene, although the manager itself is in the persistent
  // one. That is why the loop ends with the scene and the manager does not.
  EXPECT_EQ(first->scene()->name(), "first");

  world.LoadSceneNow("second");
  step();
  EXPECT_FALSE(first);
  EXPECT_EQ(backend.soundingOf("redPlasmaWarn"), 0u) << "gone with its scene";
  // The manager outlives the source it made, so a clip whose source is gone has to read as not
  // playing.
  EXPECT_FALSE(AudioClipExtension::IsLoopPlaying(warn));

  AudioClipExtension::PlayLoop(warn, 0.5f, false);
  GameObject* second = world.Find("Audio: redPlasmaWarn");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->scene()->name(), "second");
  EXPECT_TRUE(AudioClipExtension::IsLoopPlaying(warn));
  EXPECT_EQ(backend.soundingOf("redPlasmaWarn"), 1u);
  EXPECT_FLOAT_EQ(AudioClipExtension::LoopVolume(warn), 0.5f);
}

// Pooled plays ----------------------------------------------------------------------------------

TEST_F(AudioManagerTest, OverlappingPooledPlaysGrowThePoolAndEachReturnsTwoSecondsAfterItsClip) {
  AudioManager& manager = AudioManager::CreateIfMissing(world);
  const auto& pool = manager.sourcePool();
  const Clip shot = manager.fireZibbo;  // half a second
  // Fifteen plays in one frame use up the warm pool exactly, so the next one can only be served by
  // a new source.
  for (int i = 0; i < 15; ++i) AudioClipExtension::Play2D(shot);
  // At 0.5 s the first clips have ended, but their sources are still held for two more seconds and
  // can't be handed out.
  step(2);
  AudioClipExtension::Play2D(shot);  // at 0.5 s, while the first fifteen are out
  EXPECT_EQ(pool.countActive(), 16u);
  EXPECT_EQ(pool.countCreated(), 16u) << "one more than the warm fifteen";
  EXPECT_EQ(backend.startsOf("fireZibbo").size(), 16u);
  // A set of addresses, so sixteen entries mean sixteen separate objects. The template has the
  // same name prefix but is inactive, and the activeSelf check leaves it out.
  std::set<const GameObject*> sources;
  for (GameObject* child : manager.gameObject().ChildrenWithPrefix("AudioSourcePoolObj"))
    if (child->activeSelf()) {
      sources.insert(child);
      EXPECT_EQ(child->GetComponent<AudioSource>()->spatialBlend(), 0.0f);
      EXPECT_EQ(child->GetComponent<AudioSource>()->clip(), shot);
    }
  EXPECT_EQ(sources.size(), 16u);

  // The first fifteen are due back at 0 + 0.5 + 2 = 2.5 s and the sixteenth at 0.5 + 0.5 + 2 = 3.0
  // s. Each is checked one frame before its time and again on it.
  runTo(2.25);
  EXPECT_EQ(pool.countActive(), 16u) << "the clips ended at 0.5 s and 1 s";
  runTo(2.5);
  EXPECT_EQ(pool.countActive(), 1u) << "the first fifteen are back";
  runTo(2.75);
  EXPECT_EQ(pool.countActive(), 1u);
  runTo(3.0);
  EXPECT_EQ(pool.countActive(), 0u);
  // The pool doesn't shrink; the extra source stays and is free like the others.
  EXPECT_EQ(pool.countFree(), 16u);
  for (GameObject* child : manager.gameObject().ChildrenWithPrefix("AudioSourcePoolObj"))
    EXPECT_FALSE(child->activeSelf());

  AudioClipExtension::Play2D(shot);
  EXPECT_EQ(pool.countCreated(), 16u) << "a returned source is used again";
  ASSERT_FALSE(AudioManager::history().empty());
  EXPECT_EQ(AudioManager::history().back().clip, "fireZibbo");
}

TEST_F(AudioManagerTest, RandomLaughsAreDrawnUniformly) {
  AudioManager& manager = AudioManager::CreateIfMissing(world);
  // Three known laughs replace the ones loaded at start-up, so 300 draws should give about 100
  // each. The limits of 70 and 130 leave room for chance.
  manager.laughs = {registry.find("laughA"), registry.find("laughB"), registry.find("laughC")};
  for (int i = 0; i < 300; ++i) AudioManager::PlayRandomLaugh();
  for (const char* laugh : {"laughA", "laughB", "laughC"}) {
    const std::size_t n = backend.startsOf(laugh).size();
    EXPECT_GT(n, 70u) << laugh;
    EXPECT_LT(n, 130u) << laugh;
  }
  // With an empty list there is nothing to draw from, and the call has to return without a play.
  manager.laughs.clear();
  backend.starts.clear();
  AudioManager::PlayRandomLaugh();
  EXPECT_TRUE(backend.starts.empty());
}

// Repeated plays ------------------------------------------------------------------------------

struct RepeatCase {
  // The number passed to PlayAudioClip, and the expected starts in seconds after the call.
  std::int32_t loops;
  std::vector<double> starts;
};
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << "loops " << c.loops; }

class RepeatedPlay : public AudioManagerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedPlay, TheFirstIsDoubledAndTheRestFollowAClipLengthApart) {
  const RepeatCase& c = GetParam();
  AudioManager& manager = AudioManager::CreateIfMissing(world);
  // Starting at 0.5 s instead of zero shows that the repeats are timed from the call and not from
  // the start of the world.
  step(2);  // from 0.5 s
  AudioManager::PlayAudioClip(manager.fanfare02, c.loops);
  // The longest case starts its last clip at 1.5 s and that clip ends at 2.0 s, so by 4.0 s the
  // one-shot objects have had time to go.
  runTo(4.0);
  std::vector<double> expected;
  for (double at : c.starts) expected.push_back(0.5 + at);
  // Exact comparison of doubles works because every time here is a sum of halves and quarters.
  EXPECT_EQ(backend.startsOf("fanfare02"), expected);
  ASSERT_EQ(AudioManager::history().size(), 1u) << "one entry per call";
  EXPECT_EQ(AudioManager::history()[0].loops, c.loops);
  EXPECT_TRUE(manager.gameObject().ChildrenWithPrefix("One shot audio").empty()) << "each one-shot is cleared away";
}

// Zero or less still plays once. From 1 upwards there are two starts at once and then one every
// 0.5 s, so n loops make n + 1 starts: 3 gives 0, 0, 0.5 and 1.0.
INSTANTIATE_TEST_SUITE_P(Loops, RepeatedPlay,
                         ::testing::Values(RepeatCase{-1, {0.0}}, RepeatCase{0, {0.0}}, RepeatCase{1, {0.0, 0.0}},
                                           RepeatCase{2, {0.0, 0.0, 0.5}}, RepeatCase{3, {0.0, 0.0, 0.5, 1.0}}));

TEST_F(AudioManagerTest, EachRepeatAsksTheEffectsSwitchAndOneShotsSitAtTheCamera) {
  world.registerScene("play", [](Scene& s) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.AddComponent<Camera>();
    cam.transform().setLocalPosition({1, 2, -10});
  });
  world.LoadSceneNow("play");
  AudioManager& manager = AudioManager::CreateIfMissing(world);
  AudioManager::PlayAudioClip(manager.fanfare02, 3);  // at 0, 0, 0.5 and 1
  const auto shots = manager.gameObject().ChildrenWithPrefix("One shot audio");
  // The doubled first play makes two objects at once; the later repeats have none yet.
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_FLOAT_EQ(shots[0]->transform().position().x, 1.0f);
  EXPECT_FLOAT_EQ(shots[0]->transform().position().y, 2.0f);
  // The switch is off from 0.25 s to 0.75 s, so the repeat due at 0.5 s is dropped. It isn't made
  // up later, and the one due at 1.0 s keeps its time.
  runTo(0.25);
  AudioManager::ToggleSFX();
  runTo(0.75);
  AudioManager::ToggleSFX();
  runTo(2.0);
  EXPECT_EQ(backend.startsOf("fanfare02"), (std::vector<double>{0.0, 0.0, 1.0}));
}

}  // namespace
}  // namespace zibbo
