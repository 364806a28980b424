// Seeded Classic rounds played to their end through the game binary, with the hold-and-release
// aim, from scripted pointer input: one fires straight up until it loses, the other replays
// the committed shots of a won round. ZIBBO_UPDATE_GOLDEN=1 rewrites that script: a greedy bot
// plays the round inside this process through the binary's own start-up and frame loop.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Bootstrap.h"
#include "GreedyAim.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/sdl/App.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/screen/GameManager.h"
#include "profile/PlayerData.h"
#include "store/SqliteStore.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClock = "2026-01-01T12:00:00+00:00";
constexpr const char* kRandomSeed = "1";
constexpr const char* kArgsPrefix = "# args: ";
// Where the continue offer's close button sits in the 540 x 960 window.
constexpr int kOfferCloseX = 463, kOfferCloseY = 244;

fs::path winScriptPath() { return fs::path(ZIBBO_SOURCE_DIR) / "tests" / "e2e" / "data" / "classic_win.input"; }

bool updatingScripts() {
  const char* v = std::getenv("ZIBBO_UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The game's command line a script names in its "# args: " line.
std::vector<std::string> scriptArgs(const fs::path& script) {
  std::ifstream in(script);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(kArgsPrefix, 0) == 0) return words(line.substr(std::string(kArgsPrefix).size()));
  return {};
}

// A data folder whose store has the hold-and-release aim and the pause tip already shown, so
// that the first press aims.
void prepareDataDir(const fs::path& dir, bool bestScoresOutOfReach = false) {
  auto store = SqliteStore::openInFolder(dir);
  store->setInt(PlayerData::KEY_CONTROLS, toInt(Controls::ONE_TAP));
  store->setInt(PlayerData::KEY_FIRST_TIME_HOW_TO_PAUSE, 1);
  // Classic on Child: no round of these ends in the high-score entry.
  if (bestScoresOutOfReach) store->setString("bestScore_0_0", "999999|999999|999999");
  store->flush();
  ASSERT_TRUE(store->waitForWrites());
}

struct GameRun {
  int exitCode = -1;
  std::vector<std::string> roundsOver;  // the text after "round over: ", in order
  std::string tail;                     // the last lines, for failure messages
};

GameRun runGame(const fs::path& dataDir, const std::vector<std::string>& gameArgs, const fs::path& input) {
  std::string cmd =
      std::string(ZIBBO_EXE) + " --headless --data-dir '" + dataDir.string() + "' --input '" + input.string() + "'";
  for (const std::string& a : gameArgs) cmd += " '" + a + "'";
  cmd += " 2>&1";
  GameRun run;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::vector<std::string> last;
  std::string line;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    line += buffer;
    if (line.empty() || line.back() != '\n') continue;
    if (const auto at = line.find("round over: "); at != std::string::npos)
      run.roundsOver.push_back(line.substr(at + 12, line.size() - at - 13));
    last.push_back(line);
    if (last.size() > 30) last.erase(last.begin());
    line.clear();
  }
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (const std::string& l : last) run.tail += l;
  return run;
}

TEST(ClassicRound, FiringStraightUpLosesTheRound) {
  // This board is lost after ten shots up the middle, at about 12 s; the script fires 20, closes
  // the continue offer that the loss opens, and quits.
  const std::vector<std::string> args = {"--mode",  "classic", "--difficulty",  "0",         "--seed",   "1",
                                         "--clock", kClock,    "--random-seed", kRandomSeed, "--frames", "1800"};
  test::TempDir dir;
  prepareDataDir(dir.path());
  const fs::path input = dir / "straight_up.input";
  {
    std::ofstream out(input);
    out << "# Presses well above the launcher: the hold-and-release aim points straight up.\n";
    char line[64];
    double t = 1.0;
    for (int shot = 0; shot < 20; ++shot, t += 0.7) {
      std::snprintf(line, sizeof line, "%.2f 270 200 down\n%.2f 270 200 up\n", t, t + 0.1);
      out << line;
    }
    // The offer's close button, at the top right of the message panel.
    std::snprintf(line, sizeof line, "%.2f %d %d down\n%.2f %d %d up\n", t + 1.0, kOfferCloseX, kOfferCloseY, t + 1.1,
                  kOfferCloseX, kOfferCloseY);
    out << line;
    std::snprintf(line, sizeof line, "%.2f quit\n", t + 5.0);
    out << line;
  }
  const GameRun run = runGame(dir.path(), args, input);
  EXPECT_EQ(run.exitCode, 0) << run.tail;
  ASSERT_FALSE(run.roundsOver.empty()) << "the round never ended:\n" << run.tail;
  EXPECT_EQ(run.roundsOver.front().rfind("lost score ", 0), 0u) << run.roundsOver.front();
  EXPECT_NE(run.roundsOver.front().find(" mode Classic used "), std::string::npos) << run.roundsOver.front();
}

