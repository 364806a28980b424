// Every built-in board that a mode plays must be winnable: a simple greedy bot plays each one
// under its mode's rules, through the real launcher and board step, and must clear it within
// the shot budget. The boards the game has always had (the six tutorial boards and puzzle
// board 8 with its story-quest copy) are only reported; any other board it loses is redesigned.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gameplay/RulesFixture.h"
#include "gameplay/modes/StoryQuest.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "services/FakeRemoteConfigService.h"
#include "support/BotBoardModel.h"

namespace zibbo::testing {
namespace {

using G = GameModeEnum;
using T = ZibboTypeEnum;

constexpr float kFrameTime = 1.0f / 60.0f;
// Shots the bot may fire on one board, and the seeded attempts it has (a player may retry).
constexpr int kShotBudget = 200;
constexpr int kAttempts = 3;
// A round that takes longer than this (ten minutes of play) counts as lost.
constexpr int kFrameLimit = 60 * 60 * 10;
constexpr int kAngles = 181;

struct PlayedBoard {
  std::string name;
  G mode;
  // Puzzle: the board number; Story: phase * 3 + step; Tutorial: the step; StoryQuest: the level.
  std::int32_t position;
  bool verbatim;
};

using namespace test::bot;

class BoardBot : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    remote.SetDefaultsAsync(RemoteConfigSettings::getRemoteConfigDefaultsDict(), {});
    // A lost board must end the round, not wait on the continue offer.
    remote.setActiveValue("ReviveOfferEnabled", "false");
  }

  // The landing cell of each aim, through the launcher's own path; none where it cannot fire.
  std::vector<std::pair<float, int>> landings() {
    std::vector<std::pair<float, int>> out;
    std::set<int> cells;
    const float keep = gun().gunAngleRad;
    for (int i = 0; i < kAngles; ++i) {
      const float a = GameplayManager::gunAngleMin + (GameplayManager::gunAngleMax - GameplayManager::gunAngleMin) *
                                                         static_cast<float>(i) / static_cast<float>(kAngles - 1);
      gun().gunAngleRad = a;
      gun().SetPath(true);
      if (gun().couldntFire) {
        gun().resetCouldntFire();
        continue;
      }
      const int cell = index(gun().stopx, gun().stopy);
      if (gun().stopx < 0 || gun().stopx > 8 || gun().stopy < 0 || gun().stopy > 12) continue;
      if (cells.insert(cell).second) out.emplace_back(a, cell);
    }
    gun().gunAngleRad = keep;
    return out;
  }

  // The best aim for a piece of `type` and `set` over the landings, looking one piece ahead to
  // the one on deck; the aim and its value.
  std::pair<float, double> bestAim(const Grid& g, const std::vector<std::pair<float, int>>& aims, std::int32_t type,
                                   std::int32_t set) {
    const Zibbo* deck = gun().zibboOnDeck.get();
    const int lowered = rowsLowered(board());
    std::set<int> reachable;
    for (const auto& aim : aims) reachable.insert(aim.second);
    std::pair<float, double> best{GameplayManager::gunAngleMin, -1e9};
    for (const auto& [angle, cell] : aims) {
      const double v = valueWithNext(g, cell, type, set, reachable, deck, lowered);
      if (v > best.second) best = {angle, v};
    }
    return best;
  }

  // Aims and fires the piece in the launcher, or a goodie when one promises more.
  void shoot() {
    const Zibbo* piece = gun().zibboNextToFire.get();
    const Grid g = snapshot(board());
    const auto aims = landings();
    auto best = bestAim(g, aims, toInt(piece->type), toInt(piece->zibboSet));
    struct Option {
      GoodieTypes goodie;
      T type;
      void (GameplayManager::*load)();
    };
    const Option* chosen = nullptr;
    static const std::array<Option, 3> options = {{
        {GoodieTypes::BOMB, T::ZIBBO_TYPE_ROCK, &GameplayManager::loadGunWithBomb},
        {GoodieTypes::WILDCARD, T::ZIBBO_TYPE_WILDCARD, &GameplayManager::loadGunWithWildcard},
        {GoodieTypes::JOKER, T::ZIBBO_TYPE_JOKER, &GameplayManager::loadGunWithJoker},
    }};
    if (best.second < 1000.0)
      for (const Option& o : options) {
        if (gun().getGoodieCount(o.goodie) <= 0) continue;
        const auto withGoodie = bestAim(g, aims, toInt(o.type), 0);
        if (withGoodie.second > best.second + 50.0) {
          best = withGoodie;
          chosen = &o;
        }
      }
    if (chosen) (playfield.get()->*chosen->load)();
    gun().gunAngleRad = best.first;
    gun().fireZibbo();
  }

  bool frame() {
    world.step(kFrameTime);
    const bool over = playfield->UpdateGameplay();
    playfield->draw();
    world.endOfFrame();
    world.input().beginFrame();
    return over;
  }

  struct Result {
    bool won = false;
    int shots = 0;
    int piecesLeft = 0;
  };

  Result play(const PlayedBoard& b, std::uint32_t seed) {
    newPlayfield();
    Options& o = gm->options();
    o.mode = b.mode;
    o.numOfBombsToAdd = o.numOfWildCardsToAdd = o.numOfRowbuildersToAdd = 0;
    PlayerData::setUsingStoryQuestMode(b.mode == G::StoryQuest);
    switch (b.mode) {
      case G::Puzzle:
        o.difficulty = o.inGameDifficulty = static_cast<DifficultyEnum>((b.position - 1) / 18);
        gm->puzzleObject().puzzleNumber = b.position;
        break;
      case G::Story:
        gm->storyObject().phase = b.position / 3;
        gm->storyObject().step = b.position % 3;
        break;
      case G::Tutorial:
        gm->tutorialObject().phase = 0;
        gm->tutorialObject().step = b.position;
        break;
      default:
        PlayerData::setStoryQuestLevel(b.position);
        break;
    }
    playfield->init(seed, true);

    Result r;
    for (int frames = 0; frames < kFrameLimit; ++frames) {
      if (playfield->gunEnabled && !playfield->gameOver && gun().isFiringEnabled() && !board().dying) {
        if (r.shots >= kShotBudget) break;
        shoot();
        ++r.shots;
      }
      if (frame() || board().dying || board().ReviveOfferShowing) break;
    }
    r.won = stats().won && !board().dying;
    for (int c = 0; c < 117; ++c) r.piecesLeft += board().getZibbo(c % 9, c / 9) != nullptr;
    return r;
  }

