#include "engine/AudioClipRegistry.h"

#include <stdexcept>
#include <utility>

namespace zibbo {

std::shared_ptr<const AudioClip> AudioClipRegistry::add(AudioClip clip) {
  return add(std::make_shared<const AudioClip>(std::move(clip)));
}

std::shared_ptr<const AudioClip> AudioClipRegistry::add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) throw std::logic_error("AudioClipRegistry:add");
  clips_[clip->name()] = clip;
  return clip;
}

std::shared_ptr<const AudioClip> AudioClipRegistry::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(clips_.size());
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

}  // namespace zibbo
