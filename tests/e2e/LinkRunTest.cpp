// Links in the running game: a bonus-pack link made by the link maker, opened on the command
// line, pays and shows the reward panel; inbox links are taken by the play screen and by the
// sliding menu, each paying once.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Bootstrap.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/World.h"
#include "engine/sdl/App.h"
#include "gameplay/screen/GameManager.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/links/DynamicLinkManager.h"
#include "profile/PlayerData.h"
#include "store/SqliteStore.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayer = "3f2b8c1e-9a4d-4e7f-b6c5-0d1e2f3a4b5c";

// A data folder whose player is kPlayer and whose links use the passphrase 'Test!Pass1'.
void prepareDataDir(const fs::path& dir, bool acceptedPrivacyPolicy = false) {
  std::ofstream(dir / "settings.json") << R"({"linkPassphrase": "Test!Pass1"})";
  auto store = SqliteStore::openInFolder(dir);
  store->setString(PlayerData::KEY_USER_ID, kPlayer);
  if (acceptedPrivacyPolicy) store->setInt(PlayerData::KEY_ACCEPTED_PRIVACY_POLICY, 1);
  store->flush();
  ASSERT_TRUE(store->waitForWrites());
}

std::string makeLink(const std::string& pairs) {
  const std::string command = std::string("ZIBBO_LINK_PASSPHRASE='Test!Pass1' ") + ZIBBO_LINK_TOOL + " " + pairs;
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) out += chunk.data();
    ::pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

int runGame(const std::string& args) {
  const std::string cmd = std::string(ZIBBO_EXE) + " " + args + " > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::int32_t savedInt(const fs::path& dir, const char* key) {
  log::Capture quiet;
  return SqliteStore::openInFolder(dir)->getInt(key);
}

// Near-white pixels in the screen's middle band, where the reward panel's face sits.
int panelPixels(const std::string& shot) {
  SDL_Surface* raw = IMG_Load(shot.c_str());
  if (!raw) return -1;
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  int white = 0;
  for (int y = img->h * 3 / 10; y < img->h * 6 / 10; ++y) {
    const auto* row = static_cast<const Uint8*>(img->pixels) + y * img->pitch;
    for (int x = img->w / 8; x < img->w * 7 / 8; ++x) {
      const Uint8* p = row + x * 4;
      if (p[0] > 235 && p[1] > 235 && p[2] > 230) ++white;
    }
  }
  SDL_FreeSurface(img);
  return white;
}

TEST(LinkRun, ALinkOnTheCommandLinePaysAndShowsThePanelOnce) {
  test::TempDir dir;
  prepareDataDir(dir.path());
  const std::string url = makeLink(std::string("url_type=bonuspack bomb=3 promocode=SPRING26 expirationDate=20260131 "
                                               "showMessage=1 userID=") +
                                   kPlayer);
  ASSERT_EQ(url.rfind("https://", 0), 0u) << url;
  const std::string common =
      "--headless --mode classic --frames 30 --clock 2026-01-15T12:00:00Z --data-dir " + dir.path().string();
  const std::string plain = (dir / "plain.png").string(), linked = (dir / "linked.png").string();
  ASSERT_EQ(runGame(common + " --screenshot " + plain), 0);
  ASSERT_EQ(runGame(common + " --link '" + url + "' --screenshot " + linked), 0);
  EXPECT_EQ(savedInt(dir.path(), "bomb"), 3);
  const int before = panelPixels(plain), with = panelPixels(linked);
  EXPECT_GT(with, before + 20000) << "plain " << before << ", with the link " << with;

  // The same link again, in a later run: the code was used.
  ASSERT_EQ(runGame(common + " --link '" + url + "'"), 0);
  EXPECT_EQ(savedInt(dir.path(), "bomb"), 3);
}

// The play screen takes inbox links itself, and so does the sliding menu once its start-up has
// run; each link pays once.
TEST(LinkRun, EachInboxLinkPaysOnceOnThePlayScreenAndInTheSlidingMenu) {
  ResetHooks::resetAll();
  test::TempDir dir;
  prepareDataDir(dir.path(), true);
  std::string error;
  auto options = AppOptions::parse(
      {"--headless", "--mode", "classic", "--clock", "2026-01-15T12:00:00Z", "--data-dir", dir.path().string()}, error);
  ASSERT_TRUE(options) << error;
  {
    App app(std::move(*options));
    ASSERT_TRUE(app.init());
    bootstrap(app);
    for (int i = 0; i < 3; ++i) app.runFrame();
    ASSERT_NE(GameManager::i(), nullptr);

    const fs::path inbox = dir / "inbox" / "links";
    auto drop = [&](const std::string& name, const std::string& url) {
      std::ofstream(inbox / ("." + name)) << url << "\n";
      fs::rename(inbox / ("." + name), inbox / name);
    };
    // Frames until `done`, for at most ten seconds of the machine's time.
    auto until = [&](const std::function<bool()>& done) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!done() && std::chrono::steady_clock::now() < deadline) app.runFrame();
      return done();
    };
    const std::string coins = makeLink(std::string("url_type=coins amount=10 userID=") + kPlayer);
    const std::int32_t start = PlayerData::CoinBalance();
    EXPECT_EQ(DynamicLinkManager::instance().DynamicLinkReceived.handlerCount(), 1u) << "the play screen listens";

    drop("first", coins);
    ASSERT_TRUE(until([&] { return PlayerData::CoinBalance() == start + 10; }));
    for (int i = 0; i < 10; ++i) app.runFrame();
    EXPECT_EQ(PlayerData::CoinBalance(), start + 10) << "the link paid twice";

    app.world().LoadScene("MainSlidingMenu");
    ASSERT_TRUE(until([] { return GameManager::i() == nullptr; }));
    ASSERT_TRUE(until([] { return DynamicLinkManager::instance().DynamicLinkReceived.handlerCount() == 1; }))
        << "the sliding menu listens once its start-up has run";
    drop("second", coins);
    ASSERT_TRUE(until([&] { return PlayerData::CoinBalance() == start + 20; }));
    for (int i = 0; i < 10; ++i) app.runFrame();
    EXPECT_EQ(PlayerData::CoinBalance(), start + 20);
  }
  ResetHooks::resetAll();
}

}  // namespace
}  // namespace zibbo
