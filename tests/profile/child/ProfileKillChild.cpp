// Buys bomb packs with coins until it is killed: after each purchase it waits until the
// store has written what the purchase flushed, and only then reports the count of packs bought.
// Usage: profile_kill_child FILE
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Services.h"
#include "profile/GameInventory.h"
#include "profile/PlayerData.h"
#include "store/SqliteStore.h"

namespace {

bool say(const std::string& line) {
  const std::string text = line + "\n";
  return ::write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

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
  FakeClock clock;
  Services::provide<KeyValueStore>(store.get());
  Services::provide<Clock>(&clock);
  PlayerData::PrepareDataStore(true);
  if (!store->waitForWrites()) return 5;
  if (!say("ready")) return 4;
  for (int bought = 1; GameInventory::buyVirtualGoodPack("bomb_3_pack"); ++bought) {
    // Waits for the flushes already asked for; asks for none itself.
    if (!store->waitForWrites()) return 5;
    if (!say(std::to_string(bought))) return 4;
  }
  say("done");
  for (;;) ::pause();
}
