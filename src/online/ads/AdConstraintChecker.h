#pragma once
// The ad frequency limiter: whether an interstitial may show at the end of a round and whether
// the pre-game rewarded-video offer may be made. It keeps one constraint record per kind, all
// of it in the profile: showing either extends both records from the remote settings, counted
// game ends count their game counters down, and a query releases a record whose time or games
// have run out. Times are the device's local wall-clock time; remote keys are read at use.
#include <cstdint>

#include "core/DateTime.h"
#include "core/Enums.h"

namespace zibbo {

class AdConstraintChecker {
 public:
  // Made on first use, kept for the run.
  static AdConstraintChecker& instance();

  // Never while the game set-up is a Tutorial, which leaves the record untouched; otherwise
  // the interstitial record's verdict.
  bool IsInterstitialEnabled();
  // Lives videos always; the pre-game offer when its remote gate passes and its record allows.
  bool IsRewardedVideoEnabled(RewardedVideoType rewardedVideoType);
  void OnInterstitialShown();
  void OnRewardedVideoOfferShown();
  // Counts the four per-game counters down by one, never below 0.
  void OnGameEnded();

  void resetInterstitialConstraints();
  void resetRewardedVideoConstraints();

  // Seconds of exactly -1 mean the maximum date, counts of -1 the record's unlimited count;
  // times past the ends of the calendar clamp to them. Then merged as the absolute forms are.
  void SetInterstitialConstraintsWithRelativeTimeInSeconds(std::int64_t secondFromNowToResetConstraints,
                                                           std::int64_t secondsFromNowToBlockUntil,
                                                           std::int64_t numberOfGamesToBlockUntil,
                                                           std::int64_t numberOfGamesToResetConstraints);
  void SetRewardedVideoConstraintsWithRelativeTimeInSeconds(std::int64_t secondFromNowToResetConstraints,
                                                            std::int64_t secondsFromNowToBlockUntil,
                                                            std::int64_t numberOfGamesToBlockUntil,
                                                            std::int64_t numberOfGamesToResetConstraints);
  // Each stored value is replaced only by a strictly greater one; the enabled flag stays.
  void SetInterstitialConstraints(DateTime timeToResetConstraints, DateTime DateToBlockUntil,
                                  std::int64_t numberOfGamesToBlockUntil, std::int64_t numberOfGamesToResetConstraints);
  void SetRewardedVideoConstraints(DateTime timeToResetConstraints, DateTime DateToBlockUntil,
                                   std::int64_t numberOfGamesToBlockUntil,
                                   std::int64_t numberOfGamesToResetConstraints);

 private:
  AdConstraintChecker() = default;
};

}  // namespace zibbo
