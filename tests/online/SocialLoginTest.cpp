// The social login of the daily leaderboard over a scripted SDK: the login button's round
// trip, a start already logged in, the player-info and friends replies, and the picture query.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LeaderboardWorld.h"
#include "online/scores/GameStateManager.h"
#include "online/social/SocialGraph.h"
#include "online/social/SocialGraphUtil.h"
#include "online/social/SocialShare.h"
#include "profile/PlayerData.h"

namespace zibbo {
namespace {

using Json = nlohmann::json;
using test::LeaderboardWorld;

// Only the JSON is filled in; the other fields keep their defaults. The value is taken by copy and
// then moved, so a shared constant such as kTwoFriends stays intact for the next caller.
SocialGraphResult answer(Json result) {
  SocialGraphResult r;
  r.result = std::move(result);
  return r;
}

// A brace list made only of pairs that start with a string becomes an object in nlohmann::json, so
// {{"id", "f2"}} is an object with one key and not a nested array. That friend has no first name
// and still has to be counted.
const Json kTwoFriends = {{"data", Json::array({{{"id", "f1"}, {"first_name", "Mia"}}, {{"id", "f2"}}})}};

// The "?g" comes in only when at least one part is given, so every part can be appended with its
// own "&". Height 50, type square and onlyURL give "?g&height=50&type=square&redirect=false"; no
// part at all leaves the bare path.
TEST(SocialGraphUtil, BuildsThePictureQueryFromTheGivenParts) {
  struct Case {
    std::optional<int> width, height;
    std::optional<std::string> type;
    bool onlyURL;
    const char* query;
  };
  const std::vector<Case> cases{
      {128, 128, std::nullopt, false, "/42/picture?g&width=128&height=128"},
      {std::nullopt, std::nullopt, std::nullopt, true, "/42/picture?g&redirect=false"},
      {std::nullopt, std::nullopt, std::nullopt, false, "/42/picture"},
      {std::nullopt, 50, "square", true, "/42/picture?g&height=50&type=square&redirect=false"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SocialGraphUtil::GetPictureQuery("42", c.width, c.height, c.type, c.onlyURL), c.query);
  // The URL is taken only from a string at picture, data, url. A number there, or a picture that
  // is itself a string, gives an empty result instead of an exception.
  EXPECT_EQ(SocialGraphUtil::DeserializePictureURL(Json::parse(R"({"picture":{"data":{"url":"u"}}})")), "u");
  EXPECT_FALSE(SocialGraphUtil::DeserializePictureURL(Json::parse(R"({"picture":{"data":{"url":7}}})")));
  EXPECT_FALSE(SocialGraphUtil::DeserializePictureURL(Json::parse(R"({"picture":"u"})")));
  // Spaces around the digits are accepted, but the whole text must be a number: "12x" counts as 0,
  // not 12.
  EXPECT_EQ(SocialGraphUtil::GetScoreFromEntry({" 1200 ", "a", "A"}), 1200);
  EXPECT_EQ(SocialGraphUtil::GetScoreFromEntry({"12x", "a", "A"}), 0);
}

class SocialLoginFlow : public LeaderboardWorld {};

TEST_F(SocialLoginFlow, AFailedOrCancelledLoginBringsTheButtonBackEnabled) {
  for (SocialLoginStatus status : {SocialLoginStatus::Cancelled, SocialLoginStatus::Failed}) {
    SCOPED_TRACE(status == SocialLoginStatus::Cancelled ? "cancelled" : "failed");
    // Each pass starts from an SDK that is not set up, so the second status does not inherit the
    // state the first one left behind.
    social.setInitialized(false);
    enterPage();
    settle();
    // Initialised, not logged in: the button is offered.
    ASSERT_TRUE(loginButton->gameObject().activeSelf());
    // The outcome is scripted before the press, so it is already there when the login asks for it.
    social.pushLoginResult(status);
    loginButton->Press();
    // Checked before settle, while the login is still open: both flags are off, so a second tap
    // cannot start another login. Both have to come back below, as either one alone would leave
    // the button dead.
    EXPECT_FALSE(loginButton->interactable());
    EXPECT_FALSE(loginButton->enabled());
    settle();
    EXPECT_TRUE(loginButton->gameObject().activeSelf());
    EXPECT_TRUE(loginButton->interactable());
    EXPECT_TRUE(loginButton->enabled());
    // The same fake serves both passes and its list grows, so back() picks the request of this
    // pass.
    EXPECT_EQ(social.loginPermissions().back(), std::vector<std::string>{"public_profile"});
    // Without a login neither the player info nor the friends may be asked for.
    EXPECT_TRUE(social.graphQueries().empty());
  }
}

TEST_F(SocialLoginFlow, AStartLoggedInFetchesThePlayerAgainAndRebuildsTheFriends) {
  social.setInitialized(false);
  social.setLoggedIn(true);
  // Both answers are in place before the page is entered, because here the start itself sends the
  // queries and no press comes in between.
  social.setGraphAnswer(SocialGraph::kPlayerInfoQuery, answer({{"id", "77"}, {"first_name", "Ann"}}));
  social.setGraphAnswer(SocialGraph::kFriendsQuery, answer(kTwoFriends));
  // A leftover entry tells rebuilding from appending: the two friends of the reply must give 2
  // below, where appending would give 3.
  GameStateManager::Friends = std::vector<Json>{{{"id", "stale"}}};
  enterPage();
  settle();
  EXPECT_TRUE(social.loginPermissions().empty()) << "no login prompt";
  EXPECT_FALSE(loginButton->gameObject().activeSelf());
  // Asserted and not just expected, since the lines below dereference the optional and index the
  // list.
  ASSERT_TRUE(GameStateManager::Friends);
  ASSERT_EQ(GameStateManager::Friends->size(), 2u);
  EXPECT_EQ((*GameStateManager::Friends)[0]["first_name"], "Mia");
  EXPECT_EQ(GameStateManager::SocialID, "77");
  EXPECT_EQ(PlayerData::SocialUsername(), "Ann");
  ASSERT_EQ(social.dataProcessingOptions().size(), 1u);
  EXPECT_EQ(social.dataProcessingOptions()[0].options, std::vector<std::string>{"LDU"});
  EXPECT_EQ(social.activations(), 1u);
  EXPECT_EQ(social.initLocales(), std::vector<std::string>{"en_US"});

  // Back from the background the launch is reported again; the SDK is not set up twice.
  world->sendApplicationPause(true);
  world->sendApplicationPause(false);
  // The start counted one activation and the whole pause and resume pair adds one more, hence 2
  // and not 3.
  EXPECT_EQ(social.activations(), 2u);
  EXPECT_EQ(social.initCalls(), 1u);
}

// The two fields are judged separately: one that is absent or of the wrong kind leaves the held
// value alone. The numeric id 88 is not turned into "88", so "old-id" stays.
TEST_F(SocialLoginFlow, StoresWhatThePlayerInfoCarries) {
  struct Case {
    const char* name;
    Json result;
    std::optional<std::string> username, socialId;
  };
  const std::vector<Case> cases{
      {"no first name", {{"id", "88"}}, "Old", "88"},
      {"both", {{"id", "88"}, {"first_name", "Ann"}}, "Ann", "88"},
      {"wrong kinds", {{"id", 88}, {"first_name", Json::array()}}, "Old", "old-id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The state is static and outlives a pass, so each case puts the old identity back; otherwise
    // "Ann" from the second case would still be held in the third.
    asPlayer("old-id", "Old");
    PlayerData::setSocialUsername("Old");
    PlayerData::setSocialID("old-id");
    social.setGraphAnswer(SocialGraph::kPlayerInfoQuery, answer(c.result));
    SocialGraph::GetPlayerInfo(false);
    pump();
    EXPECT_EQ(GameStateManager::Username, c.username);
    EXPECT_EQ(GameStateManager::SocialID, c.socialId);
    // The profile is compared as a plain string, so an expectation without a value would read as
    // "" here.
    EXPECT_EQ(PlayerData::SocialUsername(), c.username.value_or(""));
    EXPECT_EQ(PlayerData::SocialID(), c.socialId.value_or(""));
  }
}

TEST_F(SocialLoginFlow, AButtonLoginWhosePictureFailsStoresTheIdentityButAsksNoScores) {
  enterPage();
  settle();
  // The picture address names a file that does not exist, so the identity arrives while loading
  // the picture fails.
  social.setGraphAnswer(
      SocialGraph::kPlayerInfoQuery,
      answer({{"id", "77"}, {"first_name", "Ann"}, {"picture", {{"data", {{"url", "file:///no/such/picture.png"}}}}}}));
  social.setGraphAnswer(SocialGraph::kFriendsQuery, answer(kTwoFriends));
  loginButton->Press();
  settle();
  EXPECT_EQ(GameStateManager::SocialID, "77");
  EXPECT_EQ(GameStateManager::Username, "Ann");
  EXPECT_FALSE(GameStateManager::UserTexture);
  // The identity is stored before the picture is known, but the scores wait for it: no listener on
  // the database means that step was not reached.
  EXPECT_EQ(db.listenerCount(), 0u) << "no scores asked for";
  EXPECT_FALSE(loginButton->gameObject().activeSelf());
}

TEST_F(SocialLoginFlow, FriendsAreAddedToThoseHeldOrTakeTheirPlace) {
  struct Case {
    const char* name;
    // No list at all and a list with nothing in it are different states, yet both must end with
    // the two friends of the reply.
    std::optional<std::vector<Json>> before;
    Json reply;
    std::size_t after;
  };
  // Called directly, GetFriends appends: f0 plus f1 and f2 makes 3, unlike the logged-in start
  // above, which drops the old list. When data is an object and not an array, the held list stays
  // at 1.
  const std::vector<Case> cases{
      {"none held", std::nullopt, kTwoFriends, 2},
      {"emptied", std::vector<Json>{}, kTwoFriends, 2},
      {"one held", std::vector<Json>{{{"id", "f0"}}}, kTwoFriends, 3},
      {"data not a list", std::vector<Json>{{{"id", "f0"}}}, {{"data", {{"id", "f1"}}}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameStateManager::Friends = c.before;
    social.setGraphAnswer(SocialGraph::kFriendsQuery, answer(c.reply));
    SocialGraph::GetFriends();
    pump();
    ASSERT_TRUE(GameStateManager::Friends);
    EXPECT_EQ(GameStateManager::Friends->size(), c.after);
  }
}

TEST_F(SocialLoginFlow, SharesTheLastScore) {
  enterPage();
  // Set after the page is entered, so the description must pick up the score at the time of the
  // click.
  GameStateManager::setScore(4321);
  board->OnShareClick();
  pump();
  ASSERT_EQ(social.shares().size(), 1u);
  EXPECT_EQ(social.shares()[0].title, "Checkout my score on Game Of The Day!");
  EXPECT_EQ(social.shares()[0].description, "I just got a score of 4321! Can you beat it?");
  EXPECT_EQ(social.shares()[0].contentUrl, SocialShare::kDefaultContentUrl);
}

}  // namespace
}  // namespace zibbo
