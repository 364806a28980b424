/*
 * Lowers the four stored ad counters by one when a game ends, which the analytics reporter
 * triggers through LogEndGame.
 */
#include "online/AdConstraintChecker.h"

#include <cstdint>

#include "profile/PlayerData.h"

namespace zibbo {

AdConstraintChecker& AdConstraintChecker::instance() {
  // No state of its own: all of it lives in the profile.
  static AdConstraintChecker checker;
  return checker;
}

void AdConstraintChecker::OnGameEnded() {
  using Get = std::int64_t (*)();
  using Set = void (*)(std::int64_t);
  // Each row must pair the getter and setter of the same counter, because the loop writes back
  // through one what it read through the other.
  static constexpr struct {
    Get get;
    Set set;
  } counters[] = {
      {PlayerData::interstitialNumberOfGamesToBlockUntil, PlayerData::setInterstitialNumberOfGamesToBlockUntil},
      {PlayerData::interstitialNumberOfGamesToResetConstraints,
       PlayerData::setInterstitialNumberOfGamesToResetConstraints},
      {PlayerData::rewardedVideoNumberOfGamesToBlockUntil, PlayerData::setRewardedVideoNumberOfGamesToBlockUntil},
      {PlayerData::rewardedVideoNumberOfGamesToResetConstraints,
       PlayerData::setRewardedVideoNumberOfGamesToResetConstraints},
  };
  for (const auto& counter : counters) {
    const std::int64_t value = counter.get();
    // A counter at 3 becomes 2; one at 0 is not written at all.
    if (value > 0) counter.set(value - 1);
  }
}

}  // namespace zibbo
