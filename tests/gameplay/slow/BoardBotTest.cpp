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
#include "gameplay/StoryQuest.h"
#include "online/RemoteConfigSettings.h"
#include "services/FakeRemoteConfigService.h"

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

// One board cell as the bot sees it.
struct Cell {
  std::int32_t type = 0;  // 0 empty
  std::int32_t set = 0;
  bool asleep = false;
  bool starter = false;
};
using Grid = std::array<Cell, 117>;

constexpr int index(int col, int row) { return col + row * 9; }

// The six cells touching a cell of the offset rows.
std::vector<int> neighboursOf(int cell) {
  const int col = cell % 9, row = cell / 9;
  const int shifted = col + (row % 2 != 0 ? 1 : 0);
  const int rows[6] = {row - 1, row - 1, row, row, row + 1, row + 1};
  const int cols[6] = {shifted - 1, shifted, col - 1, col + 1, shifted - 1, shifted};
  std::vector<int> out;
  for (int k = 0; k < 6; ++k)
    if (rows[k] >= 0 && rows[k] < 13 && cols[k] >= 0 && cols[k] < 9) out.push_back(index(cols[k], rows[k]));
  return out;
}

bool ordinary(std::int32_t type) { return type >= 1 && type <= 7; }

template <typename Pred>
std::vector<int> flood(const Grid& g, const std::vector<int>& from, Pred joins) {
  std::vector<int> out;
  std::array<bool, 117> seen{};
  for (int c : from)
    if (!seen[static_cast<std::size_t>(c)]) {
      seen[static_cast<std::size_t>(c)] = true;
      out.push_back(c);
    }
  for (std::size_t i = 0; i < out.size(); ++i)
    for (int n : neighboursOf(out[i]))
      if (!seen[static_cast<std::size_t>(n)] && joins(g[static_cast<std::size_t>(n)])) {
        seen[static_cast<std::size_t>(n)] = true;
        out.push_back(n);
      }
  return out;
}

// What removing `gone` does to the board: the pieces it releases, Dullbones counted apart,
// and the board left.
struct Outcome {
  int removed = 0;
  int released = 0;
  int dullbones = 0;
  Grid after;
};

Outcome removeAndRelease(Grid g, const std::vector<int>& gone) {
  Outcome out;
  out.removed = static_cast<int>(gone.size());
  // Exploding pieces clear the starter flags of everything connected to them.
  for (int c : flood(g, gone, [](const Cell& x) { return x.type != 0; }))
    g[static_cast<std::size_t>(c)].starter = false;
  for (int c : gone) {
    if (g[static_cast<std::size_t>(c)].type == 8) ++out.dullbones;
    g[static_cast<std::size_t>(c)] = Cell{};
  }
  std::vector<int> holds;
  for (int c = 0; c < 117; ++c)
    if (g[static_cast<std::size_t>(c)].type != 0 && (c < 9 || g[static_cast<std::size_t>(c)].starter))
      holds.push_back(c);
  std::array<bool, 117> held{};
  for (int c : flood(g, holds, [](const Cell& x) { return x.type != 0; })) held[static_cast<std::size_t>(c)] = true;
  for (int c = 0; c < 117; ++c) {
    Cell& x = g[static_cast<std::size_t>(c)];
    if (x.type == 0 || held[static_cast<std::size_t>(c)]) continue;
    ++out.released;
    if (x.type == 8) ++out.dullbones;
    x = Cell{};
  }
  // A board of Dullbones and magic pieces only falls as a whole.
  if (std::none_of(g.begin(), g.end(), [](const Cell& x) { return ordinary(x.type); })) g.fill(Cell{});
  out.after = g;
  return out;
}

double valueOf(const Outcome& o) { return 10.0 * o.removed + 40.0 * o.released + 30.0 * o.dullbones; }

// How good it is to land a piece of `type` and `set` in `cell`, and the board it leaves.
// `rowsLowered` is how far the ceiling has come down; row 12 below the start is lost.
struct Eval {
  double value;
  Grid after;
};

