#pragma once
// Pictures and films by resource path ("Sets/1/zibbo red"), read by scenes and templates. Most
// pictures are painted at start-up; pictures no screen needs at start may be promised instead
// (the first look at one of their paths paints them), and a path may name a maker that paints
// its picture (or builds its film) when first asked for, kept only while someone holds it. Paths
// use "/"; a "\" reads as "/" too. Main thread only. A missing path reads as none, with a log line.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/SpriteSheet.h"
#include "engine/VideoClip.h"

namespace zibbo {

class Resources {
 public:
  using SpriteMaker = std::function<std::shared_ptr<const Sprite>()>;
  using FilmMaker = std::function<std::shared_ptr<const VideoClip>()>;

  // Registering a path again replaces what it named; holders of the old one keep it.
  static void registerImage(std::string path, std::shared_ptr<const Image> image);
  static void registerSprite(std::string path, std::shared_ptr<const Sprite> sprite);
  static void registerSheet(std::string path, std::shared_ptr<const SpriteSheet> sheet);
  // A picture made on demand; a registered sprite of the same path wins.
  static void registerSpriteMaker(std::string path, SpriteMaker maker);
  static void registerFilm(std::string path, FilmMaker maker);

  static std::shared_ptr<const Image> getImage(std::string_view path);
  // Runs the path's maker when nothing made by it is alive; a maker that fails (no picture,
  // or an exception) reads as none, logged.
  static std::shared_ptr<const Sprite> getSprite(std::string_view path);
  static std::shared_ptr<const SpriteSheet> getSheet(std::string_view path);
  static std::shared_ptr<const VideoClip> getFilm(std::string_view path);

  // Registered, or promised.
  static bool hasImage(std::string_view path);
  static bool hasSprite(std::string_view path);
  static bool hasSheet(std::string_view path);
  static bool hasFilm(std::string_view path);
  static std::vector<std::string> filmPaths();

  // "\" to "/".
  static std::string normalPath(std::string_view path);

  // `paint` registers the pictures of every path in `paths`; it runs once, when one of them
  // is first asked for.
  static void promise(const std::vector<std::string>& paths, std::function<void()> paint);
  // Promised and not painted yet.
  static bool isPromised(std::string_view path);

  static void clear();
};

}  // namespace zibbo
