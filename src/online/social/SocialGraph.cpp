/*
 * Sends graph requests through the SDK and stores the answers in GameStateManager, with the
 * player's name and id also going to PlayerData. The answers arrive in callbacks, so callers
 * cannot count on the data being there when a method returns. Pictures take two steps: the graph
 * gives an address, then SocialGraphUtil downloads it.
 */
#include "online/social/SocialGraph.h"

#include <utility>

#include "core/Log.h"
#include "engine/World.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/GameStateManager.h"
#include "online/social/SocialLogin.h"
#include "profile/PlayerData.h"
#include "services/SocialNetwork.h"

namespace zibbo {

void SocialGraph::GetPlayerInfo(bool loadGODScoreBoard) {
  SocialNetwork* sdk = SocialLogin::Sdk();
  if (!sdk) return;
  sdk->graphGet(kPlayerInfoQuery, [loadGODScoreBoard](const SocialGraphResult& answer) {
    if (answer.error) return;
    const auto& result = answer.result;
    // Name and id are taken independently, so a missing or non-text field leaves its old value and
    // does not stop the other.
    if (auto it = result.find("first_name"); it != result.end() && it->is_string()) {
      GameStateManager::Username = it->get<std::string>();
      PlayerData::setSocialUsername(*GameStateManager::Username);
    }
    if (auto it = result.find("id"); it != result.end() && it->is_string()) {
      GameStateManager::SocialID = it->get<std::string>();
      PlayerData::setSocialID(*GameStateManager::SocialID);
    }
    const auto url = SocialGraphUtil::DeserializePictureURL(result);
    // Without a picture address the handling ends here, so the scores are not asked for either.
    if (!url) return;
    SocialGraphUtil::LoadImgFromURL(*url, [loadGODScoreBoard](std::shared_ptr<const Image> picture) {
      GameStateManager::UserTexture = std::move(picture);
      if (!loadGODScoreBoard) return;
      // Looked up when the picture arrives, not when it was requested, as the world may have
      // changed in between.
      World* world = World::current();
      GameObject* board = world ? world->Find(DailyGameLeaderboard::kObjectName) : nullptr;
      if (auto* leaderboard = board ? board->GetComponent<DailyGameLeaderboard>() : nullptr)
        leaderboard->RetrieveScoresByDateListener();
    });
  });
}

void SocialGraph::GetFriends() {
  SocialNetwork* sdk = SocialLogin::Sdk();
  if (!sdk) return;
  sdk->graphGet(kFriendsQuery, [](const SocialGraphResult& answer) {
    if (answer.error) return;
    const auto data = answer.result.find("data");
    if (data == answer.result.end()) return;
    // An object could be iterated as well and would put its bare values among the friends.
    if (!data->is_array()) {
      log::warning("social network: the friends' \"data\" is not a list; the friends are left as they were");
      return;
    }
    auto& friends = GameStateManager::Friends;
    // Appends without looking for duplicates; call ClearFriendsCache first when the list should be
    // fetched afresh.
    if (friends && !friends->empty())
      friends->insert(friends->end(), data->begin(), data->end());
    else
      friends = std::vector<nlohmann::json>(data->begin(), data->end());
  });
}

void SocialGraph::ClearFriendsCache() {
  if (GameStateManager::Friends) GameStateManager::Friends->clear();
}

// The callback runs only if both the address and the download succeed, so a caller should show its
// placeholder beforehand.
void SocialGraph::LoadFriendImgFromID(const std::string& userID, SocialGraphUtil::PictureCallback callback) {
  SocialNetwork* sdk = SocialLogin::Sdk();
  if (!sdk) return;
  sdk->graphGet(SocialGraphUtil::GetPictureQuery(userID, 128, 128),
                [callback = std::move(callback)](const SocialGraphResult& answer) {
                  if (answer.error || !answer.pictureUrl) return;
                  SocialGraphUtil::LoadImgFromURL(*answer.pictureUrl, callback);
                });
}

}  // namespace zibbo
