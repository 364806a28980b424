#pragma once
// The game's sound clips by name. Procedural sound fills it at start-up; the App registers it
// as a service so that components and the audio manager's template can look clips up. A clip
// may be promised before it is made: whoever looks it up holds the pending clip, which the
// made one fills in place. Use it from one thread.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"

namespace zibbo {

class AudioClipRegistry {
 public:
  // Stores the clip under its name, replacing an earlier one of that name, or filling it when
  // that one was promised.
  std::shared_ptr<const AudioClip> add(AudioClip clip);
  std::shared_ptr<const AudioClip> add(std::shared_ptr<const AudioClip> clip);
  // A pending clip of that name, unless there is a clip of that name already.
  std::shared_ptr<const AudioClip> promise(std::string name, int channels = 1);
  // Nothing when no clip has that name.
  std::shared_ptr<const AudioClip> find(std::string_view name) const;
  bool contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
  std::vector<std::string> names() const;
  std::size_t size() const { return clips_.size(); }
  void clear() { clips_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace zibbo