TEST(ClassicRound, TheRecordedShotsWinTheRound) {
  const fs::path script = winScriptPath();
  ASSERT_TRUE(fs::exists(script)) << "no " << script << "; run with ZIBBO_UPDATE_GOLDEN=1 to write it";
  const std::vector<std::string> args = scriptArgs(script);
  ASSERT_FALSE(args.empty()) << script << " has no \"" << kArgsPrefix << "\" line";

  test::TempDir dir;
  prepareDataDir(dir.path());
  const GameRun run = runGame(dir.path(), args, script);
  EXPECT_EQ(run.exitCode, 0) << run.tail;
  ASSERT_FALSE(run.roundsOver.empty()) << "the round never ended:\n" << run.tail;
  EXPECT_EQ(run.roundsOver.front().rfind("won score ", 0), 0u) << run.roundsOver.front();
  EXPECT_NE(run.roundsOver.front().find(" mode Classic used "), std::string::npos) << run.roundsOver.front();
}

// The rest plays rounds inside this process and writes the script.

// A round the bot played: the script's event lines and how it ended.
struct Played {
  bool over = false;
  bool won = false;
  int shots = 0;
  int aimsOff = 0;  // shots whose whole-pixel press turned the launcher over 0.01 off the bot's angle
  long frames = 0;
  std::vector<std::string> events;
};

constexpr int kShotLimit = 300;
constexpr long kFrameLimit = 60L * 60 * 8;
constexpr float kAimRadius = 3.0f;  // world units from the launcher to the pressed point

std::vector<std::string> gameArgsFor(std::uint32_t seed, long frames) {
  return {"--mode",  "classic", "--difficulty",  "0",         "--seed",   std::to_string(seed),
          "--clock", kClock,    "--random-seed", kRandomSeed, "--frames", std::to_string(frames)};
}

// The window pixel of the point `kAimRadius` along the aim from the launcher. Headless, the
// window and the screen have the same pixels; the screen counts rows from the bottom.
SDL_Point pixelFor(World& world, float angle) {
  const Camera* camera = Camera::main(world);
  const Vec3 at{Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION + kAimRadius * std::cos(angle),
                Gun::ZIBBO_NEXT_TO_FIRE_Y_POSITION + kAimRadius * std::sin(angle), 0};
  const Vec3 screen = camera->WorldToScreenPoint(at);
  return {static_cast<int>(std::lround(screen.x)),
          static_cast<int>(std::lround(static_cast<float>(world.input().screenHeight) - screen.y))};
}

void pushButton(Uint32 type, SDL_Point p) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = p.x;
  e.button.y = p.y;
  SDL_PushEvent(&e);
}

// Plays the round of `seed` with the bot, pressing and releasing through SDL's event queue as
// a mouse would, and records each event at a time inside the frame that takes it.
Played playWithBot(std::uint32_t seed) {
  Played played;
  ResetHooks::resetAll();
  test::TempDir dir;
  prepareDataDir(dir.path());
  std::vector<std::string> args = gameArgsFor(seed, kFrameLimit);
  args.insert(args.begin(), {"--headless", "--data-dir", dir.path().string()});
  std::string error;
  auto options = AppOptions::parse(args, error);
  EXPECT_TRUE(options.has_value()) << error;
  if (!options) return played;

  log::Capture capture;
  {
    App app(std::move(*options));
    if (!app.init()) {
      std::string lines;
      for (const std::string& l : capture.lines()) lines += l + "\n";
      ADD_FAILURE() << "the app did not start:\n" << lines;
      return played;
    }
    bootstrap(app);
    World& world = app.world();
    bool holding = false;
    SDL_Point pressed{};
    float chosen = 0;
    char line[96];
    auto record = [&](const char* kind, SDL_Point p) {
      // This frame takes events due up to the time it ends: half a frame early is safely inside.
      const double t = world.time().time + App::kHeadlessFrameTime * 0.5;
      std::snprintf(line, sizeof line, "%.6f %d %d %s", t, p.x, p.y, kind);
      played.events.emplace_back(line);
    };
    while (played.frames < kFrameLimit) {
      GameManager* gm = GameManager::i();
      GameplayManager* playfield = gm ? gm->getGameplayManager() : nullptr;
      if (playfield && gm->state == GameState::Play && !gm->blockUpdateAndInput) {
        Gun& gun = *playfield->gun;
        if (holding) {
          const float angle = gun.gunAngleRad;
          if (std::abs(angle - chosen) > 0.01f) ++played.aimsOff;
          pushButton(SDL_MOUSEBUTTONUP, pressed);
          record("up", pressed);
          holding = false;
        } else if (playfield->gunEnabled && !playfield->gameOver && gun.isFiringEnabled() &&
                   !playfield->zibboBoard->dying && played.shots < kShotLimit) {
          chosen = test::GreedyAim::choose(*playfield);
          pressed = pixelFor(world, chosen);
          pushButton(SDL_MOUSEBUTTONDOWN, pressed);
          record("down", pressed);
          holding = true;
          ++played.shots;
        }
      }
      const bool goOn = app.runFrame();
      ++played.frames;
      if (capture.contains("round over: ")) {
        played.over = true;
        played.won = capture.contains("round over: won");
        // The replay quits a second after the round's end.
        std::snprintf(line, sizeof line, "%.6f quit", world.time().time + 1.0);
        played.events.emplace_back(line);
        played.frames += 60;
        break;
      }
      if (!goOn) break;
    }
  }
  ResetHooks::resetAll();
  return played;
}

