#pragma once
// The social graph's requests: the player's name, id and picture, the friends list and a
// user's picture for a leaderboard row. Errors end a request's handling silently.
#include <string>

#include "online/social/SocialGraphUtil.h"

namespace zibbo {

class SocialGraph {
 public:
  static constexpr const char* kPlayerInfoQuery = "/me?fields=id,first_name,picture.width(120).height(120)";
  static constexpr const char* kFriendsQuery =
      "/me/friends?fields=id,first_name,picture.width(128).height(128)&limit=100";

  // Stores the player's first name and id (for this run and in the profile) and loads the
  // picture; with `loadGODScoreBoard`, today's scores are asked for once the picture is in.
  static void GetPlayerInfo(bool loadGODScoreBoard);
  // One page of at most 100 friends, added to those held (or in place of none).
  static void GetFriends();
  static void ClearFriendsCache();
  static void LoadFriendImgFromID(const std::string& userID, SocialGraphUtil::PictureCallback callback);

  SocialGraph() = delete;
};

}  // namespace zibbo
