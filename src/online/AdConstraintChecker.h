#pragma once
// The ad frequency limiter; every value it keeps is in the profile. Only the count-down at the
// end of a game is here so far; the rest comes with the ad manager.
namespace zibbo {

class AdConstraintChecker {
 public:
  // Made on first use, kept for the run.
  static AdConstraintChecker& instance();

  // Counts the four per-game counters down by one, never below 0.
  void OnGameEnded();

 private:
  AdConstraintChecker() = default;
};

}  // namespace zibbo
