/*
 * Plays one voice at a time on the registered backend. Starting, seeking, stopping or changing the
 * clip goes through halt, which lets go of the old voice first. voice_ stays set after a clip runs
 * out, so nonzero means played, not still sounding. The stored backend pointer is compared with
 * the registered one before it is used, as it may have been replaced.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/World.h"

namespace zibbo {

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  halt();
  clip_ = std::move(clip);
  startAt_ = 0.0;
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ && voiceBackend_ == Services::find<AudioBackend>()) voiceBackend_->setVolume(voice_, volume_);
}

void AudioSource::Play() {
  // Again after an earlier play: from the beginning, unless setTime chose a place since.
  if (voice_) startAt_ = 0.0;
  // Clears voice_, so the test for an earlier play has to come before it.
  halt();
  if (!clip_) {
    log::warning("AudioSource on " + gameObject().name() + " has no clip to play");
    return;
  }
  if (clip_->isPending()) {
    clip_->want();
    waitsForClip_ = loop_;
    return;
  }
  AudioBackend* b = backend();
  if (!b) return;
  voiceLoops_ = loop_;
  // A start at or past the end would leave nothing to sound: 3.0 in a 3 s clip plays from 0.
  if (loop_ || startAt_ >= clip_->length()) startAt_ = 0.0;
  voice_ = b->play(clip_, volume_, loop_, startAt_);
  voiceBackend_ = voice_ ? b : nullptr;
  startedAt_ = now();
}

void AudioSource::Stop() {
  halt();
  startAt_ = 0.0;
}

void AudioSource::Update() {
  // Play clears the flag through halt, so the waiting loop starts once.
  if (waitsForClip_ && clip_ && !clip_->isPending()) Play();
}

void AudioSource::halt() {
  waitsForClip_ = false;
  // The backend may have been replaced since the play began; then the voice went with it.
  if (voice_ && voiceBackend_ == Services::find<AudioBackend>()) voiceBackend_->stop(voice_);
  voice_ = 0;
  voiceBackend_ = nullptr;
}

bool AudioSource::isPlaying() const {
  return voice_ && voiceBackend_ == Services::find<AudioBackend>() && voiceBackend_->isPlaying(voice_);
}

double AudioSource::time() const {
  // A voice that has run out reports 0, matching where the next Play begins.
  if (!isPlaying() || !clip_) return voice_ ? 0.0 : startAt_;
  const double t = startAt_ + (now() - startedAt_);
  const double length = clip_->length();
  // Uses the flag taken at Play, as loop_ may have changed since. Five seconds into a 2 s loop
  // gives 1.
  if (voiceLoops_ && length > 0.0) return std::fmod(t, length);
  return std::min(t, length);
}

void AudioSource::setTime(double seconds) {
  const double length = clip_ ? clip_->length() : 0.0;
  const bool wasPlaying = isPlaying();
  halt();
  startAt_ = std::clamp(seconds, 0.0, length);
  // halt zeroed voice_, so Play keeps the new startAt_ for a clip that does not loop.
  if (wasPlaying) Play();
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

AudioBackend* AudioSource::backend() const {
  AudioBackend* b = Services::find<AudioBackend>();
  if (!b && !warnedNoBackend_) {
    warnedNoBackend_ = true;
    log::warning("no sound backend registered; " + gameObject().name() + " stays silent");
  }
  return b;
}

double AudioSource::now() const { return world().time().time; }

}  // namespace zibbo
