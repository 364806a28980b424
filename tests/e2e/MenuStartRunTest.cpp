// The game binary started as a player starts it: on a fresh install the privacy opt-in, its Play,
// the prologue's comic page and story-quest level 0; the next start of that folder opens the
// sliding menu on Home, and the player's record written when it quits is in the cloud database.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "profile/PlayerData.h"
#include "profile/UserProfile.h"
#include "services/LocalRealtimeDatabase.h"
#include "store/SqliteStore.h"
#include "support/GameOutput.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

using test::GameOutput;

GameOutput runGame(const std::string& args) { return GameOutput::run(ZIBBO_EXE, args); }

// The screens analytics recorded in the folder, in order.
std::vector<std::string> screens(const fs::path& dir) {
  std::vector<std::string> out;
  std::ifstream in(dir / "analytics.log");
  for (std::string line; std::getline(in, line);) {
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_object() && json.value("type", "") == "screen") out.push_back(json.value("screen_name", ""));
  }
  return out;
}

// The player's record in the folder's cloud database, read as the backend sees it.
std::optional<nlohmann::json> record(const fs::path& dir) {
  log::Capture quiet;
  const std::string id = SqliteStore::openInFolder(dir)->getString(PlayerData::KEY_CLOUD_AUTH_USER_ID);
  if (id.empty()) return std::nullopt;
  MainThreadQueue queue;
  std::optional<nlohmann::json> found;
  {
    LocalRealtimeDatabase database(dir / LocalRealtimeDatabase::kFileName, queue,
                                   LocalRealtimeDatabase::Options{false, std::chrono::milliseconds(0)});
    database.getValueOnce("users/" + id, [&](const DatabaseValueEvent& event) {
      if (event.snapshot && event.snapshot->exists())
        found = nlohmann::json::parse(event.snapshot->rawJson(), nullptr, false);
    });
    database.waitForIdle();
  }
  queue.drain();
  return found;
}

TEST(MenuStartRun, AFreshInstallGoesFromTheOptInToLevelZeroAndTheNextStartOpensHome) {
  test::TempDir dir;
  const std::string data = " --data-dir '" + dir.path().string() + "'";
  // Play on the opt-in, then a tap past the comic page.
  const std::string input = (dir / "first.input").string();
  std::ofstream(input) << "1.5 270 776 down\n1.55 270 776 up\n4.0 270 500 down\n4.05 270 500 up\n";
  const GameOutput first = runGame("--headless --frames 400" + data + " --input '" + input + "'");
  ASSERT_EQ(first.exitCode, 0) << first.all();
  const int story = first.lineWith("start: a new player goes straight into the story quest");
  ASSERT_GE(story, 0) << first.all();
  const int page = first.lineWith("Cinematics: comic page StoryQuest/comics/Cinematic00", story);
  ASSERT_GT(page, story) << first.all();
  EXPECT_GT(first.lineWith("round: StoryQuest", page), page) << first.all();
  std::vector<std::string> seen = screens(dir.path());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "game/playing/StoryQuest/level_0"), seen.end());

  // The next start, two seconds on the frames' clock.
  const std::string shot = (dir / "second.png").string();
  const GameOutput second =
      runGame("--headless --frames 120 --clock 2026-03-10T12:00:00Z" + data + " --screenshot '" + shot + "'");
  ASSERT_EQ(second.exitCode, 0) << second.all();
  EXPECT_LT(second.lineWith("start: a new player"), 0) << second.all();
  EXPECT_LT(second.lineWith("Cinematics:"), 0) << second.all();
  seen = screens(dir.path());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "smenu/home");
  // Uncovered: no splash over the top bar.
  SDL_Surface* raw = IMG_Load(shot.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  const int band = img->w * (img->h / 12);
  int splash = 0;
  for (int y = 0; y < img->h / 12; ++y)
    for (int x = 0; x < img->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(img->pixels) + y * img->pitch + x * 4;
      splash += std::abs(p[0] - 24) < 8 && std::abs(p[1] - 14) < 8 && std::abs(p[2] - 48) < 8 ? 1 : 0;
    }
  SDL_FreeSurface(img);
  EXPECT_LT(splash, band / 20);

  // The record written at quit: the clock it carries is the run's end, not its start.
  const auto written = record(dir.path());
  ASSERT_TRUE(written && written->is_object()) << "no record in the cloud database";
  const DateTime atStart = DateTime::fromParts(2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc);
  const std::int64_t startMillis = (atStart - UserProfile::UnixEpoch).ticks() / 10'000;
  EXPECT_GE(written->value("LastUserProfileUpdateDateInMillis", std::int64_t{0}), startMillis + 1900);
}

}  // namespace
}  // namespace zibbo