std::string scriptFor(std::uint32_t seed, const Played& played) {
  std::string args;
  // --frames: the round with its second up to the quit, and a second to spare.
  for (const std::string& a : gameArgsFor(seed, played.frames + 60)) args += (args.empty() ? "" : " ") + a;
  std::ostringstream out;
  out << "# A Classic round won in " << played.shots << " shots with the hold-and-release aim.\n"
      << "# Seed " << seed << ", difficulty 0 (Child), clock " << kClock << ", random seed " << kRandomSeed << ".\n"
      << "# Each press and release, in window pixels, is where a greedy bot aimed while playing the same\n"
      << "# round; rewritten by ClassicRound.WritesTheWinningScriptWhenAsked with ZIBBO_UPDATE_GOLDEN=1.\n"
      << kArgsPrefix << args << "\n";
  for (const std::string& e : played.events) out << e << "\n";
  return out.str();
}

TEST(ClassicRound, WritesTheWinningScriptWhenAsked) {
  if (!updatingScripts()) GTEST_SKIP() << "ZIBBO_UPDATE_GOLDEN=1 rewrites " << winScriptPath();
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    const Played played = playWithBot(seed);
    std::printf("seed %u: %s after %d shots, %ld frames, %d aims off\n", seed,
                played.won    ? "won"
                : played.over ? "lost"
                              : "unfinished",
                played.shots, played.frames, played.aimsOff);
    if (!played.won) continue;

    // The binary must repeat the round from the script alone before it is kept.
    test::TempDir dir;
    const fs::path candidate = dir / "classic_win.input";
    std::ofstream(candidate) << scriptFor(seed, played);
    const fs::path dataDir = dir / "data";
    fs::create_directories(dataDir);
    prepareDataDir(dataDir);
    const GameRun run = runGame(dataDir, scriptArgs(candidate), candidate);
    ASSERT_EQ(run.exitCode, 0) << run.tail;
    ASSERT_FALSE(run.roundsOver.empty()) << "the binary did not finish the round of seed " << seed << ":\n" << run.tail;
    ASSERT_EQ(run.roundsOver.front().rfind("won ", 0), 0u)
        << "the binary played the round of seed " << seed << " otherwise: " << run.roundsOver.front();
    fs::create_directories(winScriptPath().parent_path());
    fs::copy_file(candidate, winScriptPath(), fs::copy_options::overwrite_existing);
    return;
  }
  FAIL() << "the bot won none of the seeds tried";
}

// Adverts at the end of lost rounds, through the local ad service, played inside this process
// so that each log line is known by its frame.

// What a run of lost rounds logged about rounds, adverts and the end-of-game screen, by frame.
struct AdRun {
  std::vector<std::pair<long, std::string>> marks;
  long first(std::string_view text, long after = -1) const {
    for (const auto& [frame, line] : marks)
      if (frame > after && line.find(text) != std::string::npos) return frame;
    return -1;
  }
  long count(std::string_view text) const {
    return std::count_if(marks.begin(), marks.end(),
                         [&](const auto& m) { return m.second.find(text) != std::string::npos; });
  }
};