  FakeRemoteConfigService remote;
  ScopedService<RemoteConfigService> remoteGuard{&remote};
};

// The boards each mode plays, once per distinct board under distinct rules.
std::vector<PlayedBoard> playedBoards() {
  std::vector<PlayedBoard> out;
  std::set<std::string> seen;
  auto add = [&](PlayedBoard b, const PuzzleBoard& rows, const std::string& rules) {
    std::string key = std::string(enumName(b.mode)) + "|" + rules + "|";
    for (const std::string& row : rows) key += row.substr(0, 9);
    if (seen.insert(key).second) out.push_back(std::move(b));
  };
  const auto& tutorial = Puzzle::tutorialPuzzles();
  const auto& puzzles = Puzzle::puzzles();
  const auto& quest = Puzzle::storyQuestPuzzles();

  for (int step = 0; step < 3; ++step)
    add({"tutorial step " + std::to_string(step), G::Tutorial, step, true}, tutorial[static_cast<std::size_t>(step)],
        std::to_string(step));

  Puzzle probe;
  for (int n = 1; n <= 90; ++n) {
    const bool magicBoard = (n % 8 == 0 && n <= 80) || n == 90;  // the numbers with magic rules
    add({"puzzle " + std::to_string(n), G::Puzzle, n, n == 8}, puzzles[static_cast<std::size_t>(n - 1)],
        magicBoard ? std::to_string(n) : "");
  }
  for (int phase = 1; phase <= 8; ++phase)
    for (int step = 0; step < 3; ++step) {
      const int n = 99 + 3 * phase + step;
      add({"story " + std::to_string(n), G::Story, phase * 3 + step, false}, puzzles[static_cast<std::size_t>(n - 1)],
          std::to_string(n));
    }
  for (int level = 0; level < 303; ++level) {
    PlayerData::setStoryQuestLevel(level);
    StoryQuest& q = StoryQuest::Instance();
    const int type = q.getBoardType();
    if (type != StoryQuest::PUZZLE_BOARD_TYPE && type != StoryQuest::TUTORIAL_PUZZLE_BOARD_TYPE) continue;
    const int n = q.getStoryQuestPuzzleNumber();
    const bool tutorialBoard = type == StoryQuest::TUTORIAL_PUZZLE_BOARD_TYPE;
    probe.puzzleNumber = n;
    const std::string rules =
        std::to_string(q.getMixMode()) + std::to_string(q.IsClassicZibbos()) +
        (tutorialBoard ? "t" + std::to_string(n) : "") +
        (probe.isMagicZibboStoryQuestPuzzle() ? "m" + std::to_string(n) : "") +
        (probe.isReplaceSpecificZibboWithRandSleepingZibboStoryQuestPuzzle()
             ? "s" + std::to_string(toInt(probe.getStoryQuestZibboToReplace()))
             : "") +
        std::to_string(q.GetEnergyIncrementMultiplier()) + std::to_string(q.getGoodieCount("bomb", 59)) +
        std::to_string(q.getGoodieCount("joker", 60)) + std::to_string(q.getGoodieCount("wildcard", 61));
    add({"story-quest level " + std::to_string(level), G::StoryQuest, level, tutorialBoard || n == 171},
        tutorialBoard ? tutorial[static_cast<std::size_t>(n - 1)] : quest[static_cast<std::size_t>(n - 1)], rules);
  }
  PlayerData::setStoryQuestLevel(0);
  return out;
}

// The seed of a board's attempt, from its name, so that adding a board moves no other.
std::uint32_t seedOf(const std::string& name, int attempt) {
  std::uint32_t h = 2166136261u;
  for (const char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
  return h + static_cast<std::uint32_t>(attempt) * 7919u;
}

TEST_F(BoardBot, WinsEveryPlayedBoardWithinTheShotBudget) {
  const std::vector<PlayedBoard> boards = playedBoards();
  EXPECT_GT(boards.size(), 400u);
  std::vector<std::string> lostVerbatim;
  int won = 0, totalShots = 0;
  for (const PlayedBoard& b : boards) {
    Result r;
    for (int attempt = 0; attempt < kAttempts && !r.won; ++attempt) {
      r = play(b, seedOf(b.name, attempt));
      totalShots += r.shots;
    }
    if (r.won) {
      ++won;
      continue;
    }
    const std::string what = b.name + " (last attempt: " + std::to_string(r.shots) + " shots, " +
                             std::to_string(r.piecesLeft) + " pieces left)";
    if (b.verbatim)
      lostVerbatim.push_back(what);
    else
      ADD_FAILURE() << "the bot cannot win " << what;
  }
  std::string report;
  for (const std::string& s : lostVerbatim) report += (report.empty() ? "" : "; ") + s;
  RecordProperty("lost_verbatim_boards", report);
  std::printf("board bot: won %d of %zu boards, %d shots in all; verbatim boards lost: %s\n", won, boards.size(),
              totalShots, report.empty() ? "none" : report.c_str());
}

}  // namespace
}  // namespace zibbo::testing
