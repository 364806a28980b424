/*
 * Plays effects, loops and music through AudioSource components; the static entry points find the
 * live manager through ins_ and forward to it. Awake fills in clips and tracks, sets ins_, builds
 * the pool and then starts the music. An effect plays on a throwaway object at the camera or on a
 * pooled one, and a coroutine destroys or releases that object once the clip has had time to
 * finish. Loops keep one holder object per clip in the current scene. Music uses one source per
 * track, chosen by an index stored in PlayerData.
 */
#include "frontend/AudioManager.h"

#include <utility>

#include "art/SoundLibrary.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/AudioBackend.h"
#include "engine/AudioClipRegistry.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/World.h"
#include "profile/PlayerData.h"

namespace zibbo {

Ref<AudioManager> AudioManager::ins_;
// Static, so entries outlast the manager that played them; the reset hook below empties it.
std::vector<AudioManager::Played> AudioManager::history_;

namespace {

// The live instance is a reference that reads as none once its world is gone.
const ResetHooks::Registrar reset("AudioManager", [] { AudioManager::clearHistory(); });

// Never returns null, so a clip filled in from here passes the null checks of the play functions
// and reaches the history even when it has no sound.
AudioManager::Clip registered(const std::string& name) {
  if (auto* registry = Services::find<AudioClipRegistry>())
    if (AudioManager::Clip found = registry->find(name)) return found;
  // Silent, so that every play still works without the synthesised sound.
  return std::make_shared<const AudioClip>(name, std::vector<std::int16_t>{});
}

// Null both when the object is gone and when it carries no AudioSource, so callers need a single
// check.
AudioSource* sourceOf(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  return o ? o->GetComponent<AudioSource>() : nullptr;
}

}  // namespace

// Life ---------------------------------------------------------------------------------------

AudioManager& AudioManager::CreateIfMissing(World& world) {
  // A live manager of another world does not count: this world gets its own, whose Awake then
  // takes over ins_.
  if (AudioManager* live = ins(); live && &live->world() == &world) return *live;
  GameObject& object = world.persistentScene().CreateObject(kObjectName);
  return object.AddComponent<AudioManager>();
}

void AudioManager::Awake() {
  takeDefaults();
  // Must come before PlayCurrentTrack below, which reaches the manager through ins() and would
  // otherwise miss this one.
  ins_ = this;
  world().DontDestroyOnLoad(&gameObject());

  // Holds the settings that makePoolObject copies, so it has to be in place before prewarm fills
  // the pool; objects made earlier would keep the AudioSource defaults.
  GameObject& templ = gameObject().CreateChild(kPoolObjectName);
  templ.SetActive(false);
  templ.AddComponent<AudioSource>().setSpatialBlend(0.0f);
  audioSourceTemplate = &templ;

  pool_.setHooks(
      [](Ref<GameObject>& o) {
        if (GameObject* g = o.get()) g->SetActive(true);
      },
      [](Ref<GameObject>& o) {
        if (GameObject* g = o.get()) g->SetActive(false);
      });
  // A Ref turns false once its object is destroyed, which lets the pool tell dead entries from
  // usable ones.
  pool_.setAliveCheck([](const Ref<GameObject>& o) { return static_cast<bool>(o); });
  pool_.prewarm(kPoolSize);

  PlayCurrentTrack();
  if (!PlayerData::PrepareDataStoreCalledOnce) StartCoroutine(playOnceTheProfileIsPrepared());
}

// On a fresh install the music setting reads off until the profile's first preparation stores
// its start values; the music then starts, unless something has started it meanwhile.
Routine AudioManager::playOnceTheProfileIsPrepared() {
  auto prepared = [] { return PlayerData::PrepareDataStoreCalledOnce; };
  co_await WaitUntil(prepared);
  if (!PlayerData::musicActive()) co_return;
  // A playing track means music was started during the wait; playCurrentTrack would stop it and
  // begin again.
  for (const Ref<AudioSource>& track : musicTracks)
    if (const AudioSource* source = track.get(); source && source->isPlaying()) co_return;
  playCurrentTrack();
}

void AudioManager::OnDestroy() {
  // Another manager may have taken over ins_ by now, and its reference must stay.
  if (ins_.get() == this) ins_.reset();
  pool_.clear();
}

void AudioManager::takeDefaults() {
// Expands once per entry of ZIBBO_AUDIO_CLIPS: for buttonClick it tests the field and, if unset,
// assigns registered("buttonClick"). Renaming a field therefore also changes the name looked up in
// the registry.
#define ZIBBO_AUDIO_TAKE(name) \
  if (!name) name = registered(#name);
  ZIBBO_AUDIO_CLIPS(ZIBBO_AUDIO_TAKE)
#undef ZIBBO_AUDIO_TAKE
  if (laughs.empty())
    for (const std::string& name : SoundLibrary::laughNames()) laughs.push_back(registered(name));
  // Both lists are built together so that one index serves the track and its name. When tracks
  // were set beforehand, the names are left as they are.
  if (musicTracks.empty()) {
    musicTrackNames.clear();
    for (const SoundLibrary::Track& track : SoundLibrary::musicTracks()) {
      GameObject& holder = gameObject().CreateChild("Music: " + track.displayName);
      auto& source = holder.AddComponent<AudioSource>();
      source.setClip(registered(track.clip));
      source.setLoop(true);
      source.setVolume(kMusicVolume);
      musicTracks.emplace_back(&source);
      musicTrackNames.push_back(track.displayName);
    }
  }
}

GameObject& AudioManager::makePoolObject() {
  GameObject& copy = gameObject().CreateChild(kPoolObjectName);
  // Starts inactive, matching the state the pool's second hook gives an object.
  copy.SetActive(false);
  auto& source = copy.AddComponent<AudioSource>();
  if (const AudioSource* templ = sourceOf(audioSourceTemplate)) {
    source.setVolume(templ->volume());
    source.setLoop(templ->loop());
    source.setSpatialBlend(templ->spatialBlend());
  }
  return copy;
}

bool AudioManager::canSound() {
  // Looked up on every call, so a backend registered later is picked up; only the log line is
  // limited to once.
  if (Services::find<AudioBackend>()) return true;
  if (!warnedSilent_) {
    warnedSilent_ = true;
    log::info("AudioManager: no sound backend registered; sounds stay silent");
  }
  return false;
}

// Effects ------------------------------------------------------------------------------------

void AudioManager::PlayButtonClick() { PlayAudioClip(clip(&AudioManager::buttonClick), -1); }

// Any loop count not above 0, such as this -1, means a single play without the repeat routine.
// Without a live manager clip() gives null and PlayAudioClip returns at once.
void AudioManager::PlayTobbClick() { PlayAudioClip(clip(&AudioManager::tobbClick), -1); }

void AudioManager::PlayRandomLaugh() {
  AudioManager* manager = ins();
  if (!manager || manager->laughs.empty()) return;
  const int count = static_cast<int>(manager->laughs.size());
  // Indexes laughs directly, so it has to stay between 0 and count - 1.
  int pick = 0;
  if (auto* random = Services::find<RandomSource>())
    pick = random->rangeInt(0, count);
  else
    log::warning("AudioManager: no random source registered; the first laugh plays");
  Play2DClipAtPointPooled(manager->laughs[static_cast<std::size_t>(pick)]);
}

void AudioManager::PlayAudioClip(const Clip& clip, std::int32_t loops) {
  if (!clip) return;
  // Comes before the manager lookup, so the history also holds plays that found no manager or no
  // backend.
  record(clip, loops);
  AudioManager* manager = ins();
  if (!manager) return;
  if (PlayerData::sfxActive()) manager->playOneShotAtCamera(clip);
  // The routine's first play comes on top of the one above: the first sounds doubled.
  if (loops > 0) manager->StartCoroutine(manager->repeat(clip, loops));
}

void AudioManager::Play2DClipAtPointPooled(const Clip& clip) {
  if (!clip || !PlayerData::sfxActive()) return;
  record(clip, 0);
  if (AudioManager* manager = ins()) manager->playPooled(clip);
}

// Loops bypass record and so do not appear in the history.
void AudioManager::PlayAudioClipInStoppableLoop(const Clip& clip, float volume, bool rePlayIfAlreadyPlaying) {
  if (!clip) return;
  if (AudioManager* manager = ins()) manager->playLoop(clip, volume, rePlayIfAlreadyPlaying);
}

void AudioManager::StopAudioClipLoop(const Clip& clip) {
  if (!clip) return;
  if (AudioManager* manager = ins()) manager->stopLoop(clip);
}

void AudioManager::playOneShotAtCamera(const Clip& clip) {
  if (!canSound()) return;
  // Under the persistent manager, so that a click that changes the scene is still heard.
  GameObject& shot = gameObject().CreateChild("One shot audio");
  // The position is read once: the sound stays where the camera was when it began, or at a default
  // position without a main camera.
  const Camera* camera = Camera::main(world());
  shot.transform().setPosition(camera ? camera->transform().position() : Vec3{});
  auto& source = shot.AddComponent<AudioSource>();
  source.setClip(clip);
  source.setSpatialBlend(1.0f);
  source.Play();
  StartCoroutine(destroyAfter(&shot, clip->length()));
}

void AudioManager::playPooled(const Clip& clip) {
  if (!canSound()) return;
  Ref<GameObject> object = pool_.get();
  AudioSource* source = sourceOf(object);
  if (!source) {
    log::error("AudioManager: a pooled object has no sound source");
    return;
  }
  source->setClip(clip);
  source->setSpatialBlend(0.0f);
  source->Play();
  // The source stays lent out for the clip plus kPoolReturnDelay: a clip of 1.5 seconds holds it
  // for 3.5.
  StartCoroutine(releaseAfter(object, clip->length() + kPoolReturnDelay));
}

// The clip is taken by value because the coroutine outlives the caller's reference. With loops at
// 2 and a one-second clip, it plays at once and again after one second; with PlayAudioClip's own
// play that makes three. The setting is read before each play, so switching effects off mutes the
// remaining repeats without ending the routine.
Routine AudioManager::repeat(Clip clip, std::int32_t loops) {
  for (std::int32_t i = 0; i < loops; ++i) {
    if (i > 0) co_await WaitForSeconds(clip->length());
    if (PlayerData::sfxActive()) playOneShotAtCamera(clip);
  }
}

Routine AudioManager::releaseAfter(Ref<GameObject> object, double seconds) {
  co_await WaitForSeconds(seconds);
  if (object) pool_.release(object);
}

// Holds a Ref, not a raw pointer, so an object that has gone during the wait is noticed and left
// alone.
Routine AudioManager::destroyAfter(Ref<GameObject> object, double seconds) {
  co_await WaitForSeconds(seconds);
  if (GameObject* o = object.get()) world().Destroy(o);
}

// Loops --------------------------------------------------------------------------------------

void AudioManager::playLoop(const Clip& clip, float volume, bool rePlay) {
  // Inserts an empty Ref on a clip's first use. As a reference into the map, assigning to it below
  // stores the new object.
  Ref<GameObject>& holder = audioSourceObjectPerAudioClip[clip];
  if (!holder) {
    // In the current scene: it goes with the scene, and the next call makes a new one.
    GameObject& object = world().CreateObject(kLoopObjectPrefix + clip->name());
    auto& source = object.AddComponent<AudioSource>();
    source.setClip(clip);
    source.setLoop(true);
    holder = &object;
    // The previous object may have gone with its scene while its loop was on. Without this,
    // isLoopOn would report the new, unstarted source as on when effects are off.
    loopsOn_.erase(clip);
  }
  AudioSource* source = sourceOf(holder);
  if (!source) return;
  source->setVolume(volume);
  // Effects being off wins over rePlay, but does not stop a loop already running. With effects on,
  // a playing loop without rePlay only gets the new volume.
  if (!PlayerData::sfxActive() || (source->isPlaying() && !rePlay)) return;
  loopsOn_.insert(clip);
  if (canSound()) source->Play();
}

void AudioManager::stopLoop(const Clip& clip) {
  loopsOn_.erase(clip);
  const auto it = audioSourceObjectPerAudioClip.find(clip);
  if (it == audioSourceObjectPerAudioClip.end()) return;
  // The stopped object stays in the map, so the next playLoop reuses it while its scene lives.
  if (AudioSource* source = sourceOf(it->second)) source->Stop();
}

AudioSource* AudioManager::loopSource(const Clip& clip) {
  AudioManager* manager = ins();
  if (!manager || !clip) return nullptr;
  // Uses find rather than the index operator so that asking about a clip adds no entry.
  const auto it = manager->audioSourceObjectPerAudioClip.find(clip);
  return it == manager->audioSourceObjectPerAudioClip.end() ? nullptr : sourceOf(it->second);
}

// loopSource must be tested first: it is null without a live manager, which guards the ins() call
// after it. It also hides a mark left in loopsOn_ by a loop whose object has gone.
bool AudioManager::isLoopOn(const Clip& clip) { return loopSource(clip) && ins()->loopsOn_.contains(clip); }

// Music --------------------------------------------------------------------------------------

void AudioManager::PlayCurrentTrack() {
  if (AudioManager* manager = ins()) manager->playCurrentTrack();
}

void AudioManager::StopAllMusic() {
  if (AudioManager* manager = ins()) manager->stopAllMusic();
}

void AudioManager::NextTrack() {
  AudioManager* manager = ins();
  if (!manager || manager->musicTracks.empty()) return;
  // With three tracks, 0 leads to 1 and 2 wraps to 0. A stored 7 counts as track 0, so the next is
  // 1. The choice is stored even while music is off.
  const std::size_t next = manager->currentTrack() + 1;
  manager->storeTrack(next < manager->musicTracks.size() ? next : 0);
  manager->playCurrentTrack();
}

void AudioManager::PreviousTrack() {
  AudioManager* manager = ins();
  if (!manager || manager->musicTracks.empty()) return;
  const std::size_t current = manager->currentTrack();
  // Wraps from 0 to the last track; the test keeps the unsigned current - 1 from underflowing.
  manager->storeTrack(current > 0 ? current - 1 : manager->musicTracks.size() - 1);
  manager->playCurrentTrack();
}

std::string AudioManager::GetCurrentTrackName() {
  AudioManager* manager = ins();
  if (!manager) return {};
  const std::size_t track = manager->currentTrack();
  // Checked against the name list itself, which may be shorter than the track list when tracks
  // were set before Awake.
  return track < manager->musicTrackNames.size() ? manager->musicTrackNames[track] : std::string();
}

void AudioManager::ToggleMusic() {
  // Flipped first, because playCurrentTrack reads the setting and would play nothing while it is
  // still off.
  PlayerData::setMusicActive(!PlayerData::musicActive());
  if (PlayerData::musicActive())
    PlayCurrentTrack();
  else
    StopAllMusic();
}

void AudioManager::ToggleSFX() { PlayerData::setSfxActive(!PlayerData::sfxActive()); }

void AudioManager::playCurrentTrack() {
  // Stops every track even when nothing will start, so two tracks from the list never overlap.
  stopAllMusic();
  if (!PlayerData::musicActive() || musicTracks.empty()) return;
  const std::int32_t stored = PlayerData::musicTrack();
  // Only warns: currentTrack() below does the falling back to 0, and the stored value is left
  // unchanged.
  if (stored < 0 || static_cast<std::size_t>(stored) >= musicTracks.size())
    log::warning("AudioManager: stored music track " + TextFormat::integer(stored) + " is not one of the " +
                 TextFormat::integer(static_cast<std::int64_t>(musicTracks.size())) + " tracks; the first plays");
  AudioSource* source = musicTracks[currentTrack()].get();
  if (source && canSound()) source->Play();
}

void AudioManager::stopAllMusic() {
  for (const Ref<AudioSource>& track : musicTracks)
    if (AudioSource* source = track.get()) source->Stop();
}

std::size_t AudioManager::currentTrack() const {
  const std::int32_t stored = PlayerData::musicTrack();
  return stored >= 0 && static_cast<std::size_t>(stored) < musicTracks.size() ? static_cast<std::size_t>(stored) : 0;
}

void AudioManager::storeTrack(std::size_t track) { PlayerData::setMusicTrack(static_cast<std::int32_t>(track)); }

// Clips and history --------------------------------------------------------------------------

AudioManager::Clip AudioManager::clip(ClipField field) {
  AudioManager* manager = ins();
  // Applies a member pointer such as &AudioManager::buttonClick to the live manager.
  return manager ? manager->*field : nullptr;
}

void AudioManager::record(const Clip& clip, std::int32_t loops) {
  if (!clip || !PlayerData::sfxActive()) return;
  // Logs the total number of plays: loops at 2 gives x3, the immediate play plus two from the
  // routine, while 0 and -1 log just the name.
  log::debug("sound " + clip->name() + (loops > 0 ? " x" + TextFormat::integer(loops + 1) : std::string()));
  // At 64 entries the oldest is dropped before the new one is added, so the list stays in order
  // and never exceeds kHistoryLength.
  if (history_.size() >= kHistoryLength) history_.erase(history_.begin());
  history_.push_back({clip->name(), loops});
}

}  // namespace zibbo
