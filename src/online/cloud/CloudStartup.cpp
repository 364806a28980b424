/*
 * Starts analytics and the cloud managers during start-up, then attaches itself to the player data
 * object, so that pausing or quitting also writes the player's record while there is no play
 * screen.
 */
#include "online/cloud/CloudStartup.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "gameplay/screen/GameManager.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/CloudAuthenticationManager.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "profile/PlayerData.h"

namespace zibbo {

void CloudStartup::runUntilMenusExist(World& world) {
  GameObject& playerData = PlayerData::EnsurePlayerDataObject(world).gameObject();
  if (!playerData.GetComponent<AnalyticsComponent>()) playerData.AddComponent<AnalyticsComponent>();
  // Here instance() does the work: making the manager starts the sign-in tracking.
  CloudAuthenticationManager::instance().Init();
  RealTimeDatabaseManager::instance().Init();
  RealTimeDatabaseManager::instance().WriteNewUser();
  if (!playerData.GetComponent<CloudStartup>()) playerData.AddComponent<CloudStartup>();
}

// The play screen writes the record itself when the app leaves the foreground during play.
void CloudStartup::OnApplicationPause(bool paused) {
  // The callback also comes on return to the foreground, with paused false, and then nothing is
  // written.
  if (paused && !GameManager::i()) RealTimeDatabaseManager::instance().WriteNewUser();
}

void CloudStartup::OnApplicationQuit() {
  if (!GameManager::i()) RealTimeDatabaseManager::instance().WriteNewUser();
}

}  // namespace zibbo
