/*
 * Keeps one shared clip per name. While that clip is pending, add assigns through the existing
 * pointer, so whoever holds it gets the samples; once it is made, a later add swaps the pointer
 * and earlier holders keep the old clip.
 */
#include "engine/AudioClipRegistry.h"

#include <stdexcept>
#include <utility>

namespace zibbo {

std::shared_ptr<const AudioClip> AudioClipRegistry::add(AudioClip clip) {
  std::shared_ptr<AudioClip>& slot = clips_[clip.name()];
  if (slot && slot->isPending())
    *slot = std::move(clip);
  else
    slot = std::make_shared<AudioClip>(std::move(clip));
  return slot;
}

std::shared_ptr<const AudioClip> AudioClipRegistry::add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) throw std::logic_error("AudioClipRegistry:add");
  std::shared_ptr<AudioClip>& slot = clips_[clip->name()];
  if (slot && slot->isPending()) {
    *slot = *clip;
    // The registered clip is the promised one, not the object passed in.
    return slot;
  }
  // Kept as it is unless pending: only a pending clip is ever written to, and a copy of ours.
  slot = clip->isPending() ? std::make_shared<AudioClip>(*clip) : std::const_pointer_cast<AudioClip>(std::move(clip));
  return slot;
}

std::shared_ptr<const AudioClip> AudioClipRegistry::promise(std::string name, int channels) {
  std::shared_ptr<AudioClip>& slot = clips_[name];
  // The lookup copied the name as its key, so it may be moved from here. A repeated promise
  // returns the existing clip with its channel count unchanged.
  if (!slot) slot = std::make_shared<AudioClip>(AudioClip::pending(std::move(name), channels));
  return slot;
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
