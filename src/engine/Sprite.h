#pragma once
// A picture to draw: a rectangle of an image, its pivot and how many pixels make one world
// unit. Sprites share their image; the renderer uploads each image once.
#include <memory>
#include <string>
#include <utility>

#include "engine/Image.h"
#include "engine/Vec.h"

namespace zibbo {

class Sprite {
 public:
  Sprite() = default;
  // The rectangle (x, y) is the top-left pixel of the image, as the image's rows run.
  Sprite(std::shared_ptr<const Image> image, int x, int y, int width, int height, float pixelsPerUnit = 100.0f,
         Vec2 pivot = {0.5f, 0.5f});
  // The whole image.
  static std::shared_ptr<const Sprite> whole(std::shared_ptr<const Image> image, float pixelsPerUnit = 100.0f,
                                             Vec2 pivot = {0.5f, 0.5f});

  const std::shared_ptr<const Image>& image() const { return image_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // From the bottom-left corner of the rectangle, 0..1 on each axis.
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Width and height in world units at scale 1.
  Vec2 worldSize() const { return {width_ / pixelsPerUnit_, height_ / pixelsPerUnit_}; }
  bool valid() const { return image_ && width_ > 0 && height_ > 0; }
  // Known to let nothing through anywhere in its rectangle (told by whoever made it).
  bool opaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
  std::shared_ptr<const Image> image_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  float pixelsPerUnit_ = 100.0f;
  Vec2 pivot_{0.5f, 0.5f};
  bool opaque_ = false;
};

}  // namespace zibbo
