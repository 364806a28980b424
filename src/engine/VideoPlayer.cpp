/*
 * Runs a film as a small state machine driven by Update(). Prepare() only notes the request; a
 * later frame checks the film, draws the current picture and raises the outcome. While playing,
 * Update() adds the frame step to time_, derives the frame from it and draws only when that frame
 * changes. Sound voices are started at time_ and restarted after a seek or a loop to match the
 * picture. Drawing errors all end in fail(), which stops playback, so callers of show() return at
 * once when it is false.
 */
#include "engine/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/World.h"

namespace zibbo {

namespace {
// Frame times are sums of float frame steps, a little short now and then; this slack (in
// frames) keeps frame n from reading as n - 1.
constexpr double kFrameSlack = 1e-3;
// Bounds how far one call can grow the list of mutes.
constexpr int kMaxTrack = 65535;

std::string quoted(const VideoClip& c) { return "\"" + c.name + "\""; }
}  // namespace

// Setting the same film again changes nothing, even while it plays. Otherwise the voices stop
// first, and the revision moves so that users of the texture notice it is now empty.
void VideoPlayer::setClip(std::shared_ptr<const VideoClip> clip) {
  if (clip == clip_) return;
  stopTracks();
  playing_ = false;
  playWhenPrepared_ = false;
  clip_ = std::move(clip);
  state_ = State::Unprepared;
  time_ = 0.0;
  frame_ = 0;
  texture_ = Image();
  ++textureRevision_;
}

// A failed player may be prepared again. A missing film is not reported here but on the later
// frame.
void VideoPlayer::Prepare() {
  if (state_ == State::Prepared || state_ == State::Preparing) return;
  state_ = State::Preparing;
  prepareAskedAt_ = frameNumber();
}

void VideoPlayer::Play() {
  if (state_ != State::Prepared) {
    // Remembers the wish to play; completePrepare() calls back here once the film is ready, unless
    // Pause() cleared it.
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  playWhenPrepared_ = false;
  if (playing_) return;
  // The slack is turned from frames into seconds, 0.0001 s at 10 frames per second. The division
  // is sound because only a film with a positive rate becomes prepared.
  if (time_ + kFrameSlack / clip_->frameRate >= clip_->length()) {
    time_ = 0.0;
    frame_ = 0;
    if (!show(0)) return;
  }
  beginPlayback();
}

void VideoPlayer::Pause() {
  playWhenPrepared_ = false;
  playing_ = false;
  stopTracks();
}

void VideoPlayer::Stop() {
  Pause();
  time_ = 0.0;
  frame_ = 0;
  if (state_ == State::Prepared) show(0);
}

void VideoPlayer::setFrame(int frame) {
  const int last = std::max(0, frameCount() - 1);
  frame = std::clamp(frame, 0, last);
  // Goes through time so that both stay in step; the slack in frameAt() brings the same frame back
  // when the division rounds down.
  seek(frameRate() > 0.0 ? frame / frameRate() : 0.0);
}

void VideoPlayer::setTime(double seconds) {
  // clamp() would let NaN through, and it would then stay in time_.
  if (std::isnan(seconds)) return;
  seek(std::clamp(seconds, 0.0, length()));
}

// Mutes are kept apart from the voices and outlast a change of film. Muting stops the voice
// instead of silencing it, and unmuting starts a new one at the current time.
void VideoPlayer::SetDirectAudioMute(int track, bool mute) {
  if (track < 0 || track > kMaxTrack) throw std::logic_error("VideoPlayer:SetDirectAudioMute");
  const auto t = static_cast<std::size_t>(track);
  if (muted_.size() <= t) muted_.resize(t + 1, false);
  if (muted_[t] == mute) return;
  muted_[t] = mute;
  if (!playing_ || t >= voices_.size()) return;
  if (mute) {
    // A voice number means something only to the backend that gave it, so it is not passed to one
    // registered since.
    if (voices_[t] && voiceBackend_ == Services::find<AudioBackend>()) voiceBackend_->stop(voices_[t]);
    voices_[t] = 0;
  } else {
    startTrack(t);
  }
}

bool VideoPlayer::GetDirectAudioMute(int track) const {
  return track >= 0 && static_cast<std::size_t>(track) < muted_.size() && muted_[static_cast<std::size_t>(track)];
}

void VideoPlayer::setTargetAlpha(float alpha) {
  targetAlpha_ = std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f);
}

void VideoPlayer::Update() {
  if (state_ == State::Preparing) {
    if (frameNumber() > prepareAskedAt_) completePrepare();
    return;
  }
  // The frame that started playback adds no time, so the first picture is not cut short by a step
  // that began before it.
  if (!playing_ || frameNumber() == playStartedAt_) return;

  time_ += world().time().deltaTime;
  const double length = clip_->length();
  if (time_ + kFrameSlack / clip_->frameRate >= length) {
    if (looping_) {
      // Keeps the overshoot, so loops do not drift: 2.03 s into a 2 s film continues at 0.03 s.
      time_ = std::fmod(time_, length);
      frame_ = frameAt(time_);
      if (!show(frame_)) return;
      stopTracks();
      startTracks();
    } else {
      time_ = length;
      playing_ = false;
      stopTracks();
      const int last = clip_->frameCount - 1;
      // A long step can jump past the last frame; it is drawn here so the film rests on its final
      // picture.
      if (frame_ != last) {
        frame_ = last;
        if (!show(last)) return;
      }
    }
    // Raised last, with the state settled, so a handler may call Play() or set another film.
    loopPointReached.raise(*this);
    return;
  }
  const int f = frameAt(time_);
  if (f != frame_) {
    frame_ = f;
    show(f);
  }
}

void VideoPlayer::OnEnable() {
  if (playOnAwake_) Play();
}

// Keeps the position, so a player with playOnAwake resumes from there when enabled again.
void VideoPlayer::OnDisable() { Pause(); }

void VideoPlayer::OnDestroy() { Pause(); }

// Checks everything playback relies on before the film counts as prepared, so later code can
// divide by the rate and use the tracks without testing them again.
void VideoPlayer::completePrepare() {
  if (!clip_) return fail("no film to prepare");
  const VideoClip& c = *clip_;
  if (c.frameCount <= 0) return fail("film " + quoted(c) + " has no frames");
  // Written as a negated comparison so that NaN fails too.
  if (!(c.frameRate > 0.0) || !std::isfinite(c.frameRate)) return fail("film " + quoted(c) + " has no frame rate");
  if (!c.frameSource) return fail("film " + quoted(c) + " has no pictures");
  for (std::size_t i = 0; i < c.audioTracks.size(); ++i)
    if (!c.audioTracks[i]) return fail("film " + quoted(c) + " lacks sound track " + std::to_string(i));
  // A seek made before preparation is kept and decides the first picture.
  frame_ = std::clamp(frame_, 0, c.frameCount - 1);
  time_ = std::min(time_, c.length());
  if (!show(frame_)) return;
  state_ = State::Prepared;
  prepareCompleted.raise(*this);
  // The handler may have changed the film or paused, so both conditions are read again after the
  // event.
  if (state_ == State::Prepared && playWhenPrepared_) Play();
}

// The player is fully stopped before the event, so a handler can start a new attempt without it
// being undone here.
void VideoPlayer::fail(const std::string& message) {
  playing_ = false;
  playWhenPrepared_ = false;
  stopTracks();
  state_ = State::Failed;
  log::warning("VideoPlayer on " + gameObject().name() + ": " + message);
  errorReceived.raise(*this, message);
}

// Draws into a local image and replaces the texture only on success, so a failed frame leaves the
// last good picture. Exceptions from the frame source become part of the message.
bool VideoPlayer::show(int frame) {
  Image picture;
  std::string why;
  try {
    picture = clip_->frameSource(frame);
  } catch (const std::exception& e) {
    why = std::string(": ") + e.what();
  } catch (...) {
    why = ": unknown error";
  }
  // Four bytes per pixel: a 4 by 2 picture must hold 32.
  if (picture.empty() || picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
    fail("film " + quoted(*clip_) + " could not draw frame " + std::to_string(frame) + why);
    return false;
  }
  texture_ = std::move(picture);
  ++textureRevision_;
  return true;
}

void VideoPlayer::beginPlayback() {
  playing_ = true;
  playStartedAt_ = frameNumber();
  startTracks();
}

void VideoPlayer::seek(double seconds) {
  time_ = seconds;
  frame_ = frameAt(seconds);
  // Until the film is prepared only the position is stored.
  if (state_ != State::Prepared) return;
  if (!show(frame_)) return;
  if (playing_) {
    stopTracks();
    startTracks();
  }
}

void VideoPlayer::startTracks() {
  // One slot per track, where 0 means no voice, so muted or finished tracks keep their place.
  voices_.assign(static_cast<std::size_t>(audioTrackCount()), 0);
  voiceBackend_ = Services::find<AudioBackend>();
  if (!voiceBackend_) {
    if (!voices_.empty() && !warnedNoBackend_) {
      // Warned once per player, since looping and seeking come through here again.
      warnedNoBackend_ = true;
      log::warning("no sound backend registered; the film on " + gameObject().name() + " plays silent");
    }
    return;
  }
  for (std::size_t t = 0; t < voices_.size(); ++t) startTrack(t);
}

void VideoPlayer::startTrack(std::size_t track) {
  if (!voiceBackend_ || voiceBackend_ != Services::find<AudioBackend>() || track >= voices_.size()) return;
  if (track < muted_.size() && muted_[track]) return;
  const auto& clip = clip_->audioTracks[track];
  // A track shorter than the film stays silent once time_ is past its end; otherwise it starts at
  // that offset.
  if (time_ < clip->length()) voices_[track] = voiceBackend_->play(clip, 1.0f, false, time_);
}

void VideoPlayer::stopTracks() {
  if (voiceBackend_ && voiceBackend_ == Services::find<AudioBackend>())
    for (const AudioVoice v : voices_)
      if (v) voiceBackend_->stop(v);
  voices_.clear();
}

int VideoPlayer::frameAt(double seconds) const {
  if (!clip_ || clip_->frameCount <= 0 || !(clip_->frameRate > 0.0)) return 0;
  // At 10 frames per second, 0.29999 s gives 2.9999 + 0.001, so frame 3 and not 2. The wide type
  // holds large products until the clamp, which also maps the exact end to the last frame.
  const auto f = static_cast<long long>(std::floor(seconds * clip_->frameRate + kFrameSlack));
  return static_cast<int>(std::clamp<long long>(f, 0, clip_->frameCount - 1));
}

std::uint64_t VideoPlayer::frameNumber() const { return world().time().frameCount; }

}  // namespace zibbo
