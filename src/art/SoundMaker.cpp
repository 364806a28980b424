#include "art/SoundMaker.h"

#include <malloc.h>

#include <algorithm>
#include <exception>

#include "art/SoundLibrary.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/AudioBackend.h"
#include "engine/AudioClipRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace zibbo {

SoundMaker& SoundMaker::start(World& world, AudioClipRegistry& registry) {
  GameObject& object = world.persistentScene().CreateObject(kObjectName);
  auto& maker = object.AddComponent<SoundMaker>();
  maker.registry_ = &registry;
  std::vector<std::string> music;
  for (const SoundLibrary::Track& t : SoundLibrary::musicTracks()) music.push_back(t.clip);
  for (const SoundLibrary::Clip& c : SoundLibrary::clips()) {
    auto promised = registry.promise(c.name, c.channels);
    if (std::find(music.begin(), music.end(), c.name) != music.end())
      maker.onRequest_.push_back(std::move(promised));
    else
      maker.toMake_.push_back(c.name);
  }
  // Without a sound device nothing is heard: the clips stay promised, silent, and are never
  // made (a few megabytes and a core's work for nothing).
  const AudioBackend* backend = Services::find<AudioBackend>();
  if (backend && !backend->audible()) {
    log::info("sound: no sound device, so the sounds are not made");
    maker.toMake_.clear();
    maker.onRequest_.clear();
    return maker;
  }
  maker.asked_ = maker.toMake_.size();
  maker.worker_ = std::jthread([&maker](std::stop_token stop) { maker.work(stop); });
  return maker;
}

void SoundMaker::work(std::stop_token stop) {
  for (std::size_t next = 0;; ++next) {
    std::string name;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, stop, [&] { return next < toMake_.size(); })) return;
      name = toMake_[next];
    }
    AudioClip clip = AudioClip(name, {});
    try {
      clip = SoundLibrary::makeToPlay(name);
    } catch (const std::exception& e) {
      log::error("sound: " + name + " could not be made (" + e.what() + "); it stays silent");
    }
    bool caughtUp = false;
    {
      std::lock_guard lock(mutex_);
      made_.push_back(std::move(clip));
      caughtUp = next + 1 >= toMake_.size();
    }
    // Making a clip leaves its float buffers free in this thread's heap: before waiting, their
    // pages go back to the system.
    if (caughtUp) malloc_trim(0);
  }
}

bool SoundMaker::idle() const {
  std::lock_guard lock(mutex_);
  return filled_ == asked_;
}

void SoundMaker::Update() {
  std::vector<AudioClip> made;
  bool more = false;
  {
    std::lock_guard lock(mutex_);
    made.swap(made_);
    // Tracks something plays, once the first frame is out: their making never delays it.
    if (world().time().frameCount > 1) {
      for (auto it = onRequest_.begin(); it != onRequest_.end();) {
        if (!(*it)->isWanted()) {
          ++it;
          continue;
        }
        toMake_.push_back((*it)->name());
        ++asked_;
        more = true;
        it = onRequest_.erase(it);
      }
    }
  }
  // Woken only for new work: a wake every frame cost a still screen a thread switch a frame.
  if (more) wake_.notify_one();
  for (AudioClip& clip : made) {
    registry_->add(std::move(clip));
    ++filled_;
  }
}

void SoundMaker::stop() {
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();
  }
}

void SoundMaker::OnDestroy() { stop(); }

SoundMaker::~SoundMaker() { stop(); }

}  // namespace zibbo
