/*
 * Cuts a rectangle out of a shared image as a sprite and throws when the rectangle does not fit.
 */
#include "engine/Sprite.h"

#include <stdexcept>
#include <utility>

namespace zibbo {

Sprite::Sprite(std::shared_ptr<const Image> image, int x, int y, int width, int height, float pixelsPerUnit, Vec2 pivot)
    : image_(std::move(image)),
      x_(x),
      y_(y),
      width_(width),
      height_(height),
      pixelsPerUnit_(pixelsPerUnit),
      pivot_(pivot) {
  // A zero width or height passes, though valid() is then false. The negated comparison also turns
  // away NaN.
  if (!image_ || x < 0 || y < 0 || width < 0 || height < 0 || x + width > image_->width ||
      y + height > image_->height || !(pixelsPerUnit > 0.0f))
    throw std::logic_error("Sprite:Sprite");
}

std::shared_ptr<const Sprite> Sprite::whole(std::shared_ptr<const Image> image, float pixelsPerUnit, Vec2 pivot) {
  if (!image) throw std::logic_error("Sprite:whole");
  // Read before the call below moves the pointer away.
  const int w = image->width, h = image->height;
  return std::make_shared<const Sprite>(std::move(image), 0, 0, w, h, pixelsPerUnit, pivot);
}

}  // namespace zibbo
