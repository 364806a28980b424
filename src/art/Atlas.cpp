#include "art/Atlas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zibbo {

Atlas::Atlas(int width, int height, int padding) : width_(width), maxHeight_(height), padding_(padding) {
  if (width <= 0 || height <= 0 || padding < 0) throw std::logic_error("Atlas:create");
}

int Atlas::reserve(int width, int height, float pixelsPerUnit, Vec2 pivot, std::string name) {
  const int w = width + 2 * padding_, h = height + 2 * padding_;
  if (allocated_ || width <= 0 || height <= 0 || w > width_) throw std::logic_error("Atlas:reserve");
  if (cursorX_ + w > width_) {
    cursorX_ = 0;
    cursorY_ += rowHeight_;
    rowHeight_ = 0;
  }
  if (cursorY_ + h > maxHeight_) throw std::logic_error("Atlas:reserve");
  Entry e;
  e.x = cursorX_ + padding_;
  e.y = cursorY_ + padding_;
  e.width = width;
  e.height = height;
  e.pixelsPerUnit = pixelsPerUnit;
  e.pivot = pivot;
  e.name = std::move(name);
  cursorX_ += w;
  rowHeight_ = std::max(rowHeight_, h);
  entries_.push_back(std::move(e));
  return static_cast<int>(entries_.size()) - 1;
}

void Atlas::allocate(bool pixels) {
  if (allocated_) throw std::logic_error("Atlas:allocate");
  allocated_ = true;
  keepsPixels_ = pixels;
  const int height = std::max(1, cursorY_ + rowHeight_);
  if (pixels) {
    pixels_ = Image(width_, height);
  } else {
    pixels_.width = width_;
    pixels_.height = height;
  }
}

void Atlas::write(int index, const Canvas& canvas) {
  if (!allocated_ || image_ || index < 0 || static_cast<std::size_t>(index) >= entries_.size())
    throw std::logic_error("Atlas:write");
  Entry& e = entries_[static_cast<std::size_t>(index)];
  if (canvas.width() != e.width || canvas.height() != e.height || !keepsPixels_) throw std::logic_error("Atlas:write");
  canvas.writeTo(pixels_, e.x, e.y);
  e.opaque = opaqueAt(e);
}

void Atlas::write(int index, const Image& picture) {
  if (!allocated_ || image_ || index < 0 || static_cast<std::size_t>(index) >= entries_.size())
    throw std::logic_error("Atlas:write");
  Entry& e = entries_[static_cast<std::size_t>(index)];
  if (picture.width != e.width || picture.height != e.height) throw std::logic_error("Atlas:write");
  if (picture.empty()) return;
  if (!keepsPixels_) {
    // Without pixels it is only a size: nothing is known to be opaque.
    e.opaque = picture.hasPixels() && opaque(picture);
    return;
  }
  for (int y = 0; y < e.height; ++y)
    std::copy_n(picture.pixel(0, y), static_cast<std::size_t>(e.width) * 4, pixels_.pixel(e.x, e.y + y));
  e.opaque = opaqueAt(e);
}

bool Atlas::opaque(const Image& picture) {
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
    if (picture.rgba[i] != 255) return false;
  return true;
}

bool Atlas::opaqueAt(const Entry& e) const {
  for (int y = e.y; y < e.y + e.height; ++y)
    for (int x = e.x; x < e.x + e.width; ++x)
      if (pixels_.pixel(x, y)[3] != 255) return false;
  return true;
}

void Atlas::build(std::function<std::vector<std::uint8_t>()> remake) {
  if (!allocated_ || image_ || (!keepsPixels_ && !remake)) throw std::logic_error("Atlas:build");
  if (remake) {
    pixels_.remake = std::move(remake);
    pixels_.releasePixels();
  }
  image_ = std::make_shared<const Image>(std::move(pixels_));
  for (Entry& e : entries_) {
    auto s = std::make_shared<Sprite>(image_, e.x, e.y, e.width, e.height, e.pixelsPerUnit, e.pivot);
    if (!e.name.empty()) s->setName(e.name);
    s->setOpaque(e.opaque);
    e.sprite = std::move(s);
  }
}

const std::shared_ptr<const Sprite>& Atlas::sprite(int index) const {
  if (!image_ || index < 0 || static_cast<std::size_t>(index) >= entries_.size())
    throw std::logic_error("Atlas:sprite");
  return entries_[static_cast<std::size_t>(index)].sprite;
}

}  // namespace zibbo
