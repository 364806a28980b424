#pragma once
// One statistics counter of the profile: a running total kept across runs, and the part of
// it earned in the current game.
#include <map>
#include <string>

#include "core/Enums.h"
#include "core/Event.h"

namespace zibbo {

#define STAT_TYPE_LIST(X) X(GAMES_PLAYED, 0)
ZIBBO_DECLARE_ENUM(StatType, std::int32_t, STAT_TYPE_LIST)

class Stat {
 public:
  Stat() = default;
  Stat(const Stat& other) : totalValue(other.totalValue), currentGameValue(other.currentGameValue) {}
  Stat& operator=(const Stat& other) {
    totalValue = other.totalValue;
    currentGameValue = other.currentGameValue;
    return *this;
  }

  // One fresh counter per StatType member, under the member's name.
  static void init(std::map<std::string, Stat, std::less<>>& stats);

  // Adds a non-negative amount to the total and to the current game; a negative one is ignored.
  void increase(float amount);

  float totalValue = 0.0f;
  float currentGameValue = 0.0f;
  // Raised after every accepted increase, with the new total.
  Event<float> onIncreased;
};

}  // namespace zibbo
