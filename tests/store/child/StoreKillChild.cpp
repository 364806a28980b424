// Writes numbered generations into a store until it is killed: each generation sets all keys
// to its number, flushes, waits, and only then prints the number on standard output.
// Usage: store_kill_child FILE FIRST_GENERATION
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "store/SqliteStore.h"

namespace {

constexpr int kKeys = 50;
constexpr int kMaxGenerations = 200'000;

bool say(const std::string& line) {
  const std::string text = line + "\n";
  return ::write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace

int main(int argc, char** argv) {
  using zibbo::SqliteStore;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE FIRST_GENERATION\n", argv[0]);
    return 2;
  }
  // Never outlive the test that started us.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  zibbo::log::setMinimumLevel(zibbo::log::Level::Warning);

  SqliteStore::OpenOutcome outcome{};
  auto store = SqliteStore::open(argv[1], &outcome);
  if (outcome != SqliteStore::OpenOutcome::Opened) return 3;
  if (!say("ready")) return 4;
  const int first = std::atoi(argv[2]);
  for (int generation = first; generation < first + kMaxGenerations; ++generation) {
    for (int k = 0; k < kKeys; ++k) store->setInt("key" + std::to_string(k), generation);
    store->flush();
    if (!store->waitForWrites()) return 5;
    if (!say(std::to_string(generation))) return 4;
  }
  return 0;
}
