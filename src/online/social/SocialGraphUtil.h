#pragma once
// Small helpers of the social graph: the picture request of a user, downloading a picture,
// the picture address in a graph result and the score of a leaderboard entry.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Image.h"
#include "online/scores/GameStateManager.h"

namespace zibbo {

class SocialGraphUtil {
 public:
  using PictureCallback = std::function<void(std::shared_ptr<const Image>)>;

  // "/{id}/picture", then "?g" and the parts given: "&width=", "&height=", "&type=" and
  // "&redirect=false" for the address alone.
  static std::string GetPictureQuery(std::string_view id, std::optional<int> width = std::nullopt,
                                     std::optional<int> height = std::nullopt,
                                     std::optional<std::string> type = std::nullopt, bool onlyURL = false);
  // Downloads the picture with the engine's web request, on a routine of its own; the callback
  // runs with the picture when the download worked, and not at all otherwise.
  static void LoadImgFromURL(std::string url, PictureCallback callback);
  // "picture" / "data" / "url" of a graph result, each a map and the last a text.
  static std::optional<std::string> DeserializePictureURL(const nlohmann::json& result);
  // The entry's score as an integer; 0 when it is not one.
  static std::int32_t GetScoreFromEntry(const GameStateManager::ScoreEntry& entry);
  // A score text as an integer (spaces around and a sign allowed), or none.
  static std::optional<std::int32_t> ParseScore(std::string_view text);

  SocialGraphUtil() = delete;
};

}  // namespace zibbo
