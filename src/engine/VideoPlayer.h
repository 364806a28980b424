#pragma once
// The film player: prepares a VideoClip (ready on the next frame), plays it at the film's own
// rate in frame time, holds the current frame as an image for the renderer, and plays the
// film's sound tracks on the registered AudioBackend in step with the picture. A film that
// cannot be prepared or drawn raises errorReceived and does not play.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/AudioBackend.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/VideoClip.h"

namespace zibbo {

class VideoPlayer : public Component {
 public:
  Event<VideoPlayer&> prepareCompleted;
  // At the end of the film, every time round when looping.
  Event<VideoPlayer&> loopPointReached;
  Event<VideoPlayer&, const std::string&> errorReceived;

  const std::shared_ptr<const VideoClip>& clip() const { return clip_; }
  // Stops and forgets the earlier film's preparation.
  void setClip(std::shared_ptr<const VideoClip> clip);
  // Plays whenever the player becomes enabled and active.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool isLooping() const { return looping_; }
  void setLooping(bool looping) { looping_ = looping; }

  // Completes on the next frame's update with prepareCompleted or errorReceived.
  void Prepare();
  // Prepares first when needed; resumes after Pause; after the end, starts over.
  void Play();
  void Pause();
  // Pauses and goes back to the first frame; the film stays prepared.
  void Stop();
  bool isPrepared() const { return state_ == State::Prepared; }
  bool isPlaying() const { return playing_; }

  // Seeking: the picture changes at once and playback carries on from there.
  int frame() const { return frame_; }
  void setFrame(int frame);
  double time() const { return time_; }
  void setTime(double seconds);
  int frameCount() const { return clip_ ? clip_->frameCount : 0; }
  double frameRate() const { return clip_ ? clip_->frameRate : 0.0; }
  double length() const { return clip_ ? clip_->length() : 0.0; }

  int audioTrackCount() const { return clip_ ? static_cast<int>(clip_->audioTracks.size()) : 0; }
  // Tracks are numbered 0..65535; throws std::logic_error("VideoPlayer:SetDirectAudioMute")
  // outside. A mute set before the film plays holds when it does.
  void SetDirectAudioMute(int track, bool mute);
  bool GetDirectAudioMute(int track) const;

  // The current frame, and a counter that moves whenever it changes (for texture uploads).
  const Image& texture() const { return texture_; }
  std::uint64_t textureRevision() const { return textureRevision_; }
  // Opacity of the picture, 0..1.
  float targetAlpha() const { return targetAlpha_; }
  void setTargetAlpha(float alpha);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class State { Unprepared, Preparing, Prepared, Failed };

  void completePrepare();
  void fail(const std::string& message);
  bool show(int frame);
  void beginPlayback();
  void seek(double seconds);
  void startTracks();
  void startTrack(std::size_t track);
  void stopTracks();
  int frameAt(double seconds) const;
  std::uint64_t frameNumber() const;

  std::shared_ptr<const VideoClip> clip_;
  bool playOnAwake_ = false;
  bool looping_ = false;
  State state_ = State::Unprepared;
  std::uint64_t prepareAskedAt_ = 0;  // world frame of the Prepare call
  bool playWhenPrepared_ = false;
  bool playing_ = false;
  std::uint64_t playStartedAt_ = 0;  // world frame of the Play call
  double time_ = 0.0;
  int frame_ = 0;
  Image texture_;
  std::uint64_t textureRevision_ = 0;
  float targetAlpha_ = 1.0f;
  std::vector<bool> muted_;
  std::vector<AudioVoice> voices_;
  AudioBackend* voiceBackend_ = nullptr;
  bool warnedNoBackend_ = false;
};

}  // namespace zibbo
