/*
 * Builds picture requests, downloads pictures and reads values out of graph results and score
 * entries. A download runs as a routine on the current world: it starts the web request, waits
 * until the shared result is filled and then hands the image to the callback. The parsing helpers
 * keep no state and report unusable input as an empty optional, or as 0 for an entry's score.
 */
#include "online/social/SocialGraphUtil.h"

#include <charconv>
#include <utility>

#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/Routine.h"
#include "engine/Routiner.h"
#include "engine/Web.h"
#include "engine/World.h"

namespace zibbo {

namespace {

// Both parameters are taken by value because the coroutine goes on after its caller has returned;
// references could dangle by then.
Routine download(std::string url, SocialGraphUtil::PictureCallback callback) {
  // The request may outlive this routine; it writes into what both share.
  auto result = std::make_shared<std::optional<WebResult>>();
  if (Web* web = Services::find<Web>())
    web->getTexture(url, [result](WebResult r) { *result = std::move(r); });
  else
    log::warning("social network: no web requests; the picture " + url + " is not loaded");
  // The condition holds a plain pointer: g++ 12 destroys a lambda made inside a co_await
  // expression twice, which a captured shared pointer would not survive.
  const std::optional<WebResult>* arrived = result.get();
  // The plain pointer stays valid through the wait, since result lives in the coroutine's frame
  // and keeps the value alive.
  co_await WaitUntil([arrived] { return arrived->has_value(); });
  WebResult& done = **result;
  // An answer that counts as ok but carries no pixels is treated as a failure too, so the callback
  // does not receive an empty image.
  if (!done.ok() || done.texture.empty()) {
    log::info("social network: the picture " + url + " could not be loaded: " + done.error);
    co_return;
  }
  if (callback) callback(std::make_shared<const Image>(std::move(done.texture)));
}

}  // namespace

// For id "42" with width and height 128 the result is "/42/picture?g&width=128&height=128"; with
// no options it is "/42/picture". The "g" after the question mark lets each part begin with "&",
// whichever comes first.
std::string SocialGraphUtil::GetPictureQuery(std::string_view id, std::optional<int> width, std::optional<int> height,
                                             std::optional<std::string> type, bool onlyURL) {
  std::string parts;
  if (width) parts += "&width=" + TextFormat::integer(*width);
  if (height) parts += "&height=" + TextFormat::integer(*height);
  if (type) parts += "&type=" + *type;
  if (onlyURL) parts += "&redirect=false";
  std::string query = "/" + std::string(id) + "/picture";
  if (!parts.empty()) query += "?g" + parts;
  return query;
}

void SocialGraphUtil::LoadImgFromURL(std::string url, PictureCallback callback) {
  World* world = World::current();
  if (!world) {
    log::warning("social network: no world to load the picture " + url);
    return;
  }
  Routiner::StartRoutine(*world, download(std::move(url), std::move(callback)));
}

// Each level is checked for presence and type before the next is read, so an oddly shaped answer
// gives none instead of an exception.
std::optional<std::string> SocialGraphUtil::DeserializePictureURL(const nlohmann::json& result) {
  const auto picture = result.find("picture");
  if (picture == result.end() || !picture->is_object()) return std::nullopt;
  const auto data = picture->find("data");
  if (data == picture->end() || !data->is_object()) return std::nullopt;
  const auto url = data->find("url");
  if (url == data->end() || !url->is_string()) return std::nullopt;
  return url->get<std::string>();
}

// An unreadable score therefore sorts level with a real 0.
std::int32_t SocialGraphUtil::GetScoreFromEntry(const GameStateManager::ScoreEntry& entry) {
  return ParseScore(entry.score).value_or(0);
}

std::optional<std::int32_t> SocialGraphUtil::ParseScore(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: " +120 " gives 120, while "12a" stops at the "a" and gives
  // none. So does 3000000000, which does not fit 32 bits.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace zibbo
