#include "frontend/AudioManager.h"

#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/AudioClipRegistry.h"
#include "profile/PlayerData.h"

namespace zibbo {

Ref<AudioManager> AudioManager::ins_;
std::vector<AudioManager::Played> AudioManager::history_;

namespace {
const ResetHooks::Registrar reset("AudioManager", [] { AudioManager::clearHistory(); });
}  // namespace

void AudioManager::Awake() {
  ins_ = this;
  auto* registry = Services::find<AudioClipRegistry>();
  auto take = [registry](const char* name) -> Clip {
    if (registry)
      if (Clip found = registry->find(name)) return found;
    return std::make_shared<const AudioClip>(name, std::vector<std::int16_t>{});
  };
#define ZIBBO_AUDIO_TAKE(name) name = take(#name);
  ZIBBO_AUDIO_CLIPS(ZIBBO_AUDIO_TAKE)
#undef ZIBBO_AUDIO_TAKE
}

AudioManager::Clip AudioManager::clip(ClipField field) {
  AudioManager* manager = ins();
  return manager ? manager->*field : nullptr;
}

void AudioManager::PlayButtonClick() { record(clip(&AudioManager::buttonClick), 0); }

void AudioManager::PlayAudioClip(const Clip& clip, std::int32_t loops) { record(clip, loops); }

void AudioManager::record(const Clip& clip, std::int32_t loops) {
  if (!clip || !PlayerData::sfxActive()) return;
  log::debug("sound " + clip->name() + (loops > 0 ? " x" + TextFormat::integer(loops + 1) : std::string()));
  if (history_.size() >= kHistoryLength) history_.erase(history_.begin());
  history_.push_back({clip->name(), loops});
}

}  // namespace zibbo
