// The data folder's file operations, and that nothing they are given reaches outside it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/Log.h"
#include "engine/DataFolder.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

// Reads straight from disk without going through DataFolder, so the check on a file outside the
// folder does not rest on the code under test. A file that cannot be opened comes back as an empty
// string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DataFolderTest : public ::testing::Test {
 protected:
  // The file and the folder made here lie beside the data folder, not in it. The escape tests aim
  // at them and then check that they are untouched.
  DataFolderTest() : data(temp / "data") {
    std::ofstream(temp / "outside.txt") << "keep";
    fs::create_directories(temp / "elsewhere" / "inner");
  }
  std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

  // temp has to stay declared before data: members are initialised in declaration order and data's
  // path is built from temp. Destruction runs the other way round, so data goes first.
  test::TempDir temp;
  DataFolder data;
};

TEST_F(DataFolderTest, SetPathMakesTheFolder) {
  EXPECT_TRUE(fs::is_directory(temp / "data"));
  EXPECT_EQ(data.path(), temp / "data");
  DataFolder other;
  // Two missing levels are asked for in one call, and the text ends in a slash that pathText must
  // not give back.
  EXPECT_TRUE(other.setPath(temp.path().string() + "/deep/er/"));
  EXPECT_EQ(other.pathText(), (temp / "deep" / "er").string());
}

