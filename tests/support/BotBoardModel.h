#pragma once
// The board as the test bots see it: cells with type, set, sleep and starter flag, what a
// burst releases, and how good a landing is (with one look ahead to the piece on deck). The
// bot over every built-in board and the end-to-end bot share it; they differ only in how they
// find the landing cells.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "gameplay/board/GameConstants.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"

namespace zibbo::test::bot {

constexpr int kCols = 9, kRows = 13, kCells = kCols * kRows;

struct Cell {
  std::int32_t type = 0;  // 0 empty
  std::int32_t set = 0;
  bool asleep = false;
  bool starter = false;
};
using Grid = std::array<Cell, kCells>;

constexpr int index(int col, int row) { return col + row * kCols; }
inline bool ordinary(std::int32_t type) { return type >= 1 && type <= 7; }

// The six cells touching a cell of the offset rows.
inline std::vector<int> neighboursOf(int cell) {
  const int col = cell % kCols, row = cell / kCols;
  const int shifted = col + (row % 2 != 0 ? 1 : 0);
  const int rows[6] = {row - 1, row - 1, row, row, row + 1, row + 1};
  const int cols[6] = {shifted - 1, shifted, col - 1, col + 1, shifted - 1, shifted};
  std::vector<int> out;
  for (int k = 0; k < 6; ++k)
    if (rows[k] >= 0 && rows[k] < kRows && cols[k] >= 0 && cols[k] < kCols) out.push_back(index(cols[k], rows[k]));
  return out;
}

// A free cell a shot could stop in: on the ceiling row or beside a piece.
inline bool supported(const Grid& g, int cell) {
  if (cell < kCols) return true;
  const std::vector<int> around = neighboursOf(cell);
  return std::any_of(around.begin(), around.end(), [&](int n) { return g[static_cast<std::size_t>(n)].type != 0; });
}

template <typename Joins>
std::vector<int> flood(const Grid& g, const std::vector<int>& from, Joins joins) {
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

// The hanging pieces of a live board.
inline Grid snapshot(const ZibboBoard& board) {
  Grid g;
  for (int c = 0; c < kCells; ++c) {
    const Zibbo* z = board.getZibbo(c % kCols, c / kCols);
    if (!z || z->state != ZibboStateEnum::ZIBBO_STATE_IN_BOARD) continue;
    g[static_cast<std::size_t>(c)] = Cell{toInt(z->type), toInt(z->zibboSet), z->getSleeping(), z->starterZibbo};
  }
  return g;
}

// How far the ceiling has come down, in rows.
inline int rowsLowered(const ZibboBoard& board) {
  return static_cast<int>(
      std::lround((ZibboBoard::STARTING_VISE_OFFSET - board.yViseOffset) / GameConstants::ZIBBO_HEIGHT));
}

// What removing `gone` does to the board: the pieces it releases, Dullbones counted apart,
// and the board left.
struct Outcome {
  int removed = 0;
  int released = 0;
  int dullbones = 0;
  Grid after;
};

inline Outcome removeAndRelease(Grid g, const std::vector<int>& gone) {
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
  for (int c = 0; c < kCells; ++c)
    if (g[static_cast<std::size_t>(c)].type != 0 && (c < kCols || g[static_cast<std::size_t>(c)].starter))
      holds.push_back(c);
  std::array<bool, kCells> held{};
  for (int c : flood(g, holds, [](const Cell& x) { return x.type != 0; })) held[static_cast<std::size_t>(c)] = true;
  for (int c = 0; c < kCells; ++c) {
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

inline double valueOf(const Outcome& o) { return 10.0 * o.removed + 40.0 * o.released + 30.0 * o.dullbones; }

// How good it is to land a piece of `type` and `set` in `cell`, and the board it leaves.
// `rowsLowered` is how far the ceiling has come down; row 12 below the start is lost.
struct Eval {
  double value;
  Grid after;
};

inline Eval evaluate(const Grid& board, int cell, std::int32_t type, std::int32_t set, int rowsLowered) {
  Grid g = board;
  g[static_cast<std::size_t>(cell)] = Cell{type, set, false, false};
  const int row = cell / kCols;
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
    const int col = cell % kCols + k;
    if (col >= 0 && col < kCols && g[static_cast<std::size_t>(index(col, row))].type == 8) ++dullbones;
  }
  g[static_cast<std::size_t>(cell)] = Cell{};
  return {100.0 * dullbones - row + depth, g};
}

// A landing's value with one look ahead: half the best the piece on deck (when there is one)
// can do next, where this shot could land or in the free cells beside this landing.
inline double valueWithNext(const Grid& g, int cell, std::int32_t type, std::int32_t set,
                            const std::set<int>& reachable, const Zibbo* deck, int rowsLowered) {
  const Eval first = evaluate(g, cell, type, set, rowsLowered);
  double next = 0;
  if (deck) {
    std::set<int> cells = reachable;
    for (int n : neighboursOf(cell)) cells.insert(n);
    next = -1e9;
    for (int c : cells) {
      if (first.after[static_cast<std::size_t>(c)].type != 0 || !supported(first.after, c)) continue;
      next = std::max(next, evaluate(first.after, c, toInt(deck->type), toInt(deck->zibboSet), rowsLowered).value);
    }
    if (next < -1e8) next = 0;
  }
  return first.value + 0.5 * next;
}

}  // namespace zibbo::test::bot