// A fresh profile loses `rounds` Classic rounds in a row, firing straight up and trying again from
// the end-of-game screen; the data folder holds `settings` and switches the continue offer off,
// and its best scores are out of reach.
AdRun loseRounds(int rounds, const std::string& settings) {
  AdRun run;
  ResetHooks::resetAll();
  test::TempDir dir;
  prepareDataDir(dir.path(), true);
  std::ofstream(dir / "settings.json") << settings;
  std::ofstream(dir / "remote_config.json") << R"({"ReviveOfferEnabled": false})";
  std::vector<std::string> args = gameArgsFor(1, -1);
  args.resize(args.size() - 2);  // no --frames: the loop below decides
  args.insert(args.begin(), {"--headless", "--data-dir", dir.path().string()});
  std::string error;
  auto options = AppOptions::parse(args, error);
  EXPECT_TRUE(options.has_value()) << error;
  if (!options) return run;
  log::Capture capture;
  {
    App app(std::move(*options));
    if (!app.init()) {
      ADD_FAILURE() << "the app did not start";
      return run;
    }
    bootstrap(app);
    World& world = app.world();
    constexpr const char* kWatched[] = {"round over: ", "ads: interstitial", "play: the end-of-game screen"};
    std::size_t seen = 0;
    int screens = 0;
    long nextPress = 60, release = -1, retryAt = -1, stopAt = -1;
    for (long frame = 0; frame < 60L * 120; ++frame) {
      GameManager* gm = GameManager::i();
      const bool playing = gm && gm->state == GameState::Play && !gm->blockUpdateAndInput;
      if (frame == release) pushButton(SDL_MOUSEBUTTONUP, {270, 200});
      if (playing && frame >= nextPress) {
        pushButton(SDL_MOUSEBUTTONDOWN, {270, 200});
        release = frame + 6;
        nextPress = frame + 42;
      }
      if (frame == retryAt)
        if (GameObject* retry = world.Find("button try again", FindInactive::Include)) {
          const Camera* camera = Camera::forLayer(world, retry->layer());
          const Vec3 p = camera->WorldToScreenPoint(retry->transform().position());
          const SDL_Point at{static_cast<int>(std::lround(p.x)),
                             static_cast<int>(std::lround(static_cast<float>(world.input().screenHeight) - p.y))};
          pushButton(SDL_MOUSEBUTTONDOWN, at);
          pushButton(SDL_MOUSEBUTTONUP, at);
          nextPress = frame + 60;
        }
      if (!app.runFrame()) break;
      const std::vector<std::string> lines = capture.lines();
      for (; seen < lines.size(); ++seen)
        for (const char* watched : kWatched)
          if (lines[seen].find(watched) != std::string::npos) {
            run.marks.emplace_back(frame, lines[seen]);
            if (std::string_view(watched) == "play: the end-of-game screen" && ++screens < rounds)
              retryAt = frame + 60;
            else if (std::string_view(watched) == "play: the end-of-game screen")
              stopAt = frame + 30;
          }
      if (frame == stopAt) break;
    }
  }
  ResetHooks::resetAll();
  return run;
}

TEST(AdsAfterARound, AFreshProfileSeesOneInterstitialThenNoneForTenMinutes) {
  const AdRun run = loseRounds(2, R"({"adsSelfCloseSeconds": 1})");
  std::string marks;
  for (const auto& [frame, line] : run.marks) marks += std::to_string(frame) + ": " + line + "\n";
  const long lost = run.first("round over: lost");
  const long opened = run.first("ads: interstitial opened");
  const long closed = run.first("ads: interstitial closed");
  const long screen = run.first("play: the end-of-game screen");
  ASSERT_GE(lost, 0) << marks;
  EXPECT_GE(opened, lost) << marks;
  EXPECT_GT(closed, opened + 30) << "it closed itself after a second:\n" << marks;
  // The close and the screen may share a frame; the log keeps their order.
  EXPECT_GE(screen, closed) << "the end-of-game screen waits for the close:\n" << marks;
  EXPECT_LT(marks.find("interstitial closed"), marks.find("end-of-game screen")) << marks;

  const long lostAgain = run.first("round over: lost", screen);
  ASSERT_GT(lostAgain, screen) << "the second round never ended:\n" << marks;
  EXPECT_GT(run.first("play: the end-of-game screen", lostAgain), lostAgain) << marks;
  EXPECT_EQ(run.count("ads: interstitial opened"), 1) << "the limiter holds the next one:\n" << marks;
}

TEST(AdsAfterARound, WithoutFillTheEndOfGameScreenComesAtOnce) {
  const AdRun run = loseRounds(1, R"({"adsNoFill": true})");
  std::string marks;
  for (const auto& [frame, line] : run.marks) marks += std::to_string(frame) + ": " + line + "\n";
  const long lost = run.first("round over: lost");
  ASSERT_GE(lost, 0) << marks;
  EXPECT_GE(run.first("ads: interstitial load failed"), 0) << marks;
  EXPECT_EQ(run.count("ads: interstitial opened"), 0) << marks;
  const long screen = run.first("play: the end-of-game screen");
  EXPECT_GT(screen, lost) << marks;
  EXPECT_LE(screen, lost + 2) << "no wait for an advert:\n" << marks;
}

}  // namespace
}  // namespace zibbo
