// The store's disk paths: a flush of a frame's worth of changes, and opening a filled store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one benchmark, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "zibbo-bench-store-XXXXXX").string();
    // mkdtemp fills in the X's inside the buffer itself, so the name is copied only after it
    // succeeds; on failure path_ stays empty.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy's destructor would remove the folder while the other object still used it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void quietLog() { zibbo::log::setMinimumLevel(zibbo::log::Level::Warning); }

void BM_FlushHundredDirtyKeys(benchmark::State& state) {
  quietLog();
  // Declared before the store, so the store is destroyed first and the folder removed after it.
  ScratchFolder folder;
  auto store = zibbo::SqliteStore::openInFolder(folder.path());
  std::int32_t round = 0;
  for (auto _ : state) {
    // A new round changes all hundred values: round 2 writes 2 and "value 2" over 1 and "value 1".
    ++round;
    for (int k = 0; k < 50; ++k) store->setInt("int" + std::to_string(k), round);
    for (int k = 0; k < 50; ++k) store->setString("text" + std::to_string(k), "value " + std::to_string(round));
    store->flush();
    if (!store->waitForWrites()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_FlushHundredDirtyKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenThousandKeyStore(benchmark::State& state) {
  quietLog();
  ScratchFolder folder;
  {
    // This scope destroys the filling store before the timed loop opens the folder again.
    auto store = zibbo::SqliteStore::openInFolder(folder.path());
    for (int k = 0; k < 1000; ++k) {
      // The remainder picks one kind per key: 28 gives float28 = 14.0, 29 gives text29 = forty
      // 'd's.
      if (k % 3 == 0) store->setInt("int" + std::to_string(k), k);
      if (k % 3 == 1) store->setFloat("float" + std::to_string(k), static_cast<float>(k) * 0.5f);
      if (k % 3 == 2) store->setString("text" + std::to_string(k), std::string(40, 'a' + k % 26));
    }
    store->flush();
    if (!store->waitForWrites()) state.SkipWithError("could not fill the store");
  }
  for (auto _ : state) {
    auto store = zibbo::SqliteStore::openInFolder(folder.path());
    // Key int0 was written at k = 0. The store is destroyed within the iteration, so that is timed
    // too.
    benchmark::DoNotOptimize(store->getInt("int0"));
  }
}
BENCHMARK(BM_OpenThousandKeyStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
