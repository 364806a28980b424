/*
 * Decides whether an advert may show by comparing a record in the profile with the clock, and
 * rewrites that record as it answers. Records and pacings are tables of function pointers, so one
 * set of helpers serves both advert kinds. A shown event runs through apply, setRelative and
 * merge, which can only raise the stored limits. A query runs through evaluate, which clears a
 * record whose limits have run out. Counters move only when OnGameEnded is called, so limits set
 * in games depend on that call.
 */
#include "online/ads/AdConstraintChecker.h"

#include <cstdint>
#include <limits>

#include "core/Clock.h"
#include "core/Services.h"
#include "gameplay/modes/GameSetup.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/PlayerData.h"

namespace zibbo {

namespace {

using RC = RemoteConfigSettings;
using Count = std::int64_t;

// One constraint record: the profile properties it lives in and its unlimited game count.
struct Record {
  // The latest moment the record can hold: once it is reached, evaluate releases the record even
  // if the block below is not over.
  DateTime (*resetTime)();
  void (*setResetTime)(DateTime);
  // The block itself: by this route evaluate needs the date reached and gamesToBlock at 0, both at
  // the same query.
  DateTime (*blockUntil)();
  void (*setBlockUntil)(DateTime);
  Count (*gamesToBlock)();
  void (*setGamesToBlock)(Count);
  // Games left until release whatever the dates say. Since 0 counts as run out, a limit set with 0
  // here on a cleared record has no effect.
  Count (*gamesToReset)();
  void (*setGamesToReset)(Count);
  // A stored copy of the last verdict, not an input to the next: evaluate overwrites it before
  // reading it back.
  bool (*enabled)();
  void (*setEnabled)(bool);
  // What a relative count of -1 becomes. OnGameEnded counts it down like any other number, and a
  // later -1 lifts it back to the full value through merge.
  Count unlimitedCount;
};

constexpr Record kInterstitial{PlayerData::interstitialTimeToResetConstraints,
                               PlayerData::setInterstitialTimeToResetConstraints,
                               PlayerData::interstitialDateToBlockUntil,
                               PlayerData::setInterstitialDateToBlockUntil,
                               PlayerData::interstitialNumberOfGamesToBlockUntil,
                               PlayerData::setInterstitialNumberOfGamesToBlockUntil,
                               PlayerData::interstitialNumberOfGamesToResetConstraints,
                               PlayerData::setInterstitialNumberOfGamesToResetConstraints,
                               PlayerData::interstitialEnabled,
                               PlayerData::setInterstitialEnabled,
                               std::numeric_limits<std::int64_t>::max()};

// The unlimited count is the 32-bit maximum here but the 64-bit one for interstitials, so the same
// -1 is stored as a different number in each record.
constexpr Record kRewardedVideo{PlayerData::rewardedVideoTimeToResetConstraints,
                                PlayerData::setRewardedVideoTimeToResetConstraints,
                                PlayerData::rewardedVideoDateToBlockUntil,
                                PlayerData::setRewardedVideoDateToBlockUntil,
                                PlayerData::rewardedVideoNumberOfGamesToBlockUntil,
                                PlayerData::setRewardedVideoNumberOfGamesToBlockUntil,
                                PlayerData::rewardedVideoNumberOfGamesToResetConstraints,
                                PlayerData::setRewardedVideoNumberOfGamesToResetConstraints,
                                PlayerData::rewardedVideoEnabled,
                                PlayerData::setRewardedVideoEnabled,
                                std::numeric_limits<std::int32_t>::max()};

// The four remote settings applied to one record at one moment, in the order of the relative
// setting's arguments.
struct Pacing {
  // Getters, not values: the tables can be compile-time constants while apply still fetches the
  // current settings at each call.
  Count (*secondsToReset)();
  Count (*secondsToBlockUntil)();
  Count (*gamesToBlock)();
  Count (*gamesToReset)();
};

// Two events times two records make four tables, so showing one kind can also hold back the other,
// with settings of its own.
constexpr Pacing kInterstitialAfterInterstitial{
    RC::InterstitialSecondsFromNowToResetConstraintsAfterInterstitialIsShown,
    RC::InterstitialSecondsFromNowToBlockUntilAfterInterstitialIsShown,
    RC::InterstitialNumberOfGamesToBlockUntilAfterInterstitialIsShown,
    RC::InterstitialNumberOfGamesToResetConstraintsAfterInterstitialIsShown};
constexpr Pacing kRewardedVideoAfterInterstitial{
    RC::RewardedVideoSecondsFromNowToResetConstraintsAfterInterstitialIsShown,
    RC::RewardedVideoSecondsFromNowToBlockUntilAfterInterstitialIsShown,
    RC::RewardedVideoNumberOfGamesToBlockUntilAfterInterstitialIsShown,
    RC::RewardedVideoNumberOfGamesToResetConstraintsAfterInterstitialIsShown};
// Applied when the pre-game offer is shown, through OnRewardedVideoOfferShown.
constexpr Pacing kInterstitialAfterOffer{RC::InterstitialSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown,
                                         RC::InterstitialSecondsFromNowToBlockUntilAfterRewardedVideoIsShown,
                                         RC::InterstitialNumberOfGamesToBlockUntilAfterRewardedVideoIsShown,
                                         RC::InterstitialNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown};
constexpr Pacing kRewardedVideoAfterOffer{RC::RewardedVideoSecondsFromNowToResetConstraintsAfterRewardedVideoIsShown,
                                          RC::RewardedVideoSecondsFromNowToBlockUntilAfterRewardedVideoIsShown,
                                          RC::RewardedVideoNumberOfGamesToBlockUntilAfterRewardedVideoIsShown,
                                          RC::RewardedVideoNumberOfGamesToResetConstraintsAfterRewardedVideoIsShown};

DateTime localNow() { return Services::get<Clock>().localNow(); }

// Each of these limits already counts as run out, so a cleared record stays released until merge
// raises it. They are also the low starting point that merge needs, as it cannot lower a value.
void reset(const Record& r) {
  r.setResetTime(DateTime::minValue());
  r.setBlockUntil(DateTime::minValue());
  r.setGamesToBlock(0);
  r.setGamesToReset(0);
  r.setEnabled(true);
}

// Any one of three routes releases the record. Say a cleared record got a block of 60 seconds and
// 2 games, with a reset after 3600 seconds and 5 games. Two minutes and one game later it still
// blocks, as gamesToBlock is 1; the second counted game releases it. Five games within the first
// 60 seconds release it too, through gamesToReset.
bool evaluate(const Record& r) {
  const DateTime now = localNow();
  const bool released =
      r.resetTime() <= now || r.gamesToReset() == 0 || (r.blockUntil() <= now && r.gamesToBlock() == 0);
  // Clearing the whole record matters: a leftover larger count or date would otherwise outlast the
  // next, shorter limit in merge.
  if (released)
    reset(r);
  else
    r.setEnabled(false);
  return r.enabled();
}

// Fields are compared one by one, so the result can mix two limits: a stored block of 3 games and
// a new one of 2 leave 3, while a later new date still replaces the stored one.
void merge(const Record& r, DateTime resetTime, DateTime blockUntil, Count gamesToBlock, Count gamesToReset) {
  if (resetTime > r.resetTime()) r.setResetTime(resetTime);
  if (blockUntil > r.blockUntil()) r.setBlockUntil(blockUntil);
  if (gamesToBlock > r.gamesToBlock()) r.setGamesToBlock(gamesToBlock);
  if (gamesToReset > r.gamesToReset()) r.setGamesToReset(gamesToReset);
}

// Now plus the seconds, clamped to the calendar (a wrapped sum would lie in the past and lift
// the limit at once); -1 is the maximum date.
DateTime fromNow(DateTime now, Count seconds) {
  if (seconds == -1) return DateTime::maxValue();
  return now.addSeconds(static_cast<double>(seconds));
}

void setRelative(const Record& r, Count secondsToReset, Count secondsToBlockUntil, Count gamesToBlock,
                 Count gamesToReset) {
  // One clock reading serves both dates, so their distance is exactly the difference of the two
  // settings.
  const DateTime now = localNow();
  // Only -1 is translated. Another negative count passes through and loses to a stored 0 or more
  // in merge.
  const auto count = [&r](Count games) { return games == -1 ? r.unlimitedCount : games; };
  merge(r, fromNow(now, secondsToReset), fromNow(now, secondsToBlockUntil), count(gamesToBlock), count(gamesToReset));
}

void apply(const Record& r, const Pacing& p) {
  setRelative(r, p.secondsToReset(), p.secondsToBlockUntil(), p.gamesToBlock(), p.gamesToReset());
}

}  // namespace

AdConstraintChecker& AdConstraintChecker::instance() {
  // No state of its own: all of it lives in the profile.
  static AdConstraintChecker checker;
  return checker;
}

bool AdConstraintChecker::IsInterstitialEnabled() {
  if (GameSetup::gameMode == GameModeEnum::Tutorial) return false;
  return evaluate(kInterstitial);
}

bool AdConstraintChecker::IsRewardedVideoEnabled(RewardedVideoType rewardedVideoType) {
  // Answered before the gate and the record, so a query for a lives video neither reads nor
  // changes them.
  if (rewardedVideoType == RewardedVideoType::REWARDED_VIDEO_LIFE) return true;
  // One remote switch picks which of the two gates counts; the other is not read.
  const bool gate = RC::RewardedVideoOfferUsePredictions() ? RC::PredictWatchRVToEnd() : RC::RewardedVideoOfferOn();
  if (!gate) {
    // Only the flag is written. Dates and counters stay, so once the gate opens again evaluate
    // judges the limits as they stand then.
    kRewardedVideo.setEnabled(false);
    return false;
  }
  return evaluate(kRewardedVideo);
}

void AdConstraintChecker::OnInterstitialShown() {
  // No evaluate runs first, so a limit still running survives where it is larger than the new one.
  apply(kInterstitial, kInterstitialAfterInterstitial);
  apply(kRewardedVideo, kRewardedVideoAfterInterstitial);
}

void AdConstraintChecker::OnRewardedVideoOfferShown() {
  apply(kInterstitial, kInterstitialAfterOffer);
  apply(kRewardedVideo, kRewardedVideoAfterOffer);
}

void AdConstraintChecker::OnGameEnded() {
  for (const Record* r : {&kInterstitial, &kRewardedVideo}) {
    // A counter at 0 is left alone, as evaluate tests for exactly 0: from 2 it goes to 1, then 0,
    // and stays there.
    if (const Count games = r->gamesToBlock(); games > 0) r->setGamesToBlock(games - 1);
    if (const Count games = r->gamesToReset(); games > 0) r->setGamesToReset(games - 1);
  }
}

void AdConstraintChecker::resetInterstitialConstraints() { reset(kInterstitial); }

// Clears the record but not the remote gate, which can still refuse the pre-game offer.
void AdConstraintChecker::resetRewardedVideoConstraints() { reset(kRewardedVideo); }

void AdConstraintChecker::SetInterstitialConstraintsWithRelativeTimeInSeconds(
    std::int64_t secondFromNowToResetConstraints, std::int64_t secondsFromNowToBlockUntil,
    std::int64_t numberOfGamesToBlockUntil, std::int64_t numberOfGamesToResetConstraints) {
  setRelative(kInterstitial, secondFromNowToResetConstraints, secondsFromNowToBlockUntil, numberOfGamesToBlockUntil,
              numberOfGamesToResetConstraints);
}

void AdConstraintChecker::SetRewardedVideoConstraintsWithRelativeTimeInSeconds(
    std::int64_t secondFromNowToResetConstraints, std::int64_t secondsFromNowToBlockUntil,
    std::int64_t numberOfGamesToBlockUntil, std::int64_t numberOfGamesToResetConstraints) {
  setRelative(kRewardedVideo, secondFromNowToResetConstraints, secondsFromNowToBlockUntil, numberOfGamesToBlockUntil,
              numberOfGamesToResetConstraints);
}

// Values go to merge as given: -1 has no special meaning here and, as a count, changes nothing
// against a stored 0 or more.
void AdConstraintChecker::SetInterstitialConstraints(DateTime timeToResetConstraints, DateTime DateToBlockUntil,
                                                     std::int64_t numberOfGamesToBlockUntil,
                                                     std::int64_t numberOfGamesToResetConstraints) {
  merge(kInterstitial, timeToResetConstraints, DateToBlockUntil, numberOfGamesToBlockUntil,
        numberOfGamesToResetConstraints);
}

void AdConstraintChecker::SetRewardedVideoConstraints(DateTime timeToResetConstraints, DateTime DateToBlockUntil,
                                                      std::int64_t numberOfGamesToBlockUntil,
                                                      std::int64_t numberOfGamesToResetConstraints) {
  merge(kRewardedVideo, timeToResetConstraints, DateToBlockUntil, numberOfGamesToBlockUntil,
        numberOfGamesToResetConstraints);
}

}  // namespace zibbo
