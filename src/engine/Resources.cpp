/*
 * Keeps images, sprites, sheets and films in shared tables keyed by path with forward slashes. An
 * item is registered outright or made on demand in one of two ways: a promise, whose painter runs
 * at most once, on the first lookup that needs it, and is expected to register its paths; or a
 * maker, whose result is remembered only while someone holds it. Getters log and return null when
 * nothing turns up.
 */
#include "engine/Resources.h"

#include <exception>
#include <map>
#include <stdexcept>

#include "core/Log.h"
#include "core/Services.h"

namespace zibbo {

namespace {

// std::less<> lets a string_view be looked up without building a std::string.
template <typename T>
using Table = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

// A maker and what it last made, while that is alive.
template <typename T>
struct Made {
  std::function<std::shared_ptr<const T>()> make;
  // Weak, so a picture or film can be freed once its last user lets go, and is then made again on
  // the next request.
  std::weak_ptr<const T> last;
};
template <typename T>
using Makers = std::map<std::string, Made<T>, std::less<>>;

// One painter, shared by all the paths it was promised for.
struct Promise {
  std::function<void()> paint;
  bool painted = false;
};

struct Tables {
  Table<Image> images;
  Table<Sprite> sprites;
  Table<SpriteSheet> sheets;
  Makers<Sprite> spriteMakers;
  Makers<VideoClip> films;
  std::map<std::string, std::shared_ptr<Promise>, std::less<>> promised;
};

Tables& tables() {
  // Built on first use, so registrations from other files' static initialisers find it ready.
  static Tables t;
  return t;
}

const ResetHooks::Registrar resetResources("Resources", [] { Resources::clear(); });

template <typename T>
void put(Table<T>& table, std::string path, std::shared_ptr<const T> value, const char* operation) {
  if (path.empty() || !value) throw std::logic_error(operation);
  table[Resources::normalPath(path)] = std::move(value);
}

template <typename T, typename F>
void putMaker(Makers<T>& makers, std::string path, F maker, const char* operation) {
  if (path.empty() || !maker) throw std::logic_error(operation);
  // The empty `last` makes a replaced maker take effect at once, even while the old one's result
  // is still held.
  makers[Resources::normalPath(path)] = Made<T>{std::move(maker), {}};
}

template <typename T>
std::shared_ptr<const T> made(Makers<T>& makers, const std::string& path, const char* kind) {
  auto it = makers.find(path);
  if (it == makers.end()) return nullptr;
  if (auto alive = it->second.last.lock()) return alive;
  std::shared_ptr<const T> value;
  try {
    value = it->second.make();
  } catch (const std::exception& e) {
    log::error(std::string("making the ") + kind + " \"" + path + "\" failed: " + e.what());
    return nullptr;
  }
  if (!value) {
    log::error(std::string("the ") + kind + " \"" + path + "\" could not be made");
    return nullptr;
  }
  it->second.last = value;
  return value;
}

// Runs the painter that promised the path, if any has not run yet.
void keepPromise(std::string_view path) {
  auto it = tables().promised.find(path);
  if (it == tables().promised.end()) return;
  // The copy keeps the promise alive if the painter clears or replaces entries in the table.
  std::shared_ptr<Promise> promise = it->second;
  if (promise->painted) return;
  // Set before painting: the painter may look up its own paths, which would otherwise start it
  // again.
  promise->painted = true;
  promise->paint();
  // Drops all paths of this promise, registered or not; a path promised anew to another painter
  // meanwhile stays.
  for (auto p = tables().promised.begin(); p != tables().promised.end();)
    p = p->second == promise ? tables().promised.erase(p) : std::next(p);
}

bool promised(std::string_view path) { return tables().promised.count(path) > 0; }

template <typename T>
std::shared_ptr<const T> look(const Table<T>& table, std::string_view path, const char* kind) {
  const std::string p = Resources::normalPath(path);
  auto it = table.find(p);
  if (it != table.end()) return it->second;
  if (promised(p)) {
    keepPromise(p);
    // Looked up again, as the painter may have added it.
    it = table.find(p);
    if (it != table.end()) return it->second;
  }
  log::warning(std::string("no ") + kind + " at \"" + p + "\"");
  return nullptr;
}

}  // namespace

std::string Resources::normalPath(std::string_view path) {
  std::string out(path);
  // Art\Card becomes Art/Card; letter case and everything else stay as they are.
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

void Resources::registerImage(std::string path, std::shared_ptr<const Image> image) {
  put(tables().images, std::move(path), std::move(image), "Resources:registerImage");
}

void Resources::registerSprite(std::string path, std::shared_ptr<const Sprite> sprite) {
  put(tables().sprites, std::move(path), std::move(sprite), "Resources:registerSprite");
}

void Resources::registerSheet(std::string path, std::shared_ptr<const SpriteSheet> sheet) {
  put(tables().sheets, std::move(path), std::move(sheet), "Resources:registerSheet");
}

void Resources::registerSpriteMaker(std::string path, SpriteMaker maker) {
  putMaker(tables().spriteMakers, std::move(path), std::move(maker), "Resources:registerSpriteMaker");
}

void Resources::registerFilm(std::string path, FilmMaker maker) {
  putMaker(tables().films, std::move(path), std::move(maker), "Resources:registerFilm");
}

std::shared_ptr<const Image> Resources::getImage(std::string_view path) { return look(tables().images, path, "image"); }

std::shared_ptr<const Sprite> Resources::getSprite(std::string_view path) {
  const std::string p = normalPath(path);
  Tables& t = tables();
  if (auto it = t.sprites.find(p); it != t.sprites.end()) return it->second;
  if (promised(p)) {
    keepPromise(p);
    if (auto it = t.sprites.find(p); it != t.sprites.end()) return it->second;
  }
  // A maker comes last, so a sprite registered for the same path, directly or by a painter, wins
  // over it.
  if (t.spriteMakers.count(p) > 0) return made(t.spriteMakers, p, "picture");
  log::warning("no sprite at \"" + p + "\"");
  return nullptr;
}

std::shared_ptr<const SpriteSheet> Resources::getSheet(std::string_view path) {
  return look(tables().sheets, path, "sprite sheet");
}

std::shared_ptr<const VideoClip> Resources::getFilm(std::string_view path) {
  const std::string p = normalPath(path);
  // Films are not looked for among the promises; only makers supply them.
  if (tables().films.count(p) == 0) {
    log::warning("no film at \"" + p + "\"");
    return nullptr;
  }
  return made(tables().films, p, "film");
}

bool Resources::hasImage(std::string_view path) {
  const std::string p = normalPath(path);
  // A promise does not say which kinds it will register, so a promised path counts as present for
  // images, sprites and sheets alike, without running the painter.
  return tables().images.count(p) > 0 || promised(p);
}
bool Resources::hasSprite(std::string_view path) {
  const std::string p = normalPath(path);
  return tables().sprites.count(p) > 0 || tables().spriteMakers.count(p) > 0 || promised(p);
}
bool Resources::hasSheet(std::string_view path) {
  const std::string p = normalPath(path);
  return tables().sheets.count(p) > 0 || promised(p);
}
bool Resources::hasFilm(std::string_view path) { return tables().films.count(normalPath(path)) > 0; }

std::vector<std::string> Resources::filmPaths() {
  std::vector<std::string> out;
  // In sorted order, as the map keeps its keys, and without making any film.
  for (const auto& [path, maker] : tables().films) out.push_back(path);
  return out;
}

void Resources::promise(const std::vector<std::string>& paths, std::function<void()> paint) {
  if (!paint) throw std::logic_error("Resources:promise");
  auto p = std::make_shared<Promise>();
  p->paint = std::move(paint);
  for (const std::string& path : paths) {
    if (path.empty()) throw std::logic_error("Resources:promise");
    // A path promised twice belongs to the later painter; the earlier one keeps its remaining
    // paths.
    tables().promised[normalPath(path)] = p;
  }
}

bool Resources::isPromised(std::string_view path) { return promised(normalPath(path)); }

// Pointers already handed out stay valid, as their holders share ownership. Promises not yet kept
// are dropped without painting.
void Resources::clear() {
  Tables& t = tables();
  t.images.clear();
  t.sprites.clear();
  t.sheets.clear();
  t.spriteMakers.clear();
  t.films.clear();
  t.promised.clear();
}

}  // namespace zibbo
