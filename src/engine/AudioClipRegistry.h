#pragma once
// The game's sound clips by name. Procedural sound fills it at start-up; the App registers it
// as a service so that components and the audio manager's template can look clips up.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"

namespace zibbo {

class AudioClipRegistry {
 public:
  // Stores the clip under its name, replacing an earlier one of that name.
  std::shared_ptr<const AudioClip> add(AudioClip clip);
  std::shared_ptr<const AudioClip> add(std::shared_ptr<const AudioClip> clip);
  // Nothing when no clip has that name.
  std::shared_ptr<const AudioClip> find(std::string_view name) const;
  bool contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
  std::vector<std::string> names() const;
  std::size_t size() const { return clips_.size(); }
  void clear() { clips_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace zibbo
