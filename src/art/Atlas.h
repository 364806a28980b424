#pragma once
// Packs painted canvases into one picture (one texture for the renderer) and hands back a
// sprite for each. Places are reserved first, in order, in rows within the width; the picture
// is then packed as tightly as it goes (never larger than those rows) and made just as large as
// it needs; the canvases may then be written from several threads at once, each into its own
// place.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "art/Canvas.h"
#include "engine/Sprite.h"

namespace zibbo {

class Atlas {
 public:
  // `height` is the most the rows may take.
  Atlas(int width, int height, int padding = 1);

  // A place for a canvas of that size, filled left to right in rows. Returns its index;
  // std::logic_error("Atlas:reserve") when it does not fit.
  int reserve(int width, int height, float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f}, std::string name = {});
  // Ends the reservations and makes the (transparent) picture; without `pixels`, only its
  // size: the writes then only learn which places are opaque, and build must be given `remake`.
  void allocate(bool pixels = true);
  // Writes the canvas into its place, after allocate(); the sizes must match.
  void write(int index, const Canvas& canvas);
  // The same for a picture already in straight alpha.
  void write(int index, const Image& picture);
  // Makes the sprites; call once, after the last write. With `remake`, the picture lets its
  // pixels go at once and makes them again (identically, by `remake`) when first drawn.
  void build(std::function<std::vector<std::uint8_t>()> remake = {});
  const std::shared_ptr<const Sprite>& sprite(int index) const;
  const std::shared_ptr<const Image>& image() const { return image_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    int x = 0, y = 0, width = 0, height = 0;
    float pixelsPerUnit = 100.0f;
    Vec2 pivot;
    std::string name;
    bool opaque = false;
    std::shared_ptr<const Sprite> sprite;
  };
  struct Packing {
    int width, height;
    std::vector<std::pair<int, int>> places;  // each entry's top-left, inside its padding
  };
  // Every entry packed into that width in that order, within the height allowed; none when
  // they do not fit.
  std::optional<Packing> packInto(int width, const std::vector<std::size_t>& order) const;
  bool opaqueAt(const Entry& e) const;
  static bool opaque(const Image& picture);

  int width_;
  int maxHeight_;
  int padding_;
  bool allocated_ = false;
  bool keepsPixels_ = true;
  int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;
  Image pixels_;
  std::vector<Entry> entries_;
  std::shared_ptr<const Image> image_;
};

}  // namespace zibbo
