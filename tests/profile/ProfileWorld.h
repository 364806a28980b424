#pragma once
// A device for the profile's tests: a store (in memory, or an SQLite file that survives a
// restart), a fake clock, a scripted remote configuration, the main-thread queue and a world.
// All static state is reset around every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "engine/World.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "services/FakeRemoteConfigService.h"
#include "store/MemoryStore.h"
#include "store/SqliteStore.h"

namespace zibbo::test {

// A memory store that counts flushes and writes per key.
class CountingStore : public MemoryStore {
 public:
  void flush() override { ++flushes; }
  void setInt(std::string_view key, std::int32_t value) override {
    ++writes[std::string(key)];
    MemoryStore::setInt(key, value);
  }
  void setFloat(std::string_view key, float value) override {
    ++writes[std::string(key)];
    MemoryStore::setFloat(key, value);
  }
  void setString(std::string_view key, std::string_view value) override {
    ++writes[std::string(key)];
    MemoryStore::setString(key, value);
  }
  int writesOf(const std::string& key) const {
    auto it = writes.find(key);
    return it == writes.end() ? 0 : it->second;
  }

  int flushes = 0;
  std::map<std::string, int> writes;
};

class ProfileWorld : public ::testing::Test {
 protected:
  static DateTime start() { return DateTime::fromParts(2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc); }

  ProfileWorld() : clock(start(), 0) {
    ResetHooks::resetAll();
    Services::provide<Clock>(&clock);
    Services::provide<KeyValueStore>(&memory);
    Services::provide<RemoteConfigService>(&remote);
    Services::provide<MainThreadQueue>(&queue);
    world = std::make_unique<World>(&clock);
    // As after the first fetch of a run: the built-in defaults are registered.
    remote.SetDefaultsAsync(RemoteConfigSettings::getRemoteConfigDefaultsDict(), {});
  }

  ~ProfileWorld() override {
    world.reset();
    ResetHooks::resetAll();
    Services::provide<KeyValueStore>(nullptr);
    Services::provide<Clock>(nullptr);
    Services::provide<RemoteConfigService>(nullptr);
    Services::provide<MainThreadQueue>(nullptr);
    if (file) file->waitForWrites();
  }

  // Switches to an SQLite store in `path`, as a device's file would be.
  void useFile(const std::filesystem::path& path) {
    filePath = path;
    file = SqliteStore::open(path);
    Services::provide<KeyValueStore>(file.get());
  }

  // Ends the run as a quit would (the store written), then starts a new one on the same file:
  // fresh static state, a fresh world, the clock where it is.
  void restart() {
    world->sendApplicationQuit();
    world.reset();
    ASSERT_TRUE(file) << "restart needs useFile";
    ASSERT_TRUE(file->waitForWrites());
    file.reset();
    ResetHooks::resetAll();
    file = SqliteStore::open(filePath);
    Services::provide<KeyValueStore>(file.get());
    world = std::make_unique<World>(&clock);
  }

  // Runs frames of `dt` seconds, with the clock moving alike.
  void frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
      clock.advance(dt);
      world->step(dt);
      world->endOfFrame();
    }
  }

  KeyValueStore& store() { return Services::get<KeyValueStore>(); }

  FakeClock clock;
  CountingStore memory;
  FakeRemoteConfigService remote;
  MainThreadQueue queue;
  std::unique_ptr<World> world;
  std::filesystem::path filePath;
  std::unique_ptr<KeyValueStore> file;
};

}  // namespace zibbo::test
