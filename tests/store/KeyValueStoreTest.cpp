// What every KeyValueStore promises, checked on each implementation. `reload` makes the SQLite
// store go through its file (flush, close, open again); the memory store has nothing to reload.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"
#include "store/SqliteStore.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

// Its reload leaves the same object in place, so the checks after a reload simply run a second
// time on the live store.
struct MemoryKind {
  std::unique_ptr<KeyValueStore> make() { return std::make_unique<MemoryStore>(); }
  void reload(std::unique_ptr<KeyValueStore>&) {}
};

// The folder belongs to the kind and not to the store, so a second make() opens the file the first
// one wrote.
struct SqliteKind {
  test::TempDir dir;
  std::unique_ptr<KeyValueStore> make() {
    SqliteStore::OpenOutcome outcome{};
    auto store = SqliteStore::open(dir / "prefs.sqlite", &outcome);
    EXPECT_EQ(outcome, SqliteStore::OpenOutcome::Opened);
    return store;
  }
  void reload(std::unique_ptr<KeyValueStore>& store) {
    // The order matters: flush starts the write, waitForWrites tells whether it landed, and reset
    // closes the store. Assigning make() without the reset would open the new store while the old
    // one still held the file.
    store->flush();
    EXPECT_TRUE(store->waitForWrites());
    store.reset();
    store = make();
  }
};

template <typename T>
class KeyValueStoreTest : public ::testing::Test {
 protected:
  // Must stay above store: its make() fills that member, and destruction in reverse order closes
  // the store before the temporary folder goes.
  T kind;
  std::unique_ptr<KeyValueStore> store = kind.make();
  void reload() { kind.reload(store); }
};

using Kinds = ::testing::Types<MemoryKind, SqliteKind>;
// GoogleTest asks GetName for the suffix of each typed suite. Whatever is not MemoryKind is called
// "Sqlite", so a third kind needs its own branch here.
class KindNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryKind> ? "Memory" : "Sqlite";
  }
};
TYPED_TEST_SUITE(KeyValueStoreTest, Kinds, KindNames);

TYPED_TEST(KeyValueStoreTest, AbsentKeysReadDefaultsWithoutALog) {
  log::Capture capture;
  auto& s = *this->store;
  EXPECT_FALSE(s.hasKey("missing"));
  EXPECT_EQ(s.getInt("missing"), 0);
  EXPECT_EQ(s.getFloat("missing"), 0.0f);
  EXPECT_EQ(s.getString("missing"), "");
  // Asked again after the reads, because a read that fell back to its default must not create the
  // key.
  EXPECT_FALSE(s.hasKey("missing"));
  EXPECT_TRUE(capture.lines().empty());
}

