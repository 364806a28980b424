// The two link actions that write saved state directly, on any parameters: "migrateuser" and
// "load_game" must end in their effect or their refusal, never an exception; a migration leaves
// no balance below 0, and a described game is written whole or not at all.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/VRXUtils.h"
#include "profile/PlayerData.h"
#include "services/FakeRemoteConfigService.h"
#include "store/MemoryStore.h"
#include "store/PlayerPrefsEx.h"

namespace {

using namespace zibbo;

struct Device {
  MemoryStore store;
  FakeClock clock{DateTime::fromParts(2026, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc)};
  FakeRemoteConfigService remote;
  MainThreadQueue queue;
  Device() {
    Services::provide<KeyValueStore>(&store);
    Services::provide<Clock>(&clock);
    Services::provide<RemoteConfigService>(&remote);
    Services::provide<MainThreadQueue>(&queue);
    log::setSink([](log::Level, std::string_view) {});
    remote.SetDefaultsAsync(RemoteConfigSettings::getRemoteConfigDefaultsDict(), {});
  }
};

Device& device() {
  static Device d;
  return d;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Device& d = device();
  d.store.deleteAll();
  ResetHooks::resetAll();
  PlayerData::PrepareDataStore(false);
  if (size == 0) return 0;
  const bool migrate = data[0] & 1;
  LinkParameters parameters =
      VRXUtils::KeyValueStringToDict(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), "&\n");
  parameters.insert_or_assign("url_type", migrate ? "migrateuser" : "load_game");
  // Nothing escapes a link, whatever it holds.
  try {
    VRXUtils::handleDeepLink(parameters, nullptr, (data[0] & 2) != 0, false, true);
  } catch (...) {
    check(false);
  }
  if (migrate) {
    for (const char* balance : {"vcBalance", "bomb", "wildcard", "joker", "danger_bar", "push_roof"})
      check(PlayerPrefsEx::GetInt(balance) >= 0);
  } else if (PlayerPrefsEx::HasKey("saveGameValid")) {
    check(PlayerPrefsEx::GetString("board").size() == 117);
    check(PlayerPrefsEx::GetString("boardZibboMood").size() == 117);
  }
  d.queue.clear();
  return 0;
}
