/*
 * Does its work in the constructor; the queries then read the deadline and the shared done flag.
 * Callers poll waiting each frame and report after the loop, since an unfinished fetch is reported
 * as timed out.
 */
#include "frontend/startup/RemoteConfigWait.h"

#include "engine/DeviceInfo.h"
#include "engine/World.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/PlayerData.h"

namespace zibbo {

RemoteConfigWait::RemoteConfigWait(const World& world) : world_(world) {
  // Read before setVersion replaces it. Nothing stored sets both flags, stored 1.0 against running
  // 1.1 sets only the second, and equal versions set neither.
  const std::string stored = PlayerData::Version();
  const std::string running = DeviceInfo::appVersion();
  isNewPlayer_ = stored.empty();
  appUpdatedOrNewlyInstalled_ = stored != running;
  PlayerData::setVersion(running);
  // Real time: a slow frame does not stretch the wait.
  timeoutCompletion_ =
      world.time().realtime + RemoteConfigSettings::RemoteConfigFetchTimeoutInSeconds(appUpdatedOrNewlyInstalled_);
  RemoteConfigSettings::instance().FetchDataWithTimeOut();
}

bool RemoteConfigWait::waiting() const {
  return world_.time().realtime < timeoutCompletion_ && !RemoteConfigSettings::instance().RemoteConfigIsDone;
}

void RemoteConfigWait::reportFirstFetch() const {
  if (!appUpdatedOrNewlyInstalled_) return;
  if (RemoteConfigSettings::instance().RemoteConfigIsDone)
    AnalyticsComponent::RemoteConfigSucceededFirstTimeFetched();
  else
    AnalyticsComponent::RemoteConfigTimedOutFirstTimeFetched();
}

}  // namespace zibbo
