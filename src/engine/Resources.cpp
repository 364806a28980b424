#include "engine/Resources.h"

#include <map>
#include <stdexcept>

#include "core/Log.h"
#include "core/Services.h"

namespace zibbo {

namespace {

template <typename T>
using Table = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

struct Promise {
  std::function<void()> paint;
  bool painted = false;
};

struct Tables {
  Table<Image> images;
  Table<Sprite> sprites;
  Table<SpriteSheet> sheets;
  std::map<std::string, std::shared_ptr<Promise>, std::less<>> promised;
};

Tables& tables() {
  static Tables t;
  return t;
}

const ResetHooks::Registrar resetResources("Resources", [] { Resources::clear(); });

template <typename T>
void put(Table<T>& table, std::string path, std::shared_ptr<const T> value, const char* operation) {
  if (path.empty() || !value) throw std::logic_error(operation);
  table[std::move(path)] = std::move(value);
}

// Runs the painter that promised the path, if any has not run yet.
void keepPromise(std::string_view path) {
  auto it = tables().promised.find(path);
  if (it == tables().promised.end()) return;
  std::shared_ptr<Promise> promise = it->second;
  if (promise->painted) return;
  promise->painted = true;
  promise->paint();
  for (auto p = tables().promised.begin(); p != tables().promised.end();)
    p = p->second == promise ? tables().promised.erase(p) : std::next(p);
}

bool promised(std::string_view path) { return tables().promised.count(path) > 0; }

template <typename T>
std::shared_ptr<const T> look(const Table<T>& table, std::string_view path, const char* kind) {
  auto it = table.find(path);
  if (it != table.end()) return it->second;
  if (promised(path)) {
    keepPromise(path);
    it = table.find(path);
    if (it != table.end()) return it->second;
  }
  log::warning(std::string("no ") + kind + " at \"" + std::string(path) + "\"");
  return nullptr;
}

}  // namespace

void Resources::registerImage(std::string path, std::shared_ptr<const Image> image) {
  put(tables().images, std::move(path), std::move(image), "Resources:registerImage");
}

void Resources::registerSprite(std::string path, std::shared_ptr<const Sprite> sprite) {
  put(tables().sprites, std::move(path), std::move(sprite), "Resources:registerSprite");
}

void Resources::registerSheet(std::string path, std::shared_ptr<const SpriteSheet> sheet) {
  put(tables().sheets, std::move(path), std::move(sheet), "Resources:registerSheet");
}

std::shared_ptr<const Image> Resources::getImage(std::string_view path) { return look(tables().images, path, "image"); }

std::shared_ptr<const Sprite> Resources::getSprite(std::string_view path) {
  return look(tables().sprites, path, "sprite");
}

std::shared_ptr<const SpriteSheet> Resources::getSheet(std::string_view path) {
  return look(tables().sheets, path, "sprite sheet");
}

bool Resources::hasImage(std::string_view path) { return tables().images.count(path) > 0 || promised(path); }
bool Resources::hasSprite(std::string_view path) { return tables().sprites.count(path) > 0 || promised(path); }
bool Resources::hasSheet(std::string_view path) { return tables().sheets.count(path) > 0 || promised(path); }

void Resources::promise(const std::vector<std::string>& paths, std::function<void()> paint) {
  if (!paint) throw std::logic_error("Resources:promise");
  auto p = std::make_shared<Promise>();
  p->paint = std::move(paint);
  for (const std::string& path : paths) {
    if (path.empty()) throw std::logic_error("Resources:promise");
    tables().promised[path] = p;
  }
}

bool Resources::isPromised(std::string_view path) { return promised(path); }

void Resources::clear() {
  tables().images.clear();
  tables().sprites.clear();
  tables().sheets.clear();
  tables().promised.clear();
}

}  // namespace zibbo