TEST_F(DataFolderTest, FolderOperations) {
  EXPECT_FALSE(data.folderExists("merchandiseImages"));
  EXPECT_TRUE(data.createFolder("merchandiseImages"));
  EXPECT_TRUE(data.createFolder("merchandiseImages"));  // already there
  EXPECT_TRUE(data.folderExists("merchandiseImages"));
  EXPECT_TRUE(data.writeAllText("merchandiseImages/b.png", "b"));
  EXPECT_TRUE(data.writeAllText("merchandiseImages/a.png", "a"));
  EXPECT_TRUE(data.createFolder("merchandiseImages/sub/deeper"));
  EXPECT_TRUE(data.writeAllText("merchandiseImages/sub/deeper/c.png", "c"));
  // The names are expected sorted although b.png was written first, without their folder, and with
  // neither sub nor the file below it. A missing folder gives an empty list.
  EXPECT_EQ(data.listFiles("merchandiseImages"), (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_TRUE(data.listFiles("missing").empty());

  // The folder still holds files and a nested folder, so deletion has to be recursive, yet it must
  // stop short of the data folder itself.
  EXPECT_TRUE(data.deleteFolder("merchandiseImages"));
  EXPECT_FALSE(data.folderExists("merchandiseImages"));
  EXPECT_TRUE(data.deleteFolder("merchandiseImages"));  // already gone
  EXPECT_TRUE(fs::is_directory(temp / "data"));
}

TEST_F(DataFolderTest, FileOperations) {
  EXPECT_FALSE(data.fileExists("save.bin"));
  // The explicit length keeps the zero byte: from the bare literal the string would end after "a".
  // The bytes 61 00 62 ff would show up a reader that stops at a zero or treats the content as
  // text.
  const auto payload = bytes(std::string("a\0b\xff", 4));
  ASSERT_TRUE(data.writeAllBytes("save.bin", payload));
  EXPECT_TRUE(data.fileExists("save.bin"));
  EXPECT_FALSE(data.folderExists("save.bin"));
  EXPECT_EQ(data.readAllBytes("save.bin"), payload);

  // Replaced whole, no temporary left beside it.
  ASSERT_TRUE(data.writeAllText("save.bin", "new"));
  EXPECT_EQ(data.readAllText("save.bin"), "new");
  // The empty name stands for the data folder itself.
  EXPECT_EQ(data.listFiles(""), std::vector<std::string>{"save.bin"});
  // An empty file is a successful read of nothing. It compares equal to "", while a failed read
  // gives no value at all.
  ASSERT_TRUE(data.writeAllBytes("save.bin", {}));
  EXPECT_EQ(data.readAllText("save.bin"), "");

  EXPECT_TRUE(data.deleteFile("save.bin"));
  EXPECT_FALSE(data.fileExists("save.bin"));
  // Deleting a file that is already gone counts as success, as it does for folders.
  EXPECT_TRUE(data.deleteFile("save.bin"));
}

TEST_F(DataFolderTest, FailuresAreLoggedNotThrown) {
  log::Capture capture;
  // Writing does not create missing parent folders.
  EXPECT_FALSE(data.writeAllText("no-such-folder/x.txt", "x"));
  EXPECT_FALSE(data.readAllBytes("absent.bin"));
  EXPECT_FALSE(data.lastWriteTimeUtc("absent.bin"));
  ASSERT_TRUE(data.createFolder("dir"));
  EXPECT_FALSE(data.deleteFile("dir"));
  EXPECT_TRUE(data.folderExists("dir"));
  EXPECT_FALSE(data.writeAllText("dir", "x"));
  EXPECT_TRUE(data.folderExists("dir"));
  // Five calls above fail: the write without a parent, the read, the time query, the delete of a
  // folder and the write over a folder. Each has to leave at least one line.
  EXPECT_GE(capture.lines().size(), 5u);

  DataFolder unset;
  // Without the clear, lines from the failures above would still be in the capture when the
  // message is looked for.
  capture.clear();
  EXPECT_FALSE(unset.fileExists("x"));
  EXPECT_FALSE(unset.writeAllText("x", "x"));
  EXPECT_TRUE(capture.contains("before the data folder was set"));
}

TEST_F(DataFolderTest, LastWriteTimeIsUtc) {
  ASSERT_TRUE(data.writeAllText("pic.png", "x"));
  // The time is built as a UTC instant and converted to the file clock, whose epoch need not be
  // that of the system clock. On a machine whose zone is not UTC, a result in local time would
  // differ from the parts expected below.
  const auto when = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours{5} +
                    std::chrono::minutes{6} + std::chrono::seconds{7};
  fs::last_write_time(temp / "data" / "pic.png", std::chrono::file_clock::from_sys(when));
  const auto got = data.lastWriteTimeUtc("pic.png");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, DateTime::fromParts(2026, 3, 4, 5, 6, 7));
  EXPECT_EQ(got->kind(), DateTimeKind::Utc);
}

TEST_F(DataFolderTest, AbsolutePathsInsideAreAccepted) {
  const std::string inside = (temp / "data" / "abs.txt").string();
  EXPECT_TRUE(data.writeAllText(inside, "abs"));
  EXPECT_EQ(data.readAllText("abs.txt"), "abs");
  // An absolute path inside the folder and the relative name lead to the same file.
  EXPECT_EQ(data.resolve("abs.txt"), temp / "data" / "abs.txt");
}

TEST_F(DataFolderTest, EscapesAreRefused) {
  // One link to a file outside, one to a folder outside and one whose target does not exist.
  // Writing through the last would create not-yet.txt outside, so a check that looks just at
  // existing targets is not enough.
  fs::create_symlink(temp / "outside.txt", temp / "data" / "link.txt");
  fs::create_symlink(temp / "elsewhere", temp / "data" / "away");
  fs::create_symlink(temp / "not-yet.txt", temp / "data" / "dangling.txt");
  // "sub/.." would land on the data folder itself and is refused all the same. The last name is
  // given its length of 8 so that the zero byte and what follows survive; a C file call would stop
  // at "nul".
  const std::string names[] = {
      "../outside.txt", "a/../../outside.txt", "sub/..",       (temp / "outside.txt").string(), "/etc/hostname",
      "link.txt",       "away/inner",          "dangling.txt", std::string("nul\0name", 8),
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    // A new capture for each name, so a refusal logged for an earlier name cannot satisfy the
    // check at the end of the loop.
    log::Capture capture;
    EXPECT_FALSE(data.resolve(name));
    EXPECT_FALSE(data.writeAllText(name, "overwritten"));
    EXPECT_FALSE(data.readAllText(name));
    EXPECT_FALSE(data.deleteFile(name));
    EXPECT_FALSE(data.deleteFolder(name));
    EXPECT_FALSE(data.createFolder(name + "/made"));
    EXPECT_FALSE(data.fileExists(name));
    EXPECT_FALSE(data.lastWriteTimeUtc(name));
    EXPECT_TRUE(data.listFiles(name).empty());
    EXPECT_TRUE(capture.contains("DataFolder: refused"));
  }
  // The return values alone do not prove that nothing happened, so the targets outside are looked
  // at on disk.
  EXPECT_EQ(readFile(temp / "outside.txt"), "keep");
  EXPECT_FALSE(fs::exists(temp / "not-yet.txt"));
  EXPECT_TRUE(fs::is_directory(temp / "elsewhere" / "inner"));
  EXPECT_FALSE(fs::exists(temp / "elsewhere" / "inner" / "made"));
}

TEST_F(DataFolderTest, TheFolderItselfIsNeverDeletedOrOverwritten) {
  ASSERT_TRUE(data.writeAllText("keep.txt", "x"));
  // Three spellings of the folder itself. They are good for asking and listing, but not for
  // deleting or writing.
  for (const char* name : {"", ".", "./"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(data.deleteFolder(name));
    EXPECT_FALSE(data.deleteFile(name));
    EXPECT_FALSE(data.writeAllText(name, "x"));
  }
  EXPECT_TRUE(data.fileExists("keep.txt"));
  EXPECT_TRUE(data.folderExists(""));
}

TEST_F(DataFolderTest, LinksThatStayInsideAreFollowed) {
  ASSERT_TRUE(data.createFolder("real"));
  ASSERT_TRUE(data.writeAllText("real/f.txt", "inside"));
  // What decides is where a link leads, not that it is a link: alias points back into the data
  // folder and is followed, while the links in the escape test are refused.
  fs::create_symlink(temp / "data" / "real", temp / "data" / "alias");
  EXPECT_EQ(data.readAllText("alias/f.txt"), "inside");
  EXPECT_TRUE(data.contains(temp / "data" / "alias" / "f.txt"));
  EXPECT_FALSE(data.contains(temp / "outside.txt"));
}

}  // namespace
}  // namespace zibbo
