#pragma once
// A greedy player for a live playfield. It tries aims across the launcher's whole range through
// the launcher's own path, scores each landing cell by what bursts and falls there plus the
// best follow-up for the piece on deck, and answers the middle of the widest run of angles that
// reaches the best cell, so that an aim a pixel off lands in the same cell.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "gameplay/GameConstants.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Gun.h"
#include "gameplay/Zibbo.h"
#include "gameplay/ZibboBoard.h"

namespace zibbo::test {

class GreedyAim {
 public:
  // The angle to fire the launcher's piece at.
  static float choose(GameplayManager& playfield) {
    Gun& gun = *playfield.gun;
    const Zibbo* piece = gun.zibboNextToFire.get();
    if (!piece) return kHalfTurn;
    const Grid grid = snapshot(*playfield.zibboBoard);
    const std::vector<Aim> aims = landings(gun);
    const Zibbo* deck = gun.zibboOnDeck.get();
    const int lowered = rowsLowered(*playfield.zibboBoard);

    std::set<int> reachable;
    for (const Aim& a : aims) reachable.insert(a.cell);
    float best = kHalfTurn;
    double bestValue = -1e18;
    for (const Aim& aim : aims) {
      const Eval first = evaluate(grid, aim.cell, toInt(piece->type), toInt(piece->zibboSet), lowered);
      double next = 0;
      if (deck) {
        // Where the next shot may land: where this one could, and the free cells beside it.
        std::set<int> cells = reachable;
        for (int n : neighboursOf(aim.cell)) cells.insert(n);
        double bestNext = -1e18;
        for (int c : cells) {
          if (first.after[static_cast<std::size_t>(c)].type != 0 || !supported(first.after, c)) continue;
          bestNext =
              std::max(bestNext, evaluate(first.after, c, toInt(deck->type), toInt(deck->zibboSet), lowered).value);
        }
        if (bestNext > -1e17) next = bestNext;
      }
      const double value = first.value + 0.5 * next;
      if (value > bestValue) {
        bestValue = value;
        best = aim.angle;
      }
    }
    return best;
  }

 private:
  static constexpr float kHalfTurn = 1.5707964f;
  static constexpr int kAngles = 1441;
  static constexpr int kCols = 9, kRows = 13, kCells = kCols * kRows;

  struct Cell {
    std::int32_t type = 0;  // 0 empty
    std::int32_t set = 0;
    bool asleep = false;
    bool starter = false;
  };
  using Grid = std::array<Cell, kCells>;
  struct Aim {
    float angle;
    int cell;
  };
  struct Eval {
    double value;
    Grid after;
  };

  static constexpr int index(int col, int row) { return col + row * kCols; }
  static bool ordinary(std::int32_t type) { return type >= 1 && type <= 7; }

  // The six cells touching a cell of the offset rows.
  static std::vector<int> neighboursOf(int cell) {
    const int col = cell % kCols, row = cell / kCols;
    const int shifted = col + (row % 2 != 0 ? 1 : 0);
    const int rows[6] = {row - 1, row - 1, row, row, row + 1, row + 1};
    const int cols[6] = {shifted - 1, shifted, col - 1, col + 1, shifted - 1, shifted};
    std::vector<int> out;
    for (int k = 0; k < 6; ++k)
      if (rows[k] >= 0 && rows[k] < kRows && cols[k] >= 0 && cols[k] < kCols) out.push_back(index(cols[k], rows[k]));
    return out;
  }

  static bool supported(const Grid& g, int cell) {
    if (cell < kCols) return true;
    for (int n : neighboursOf(cell))
      if (g[static_cast<std::size_t>(n)].type != 0) return true;
    return false;
  }

