/*
 * Runs SqliteStore against real files in a temporary folder, and damages or locks them to see how
 * opening and flushing respond. Reads see a set at once, but it reaches the file only through a
 * flush, and waitForWrites tells whether the flushed work landed. Opening ends in one of three
 * ways here: the file is used, a damaged file is moved aside and a new one started, or the store
 * runs in memory and leaves the path alone. To learn what the disk holds, tests close the store
 * and open it again, while a second SQLite connection plays another process.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/Log.h"
#include "store/SqliteStore.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;
using Outcome = SqliteStore::OpenOutcome;

// Binary mode keeps the bytes exactly as stored, so files can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  // Truncating matters when the new bytes are shorter than the old file, whose tail would
  // otherwise remain.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A second connection to the same file, as another process would hold it.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  ~OtherConnection() { sqlite3_close(db_); }
  // A copy would close the same handle a second time.
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;
  // Returns the SQLite result code for the caller to check; rows a statement yields are dropped.
  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

class SqliteStoreTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Built from dir, so it must stay below it.
  fs::path file = dir / "prefs.sqlite";

  // Checks the outcome as well as opening, so a bare open() also asserts that the file was neither
  // damaged nor locked.
  std::unique_ptr<KeyValueStore> open(Outcome expected = Outcome::Opened) {
    Outcome outcome{};
    auto store = SqliteStore::open(file, &outcome);
    EXPECT_EQ(outcome, expected);
    return store;
  }

  // A closed store file holding `count` keys.
  void makeFile(int count) {
    auto store = open();
    // Values follow from the index: key1 holds 200 times 'b', which later tests check. At 200
    // bytes each, 2000 keys come to some 400,000 bytes, enough for the test that smashes pages in
    // the middle.
    for (int i = 0; i < count; ++i) store->setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    store->flush();
    ASSERT_TRUE(store->waitForWrites());
  }
};

TEST_F(SqliteStoreTest, OnlyFlushedSetsSurviveAClose) {
  {
    auto store = open();
    store->setInt("saved", 1);
    store->setString("changed", "before");
    store->flush();
    ASSERT_TRUE(store->waitForWrites());
    // Set but never flushed. Closing the store must not write it, so the reopened file still has
    // "before" and no "unsaved".
    store->setInt("unsaved", 2);
    store->setString("changed", "after");
  }
  auto store = open();
  EXPECT_EQ(store->getInt("saved"), 1);
  EXPECT_EQ(store->getString("changed"), "before");
  EXPECT_FALSE(store->hasKey("unsaved"));
}

TEST_F(SqliteStoreTest, FlushesWithoutWaitingLandInOrder) {
  {
    auto store = open();
    for (int i = 1; i <= 200; ++i) {
      store->setInt("latest", i);
      store->setInt("n" + std::to_string(i), i);
      // No wait inside the loop, so flushes may pile up. "latest" ends at 200 only if they land in
      // order, and the n keys show that no batch was lost.
      store->flush();
    }
    ASSERT_TRUE(store->waitForWrites());
  }
  auto store = open();
  EXPECT_EQ(store->getInt("latest"), 200);
  for (int i = 1; i <= 200; ++i) ASSERT_EQ(store->getInt("n" + std::to_string(i)), i);
}

TEST_F(SqliteStoreTest, OpenInFolderMakesTheFolderAndUsesPrefsSqlite) {
  // Two missing levels, so both folders have to be made.
  const fs::path folder = dir / "data" / "deeper";
  {
    SqliteStore::OpenOutcome outcome{};
    auto store = SqliteStore::openInFolder(folder, &outcome);
    EXPECT_EQ(outcome, Outcome::Opened);
    store->setInt("x", 3);
    store->flush();
    ASSERT_TRUE(store->waitForWrites());
  }
  EXPECT_TRUE(fs::is_regular_file(folder / "prefs.sqlite"));
  EXPECT_EQ(SqliteStore::openInFolder(folder)->getInt("x"), 3);
}

TEST_F(SqliteStoreTest, GarbageFileIsMovedAsideAndTheStoreStartsEmpty) {
  std::string garbage;
  // The same bytes on every run, starting 0, 138, ..., so the file cannot begin with SQLite's
  // header text.
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 7919) % 251);
  writeBytes(file, garbage);
  for (int n = 1; n <= 2; ++n) {
    log::Capture capture;
    {
      auto store = open(Outcome::ReplacedCorrupt);
      EXPECT_FALSE(store->hasKey("anything"));
      store->setInt("fresh", n);
      store->flush();
      EXPECT_TRUE(store->waitForWrites());
    }
    const fs::path aside = dir / ("prefs.sqlite.corrupt-" + std::to_string(n));
    EXPECT_EQ(readBytes(aside), garbage);
    EXPECT_TRUE(capture.contains("damaged"));
    EXPECT_TRUE(capture.contains(aside.string()));
    // Opening again with the Opened outcome shows that the replacement was a real file and not a
    // store in memory.
    EXPECT_EQ(open()->getInt("fresh"), n);
    writeBytes(file, garbage);  // the second round must pick the next free name
  }
}

TEST_F(SqliteStoreTest, FileFailingTheIntegrityCheckIsMovedAside) {
  makeFile(2000);
  std::string bytes = readBytes(file);
  // The smashed range is bytes 32768 to 49151, so the file must reach well beyond it; otherwise
  // the loop would write past the end of the string.
  ASSERT_GT(bytes.size(), 16u * 4096u);
  // Smash pages in the middle, leaving the header valid.
  for (std::size_t i = 8 * 4096; i < 12 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  writeBytes(file, bytes);
  log::Capture capture;
  auto store = open(Outcome::ReplacedCorrupt);
  EXPECT_FALSE(store->hasKey("key1"));
  EXPECT_TRUE(capture.contains("damaged"));
  EXPECT_EQ(readBytes(dir / "prefs.sqlite.corrupt-1"), bytes);
}

TEST_F(SqliteStoreTest, LockedFileFallsBackToMemoryAndIsLeftAlone) {
  makeFile(10);
  {
    OtherConnection other(file);
    // In WAL mode BEGIN EXCLUSIVE still lets other connections read. In DELETE mode it shuts them
    // out, so the store cannot use the file.
    ASSERT_EQ(other.exec("PRAGMA journal_mode=DELETE"), SQLITE_OK);
    ASSERT_EQ(other.exec("PRAGMA locking_mode=EXCLUSIVE"), SQLITE_OK);
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    log::Capture capture;
    auto store = open(Outcome::InMemory);
    EXPECT_TRUE(capture.contains("memory"));
    EXPECT_FALSE(store->hasKey("key1"));
    store->setInt("session", 1);
    EXPECT_EQ(store->getInt("session"), 1);
    store->flush();
    // Succeeds with no file behind it, so callers need no special case for a store in memory.
    EXPECT_TRUE(store->waitForWrites());
    // With locking_mode=EXCLUSIVE a rollback keeps the file lock; closing the connection at the
    // end of this scope frees it for the open() below.
    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
  }
  auto store = open();
  EXPECT_EQ(store->getString("key1"), std::string(200, 'b'));
  EXPECT_FALSE(store->hasKey("session"));
}

TEST_F(SqliteStoreTest, LockedFileIsNotWrittenWhileInMemory) {
  makeFile(10);
  OtherConnection other(file);
  ASSERT_EQ(other.exec("PRAGMA journal_mode=DELETE"), SQLITE_OK);
  ASSERT_EQ(other.exec("PRAGMA locking_mode=EXCLUSIVE"), SQLITE_OK);
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  ASSERT_EQ(other.exec("SELECT count(*) FROM prefs"), SQLITE_OK);
  const std::string before = readBytes(file);
  // The store is dropped at once, so the comparison covers closing as well as opening.
  open(Outcome::InMemory);
  EXPECT_EQ(readBytes(file), before);
}

TEST_F(SqliteStoreTest, DirectoryInPlaceOfTheFileFallsBackToMemory) {
  fs::create_directory(file);
  log::Capture capture;
  auto store = open(Outcome::InMemory);
  EXPECT_TRUE(capture.contains("memory"));
  store->setString("k", "v");
  EXPECT_EQ(store->getString("k"), "v");
  // The directory is not taken for a damaged file: it stays where it is, with nothing written into
  // it.
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_TRUE(fs::is_empty(file));
}

TEST_F(SqliteStoreTest, FailedFlushKeepsItsWritesAndNewerSetsWin) {
  auto store = open();
  store->setInt("a", 1);
  store->setInt("b", 1);
  store->flush();
  ASSERT_TRUE(store->waitForWrites());
  {
    OtherConnection other(file);
    // Takes the write lock while readers may carry on, so the store stays open but its flushes
    // fail.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    log::Capture capture;
    store->setInt("a", 2);
    store->setInt("c", 3);
    store->flush();
    EXPECT_FALSE(store->waitForWrites());
    EXPECT_TRUE(capture.contains("kept for the next flush"));
    // Replaces values still waiting from the failed flush: a goes from 2 to 4, and c changes kind
    // from integer to text. The retry must write these and not the older ones.
    store->setInt("a", 4);
    store->setString("c", "three");
    store->flush();
    EXPECT_FALSE(store->waitForWrites());
    EXPECT_EQ(store->getInt("a"), 4);
    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
  }
  // Nothing new was set: the flush retries what is pending.
  store->flush();
  EXPECT_TRUE(store->waitForWrites());
  store.reset();
  store = open();
  EXPECT_EQ(store->getInt("a"), 4);
  EXPECT_EQ(store->getInt("b"), 1);
  EXPECT_EQ(store->getString("c"), "three");
}

TEST_F(SqliteStoreTest, DeleteAllSurvivesAFailedFlush) {
  auto store = open();
  store->setInt("old", 1);
  store->flush();
  ASSERT_TRUE(store->waitForWrites());
  {
    OtherConnection other(file);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    log::Capture quiet;
    // The deletion and the set after it fail together, so both must be kept in that order. Losing
    // the deletion would bring "old" back, and running it last would remove "kept".
    store->deleteAll();
    store->setInt("kept", 2);
    store->flush();
    EXPECT_FALSE(store->waitForWrites());
    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
  }
  store->setInt("later", 3);
  store->flush();
  EXPECT_TRUE(store->waitForWrites());
  store.reset();
  store = open();
  EXPECT_FALSE(store->hasKey("old"));
  EXPECT_EQ(store->getInt("kept"), 2);
  EXPECT_EQ(store->getInt("later"), 3);
}

TEST_F(SqliteStoreTest, UnreadableRowsReadAbsentAndStayOnDisk) {
  makeFile(1);
  {
    OtherConnection other(file);
    // Four rows the store cannot represent: a kind it does not know, text under the integer kind,
    // an integer beyond 32 bits and a number beyond the range of float.
    ASSERT_EQ(other.exec("INSERT INTO prefs VALUES ('badKind', 9, 1), ('textAsInt', 0, 'x'), "
                         "('hugeInt', 0, 5000000000), ('hugeFloat', 1, 1e300)"),
              SQLITE_OK);
  }
  // Started before the store opens, so lines logged while the rows are loaded are caught too.
  log::Capture capture;
  {
    auto store = open();
    EXPECT_EQ(store->getString("key0"), std::string(200, 'a'));
    for (const char* key : {"badKind", "textAsInt", "hugeInt", "hugeFloat"}) {
      EXPECT_FALSE(store->hasKey(key)) << key;
      EXPECT_TRUE(capture.contains(key)) << key;
    }
    // A flush of an unrelated key must write just that key; rewriting the whole table would lose
    // the rows that were not loaded.
    store->setInt("other", 1);
    store->flush();
    ASSERT_TRUE(store->waitForWrites());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  // Six rows: key0, the four unreadable ones and "other". They are counted through plain SQLite,
  // as the store itself reports those four absent.
  EXPECT_EQ(sqlite3_column_int(count, 0), 6);
  // Must come before the close, which SQLite refuses while a statement is still open.
  sqlite3_finalize(count);
  sqlite3_close(db);
}

}  // namespace
}  // namespace zibbo
