/*
 * Keeps a table of voices with their start times and plays nothing. Whether a voice still sounds
 * is worked out from the clock when asked, and finished entries stay in the table until the next
 * successful play clears them.
 */
#include "engine/SilentAudioBackend.h"

#include <algorithm>
#include <utility>

#include "engine/World.h"

namespace zibbo {

SilentAudioBackend::SilentAudioBackend(TimeSource now) : now_(std::move(now)) {
  if (!now_)
    now_ = [] {
      const World* w = World::current();
      return w ? w->time().time : 0.0;
    };
}

AudioVoice SilentAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                                    double startAt) {
  // 0 means no voice was started; real ids count up from 1.
  if (!clip || clip->frameCount() == 0) return 0;
  // A loop always starts at the beginning, so a late start can't refuse it below.
  if (loop) startAt = 0.0;
  startAt = std::max(0.0, startAt);
  if (startAt >= clip->length()) return 0;
  forgetFinished();
  const AudioVoice id = nextVoice_++;
  voices_[id] = Voice{clip, std::clamp(volume, 0.0f, 1.0f), loop, startAt, now_()};
  return id;
}

void SilentAudioBackend::stop(AudioVoice voice) { voices_.erase(voice); }

void SilentAudioBackend::setVolume(AudioVoice voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool SilentAudioBackend::isPlaying(AudioVoice voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && alive(it->second);
}

void SilentAudioBackend::stopAll() { voices_.clear(); }

void SilentAudioBackend::playMusic(const std::shared_ptr<const AudioClip>& clip, float volume) {
  // A null or empty clip ends the current music, yet the volume is still stored.
  music_ = clip && clip->frameCount() > 0 ? clip : nullptr;
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SilentAudioBackend::stopMusic() { music_.reset(); }

void SilentAudioBackend::setMusicVolume(float volume) { musicVolume_ = std::clamp(volume, 0.0f, 1.0f); }

std::vector<SilentAudioBackend::Sounding> SilentAudioBackend::sounding() const {
  std::vector<Sounding> out;
  for (const auto& [id, v] : voices_)
    if (alive(v)) out.push_back({id, v.clip->name(), v.volume, v.loop, v.startAt});
  return out;
}

bool SilentAudioBackend::alive(const Voice& v) const {
  // A 3 s clip started 1 s in counts as playing for 2 s; a loop lasts until stopped.
  return v.loop || now_() - v.started < v.clip->length() - v.startAt;
}

void SilentAudioBackend::forgetFinished() {
  std::erase_if(voices_, [this](const auto& entry) { return !alive(entry.second); });
}

}  // namespace zibbo