Eval evaluate(const Grid& board, int cell, std::int32_t type, std::int32_t set, int rowsLowered) {
  Grid g = board;
  g[static_cast<std::size_t>(cell)] = Cell{type, set, false, false};
  const int row = cell / 9;
  // Pieces reaching close to the launcher risk the round.
  const double depth = row + rowsLowered >= 10 ? -200.0 * (row + rowsLowered - 9) : 0.0;
  auto burst = [&](double base, const std::vector<int>& gone) {
    Outcome o = removeAndRelease(g, gone);
    return Eval{base + valueOf(o), o.after};
  };
  if (ordinary(type)) {
    const auto group = flood(g, {cell}, [&](const Cell& x) { return x.type == type && x.set == set && !x.asleep; });
    if (group.size() >= 3) return burst(1000.0, group);
    double v = group.size() == 2 ? 60.0 : 0.0;
    for (int n : neighboursOf(cell)) {
      const Cell& x = g[static_cast<std::size_t>(n)];
      if (x.asleep) v += 8.0;
      if (x.type == 8) v -= 4.0;
    }
    // A stray piece on the ceiling stays until two more like it come; below, it may be released.
    if (group.size() == 1 && row == 0) v -= 25.0;
    return {v - row + depth, g};
  }
  if (type == 9) {  // a rock blows the six pieces around it
    std::vector<int> gone{cell};
    for (int n : neighboursOf(cell))
      if (g[static_cast<std::size_t>(n)].type != 0) gone.push_back(n);
    if (gone.size() == 1) return {-100.0 + depth, g};
    return burst(500.0, gone);
  }
  if (type == 10) {  // a wildcard takes every group beside it with two or more of one type
    std::map<std::pair<int, int>, std::vector<int>> byKind;
    for (int n : neighboursOf(cell)) {
      const Cell& x = g[static_cast<std::size_t>(n)];
      if (!ordinary(x.type) || x.asleep) continue;
      auto& members = byKind[{x.type, x.set}];
      for (int m : flood(g, {n}, [&](const Cell& y) { return y.type == x.type && y.set == x.set && !y.asleep; }))
        if (std::find(members.begin(), members.end(), m) == members.end()) members.push_back(m);
    }
    std::vector<int> gone{cell};
    for (const auto& [kind, members] : byKind)
      if (members.size() >= 2) gone.insert(gone.end(), members.begin(), members.end());
    if (gone.size() == 1) return {-50.0 + depth, g};
    return burst(800.0, gone);
  }
  // A joker builds a row of one random type over the cells beside it: worth it over Dullbones.
  int dullbones = 0;
  for (int k = -1; k <= 1; ++k) {
    const int col = cell % 9 + k;
    if (col >= 0 && col < 9 && g[static_cast<std::size_t>(index(col, row))].type == 8) ++dullbones;
  }
  g[static_cast<std::size_t>(cell)] = Cell{};
  return {100.0 * dullbones - row + depth, g};
}

class BoardBot : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    remote.SetDefaultsAsync(RemoteConfigSettings::getRemoteConfigDefaultsDict(), {});
    // A lost board must end the round, not wait on the continue offer.
    remote.setActiveValue("ReviveOfferEnabled", "false");
  }

  Grid snapshot() {
    Grid g;
    for (int c = 0; c < 117; ++c) {
      const Zibbo* z = board().getZibbo(c % 9, c / 9);
      if (!z || z->state != ZibboStateEnum::ZIBBO_STATE_IN_BOARD) continue;
      g[static_cast<std::size_t>(c)] = Cell{toInt(z->type), toInt(z->zibboSet), z->getSleeping(), z->starterZibbo};
    }
    return g;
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

  int rowsLowered() {
    return static_cast<int>(
        std::lround((ZibboBoard::STARTING_VISE_OFFSET - board().yViseOffset) / GameConstants::ZIBBO_HEIGHT));
  }

  // The best aim for a piece of `type` and `set` over the landings, looking one piece ahead to
  // the one on deck; the aim and its value.
  std::pair<float, double> bestAim(const Grid& g, const std::vector<std::pair<float, int>>& aims, std::int32_t type,
                                   std::int32_t set) {
    const Zibbo* deck = gun().zibboOnDeck.get();
    const int lowered = rowsLowered();
    std::pair<float, double> best{GameplayManager::gunAngleMin, -1e9};
    for (const auto& [angle, cell] : aims) {
      const Eval first = evaluate(g, cell, type, set, lowered);
      double next = 0;
      if (deck) {
        // The cells the next shot may reach: those of this one, and the free cells beside it.
        std::set<int> cells;
        for (const auto& aim : aims) cells.insert(aim.second);
        for (int n : neighboursOf(cell)) cells.insert(n);
        next = -1e9;
        for (int c : cells) {
          const Cell& x = first.after[static_cast<std::size_t>(c)];
          if (x.type != 0) continue;
          const std::vector<int> around = neighboursOf(c);
          const bool supported = c < 9 || std::any_of(around.begin(), around.end(), [&](int n) {
                                   return first.after[static_cast<std::size_t>(n)].type != 0;
                                 });
          if (!supported) continue;
          next = std::max(next, evaluate(first.after, c, toInt(deck->type), toInt(deck->zibboSet), lowered).value);
        }
        if (next < -1e8) next = 0;
      }
      const double v = first.value + 0.5 * next;
      if (v > best.second) best = {angle, v};
    }
    return best;
  }

  // Aims and fires the piece in the launcher, or a goodie when one promises more.
  void shoot() {
    const Zibbo* piece = gun().zibboNextToFire.get();
    const Grid g = snapshot();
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
