/*
 * Plays clips by summing channels into SDL's audio callback. A call from the game first turns its
 * clip into a Source, outside the device lock since that may take long, then takes the lock to set
 * up a channel. The callback walks the playing channels, adds their next frames to the output and
 * clears the playing flag at the end of a sound. The channels are shared between the two threads,
 * so the game's side touches them only under the lock. Voices carry a serial number, which makes
 * an old handle harmless once its channel plays something else.
 */
#include "engine/sdl/SdlMixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "engine/SilentAudioBackend.h"

namespace zibbo {

namespace {
constexpr int kMusicChannel = 0;
constexpr int kFirstChannels = 17;  // the music's and 16 for effects
constexpr int kMaxChannels = 256;
constexpr int kChannelBits = 16;
constexpr int kDeviceFrames = 1024;

// Gives SDL's integer volume: 0.5 becomes 64 of 128. NaN is silenced first, as clamping would let
// it through to the rounding.
int mixVolume(float volume) {
  if (std::isnan(volume)) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
}

// Holds the device's lock for a scope: the mixer does not run meanwhile.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};
}  // namespace

std::unique_ptr<AudioBackend> SdlMixerAudioBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warning(std::string("sound off, no audio device: ") + SDL_GetError());
    return std::make_unique<SilentAudioBackend>();
  }
  // Made before the device, because the callback needs its address; device 0 marks it as not open
  // yet.
  std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend(0));
  // Exactly the clips' own format: SDL converts for the device on the way out, so that no clip
  // is held a second time at another rate.
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = &SdlMixerAudioBackend::mixInto;
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (backend->device_ == 0) {
    log::warning(std::string("sound off, the mixer did not open: ") + SDL_GetError());
    // With device 0 the destructor returns early, so the audio subsystem is quit here, once.
    backend.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentAudioBackend>();
  }
  // A newly opened device is paused, so the buffers can be sized before the first callback runs.
  // The unpausing must stay last.
  backend->stereo_.resize(static_cast<std::size_t>(std::max<int>(have.samples, kDeviceFrames)) * 2);
  backend->streamed_.resize(backend->stereo_.size());
  SDL_PauseAudioDevice(backend->device_, 0);
  return backend;
}

SdlMixerAudioBackend::SdlMixerAudioBackend(SDL_AudioDeviceID device) : device_(device) {
  channels_.resize(kFirstChannels);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  if (device_ == 0) return;
  // Closing ends the callbacks, which must happen before the channels and buffers they use are
  // destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::mixInto(void* self, Uint8* stream, int bytes) {
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  // A stereo frame of 16-bit samples is 4 bytes.
  static_cast<SdlMixerAudioBackend*>(self)->mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

// Adds the playing channels onto `out`, which the caller has cleared. The device lock must be
// held; SDL holds it around its callback.
void SdlMixerAudioBackend::mix(std::int16_t* out, int frames) {
  const std::size_t block = stereo_.size() / 2;
  for (Channel& c : channels_) {
    if (!c.playing) continue;
    const Source& s = *c.source;
    for (std::size_t done = 0; done < static_cast<std::size_t>(frames) && c.playing;) {
      // The piece ends at the request, the clip or the buffer, whichever comes first. A looping
      // clip of 600 frames asked for 1024 gives 600, rewinds, then gives 424. Each piece must have
      // at least one frame or this would spin: empty clips are refused before they reach a
      // channel, and a start lies before the end.
      const std::size_t n = std::min({static_cast<std::size_t>(frames) - done, s.frames - c.frame, block});
      const std::int16_t* from = s.samples + c.frame * static_cast<std::size_t>(s.channels);
      if (s.stream) {
        // Made as it plays; should the stream end early, the rest of its length is silence.
        const std::size_t got = s.stream->read(streamed_.data(), n);
        std::fill(streamed_.begin() + static_cast<std::ptrdiff_t>(got * static_cast<std::size_t>(s.channels)),
                  streamed_.begin() + static_cast<std::ptrdiff_t>(n * static_cast<std::size_t>(s.channels)), 0);
        from = streamed_.data();
      }
      if (s.channels == 1) {
        for (std::size_t i = 0; i < n; ++i) stereo_[2 * i] = stereo_[2 * i + 1] = from[i];
        from = stereo_.data();
      }
      // Adds with the channel's volume and clamps at the 16-bit limits, so loud sounds together do
      // not wrap around.
      SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out + 2 * done), reinterpret_cast<const Uint8*>(from), AUDIO_S16SYS,
                         static_cast<Uint32>(n * 4), c.volume);
      done += n;
      c.frame += n;
      if (c.frame >= s.frames) {
        if (c.loop) {
          c.frame = 0;
          if (s.stream) s.stream->rewind();
        } else {
          // The source stays in the channel until the game's side replaces or resets it, so no
          // memory is freed in the callback.
          c.playing = false;
        }
      }
    }
  }
}

