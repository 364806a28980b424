#include "engine/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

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

int mixVolume(float volume) {
  if (std::isnan(volume)) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<AudioBackend> SdlMixerAudioBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warning(std::string("sound off, no audio device: ") + SDL_GetError());
    return std::make_unique<SilentAudioBackend>();
  }
  // Exactly the clips' own format: SDL converts for the device on the way out, so that no clip
  // is held a second time at another rate.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    log::warning(std::string("sound off, the mixer did not open: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentAudioBackend>();
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  return std::unique_ptr<AudioBackend>(new SdlMixerAudioBackend(frequency, format, channels));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(int frequency, std::uint16_t format, int channels)
    : frequency_(frequency), format_(format), deviceChannels_(channels) {
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  Mix_HaltChannel(-1);
  for (Channel& c : channels_) releaseTail(c);
  for (auto& [clip, converted] : cache_) Mix_FreeChunk(converted->chunk);
  cache_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioVoice SdlMixerAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                                      double startAt) {
  if (!clip || clip->frameCount() == 0) return 0;
  Converted* converted = convert(clip);
  if (!converted) return 0;

  Mix_Chunk* chunk = converted->chunk;
  Mix_Chunk* tail = nullptr;
  if (!loop && startAt > 0.0) {
    const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_) / 8 * deviceChannels_);
    const double frames = std::floor(startAt * frequency_);
    const std::size_t offset = static_cast<std::size_t>(frames) * frameBytes;
    if (!(frames >= 0.0) || offset >= converted->size) return 0;
    tail = Mix_QuickLoad_RAW(converted->data + offset, static_cast<Uint32>(converted->size - offset));
    if (!tail) return 0;
    chunk = tail;
  }

  const int ch = freeChannel();
  if (ch < 0) {
    if (tail) Mix_FreeChunk(tail);
    if (!warnedFull_) {
      warnedFull_ = true;
      log::warning("every mixer channel is busy; a sound was dropped");
    }
    return 0;
  }
  Channel& channel = channels_[static_cast<std::size_t>(ch)];
  releaseTail(channel);
  Mix_Volume(ch, mixVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    if (tail) Mix_FreeChunk(tail);
    log::warning(std::string("a sound did not start: ") + Mix_GetError());
    return 0;
  }
  channel.tail = tail;
  channel.voice = (nextSerial_++ << kChannelBits) | static_cast<AudioVoice>(ch);
  return channel.voice;
}

void SdlMixerAudioBackend::stop(AudioVoice voice) {
  const int ch = channelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  Channel& channel = channels_[static_cast<std::size_t>(ch)];
  releaseTail(channel);
  channel.voice = 0;
}

void SdlMixerAudioBackend::setVolume(AudioVoice voice, float volume) {
  const int ch = channelOf(voice);
  if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool SdlMixerAudioBackend::isPlaying(AudioVoice voice) const {
  const int ch = channelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlMixerAudioBackend::stopAll() {
  for (std::size_t ch = kMusicChannel + 1; ch < channels_.size(); ++ch) {
    Mix_HaltChannel(static_cast<int>(ch));
    releaseTail(channels_[ch]);
    channels_[ch].voice = 0;
  }
}

void SdlMixerAudioBackend::playMusic(const std::shared_ptr<const AudioClip>& clip, float volume) {
  Mix_HaltChannel(kMusicChannel);
  if (!clip || clip->frameCount() == 0) return;
  Converted* converted = convert(clip);
  if (!converted) return;
  Mix_Volume(kMusicChannel, mixVolume(volume));
  if (Mix_PlayChannel(kMusicChannel, converted->chunk, -1) < 0)
    log::warning(std::string("the music did not start: ") + Mix_GetError());
}

void SdlMixerAudioBackend::stopMusic() { Mix_HaltChannel(kMusicChannel); }

void SdlMixerAudioBackend::setMusicVolume(float volume) { Mix_Volume(kMusicChannel, mixVolume(volume)); }

bool SdlMixerAudioBackend::isMusicPlaying() const { return Mix_Playing(kMusicChannel) != 0; }

SdlMixerAudioBackend::Converted* SdlMixerAudioBackend::convert(const std::shared_ptr<const AudioClip>& clip) {
  auto it = cache_.find(clip.get());
  if (it != cache_.end()) return it->second.get();

  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(),
                                       format_, static_cast<Uint8>(deviceChannels_), frequency_);
  if (needed < 0) {
    log::warning("sound clip " + clip->name() + " cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  auto converted = std::make_unique<Converted>();
  converted->clip = clip;
  const std::size_t bytes = clip->samples().size() * sizeof(std::int16_t);
  if (needed == 0) {
    // Already the device's format (the stereo music): played from the clip's own samples.
    converted->data = reinterpret_cast<std::uint8_t*>(const_cast<std::int16_t*>(clip->samples().data()));
    converted->size = bytes;
  } else {
    converted->pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted->pcm.data(), clip->samples().data(), bytes);
    cvt.buf = converted->pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      log::warning("sound clip " + clip->name() + " cannot be converted: " + SDL_GetError());
      return nullptr;
    }
    converted->pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
    converted->data = converted->pcm.data();
    converted->size = converted->pcm.size();
  }
  converted->chunk = Mix_QuickLoad_RAW(converted->data, static_cast<Uint32>(converted->size));
  if (!converted->chunk) {
    log::warning("sound clip " + clip->name() + " cannot be loaded: " + Mix_GetError());
    return nullptr;
  }
  Converted* out = converted.get();
  cache_[clip.get()] = std::move(converted);
  return out;
}

int SdlMixerAudioBackend::freeChannel() {
  for (std::size_t ch = kMusicChannel + 1; ch < channels_.size(); ++ch)
    if (Mix_Playing(static_cast<int>(ch)) == 0) return static_cast<int>(ch);
  const int had = static_cast<int>(channels_.size());
  if (had >= kMaxChannels) return -1;
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(had * 2, kMaxChannels))));
  return static_cast<int>(channels_.size()) > had ? had : -1;
}

int SdlMixerAudioBackend::channelOf(AudioVoice voice) const {
  if (voice == 0) return -1;
  const auto ch = static_cast<std::size_t>(voice & ((AudioVoice{1} << kChannelBits) - 1));
  if (ch == kMusicChannel || ch >= channels_.size() || channels_[ch].voice != voice) return -1;
  return static_cast<int>(ch);
}

void SdlMixerAudioBackend::releaseTail(Channel& channel) {
  if (channel.tail) Mix_FreeChunk(channel.tail);
  channel.tail = nullptr;
}

}  // namespace zibbo
