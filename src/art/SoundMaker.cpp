#include "art/SoundMaker.h"

#include <exception>
#include <string>

#include "art/SoundLibrary.h"
#include "core/Log.h"
#include "engine/AudioClipRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace zibbo {

SoundMaker& SoundMaker::start(World& world, AudioClipRegistry& registry) {
  GameObject& object = world.persistentScene().CreateObject(kObjectName);
  auto& maker = object.AddComponent<SoundMaker>();
  maker.registry_ = &registry;
  const std::vector<SoundLibrary::Clip> clips = SoundLibrary::clips();
  for (const SoundLibrary::Clip& c : clips) registry.promise(c.name, c.channels);
  maker.expected_ = clips.size();
  maker.worker_ = std::jthread([&maker, clips](std::stop_token stop) {
    for (const SoundLibrary::Clip& c : clips) {
      if (stop.stop_requested()) return;
      try {
        AudioClip clip = SoundLibrary::make(c.name);
        std::lock_guard lock(maker.mutex_);
        maker.made_.push_back(std::move(clip));
      } catch (const std::exception& e) {
        log::error("sound: " + c.name + " could not be made (" + e.what() + "); it stays silent");
        std::lock_guard lock(maker.mutex_);
        maker.made_.push_back(AudioClip(c.name, {}, c.channels));
      }
    }
  });
  return maker;
}

void SoundMaker::Update() {
  std::vector<AudioClip> made;
  {
    std::lock_guard lock(mutex_);
    made.swap(made_);
  }
  for (AudioClip& clip : made) {
    registry_->add(std::move(clip));
    ++filled_;
  }
  if (!done_ && filled_ == expected_) {
    done_ = true;
    worker_.join();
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
