// Opens one bonus-pack dynamic link (3 bombs, promo code SPRING26) on the profile in FILE,
// then waits to be killed. It says "ready" before the link and "1" right after it, without
// waiting for the store's writer.
// Usage: link_kill_child FILE
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/VRXUtils.h"
#include "profile/PlayerData.h"
#include "services/DynamicLinks.h"
#include "services/FakeRemoteConfigService.h"
#include "store/SqliteStore.h"

namespace {

bool say(const std::string& line) {
  const std::string text = line + "\n";
  return ::write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// 'url_type=bonuspack&bomb=3&promocode=SPRING26&expirationDate=20260131&showMessage=1&userID='
// and the player of the test, encrypted with 'Test!Pass1'.
constexpr const char* kV2 =
    "U2FsdGVkX1%2F9YBLT4xD8ksVYo6HWndXh4gVSCFHVSyQXBc5ekaaBzoqjDJA2b1HLK5xqOZgMCVI21MLGYM7AvJznwEWbxdSg8%"
    "2BRxiY9VMrSogCH"
    "BRSWvlQ25GcxXMCnqUcS8yqBiWFLb8Z%2Bhi05MVxwL6IMvEPRPmVQttnk89gKfoe45bDAyqlNCNc689W0G";

}  // namespace

int main(int argc, char** argv) {
  using namespace zibbo;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  log::setMinimumLevel(log::Level::Error);

  SqliteStore::OpenOutcome outcome{};
  auto store = SqliteStore::open(argv[1], &outcome);
  if (outcome != SqliteStore::OpenOutcome::Opened) return 3;
  FakeClock clock(DateTime::fromParts(2026, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc));
  FakeRemoteConfigService remote;
  MainThreadQueue queue;
  Services::provide<KeyValueStore>(store.get());
  Services::provide<Clock>(&clock);
  Services::provide<RemoteConfigService>(&remote);
  Services::provide<MainThreadQueue>(&queue);
  remote.SetDefaultsAsync(RemoteConfigSettings::getRemoteConfigDefaultsDict(), {});
  remote.setActiveValue("encryptionKey_string", "Test!Pass1");
  PlayerData::PrepareDataStore(true);
  if (!store->waitForWrites()) return 5;
  if (!say("ready")) return 4;
  const ReceivedDynamicLink received{std::string("https://links.zibbo.game/open?v=") + kV2};
  VRXUtils::handleDynamicLinkReceived(nullptr, &received, nullptr);
  if (!say("1")) return 4;
  for (;;) ::pause();
}
