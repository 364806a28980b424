/*
 * Finds clips by name or index and cuts an image into equal grid cells.
 */
#include "engine/SpriteSheet.h"

#include <stdexcept>

namespace zibbo {

// When names repeat, the first one added wins.
int SpriteSheet::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < animations_.size(); ++i)
    if (animations_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into animations_, so a later add may leave it dangling.
const SpriteAnimation* SpriteSheet::animation(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= animations_.size()) return nullptr;
  return &animations_[static_cast<std::size_t>(index)];
}

std::vector<std::shared_ptr<const Sprite>> SpriteSheet::sliceGrid(const std::shared_ptr<const Image>& image,
                                                                  int cellWidth, int cellHeight, int count,
                                                                  float pixelsPerUnit, Vec2 pivot) {
  if (!image || cellWidth <= 0 || cellHeight <= 0 || count < 0) throw std::logic_error("SpriteSheet:sliceGrid");
  // Only whole cells count: an image 100 wide with cells of 32 has 3 columns, and the last 4
  // pixels go unused.
  const int columns = image->width / cellWidth;
  const int rows = image->height / cellHeight;
  if (count > columns * rows) throw std::logic_error("SpriteSheet:sliceGrid");
  std::vector<std::shared_ptr<const Sprite>> out;
  out.reserve(static_cast<std::size_t>(count));
  // With 3 columns of 32 x 32 cells, cell 4 starts at (32, 32). With no columns, count can only be
  // 0, so nothing divides by zero.
  for (int i = 0; i < count; ++i)
    out.push_back(std::make_shared<const Sprite>(image, (i % columns) * cellWidth, (i / columns) * cellHeight,
                                                 cellWidth, cellHeight, pixelsPerUnit, pivot));
  return out;
}

}  // namespace zibbo
