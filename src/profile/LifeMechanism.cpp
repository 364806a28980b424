/*
 * Turns elapsed time into lives. The life count, the start of the current wait and the end of an
 * unlimited period live in PlayerData, while the countdown and the unlimited flag are held in
 * memory. Recompute rebuilds the countdown from the wall clock at start and on resume, and Update
 * lowers it by frame time in between. Both award lives through addLife or FillLives, and the start
 * of the wait is moved along so that the next Recompute does not count the same seconds twice.
 */
#include "profile/LifeMechanism.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/Clock.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/PlayerData.h"

namespace zibbo {

std::int32_t LifeMechanism::maxLives() { return RemoteConfigSettings::MaxLives(); }
std::int32_t LifeMechanism::secondsPerLife() { return RemoteConfigSettings::SecondsToRestoreOneLife(); }
DateTime LifeMechanism::now() const { return Services::get<Clock>().utcNow(); }

void LifeMechanism::ensureStarted() {
  if (started_) return;
  // Set first because setting up calls Recompute, which calls this function again; otherwise the
  // two would recurse without end.
  started_ = true;
  setUnlimitedLifeForTime(PlayerData::UnlimitedLifeForTimeEnabled());
  Recompute();
}

// Done when the manager is made, so that its first readers already see the wall clock's lives.
void LifeMechanism::Awake() { ensureStarted(); }
void LifeMechanism::Start() { ensureStarted(); }

void LifeMechanism::OnApplicationPause(bool paused) {
  if (!paused) Recompute();
}

bool LifeMechanism::HasLives() {
  ensureStarted();
  return unlimitedLifeForTime || PlayerData::NumberOfLives() > 0;
}

bool LifeMechanism::IsLifeFull() { return PlayerData::NumberOfLives() >= maxLives(); }

void LifeMechanism::setUnlimitedLifeForTime(bool value) {
  // Changes memory and tells the listeners; the saved flag is a separate value that callers must
  // update themselves.
  unlimitedLifeForTime = value;
  onLifeTypeChangedEvent.raise(value);
}

void LifeMechanism::Recompute() {
  ensureStarted();
  PlayerData::SaveScope oneFlush;
  const DateTime t = now();
  if (unlimitedLifeForTime) {
    timeTillNextLife = static_cast<float>((PlayerData::EndOfUnlimitedLifeDateTime() - t).totalSeconds());
    if (timeTillNextLife <= 0.0f) {
      FillLives();
      setUnlimitedLifeForTime(false);
      PlayerData::setUnlimitedLifeForTimeEnabled(false);
      AnalyticsComponent::UnlimitedLifeEnded();
      PlayerData::Save();
    }
    return;
  }
  if (IsLifeFull()) {
    timeTillNextLife = 0.0f;
    return;
  }
  const std::int32_t s = secondsPerLife();
  if (s <= 0) {
    // Nothing to wait for: a zero wait restores every life at once.
    FillLives();
    return;
  }
  const double elapsed = (t - PlayerData::StartWaitForLifeDateTime()).totalSeconds();
  // With 600 seconds per life and 1500 elapsed, n is 2, r is 300 and 300 seconds remain. If the
  // clock was set back and elapsed is -100, n is -1, so no life is awarded and 100 seconds remain.
  const double n = std::floor(elapsed / s);
  const double r = std::trunc(elapsed - n * s);
  const double countdown = s - r;
  timeTillNextLife = static_cast<float>(countdown < 0 ? s : countdown);
  if (n >= 1) {
    // Capped while still a double, since converting a number too large for the integer type is
    // undefined.
    addLife(static_cast<std::int32_t>(std::min<double>(n, std::numeric_limits<std::int32_t>::max())));
    if (IsLifeFull()) {
      timeTillNextLife = 0.0f;
      PlayerData::setStartWaitForLifeDateTime(t);
    } else {
      // The part of a wait already served counts toward the next life.
      PlayerData::setStartWaitForLifeDateTime(t.addSeconds(-r));
    }
    PlayerData::Save();
  }
}

void LifeMechanism::Update() {
  const float dt = world().time().deltaTime;
  if (unlimitedLifeForTime) {
    timeTillNextLife -= dt;
    if (timeTillNextLife <= 0.0f) {
      PlayerData::SaveScope oneFlush;
      FillLives();
      setUnlimitedLifeForTime(false);
      PlayerData::setUnlimitedLifeForTimeEnabled(false);
      PlayerData::Save();
    }
    return;
  }
  if (IsLifeFull()) return;
  timeTillNextLife -= dt;
  if (timeTillNextLife < 0.0f) {
    PlayerData::SaveScope oneFlush;
    addLife(1);
    const DateTime t = now();
    if (IsLifeFull()) {
      timeTillNextLife = 0.0f;
      PlayerData::setStartWaitForLifeDateTime(t);
    } else {
      // The instant the life fell due, a moment ago.
      PlayerData::setStartWaitForLifeDateTime(t.addSeconds(timeTillNextLife));
      // Comes after the start time is stored, which needs the negative remainder: at -0.02 with
      // 600 seconds per life, the wait began 0.02 seconds ago and 599.98 remain.
      timeTillNextLife += static_cast<float>(secondsPerLife());
    }
    PlayerData::Save();
  }
}

bool LifeMechanism::StartGame() {
  ensureStarted();
  if (unlimitedLifeForTime) return true;
  const std::int32_t lives = PlayerData::NumberOfLives();
  if (lives <= 0) return false;
  PlayerData::SaveScope oneFlush;
  // Must be tested before the count drops: with a maximum of 5, going from 5 to 4 starts a wait,
  // while going from 4 to 3 leaves the running one alone.
  if (IsLifeFull()) {
    PlayerData::setStartWaitForLifeDateTime(now());
    timeTillNextLife = static_cast<float>(secondsPerLife());
  }
  PlayerData::setNumberOfLives(lives - 1);
  PlayerData::Save();
  return true;
}

void LifeMechanism::EndGame(bool wonGame) {
  ensureStarted();
  if (unlimitedLifeForTime || !wonGame) return;
  PlayerData::SaveScope oneFlush;
  addLife(1);
  if (IsLifeFull()) {
    timeTillNextLife = 0.0f;
    PlayerData::setStartWaitForLifeDateTime(now());
  }
  PlayerData::Save();
}

void LifeMechanism::addLife(std::int32_t numberOfLivesToAdd) {
  ensureStarted();
  if (numberOfLivesToAdd <= 0) return;
  PlayerData::SaveScope oneFlush;
  const std::int64_t sum = static_cast<std::int64_t>(PlayerData::NumberOfLives()) + numberOfLivesToAdd;
  PlayerData::setNumberOfLives(static_cast<std::int32_t>(std::min<std::int64_t>(maxLives(), sum)));
  if (IsLifeFull()) {
    timeTillNextLife = 0.0f;
    PlayerData::setStartWaitForLifeDateTime(now());
  }
  PlayerData::Save();
}

void LifeMechanism::FillLives() {
  ensureStarted();
  PlayerData::SaveScope oneFlush;
  PlayerData::setNumberOfLives(maxLives());
  timeTillNextLife = 0.0f;
  PlayerData::setStartWaitForLifeDateTime(now());
  PlayerData::Save();
}

void LifeMechanism::SetUnlimitedLife(float secondsOfUnlimitedLife) {
  if (!std::isfinite(secondsOfUnlimitedLife)) throw std::logic_error("LifeMechanism:SetUnlimitedLife");
  ensureStarted();
  PlayerData::SaveScope oneFlush;
  const DateTime t = now();
  const DateTime candidate = t.addSeconds(secondsOfUnlimitedLife);
  const DateTime savedEnd = PlayerData::EndOfUnlimitedLifeDateTime();
  // With 60 minutes left, a call for 30 changes nothing and a call for 90 leaves 90, not 150.
  if (unlimitedLifeForTime && t < savedEnd) {
    // An extension never shortens the period and never adds to its current end.
    if (candidate > savedEnd) PlayerData::setEndOfUnlimitedLifeDateTime(candidate);
  } else {
    PlayerData::setEndOfUnlimitedLifeDateTime(candidate);
  }
  AnalyticsComponent::SetUnlimitedLife(PlayerData::EndOfUnlimitedLifeDateTime());
  PlayerData::setUnlimitedLifeForTimeEnabled(true);
  // Set before Recompute, which would otherwise treat this as an ordinary wait. If no period was
  // running, zero or negative seconds make Recompute end this one at once and fill the lives.
  setUnlimitedLifeForTime(true);
  Recompute();
  PlayerData::Save();
}

std::string LifeMechanism::FloatToTime(float toConvert, std::string_view format) {
  double seconds = toConvert;
  // Written as a negated test so that NaN becomes 0 too; the cap below keeps the conversion to an
  // integer in range.
  if (!(seconds > 0.0)) seconds = 0.0;
  seconds = std::min(seconds, 1e12);
  const auto whole = static_cast<std::int64_t>(std::floor(seconds));
  // 3725 seconds splits into 1, 2 and 5 here, and into 62 and 5 in the shorter format.
  if (format == hourTimeFormat)
    return TextFormat::twoDigits(whole / 3600) + ":" + TextFormat::twoDigits((whole / 60) % 60) + ":" +
           TextFormat::twoDigits(whole % 60);
  if (format == timeFormat) return TextFormat::twoDigits(whole / 60) + ":" + TextFormat::twoDigits(whole % 60);
  throw std::logic_error("LifeMechanism:FloatToTime");
}

std::string LifeMechanism::TimeTillNextLifeString() const {
  return FloatToTime(timeTillNextLife, timeTillNextLife > 3600.0f ? hourTimeFormat : timeFormat);
}

std::string LifeMechanism::GetTimeTillNextLifeString() const {
  return timeTillNextLife == 0.0f ? "FULL" : TimeTillNextLifeString();
}

}  // namespace zibbo
