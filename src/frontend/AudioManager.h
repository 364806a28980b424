#pragma once
// The game's sound operations and the clips of the live "Audio Manager". Sound is not mixed
// yet: every play that the sound switch lets through is logged and kept in a short history,
// and nothing in play ever reads it back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

// The clips, by the names the procedural sound registers them under.
#define ZIBBO_AUDIO_CLIPS(X) \
  X(buttonClick)             \
  X(fireZibbo)               \
  X(zibboBounce)             \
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

  struct Played {
    std::string clip;
    std::int32_t loops;
  };
  static constexpr std::size_t kHistoryLength = 64;

  // The live audio manager, or none.
  static AudioManager* ins() { return ins_.get(); }

  static void PlayButtonClick();
  // Plays the clip, and `loops` more times when above 0.
  static void PlayAudioClip(const Clip& clip, std::int32_t loops);
  // The clip of the live audio manager (none without one).
  static Clip clip(ClipField field);

  // Recent plays, oldest first (tests and diagnostics).
  static const std::vector<Played>& history() { return history_; }
  static void clearHistory() { history_.clear(); }
  // Logs the play and keeps it in the history, when sound effects are on.
  static void record(const Clip& clip, std::int32_t loops);

  // Becomes the live instance and takes its clips from the clip registry, a silent clip of the
  // same name where the registry has none.
  void Awake() override;

#define ZIBBO_AUDIO_FIELD(name) Clip name;
  ZIBBO_AUDIO_CLIPS(ZIBBO_AUDIO_FIELD)
#undef ZIBBO_AUDIO_FIELD

 private:
  static Ref<AudioManager> ins_;
  static std::vector<Played> history_;
};

}  // namespace zibbo