  template <typename Joins>
  static std::vector<int> flood(const Grid& g, const std::vector<int>& from, Joins joins) {
    std::vector<int> out;
    std::array<bool, kCells> seen{};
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

  static Grid snapshot(const ZibboBoard& board) {
    Grid g;
    for (int c = 0; c < kCells; ++c) {
      const Zibbo* z = board.getZibbo(c % kCols, c / kCols);
      if (!z || z->state != ZibboStateEnum::ZIBBO_STATE_IN_BOARD) continue;
      g[static_cast<std::size_t>(c)] = Cell{toInt(z->type), toInt(z->zibboSet), z->getSleeping(), z->starterZibbo};
    }
    return g;
  }

  static int rowsLowered(const ZibboBoard& board) {
    return static_cast<int>(
        std::lround((ZibboBoard::STARTING_VISE_OFFSET - board.yViseOffset) / GameConstants::ZIBBO_HEIGHT));
  }

  // For each cell a shot can reach, the middle of the widest run of angles ending there. The
  // launcher's path is worked out as a shot would, and everything it stores is put back.
  static std::vector<Aim> landings(Gun& gun) {
    const float angle = gun.gunAngleRad;
    const auto targetx = gun.targetx, targety = gun.targety, targetdx = gun.targetdx;
    const std::int32_t targetstep = gun.targetstep, maxsteps = gun.maxsteps, stopx = gun.stopx, stopy = gun.stopy;
    const bool couldntFire = gun.couldntFire;
    Zibbo* piece = gun.zibboNextToFire.get();
    const float xVel = piece ? piece->xVel : 0.0f, yVel = piece ? piece->yVel : 0.0f;

    std::vector<float> angles(kAngles);
    std::vector<int> cells(kAngles, -1);
    for (int i = 0; i < kAngles; ++i) {
      angles[static_cast<std::size_t>(i)] =
          GameplayManager::gunAngleMin + (GameplayManager::gunAngleMax - GameplayManager::gunAngleMin) *
                                             static_cast<float>(i) / static_cast<float>(kAngles - 1);
      gun.gunAngleRad = angles[static_cast<std::size_t>(i)];
      gun.couldntFire = false;
      gun.SetPath(true);
      if (!gun.couldntFire && gun.stopx >= 0 && gun.stopx < kCols && gun.stopy >= 0 && gun.stopy < kRows)
        cells[static_cast<std::size_t>(i)] = index(gun.stopx, gun.stopy);
    }

    gun.gunAngleRad = angle;
    gun.targetx = targetx;
    gun.targety = targety;
    gun.targetdx = targetdx;
    gun.targetstep = targetstep;
    gun.maxsteps = maxsteps;
    gun.stopx = stopx;
    gun.stopy = stopy;
    gun.couldntFire = couldntFire;
    if (piece) piece->setVelocity(xVel, yVel);

    std::map<int, std::pair<int, int>> widest;  // cell -> first and last index of its widest run
    for (int i = 0; i < kAngles;) {
      int j = i;
      while (j + 1 < kAngles && cells[static_cast<std::size_t>(j + 1)] == cells[static_cast<std::size_t>(i)]) ++j;
      const int cell = cells[static_cast<std::size_t>(i)];
      if (cell >= 0) {
        auto it = widest.find(cell);
        if (it == widest.end() || j - i > it->second.second - it->second.first) widest[cell] = {i, j};
      }
      i = j + 1;
    }
    std::vector<Aim> out;
    for (const auto& [cell, run] : widest)
      out.push_back({angles[static_cast<std::size_t>((run.first + run.second) / 2)], cell});
    return out;
  }

  // Removing `gone`: the pieces it releases and the board left. Exploding pieces clear the
  // starter flags of all they touch; starters and row 0 hold up the rest.
  struct Outcome {
    int released = 0;
    Grid after;
  };
  static Outcome removeAndRelease(Grid g, const std::vector<int>& gone) {
    for (int c : flood(g, gone, [](const Cell& x) { return x.type != 0; }))
      g[static_cast<std::size_t>(c)].starter = false;
    for (int c : gone) g[static_cast<std::size_t>(c)] = Cell{};
    std::vector<int> holds;
    for (int c = 0; c < kCells; ++c)
      if (g[static_cast<std::size_t>(c)].type != 0 && (c < kCols || g[static_cast<std::size_t>(c)].starter))
        holds.push_back(c);
    std::array<bool, kCells> held{};
    for (int c : flood(g, holds, [](const Cell& x) { return x.type != 0; })) held[static_cast<std::size_t>(c)] = true;
    Outcome out;
    for (int c = 0; c < kCells; ++c) {
      Cell& x = g[static_cast<std::size_t>(c)];
      if (x.type == 0 || held[static_cast<std::size_t>(c)]) continue;
      ++out.released;
      x = Cell{};
    }
    out.after = g;
    return out;
  }

  static Eval evaluate(const Grid& board, int cell, std::int32_t type, std::int32_t set, int lowered) {
    Grid g = board;
    g[static_cast<std::size_t>(cell)] = Cell{type, set, false, false};
    const int row = cell / kCols;
    // A piece this low brings the round close to its end.
    const double depth = row + lowered >= 10 ? -200.0 * (row + lowered - 9) : 0.0;
    auto burst = [&](double base, const std::vector<int>& gone) {
      const Outcome o = removeAndRelease(g, gone);
      return Eval{base + 10.0 * static_cast<double>(gone.size()) + 40.0 * o.released, o.after};
    };
    if (ordinary(type)) {
      const auto group = flood(g, {cell}, [&](const Cell& x) { return x.type == type && x.set == set && !x.asleep; });
      if (group.size() >= 3) return burst(1000.0, group);
      double v = group.size() == 2 ? 60.0 : 0.0;
      // A lone piece on the ceiling stays until two more like it come.
      if (group.size() == 1 && row == 0) v -= 25.0;
      return {v - row + depth, g};
    }
    if (type == toInt(ZibboTypeEnum::ZIBBO_TYPE_ROCK)) {
      std::vector<int> gone{cell};
      for (int n : neighboursOf(cell))
        if (g[static_cast<std::size_t>(n)].type != 0) gone.push_back(n);
      if (gone.size() > 1) return burst(500.0, gone);
    }
    return {-row + depth, g};
  }
};

}  // namespace zibbo::test
