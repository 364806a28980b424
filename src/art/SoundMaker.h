#pragma once
// Makes the game's sounds on a worker thread while the game runs: every clip is promised in
// the registry at once and filled, on the main thread, as it is made. The effects are made
// straight away; a music track only once something plays it, after the first frame, so that
// the one not listened to is never held. A sound asked for before it is made is skipped; a
// loop starts when it is made. With a sound backend that is not heard (no sound device), the
// clips are promised and never made.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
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

  // Every clip asked for so far made and in the registry; the effects always are asked for.
  bool idle() const;

  void Update() override;
  void OnDestroy() override;

 private:
  void work(std::stop_token stop);
  void stop();

  AudioClipRegistry* registry_ = nullptr;
  std::vector<std::shared_ptr<const AudioClip>> onRequest_;  // promised tracks not yet asked for
  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::vector<std::string> toMake_;  // for the worker, in order
  std::vector<AudioClip> made_;      // for the main thread
  std::size_t asked_ = 0, filled_ = 0;
  std::jthread worker_;
};

}  // namespace zibbo
