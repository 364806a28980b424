#pragma once
// Every sound of the game: named effect clips, one-shots at the camera, pooled non-positional
// plays, repeated plays, stoppable loops keyed by clip and the background music with a choice
// of tracks. It lives on the persistent "Audio Manager" object; the static operations reach the
// live instance. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ObjectPool.h"

namespace zibbo {

class AudioSource;
class GameObject;
class World;

// The effect clips, by the names the procedural sound registers them under.
#define ZIBBO_AUDIO_CLIPS(X) \
  X(tobbClick)               \
  X(buttonClick)             \
  X(zibboBounce)             \
  X(reverseGun)              \
  X(fireZibbo)               \
  X(zibboLand)               \
  X(transport)               \
  X(fanfareA)                \
  X(fanfareFull)             \
  X(stoneRumble)             \
  X(bombRumble)              \
  X(rockExplode)             \
  X(bombExplode)             \
  X(rowBuilder)              \
  X(redPlasmaWarn)           \
  X(redPlasmaRetract)        \
  X(drillPress)              \
  X(weddied)                 \
  X(dullBones)               \
  X(fanfare02)               \
  X(fireworks1)              \
  X(countDown)               \
  X(storyStepCompleted)

class AudioManager : public Component {
 public:
  using Clip = std::shared_ptr<const AudioClip>;
  using ClipField = Clip AudioManager::*;
  using SourcePool = ObjectPool<Ref<GameObject>>;

  static constexpr const char* kObjectName = "Audio Manager";
  static constexpr const char* kPoolObjectName = "AudioSourcePoolObj";
  static constexpr const char* kLoopObjectPrefix = "Audio: ";
  static constexpr std::size_t kPoolSize = 15;
  // A pooled source goes back this long after its clip has ended.
  static constexpr double kPoolReturnDelay = 2.0;
  static constexpr float kMusicVolume = 0.6f;

  struct Played {
    std::string clip;
    std::int32_t loops;
  };
  static constexpr std::size_t kHistoryLength = 64;

  // The live audio manager, or none.
  static AudioManager* ins() { return ins_.get(); }
  // The live manager, or a new persistent "Audio Manager" object carrying one.
  static AudioManager& CreateIfMissing(World& world);

  // Effects; each plays only while the effects setting is on at that moment.
  static void PlayButtonClick();
  static void PlayTobbClick();
  static void PlayRandomLaugh();
  // Once at once at the camera; with `loops` above 0 also the repeat routine, which plays it
  // `loops` times more, the first of them at once as well and each next one a clip length later.
  static void PlayAudioClip(const Clip& clip, std::int32_t loops);
  static void Play2DClipAtPointPooled(const Clip& clip);
  // The clip's own looping source: its volume is set on every call; it starts when effects are
  // on and it is not playing yet, or always with `rePlayIfAlreadyPlaying`.
  static void PlayAudioClipInStoppableLoop(const Clip& clip, float volume, bool rePlayIfAlreadyPlaying);
  static void StopAudioClipLoop(const Clip& clip);

  // Music. A stored track outside the list plays (and is named as) the first track.
  static void PlayCurrentTrack();
  static void StopAllMusic();
  static void NextTrack();
  static void PreviousTrack();
  static std::string GetCurrentTrackName();
  // Flip and save the settings. Music starts or stops at once; running effects stay as they are.
  static void ToggleMusic();
  static void ToggleSFX();

  // The clip of the live audio manager (none without one).
  static Clip clip(ClipField field);

  // The clip's looping source while its object lives, and whether its loop is on: started and
  // not stopped since, whether or not anything can be heard (no sound device, an empty clip).
  static AudioSource* loopSource(const Clip& clip);
  static bool isLoopOn(const Clip& clip);

  // Recent plays that the effects setting let through, oldest first (tests and diagnostics).
  static const std::vector<Played>& history() { return history_; }
  static void clearHistory() { history_.clear(); }
  // Logs the play and keeps it in the history, when sound effects are on.
  static void record(const Clip& clip, std::int32_t loops);

  // Unset clips come from the clip registry (a silent clip of the same name where it has none),
  // laughs and music from the sound library; then the manager becomes the live one, survives
  // scene changes, makes its source pool and plays the stored track.
  void Awake() override;
  void OnDestroy() override;

  const SourcePool& sourcePool() const { return pool_; }

#define ZIBBO_AUDIO_FIELD(name) Clip name;
  ZIBBO_AUDIO_CLIPS(ZIBBO_AUDIO_FIELD)
#undef ZIBBO_AUDIO_FIELD

  std::vector<Clip> laughs;
  // Sources set before the manager wakes are kept; otherwise one child per library track.
  std::vector<Ref<AudioSource>> musicTracks;
  std::vector<std::string> musicTrackNames;
  Ref<GameObject> audioSourceTemplate;
  std::map<Clip, Ref<GameObject>> audioSourceObjectPerAudioClip;

 private:
  void takeDefaults();
  GameObject& makePoolObject();
  void playOneShotAtCamera(const Clip& clip);
  void playPooled(const Clip& clip);
  void playLoop(const Clip& clip, float volume, bool rePlay);
  void stopLoop(const Clip& clip);
  void playCurrentTrack();
  void stopAllMusic();
  // The stored track when it names one, else the first.
  std::size_t currentTrack() const;
  void storeTrack(std::size_t track);
  // False, with one log line per manager, when no sound backend is registered.
  bool canSound();

  Routine playOnceTheProfileIsPrepared();
  Routine repeat(Clip clip, std::int32_t loops);
  Routine releaseAfter(Ref<GameObject> object, double seconds);
  Routine destroyAfter(Ref<GameObject> object, double seconds);

  SourcePool pool_{[this] { return Ref<GameObject>(&makePoolObject()); }};
  std::set<Clip> loopsOn_;
  bool warnedSilent_ = false;

  static Ref<AudioManager> ins_;
  static std::vector<Played> history_;
};

}  // namespace zibbo
