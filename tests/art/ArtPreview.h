#pragma once
// Writes pictures to PNG for looking at the art while working on it (ZIBBO_ART_PREVIEW=dir).
#include <string>

#include "art/Canvas.h"
#include "engine/Image.h"
#include "engine/Sprite.h"

namespace zibbo::test {

// The folder named by ZIBBO_ART_PREVIEW, or empty when previews are off.
std::string previewFolder();
// False, with the reason on standard error, when the file cannot be written.
bool savePng(const Image& image, const std::string& path);
// A part of a picture enlarged `factor` times, pixels kept square (to inspect edges).
Image zoom(const Image& image, int x, int y, int width, int height, int factor);

// Draws a sprite as the renderer would: its pivot at the world point, scaled and turned
// (degrees, anticlockwise), onto a canvas that shows `ppu` pixels a unit with its top-left
// corner at world (left, top).
void blit(Canvas& target, const Sprite& sprite, float worldX, float worldY, float ppu, float left, float top,
          float scale = 1.0f, float degrees = 0.0f);

}  // namespace zibbo::test
