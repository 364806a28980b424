#pragma once
// Shares a link to the daily game with the player's last score. The link's content and
// picture addresses are settings ("socialShareContentUrl", "socialSharePictureUrl").
#include <string_view>

namespace zibbo {

class SocialShare {
 public:
  static constexpr std::string_view kContentUrlSetting = "socialShareContentUrl";
  static constexpr std::string_view kPictureUrlSetting = "socialSharePictureUrl";
  static constexpr std::string_view kDefaultContentUrl = "https://example.com/zibbo/game-of-the-day";
  static constexpr std::string_view kDefaultPictureUrl = "https://example.com/zibbo/game-of-the-day.png";

  static void ShareBrag();

  SocialShare() = delete;
};

}  // namespace zibbo
