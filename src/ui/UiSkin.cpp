/*
 * Resolves skin names to a sprite, border and tint, falling back to a generated rounded rectangle
 * coloured from words in the name. Definitions hold only paths, and get() looks the picture up on
 * each call. The generated pictures are painted once on first use and survive reset(), which
 * forgets definitions only.
 */
#include "ui/UiSkin.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/Resources.h"
#include "ui/SpriteText.h"

namespace zibbo {

namespace {

struct Definition {
  std::string path;
  UiImage::Border border;
};

// A function-local static exists from its first use, whatever the order of static initialisation.
// std::less<> allows lookup by string_view without building a string.
std::map<std::string, Definition, std::less<>>& definitions() {
  static std::map<std::string, Definition, std::less<>> d;
  return d;
}

const ResetHooks::Registrar reset("UiSkin", [] { definitions().clear(); });

// Coverage of a rounded rectangle of size w x h and corner radius rad at a pixel centre.
float roundedCoverage(float px, float py, float w, float h, float rad) {
  // Signed distance to the outline, negative inside, turned into a one-pixel soft edge. For 64x64
  // and radius 20, the corner pixel (0.5, 0.5) has qx = qy = 19.5, lies about 7.6 outside and gets
  // 0. At (0.5, 32.5) the distance is -0.5, giving 1.
  const float qx = std::fabs(px - w * 0.5f) - (w * 0.5f - rad);
  const float qy = std::fabs(py - h * 0.5f) - (h * 0.5f - rad);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - rad;
  return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

std::shared_ptr<const Sprite> paint(int w, int h, float radius, bool shaded) {
  auto image = std::make_shared<Image>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float cover = roundedCoverage(x + 0.5f, y + 0.5f, static_cast<float>(w), static_cast<float>(h), radius);
      // A lighter top half inside a darker rim give a flat fill some body.
      float shade = 1.0f;
      if (shaded) {
        // The same shape inset by 3 pixels on each side: x + 0.5 - 3 is x - 2.5, and the size
        // drops by 6. Outside it the shade falls to the rim's 0.72.
        const float inner = roundedCoverage(x - 2.5f, y - 2.5f, static_cast<float>(w - 6), static_cast<float>(h - 6),
                                            std::max(1.0f, radius - 3.0f));
        const float body = y < h / 2 ? 1.0f : 0.9f;
        shade = body * inner + 0.72f * (1.0f - inner);
      }
      std::uint8_t* p = image->pixel(x, y);
      const auto v = static_cast<std::uint8_t>(std::lround(255.0f * shade));
      p[0] = p[1] = p[2] = v;
      // Coverage goes into alpha alone, so edge pixels keep their colour and do not darken when
      // blended.
      p[3] = static_cast<std::uint8_t>(std::lround(255.0f * cover));
    }
  return Sprite::whole(std::move(image), 100.0f);
}

Color tintFor(std::string_view name) {
  const auto has = [&](std::string_view word) { return name.find(word) != std::string_view::npos; };
  // Words match anywhere in the name and the first match wins, so "blue panel" is blue rather than
  // the panel colour.
  if (has("green")) return Color::fromRgba8(76, 175, 80);
  if (has("red")) return Color::fromRgba8(220, 68, 60);
  if (has("yellow")) return Color::fromRgba8(250, 196, 40);
  if (has("blue")) return Color::fromRgba8(52, 120, 220);
  if (has("toggle on")) return Color::fromRgba8(76, 175, 80);
  if (has("grey") || has("toggle off")) return Color::fromRgba8(150, 150, 160);
  if (has("panel")) return Color::fromRgba8(250, 244, 230);
  return Color::white();
}

}  // namespace

void UiSkin::define(std::string name, std::string resourcePath, UiImage::Border border) {
  definitions()[std::move(name)] = {std::move(resourcePath), border};
}

bool UiSkin::defined(std::string_view name) { return definitions().find(name) != definitions().end(); }

UiSkin::Entry UiSkin::get(std::string_view name) {
  auto it = definitions().find(name);
  // A defined skin whose picture is absent falls through to the warning and the plain shape; an
  // undefined name gets that shape silently.
  if (it != definitions().end() && Resources::hasSprite(it->second.path))
    return {Resources::getSprite(it->second.path), it->second.border, Color::white()};
  if (it != definitions().end()) log::warning("UI skin " + std::string(name) + " has no picture; drawing a plain one");
  return {roundedRect(), UiImage::Border::all(kRoundedBorder), tintFor(name)};
}

std::shared_ptr<const Sprite> UiSkin::roundedRect() {
  static const std::shared_ptr<const Sprite> s = paint(64, 64, 20, true);
  return s;
}

std::shared_ptr<const Sprite> UiSkin::disc() {
  // A radius of half the side makes the rounded rectangle a circle.
  static const std::shared_ptr<const Sprite> s = paint(64, 64, 32, false);
  return s;
}

void UiSkin::styleLabel(SpriteText& label, std::string_view skin, float height) {
  if (skin.find("yellow") != std::string_view::npos) {
    label.setColor(Color::fromRgba8(104, 58, 8));
    // The shadow offset follows the label's height: 40 gives -1.2 here and -1.4 in the other
    // branch.
    label.setShadow(Color{1, 1, 1, 0.45f}, {0, -height * 0.03f});
  } else {
    label.setColor(Color::white());
    label.setShadow(Color{0, 0, 0, 0.45f}, {0, -height * 0.035f});
  }
}

void UiSkin::reset() { definitions().clear(); }

}  // namespace zibbo