TYPED_TEST(KeyValueStoreTest, ValuesOfEveryKindReadBackExactly) {
  const std::vector<std::int32_t> ints = {INT32_MIN, -1, 0, 1, INT32_MAX};
  const std::vector<float> floats = {0.0f,
                                     -0.0f,
                                     0.1f,
                                     -2.5e-30f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  // The explicit length 10 keeps the bytes after the NUL (3 + 1 + 6); without it the literal would
  // end at "nul". The text with SQL in it must come back as plain text.
  const std::vector<std::string> strings = {"",
                                            "plain",
                                            "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF",
                                            std::string("nul\0inside", 10),
                                            "'; DROP TABLE prefs; --",
                                            std::string(100'000, 'z')};
  // Refers to the pointer, not to the store behind it. Reload replaces that store, and the lambdas
  // below must then reach the new one.
  auto& s = this->store;
  auto put = [&] {
    for (std::size_t i = 0; i < ints.size(); ++i) s->setInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) s->setFloat("f" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) s->setString("s" + std::to_string(i), strings[i]);
    s->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  };
  auto check = [&] {
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s->getInt("i" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
      const float got = s->getFloat("f" + std::to_string(i));
      EXPECT_EQ(got, floats[i]);
      // -0.0f == 0.0f holds, so only the sign bit shows that a negative zero kept its sign.
      EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
    }
    for (std::size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(s->getString("s" + std::to_string(i)), strings[i]);
    // NaN is unequal to itself, which is why it is kept out of the list compared above.
    EXPECT_TRUE(std::isnan(s->getFloat("nan")));
  };
  put();
  check();
  this->reload();
  check();
}

TYPED_TEST(KeyValueStoreTest, AnotherKindReadsTheDefaultAndIsLogged) {
  this->store->setInt("count", 5);
  this->store->setFloat("ratio", 0.5f);
  this->store->setString("name", "Zibbo");
  for (bool reloaded : {false, true}) {
    if (reloaded) this->reload();
    SCOPED_TRACE(reloaded ? "after reload" : "live");
    log::Capture capture;
    // Taken anew in each round, since reload destroys the SQLite store an earlier reference
    // pointed to.
    auto& s = *this->store;
    EXPECT_EQ(s.getString("count"), "");
    EXPECT_EQ(s.getFloat("count"), 0.0f);
    EXPECT_EQ(s.getInt("ratio"), 0);
    EXPECT_EQ(s.getInt("name"), 0);
    // One line for each mismatched read, four in all; a read that logged twice would fail here.
    EXPECT_EQ(capture.lines().size(), 4u);
    EXPECT_TRUE(capture.contains("\"count\""));
    EXPECT_TRUE(capture.contains("\"name\""));
    capture.clear();
    // The wrong reads must not have converted or cleared anything: each value is still there under
    // its own kind, and reading it logs nothing.
    EXPECT_EQ(s.getInt("count"), 5);
    EXPECT_EQ(s.getFloat("ratio"), 0.5f);
    EXPECT_EQ(s.getString("name"), "Zibbo");
    EXPECT_TRUE(capture.lines().empty());
  }
}

TYPED_TEST(KeyValueStoreTest, ASetOfAnotherKindReplacesTheKind) {
  this->store->setInt("k", 5);
  this->store->setString("k", "five");
  // Reloading after each change of kind shows that the file holds the new value alone and the old
  // kind does not come back.
  this->reload();
  log::Capture capture;
  EXPECT_EQ(this->store->getString("k"), "five");
  EXPECT_EQ(this->store->getInt("k"), 0);
  this->store->setFloat("k", 5.5f);
  this->reload();
  EXPECT_EQ(this->store->getFloat("k"), 5.5f);
  EXPECT_EQ(this->store->getString("k"), "");
}

TYPED_TEST(KeyValueStoreTest, KeysAreExactAndCaseSensitive) {
  const std::vector<std::string> keys = {"Key", "key", "KEY", " key", "key ", "k\xC3\xA9y", std::string("k\0y", 3), ""};
  // Values start at 1, because 0 is also what an absent key reads. Two keys folded into one would
  // share the later value, so the earlier index would fail.
  for (std::size_t i = 0; i < keys.size(); ++i) this->store->setInt(keys[i], static_cast<std::int32_t>(i) + 1);
  this->reload();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(this->store->hasKey(keys[i])) << i;
    EXPECT_EQ(this->store->getInt(keys[i]), static_cast<std::int32_t>(i) + 1) << i;
  }
  EXPECT_FALSE(this->store->hasKey("kEy"));
  // "k" would exist if the key "k\0y" had been cut at its NUL.
  EXPECT_FALSE(this->store->hasKey("k"));
}

TYPED_TEST(KeyValueStoreTest, DeleteAllEmptiesTheStoreAndLaterSetsStay) {
  this->store->setInt("old", 1);
  this->store->setString("older", "x");
  // Puts the old keys in the file first, so deleteAll has to remove stored rows and not just sets
  // that are still waiting.
  this->reload();
  this->store->deleteAll();
  EXPECT_FALSE(this->store->hasKey("old"));
  // Set after deleteAll and before any flush: the deletion must be written first, or it would take
  // this key with it.
  this->store->setInt("new", 2);
  this->reload();
  EXPECT_FALSE(this->store->hasKey("old"));
  EXPECT_FALSE(this->store->hasKey("older"));
  EXPECT_EQ(this->store->getInt("new"), 2);
}

TYPED_TEST(KeyValueStoreTest, FlushAndWaitSucceed) {
  // Flushing with nothing set, and flushing twice in a row, are both ordinary successes.
  this->store->flush();
  EXPECT_TRUE(this->store->waitForWrites());
  this->store->setInt("a", 1);
  this->store->flush();
  this->store->flush();
  EXPECT_TRUE(this->store->waitForWrites());
  EXPECT_EQ(this->store->getInt("a"), 1);
}

}  // namespace
}  // namespace zibbo
