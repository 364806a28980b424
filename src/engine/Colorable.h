#pragma once
// Something with a tint: sprites, texts, images. Colour and alpha tweens act through it.
#include "engine/Vec.h"

namespace zibbo {

class Colorable {
 public:
  virtual ~Colorable() = default;
  virtual Color color() const = 0;
  virtual void setColor(Color c) = 0;
};

}  // namespace zibbo