// The device stays paused afterwards, and the channels have moved on, so a second call continues
// where this one ended.
void SdlMixerAudioBackend::mixNextForTest(std::int16_t* out, int frames) {
  SDL_PauseAudioDevice(device_, 1);
  DeviceLock lock(device_);
  std::memset(out, 0, static_cast<std::size_t>(frames) * 4);
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, static_cast<int>(stereo_.size() / 2));
    mix(out + 2 * done, n);
    done += n;
  }
}

AudioVoice SdlMixerAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                                      double startAt) {
  if (!clip || clip->frameCount() == 0) return 0;
  std::shared_ptr<const Source> source = sourceFor(clip);
  if (!source) return 0;
  std::size_t frame = 0;
  if (!loop && startAt > 0.0) {
    const double frames = std::floor(startAt * AudioClip::kSampleRate);
    // A start at or past the end plays nothing. The frames are counted at the device's rate, which
    // a converted clip has too; a looping sound ignores the start.
    if (!(frames >= 0.0) || frames >= static_cast<double>(source->frames)) return 0;
    frame = static_cast<std::size_t>(frames);
    // A stream is read up to there (it is not the mixer's yet).
    if (source->stream) {
      std::vector<std::int16_t> skipped(4096 * static_cast<std::size_t>(source->channels));
      for (std::size_t left = frame; left > 0;) {
        const std::size_t n = source->stream->read(skipped.data(), std::min<std::size_t>(left, 4096));
        if (n == 0) break;
        left -= n;
      }
    }
  }
  DeviceLock lock(device_);
  const int ch = freeChannel();
  if (ch < 0) {
    if (!warnedFull_) {
      warnedFull_ = true;
      log::warning("every mixer channel is busy; a sound was dropped");
    }
    return 0;
  }
  // The channel is looked up again after the search, which may have moved them all by growing the
  // vector.
  start(ch, std::move(source), frame, volume, loop);
  Channel& channel = channels_[static_cast<std::size_t>(ch)];
  // The channel number sits in the low 16 bits and the serial above: the first voice, on channel
  // 1, is 65536 + 1 = 65537. Serials start at 1, so a voice is not 0, which means none.
  channel.voice = (nextSerial_++ << kChannelBits) | static_cast<AudioVoice>(ch);
  return channel.voice;
}

// Needs the lock. The voice is left alone: play sets it afterwards, and the music has none.
void SdlMixerAudioBackend::start(int channel, std::shared_ptr<const Source> source, std::size_t frame, float volume,
                                 bool loop) {
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  c.source = std::move(source);
  c.frame = frame;
  c.volume = mixVolume(volume);
  c.loop = loop;
  c.playing = true;
}

void SdlMixerAudioBackend::stop(AudioVoice voice) {
  DeviceLock lock(device_);
  const int ch = channelOf(voice);
  if (ch < 0) return;
  Channel& c = channels_[static_cast<std::size_t>(ch)];
  c.playing = false;
  c.source.reset();
  // Forgetting the voice makes later calls with it do nothing.
  c.voice = 0;
}

void SdlMixerAudioBackend::setVolume(AudioVoice voice, float volume) {
  DeviceLock lock(device_);
  const int ch = channelOf(voice);
  if (ch >= 0) channels_[static_cast<std::size_t>(ch)].volume = mixVolume(volume);
}

bool SdlMixerAudioBackend::isPlaying(AudioVoice voice) const {
  DeviceLock lock(device_);
  const int ch = channelOf(voice);
  // A sound that ran out keeps its voice until the channel is reused, so the flag decides.
  return ch >= 0 && channels_[static_cast<std::size_t>(ch)].playing;
}

void SdlMixerAudioBackend::stopAll() {
  DeviceLock lock(device_);
  // Starts after the music's channel, which plays on.
  for (std::size_t ch = kMusicChannel + 1; ch < channels_.size(); ++ch) {
    channels_[ch].playing = false;
    channels_[ch].source.reset();
    channels_[ch].voice = 0;
  }
}

void SdlMixerAudioBackend::playMusic(const std::shared_ptr<const AudioClip>& clip, float volume) {
  // No clip, an empty one or one that cannot be played leaves the music stopped.
  std::shared_ptr<const Source> source = clip && clip->frameCount() > 0 ? sourceFor(clip) : nullptr;
  DeviceLock lock(device_);
  Channel& music = channels_[kMusicChannel];
  music.playing = false;
  music.source.reset();
  if (source) start(kMusicChannel, std::move(source), 0, volume, true);
}

