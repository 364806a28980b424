#pragma once
// Pictures by resource path ("Sets/1/zibbo red"), filled at start-up by the procedural art and
// read by scenes and templates. Main thread only. A missing path reads as none, with a log line.
// Pictures no screen needs at start may be promised instead: the first look at one of their
// paths paints them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/SpriteSheet.h"

namespace zibbo {

class Resources {
 public:
  // Registering a path again replaces what it named; holders of the old one keep it.
  static void registerImage(std::string path, std::shared_ptr<const Image> image);
  static void registerSprite(std::string path, std::shared_ptr<const Sprite> sprite);
  static void registerSheet(std::string path, std::shared_ptr<const SpriteSheet> sheet);

  static std::shared_ptr<const Image> getImage(std::string_view path);
  static std::shared_ptr<const Sprite> getSprite(std::string_view path);
  static std::shared_ptr<const SpriteSheet> getSheet(std::string_view path);

  // Registered, or promised.
  static bool hasImage(std::string_view path);
  static bool hasSprite(std::string_view path);
  static bool hasSheet(std::string_view path);

  // `paint` registers the pictures of every path in `paths`; it runs once, when one of them
  // is first asked for.
  static void promise(const std::vector<std::string>& paths, std::function<void()> paint);
  // Promised and not painted yet.
  static bool isPromised(std::string_view path);

  static void clear();
};

}  // namespace zibbo
