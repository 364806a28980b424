#pragma once
// Animation clips of sprite frames: a sheet holds named animations, each a list of frames
// played at a rate, looping or not.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Sprite.h"

namespace zibbo {

struct SpriteAnimation {
  std::string name;
  std::vector<std::shared_ptr<const Sprite>> frames;
  float fps = 12.0f;
  bool loop = true;
  // Played when a clip that does not loop has ended; empty: the last frame stays.
  std::string next;
};

class SpriteSheet {
 public:
  SpriteSheet() = default;
  explicit SpriteSheet(std::vector<SpriteAnimation> animations) : animations_(std::move(animations)) {}

  const std::vector<SpriteAnimation>& animations() const { return animations_; }
  std::size_t size() const { return animations_.size(); }
  void add(SpriteAnimation animation) { animations_.push_back(std::move(animation)); }
  // -1 when the sheet has no animation of that name.
  int indexOf(std::string_view name) const;
  const SpriteAnimation* animation(int index) const;

  // `count` cells of `cellWidth` x `cellHeight` cut from an image left to right, rows top first.
  static std::vector<std::shared_ptr<const Sprite>> sliceGrid(const std::shared_ptr<const Image>& image, int cellWidth,
                                                              int cellHeight, int count, float pixelsPerUnit = 100.0f,
                                                              Vec2 pivot = {0.5f, 0.5f});

 private:
  std::vector<SpriteAnimation> animations_;
};

}  // namespace zibbo