void SdlMixerAudioBackend::stopMusic() {
  DeviceLock lock(device_);
  channels_[kMusicChannel].playing = false;
  channels_[kMusicChannel].source.reset();
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
  DeviceLock lock(device_);
  channels_[kMusicChannel].volume = mixVolume(volume);
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
  DeviceLock lock(device_);
  return channels_[kMusicChannel].playing;
}

int SdlMixerAudioBackend::channelCount() const {
  DeviceLock lock(device_);
  return static_cast<int>(channels_.size());
}

int SdlMixerAudioBackend::playingCount() const {
  DeviceLock lock(device_);
  return static_cast<int>(
      std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.playing; }));
}

// Gives what a channel reads from, or null after a warning when the clip cannot be played. Clips
// held in memory share one kept source, found by the clip's address. The map needs no lock, as the
// mixer does not read it.
std::shared_ptr<const SdlMixerAudioBackend::Source> SdlMixerAudioBackend::sourceFor(
    const std::shared_ptr<const AudioClip>& clip) {
  if (clip->isStreamed()) {
    // Each player reads a stream of its own: nothing of it is kept.
    if (clip->sampleRate() != AudioClip::kSampleRate) {
      log::warning("sound clip " + clip->name() + " is streamed at another rate and cannot play");
      return nullptr;
    }
    auto source = std::make_shared<Source>();
    source->clip = clip;
    source->channels = clip->channels();
    source->frames = clip->frameCount();
    source->stream = clip->openStream();
    return source->stream ? source : nullptr;
  }
  auto it = converted_.find(clip.get());
  if (it != converted_.end()) return it->second;
  auto source = std::make_shared<Source>();
  source->clip = clip;  // keeps the key's address from being reused
  source->channels = clip->channels();
  if (clip->sampleRate() == AudioClip::kSampleRate) {
    // Points into the clip's own samples, which the source's hold on the clip keeps alive.
    source->samples = clip->samples().data();
    source->frames = clip->frameCount();
  } else {
    SDL_AudioCVT cvt;
    const auto channels = static_cast<Uint8>(clip->channels());
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, channels, clip->sampleRate(), AUDIO_S16SYS, channels,
                          AudioClip::kSampleRate) < 0) {
      log::warning("sound clip " + clip->name() + " cannot be converted: " + SDL_GetError());
      return nullptr;
    }
    const std::size_t bytes = clip->samples().size() * sizeof(std::int16_t);
    // SDL converts in place and may need len_mult times the room meanwhile; the size is rounded up
    // to whole samples.
    source->converted.resize((bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)) + 1) / 2);
    std::memcpy(source->converted.data(), clip->samples().data(), bytes);
    cvt.buf = reinterpret_cast<Uint8*>(source->converted.data());
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      log::warning("sound clip " + clip->name() + " cannot be converted: " + SDL_GetError());
      return nullptr;
    }
    source->converted.resize(static_cast<std::size_t>(cvt.len_cvt) / 2);
    source->converted.shrink_to_fit();
    // Taken only after the shrinking, which may move the samples.
    source->samples = source->converted.data();
    source->frames = source->converted.size() / static_cast<std::size_t>(source->channels);
    if (source->frames == 0) return nullptr;
  }
  converted_[clip.get()] = source;
  return source;
}

// Gives the first idle effect channel, or doubles the channels and gives the first new one: 17,
// 34, 68, 136, then 256, where it stops and gives -1. Needs the lock, since growing moves what the
// mixer reads.
int SdlMixerAudioBackend::freeChannel() {
  for (std::size_t ch = kMusicChannel + 1; ch < channels_.size(); ++ch)
    if (!channels_[ch].playing) return static_cast<int>(ch);
  const int had = static_cast<int>(channels_.size());
  if (had >= kMaxChannels) return -1;
  channels_.resize(static_cast<std::size_t>(std::min(had * 2, kMaxChannels)));
  return had;
}

int SdlMixerAudioBackend::channelOf(AudioVoice voice) const {
  if (voice == 0) return -1;
  const auto ch = static_cast<std::size_t>(voice & ((AudioVoice{1} << kChannelBits) - 1));
  // The whole voice must match, serial included: once a channel is reused, the handle of its
  // former sound finds nothing.
  if (ch == kMusicChannel || ch >= channels_.size() || channels_[ch].voice != voice) return -1;
  return static_cast<int>(ch);
}

}  // namespace zibbo
