#include "engine/Resources.h"

#include <map>
#include <stdexcept>

#include "core/Log.h"
#include "core/Services.h"

namespace zibbo {

namespace {

template <typename T>
using Table = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

struct Tables {
  Table<Image> images;
  Table<Sprite> sprites;
  Table<SpriteSheet> sheets;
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

template <typename T>
std::shared_ptr<const T> look(const Table<T>& table, std::string_view path, const char* kind) {
  auto it = table.find(path);
  if (it != table.end()) return it->second;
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

bool Resources::hasImage(std::string_view path) { return tables().images.count(path) > 0; }
bool Resources::hasSprite(std::string_view path) { return tables().sprites.count(path) > 0; }
bool Resources::hasSheet(std::string_view path) { return tables().sheets.count(path) > 0; }

void Resources::clear() {
  tables().images.clear();
  tables().sprites.clear();
  tables().sheets.clear();
}

}  // namespace zibbo
