#pragma once
// A greedy player for a live playfield. It tries aims across the launcher's whole range through
// the launcher's own path, scores each landing cell as the board bot does (what bursts and falls
// there plus the best follow-up for the piece on deck), and answers the middle of the widest run
// of angles that reaches the best cell, so that an aim a pixel off lands in the same cell.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "gameplay/board/GameConstants.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"
#include "support/BotBoardModel.h"

namespace zibbo::test {

class GreedyAim {
 public:
  // The angle to fire the launcher's piece at.
  static float choose(GameplayManager& playfield) {
    Gun& gun = *playfield.gun;
    const Zibbo* piece = gun.zibboNextToFire.get();
    if (!piece) return kHalfTurn;
    const bot::Grid grid = bot::snapshot(*playfield.zibboBoard);
    const std::vector<Aim> aims = landings(gun);
    const Zibbo* deck = gun.zibboOnDeck.get();
    const int lowered = bot::rowsLowered(*playfield.zibboBoard);

    std::set<int> reachable;
    for (const Aim& a : aims) reachable.insert(a.cell);
    float best = kHalfTurn;
    double bestValue = -1e18;
    for (const Aim& aim : aims) {
      const double value =
          bot::valueWithNext(grid, aim.cell, toInt(piece->type), toInt(piece->zibboSet), reachable, deck, lowered);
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
  struct Aim {
    float angle;
    int cell;
  };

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
      if (!gun.couldntFire && gun.stopx >= 0 && gun.stopx < bot::kCols && gun.stopy >= 0 && gun.stopy < bot::kRows)
        cells[static_cast<std::size_t>(i)] = bot::index(gun.stopx, gun.stopy);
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
};

}  // namespace zibbo::test
