/*
 * Lays pictures out in one large picture, copies their pixels in and cuts a sprite for each. The
 * calls have one order: reserve for each picture, allocate once, write by index, build once, then
 * sprite; allocated_ and image_ mark the stage reached, and a call out of turn throws
 * std::logic_error. The index from reserve stays good throughout, though allocate may move the
 * place behind it. A write touches only its own entry and its own pixels, which is what lets
 * several threads write different indexes at once.
 */
#include "art/Atlas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <tuple>

namespace zibbo {

Atlas::Atlas(int width, int height, int padding) : width_(width), maxHeight_(height), padding_(padding) {
  if (width <= 0 || height <= 0 || padding < 0) throw std::logic_error("Atlas:create");
}

// Padding goes on all four sides, and the entry keeps the corner inside it. In an atlas 100 wide
// with padding 1, pictures of 30 x 20 take 32 x 22: three stand in the first row, and the fourth
// would end at 128, so it opens a row at y = 22 and is stored at (1, 23).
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

// Changes no entry, so allocate can try many widths and orders and apply only the winner. The
// places come back indexed by entry, not by packing order.
std::optional<Atlas::Packing> Atlas::packInto(int width, const std::vector<std::size_t>& order) const {
  // Each in turn as low as it goes and then as far left: the skyline is the top edge of what is
  // placed so far, as runs of equal height left to right.
  struct Run {
    int x, y, width;
  };
  Packing out{0, 0, std::vector<std::pair<int, int>>(entries_.size())};
  std::vector<Run> sky{{0, 0, width}};
  for (std::size_t index : order) {
    const int w = entries_[index].width + 2 * padding_, h = entries_[index].height + 2 * padding_;
    if (w > width) return std::nullopt;
    std::size_t best = sky.size();
    int bestY = 0;
    // Only the left ends of runs are tried. The first run starts at 0 and w is at most width, so
    // there is at least one candidate and sky[best] exists.
    for (std::size_t i = 0; i < sky.size() && sky[i].x + w <= width; ++i) {
      int y = 0;
      // The picture spans runs of different heights and must clear the lowest-reaching of them:
      // over runs ending at 5 and 9 it starts at 9, and the gap under the first is given up.
      for (std::size_t j = i; j < sky.size() && sky[j].x < sky[i].x + w; ++j) y = std::max(y, sky[j].y);
      // Strictly less, so among equal heights the leftmost stays.
      if (best == sky.size() || y < bestY) {
        best = i;
        bestY = y;
      }
    }
    const int x = sky[best].x;
    if (bestY + h > maxHeight_) return std::nullopt;
    out.places[index] = {x + padding_, bestY + padding_};
    out.width = std::max(out.width, x + w);
    out.height = std::max(out.height, bestY + h);
    // The runs under [x, x + w) give way to one at the new top.
    std::vector<Run> next(sky.begin(), sky.begin() + static_cast<std::ptrdiff_t>(best));
    next.push_back({x, bestY + h, w});
    // A run partly covered keeps its right-hand rest. A 32 x 22 block on the single run {0, 0,
    // 100} leaves {0, 22, 32} and {32, 0, 68}.
    for (std::size_t j = best; j < sky.size(); ++j) {
      const int end = sky[j].x + sky[j].width;
      if (end <= x + w) continue;
      const int from = std::max(sky[j].x, x + w);
      next.push_back({from, sky[j].y, end - from});
    }
    sky.clear();
    for (const Run& r : next)
      if (!sky.empty() && sky.back().y == r.y)
        sky.back().width += r.width;
      else
        sky.push_back(r);
  }
  return out;
}

void Atlas::allocate(bool pixels) {
  if (allocated_) throw std::logic_error("Atlas:allocate");
  allocated_ = true;
  keepsPixels_ = pixels;
  int width = width_;
  int height = std::max(1, cursorY_ + rowHeight_);
  // The rows as reserved leave gaps; a tighter packing, when there is one, is a smaller texture.
  // Tried at the widths that k of the widest pictures side by side take; the same sizes in the
  // same order always give the same places.
  std::vector<int> widths;
  for (const Entry& e : entries_) widths.push_back(e.width + 2 * padding_);
  std::sort(widths.rbegin(), widths.rend());
  std::vector<int> tries{width_};
  // With width_ 100 and padded widths 40, 32 and 32, the tries are 100, 40 and 72; the next sum,
  // 104, ends the loop.
  for (int k = 0, sum = 0; k < static_cast<int>(widths.size()) && sum + widths[k] < width_; ++k)
    tries.push_back(sum += widths[k]);
  // Tallest first, or widest first (a long bar below the rest).
  std::vector<std::size_t> tallest(entries_.size());
  for (std::size_t i = 0; i < tallest.size(); ++i) tallest[i] = i;
  std::vector<std::size_t> widest = tallest;
  // Larger first by the first measure, ties by the second. Full ties keep the order of reservation
  // through stable_sort, so the layout is repeatable.
  const auto by = [this](int Entry::*first, int Entry::*second) {
    return [this, first, second](std::size_t a, std::size_t b) {
      const Entry &ea = entries_[a], &eb = entries_[b];
      return ea.*first != eb.*first ? ea.*first > eb.*first : ea.*second > eb.*second;
    };
  };
  std::stable_sort(tallest.begin(), tallest.end(), by(&Entry::height, &Entry::width));
  std::stable_sort(widest.begin(), widest.end(), by(&Entry::width, &Entry::height));
  std::optional<Packing> best;
  for (const auto* order : {&tallest, &widest})
    for (int w : tries)
      if (auto p = packInto(w, *order);
          p && (!best || static_cast<long>(p->width) * p->height < static_cast<long>(best->width) * best->height))
        best = std::move(p);
  // Taken only when its area is really smaller; otherwise the places given by reserve stand. The
  // packed places already include the padding.
  if (best && static_cast<long>(best->width) * best->height < static_cast<long>(width) * height) {
    width = best->width;
    height = best->height;
    for (std::size_t i = 0; i < entries_.size(); ++i) std::tie(entries_[i].x, entries_[i].y) = best->places[i];
  }
  if (pixels) {
    pixels_ = Image(width, height);
  } else {
    pixels_.width = width;
    pixels_.height = height;
  }
}

// Needs the pixels kept by allocate, since the canvas is converted straight into them. Once image_
// is set they have been moved away, hence the check.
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

// True for a picture with no bytes at all, which is why write asks hasPixels first.
bool Atlas::opaque(const Image& picture) {
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
    if (picture.rgba[i] != 255) return false;
  return true;
}

// Looks at the bytes as written, padding left out, so alpha that rounded to 255 counts as opaque.
bool Atlas::opaqueAt(const Entry& e) const {
  for (int y = e.y; y < e.y + e.height; ++y)
    for (int x = e.x; x < e.x + e.width; ++x)
      if (pixels_.pixel(x, y)[3] != 255) return false;
  return true;
}

// The bytes from remake must follow the layout allocate chose. Without kept pixels there is
// nothing else to draw from, so remake is then required.
void Atlas::build(std::function<std::vector<std::uint8_t>()> remake) {
  if (!allocated_ || image_ || (!keepsPixels_ && !remake)) throw std::logic_error("Atlas:build");
  if (remake) {
    pixels_.remake = std::move(remake);
    pixels_.releasePixels();
  }
  // The sprites share this one picture; setting image_ also closes the atlas to further writes and
  // a second build.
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
