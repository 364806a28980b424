// The social network's desktop stand-in: its login answers as social.json says and is kept
// across restarts, its graph answers the game's three requests from the same file, and every
// completion waits for the action queue.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/MainThreadQueue.h"
#include "services/LocalSocialNetwork.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before a network
// built on the next line can read it.
void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// One data folder and one action queue, shared by every network a test builds on them: a second
// LocalSocialNetwork over the same folder plays the restart. Declare it before those networks, so
// that it is destroyed after them.
struct Device {
  test::TempDir dir;
  MainThreadQueue queue;

  // Comes back empty if the drain delivered nothing, so callers assert on it before they
  // dereference it.
  std::optional<SocialLoginResult> logIn(LocalSocialNetwork& social) {
    std::optional<SocialLoginResult> result;
    // The callback writes to a local through a reference, so it has to run before this method
    // returns. Waiting for the worker and then draining the queue brings that about.
    social.logInWithReadPermissions({"public_profile"}, [&](const SocialLoginResult& r) { result = r; });
    social.waitForIdle();
    // Never inside the call, nor from the worker: only the queue delivers.
    EXPECT_FALSE(result);
    queue.drain();
    return result;
  }

  // Unlike logIn, this reports a missing completion itself and hands back a default result, so
  // callers can look straight at the fields.
  SocialGraphResult get(LocalSocialNetwork& social, const std::string& query) {
    std::optional<SocialGraphResult> result;
    social.graphGet(query, [&](const SocialGraphResult& r) { result = r; });
    social.waitForIdle();
    EXPECT_FALSE(result);
    queue.drain();
    EXPECT_TRUE(result) << query;
    return result.value_or(SocialGraphResult{});
  }
};

TEST(LocalSocialNetwork, LogsInAsTheFileSaysAndKeepsTheLoginAcrossARestart) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    SocialLoginStatus status;
  };
  // Only a readable "cancel" or "error" may stop the login. The last text names cancel too, but
  // without quotes it is not JSON, so it must count as no setting at all.
  const std::vector<Case> cases{
      {"no file", std::nullopt, SocialLoginStatus::LoggedIn},
      {"accept", R"({"login": "accept"})", SocialLoginStatus::LoggedIn},
      {"cancel", R"({"login": "cancel"})", SocialLoginStatus::Cancelled},
      {"error", R"({"login": "error"})", SocialLoginStatus::Failed},
      {"unknown outcome", R"({"login": "maybe"})", SocialLoginStatus::LoggedIn},
      {"not JSON", "{login: cancel", SocialLoginStatus::LoggedIn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, since a login kept by the case before would break the first
    // isLoggedIn check.
    Device device;
    if (c.file) write(device.dir / "social.json", *c.file);
    const bool loggedIn = c.status == SocialLoginStatus::LoggedIn;
    {
      // The inner scope ends this network before the next one opens the same folder, as a restart
      // would.
      LocalSocialNetwork social(device.dir.path(), device.queue);
      EXPECT_FALSE(social.isLoggedIn());
      const auto result = device.logIn(social);
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, c.status);
      EXPECT_EQ(social.isLoggedIn(), loggedIn);
    }
    LocalSocialNetwork again(device.dir.path(), device.queue);
    EXPECT_EQ(again.isLoggedIn(), loggedIn) << "after a restart";
    again.logOut();
    EXPECT_FALSE(again.isLoggedIn());
    // The next network learns of the logout only from the folder, so the worker must finish first.
    again.waitForIdle();
    EXPECT_FALSE(LocalSocialNetwork(device.dir.path(), device.queue).isLoggedIn()) << "a logout is kept too";
  }
}

TEST(LocalSocialNetwork, InitialisesThroughTheQueueAndLogsTheNoOps) {
  Device device;
  LocalSocialNetwork social(device.dir.path(), device.queue);
  bool ready = false;
  social.init("en_US", [&] { ready = true; });
  // Both the callback and the initialised state wait for the drain; the call alone changes
  // neither.
  EXPECT_FALSE(ready);
  EXPECT_FALSE(social.isInitialized());
  device.queue.drain();
  EXPECT_TRUE(ready);
  EXPECT_TRUE(social.isInitialized());
  social.setDataProcessingOptions({"LDU"}, 0, 0);
  social.activateApp();
  bool shared = false;
  // The flag turns true only if the callback ran and carried no error, so one check covers both.
  social.shareLink("https://example.com/a", "title", "text", "https://example.com/p.png",
                   [&](const SocialShareResult& r) { shared = !r.error; });
  EXPECT_FALSE(shared);
  device.queue.drain();
  EXPECT_TRUE(shared);
}

