#pragma once
// Makes the game's sounds on a worker thread while the game runs: every clip is promised in
// the registry at once and filled, on the main thread, as it is made, effects first and the
// music last. A sound asked for before it is made is skipped; a loop starts when it is made.
#include <mutex>
#include <thread>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace zibbo {

class AudioClipRegistry;

class SoundMaker : public Component {
 public:
  static constexpr const char* kObjectName = "Sound maker";

  // On an object of the persistent scene, filling `registry`, which must outlive the world.
  static SoundMaker& start(World& world, AudioClipRegistry& registry);
  ~SoundMaker() override;

  // Every clip made and in the registry.
  bool done() const { return done_; }

  void Update() override;
  void OnDestroy() override;

 private:
  void stop();

  AudioClipRegistry* registry_ = nullptr;
  std::mutex mutex_;
  std::vector<AudioClip> made_;  // waiting for the main thread
  std::size_t expected_ = 0, filled_ = 0;
  bool done_ = false;
  std::jthread worker_;
};

}  // namespace zibbo
