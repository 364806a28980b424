#pragma once
// A sound on an object: a clip with volume and loop flag, played through the registered
// AudioBackend. Every sound is non-positional; the spatial blend is kept only so that code
// written for positional sound reads the same. A source stops when its object is disabled or
// destroyed. A clip still being made is skipped when played once; a loop starts when it is made.
#include <memory>

#include "engine/AudioBackend.h"
#include "engine/Component.h"

namespace zibbo {

class AudioSource : public Component {
 public:
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A new clip stops what was playing.
  void setClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  // 0..1; reaches a playing sound at once.
  void setVolume(float volume);
  bool loop() const { return loop_; }
  // Takes effect at the next Play.
  void setLoop(bool loop) { loop_ = loop; }
  // Plays whenever the source becomes enabled and active.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float blend) { spatialBlend_ = blend; }

  // From the beginning, or from where setTime put it; a sound already playing starts over.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip while playing (frame time); otherwise where the next Play starts.
  double time() const;
  void setTime(double seconds);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioBackend* backend() const;
  void halt();
  double now() const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = false;
  float spatialBlend_ = 0.0f;
  AudioVoice voice_ = 0;
  AudioBackend* voiceBackend_ = nullptr;  // the backend that holds voice_
  bool voiceLoops_ = false;
  bool waitsForClip_ = false;  // a loop asked for before its clip was made
  double startAt_ = 0.0;       // position in the clip where the current or next play starts
  double startedAt_ = 0.0;     // frame time of the current play's start
  mutable bool warnedNoBackend_ = false;
};

}  // namespace zibbo