// No social.json is written here, so the player, the friends and their pictures are the built-in
// ones.
TEST(LocalSocialNetwork, AnswersThePlayerFriendsAndPictureRequestsOfTheDefaultGraph) {
  Device device;
  LocalSocialNetwork social(device.dir.path(), device.queue);
  const std::string me = "/me?fields=id,first_name,picture.width(120).height(120)";
  EXPECT_EQ(device.get(social, me).error, "not logged in");
  ASSERT_TRUE(device.logIn(social));

  const auto info = device.get(social, me);
  ASSERT_FALSE(info.error) << *info.error;
  EXPECT_EQ(info.result["id"], "10000000000000001");
  EXPECT_EQ(info.result["first_name"], "Sam");
  const std::string avatar0 = "file://" + (device.dir / "social/avatar_0.png").generic_string();
  EXPECT_EQ(info.result["picture"]["data"]["url"], avatar0);
  // The width comes from the 120 in the query, not from the image.
  EXPECT_EQ(info.result["picture"]["data"]["width"], 120);

  const auto friends = device.get(social, "/me/friends?fields=id,first_name,picture.width(128).height(128)&limit=100");
  ASSERT_FALSE(friends.error);
  ASSERT_TRUE(friends.result["data"].is_array());
  std::vector<std::string> names;
  for (const auto& f : friends.result["data"]) names.push_back(f["first_name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Mia", "Leo", "Ava", "Noah", "Zoe"}));
  // The limit cuts the list: five friends are there, and two come back.
  EXPECT_EQ(device.get(social, "/me/friends?fields=id&limit=2").result["data"].size(), 2u);

  const auto picture = device.get(social, "/10000000000000004/picture?g&width=128&height=128");
  ASSERT_FALSE(picture.error);
  // Player ...001 has avatar_0 and id ...004 has avatar_3, so the number is one less than the id's
  // last digit.
  EXPECT_EQ(picture.pictureUrl, "file://" + (device.dir / "social/avatar_3.png").generic_string());
  // With redirect=false the address arrives inside the JSON result, and pictureUrl stays empty.
  const auto address = device.get(social, "/10000000000000001/picture?g&redirect=false");
  EXPECT_FALSE(address.pictureUrl);
  EXPECT_EQ(address.result["data"]["url"], avatar0);

  // Ids are looked up, never turned into a path.
  for (const char* query : {"/42/picture?g&width=128&height=128", "/../../etc/passwd/picture?g",
                            "/10000000000000001/../picture?g", "/me/feed", "/10000000000000001"}) {
    SCOPED_TRACE(query);
    const auto refused = device.get(social, query);
    // A known id at the start does not help: "/10000000000000001/../picture" is refused just like
    // the unknown id 42.
    EXPECT_TRUE(refused.error);
    EXPECT_FALSE(refused.pictureUrl);
  }
}

TEST(LocalSocialNetwork, TakesPlayerAndFriendsFromTheFileAndDropsWhatIsDamaged) {
  Device device;
  // A damaged field costs only that field: Ann loses her picture, f2 loses both name and picture.
  // An entry with no id, or with an id already taken, is dropped whole, so two of the four friends
  // remain.
  write(device.dir / "social.json", R"({
    "player": {"id": "p1", "picture": "social/me.png"},
    "friends": [{"id": "f1", "first_name": "Ann", "picture": "../outside.png"},
                {"id": "f2", "first_name": 7, "picture": "/etc/passwd"},
                {"first_name": "No id"}, {"id": "f1", "first_name": "Twice"}]})");
  LocalSocialNetwork social(device.dir.path(), device.queue);
  ASSERT_TRUE(device.logIn(social));
  const auto info = device.get(social, "/me?fields=id,first_name,picture");
  EXPECT_EQ(info.result["id"], "p1");
  // A missing name is left out of the answer, not sent as empty text.
  EXPECT_FALSE(info.result.contains("first_name"));
  EXPECT_EQ(info.result["picture"]["data"]["url"], "file://" + (device.dir / "social/me.png").generic_string());
  const auto& friends = social.graph().friends;
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[0].firstName, "Ann");
  EXPECT_FALSE(friends[0].picture) << "a picture outside the data folder is left out";
  EXPECT_FALSE(friends[1].firstName);
  EXPECT_FALSE(friends[1].picture);
  // The id f1 is known, but its picture was dropped on loading, so the request ends in an error.
  EXPECT_TRUE(device.get(social, "/f1/picture?g&width=128&height=128").error);
}

}  // namespace
}  // namespace zibbo
