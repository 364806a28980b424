#include "frontend/AudioClipExtension.h"

#include <map>
#include <string>

#include "core/Log.h"
#include "core/Services.h"
#include "frontend/AudioManager.h"
#include "profile/PlayerData.h"

namespace zibbo {

namespace {

struct LoopSource {
  float volume = 1.0f;
  bool playing = false;
};

// By clip name, as the sources are named after their clips.
std::map<std::string, LoopSource, std::less<>>& loops() {
  static std::map<std::string, LoopSource, std::less<>> sources;
  return sources;
}

const ResetHooks::Registrar reset("AudioClipExtension", [] { loops().clear(); });

}  // namespace

void AudioClipExtension::Play2D(const std::shared_ptr<const AudioClip>& clip) { AudioManager::record(clip, 0); }

void AudioClipExtension::PlayLoop(const std::shared_ptr<const AudioClip>& clip, float volume,
                                  bool rePlayIfAlreadyPlaying) {
  if (!clip) return;
  LoopSource& source = loops()[clip->name()];
  source.volume = volume;
  if ((source.playing && !rePlayIfAlreadyPlaying) || !PlayerData::sfxActive()) return;
  source.playing = true;
  log::debug("sound loop " + clip->name());
}

void AudioClipExtension::StopLoop(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip) return;
  if (auto it = loops().find(clip->name()); it != loops().end()) it->second.playing = false;
}

bool AudioClipExtension::IsLoopPlaying(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip) return false;
  const auto it = loops().find(clip->name());
  return it != loops().end() && it->second.playing;
}

float AudioClipExtension::LoopVolume(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip) return 0.0f;
  const auto it = loops().find(clip->name());
  return it != loops().end() ? it->second.volume : 0.0f;
}

}  // namespace zibbo
