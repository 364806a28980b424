/*
 * Exercises loading JSON settings and the typed reads that follow. Newly loaded text replaces all
 * earlier values, and a broken one leaves none, so reads then give the caller's default. A missing
 * file counts as success, while an unreadable or malformed one returns false with a warning. A
 * value of the wrong type falls back alone and leaves its neighbours usable. The fixture supplies
 * a folder, a log capture and the settings, and file values must stay out of the log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/Log.h"
#include "core/Settings.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

constexpr const char* kSecret = "s3cret-Passphrase";

class SettingsTest : public ::testing::Test {
 protected:
  void write(const std::string& text) {
    // Binary mode and a std::string keep every byte as given, including a NUL. The stream closes
    // on return, so the text is on disk before the test loads it.
    std::ofstream out(file(), std::ios::binary);
    out << text;
  }
  std::filesystem::path file() const { return dir / std::string(Settings::kFileName); }
  // No line of the log may show a value from the file.
  void expectNoSecretLogged() const {
    // Searching for the first letters of kSecret also catches a shortened copy and the bare s3cret
    // used in some cases.
    for (const auto& line : capture.lines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
  }

  test::TempDir dir;
  log::Capture capture;
  Settings settings;
};

TEST_F(SettingsTest, MissingFileMeansDefaultsAndAnInfoLine) {
  EXPECT_TRUE(settings.loadFromFile(file()));
  EXPECT_EQ(settings.getString(Settings::kRemoteConfigSource, "builtin"), "builtin");
  EXPECT_EQ(settings.getInt("anything", 7), 7);
  EXPECT_TRUE(settings.getBool("anything", true));
  ASSERT_EQ(capture.lines().size(), 1u);
  // rfind() with position 0 can match only at the very start, so this tests the prefix.
  EXPECT_EQ(capture.lines()[0].rfind("info: ", 0), 0u) << capture.lines()[0];
}

TEST_F(SettingsTest, ValidFile) {
  write(R"({"remoteConfigSource": "https://example.test/config.json",
            "cloudDatabasePath": "/var/zibbo/cloud.db",
            "linkPassphrase": ")" +
        std::string(kSecret) + R"(",
            "retries": 3, "big": -9007199254740993, "verbose": true, "name": "caf\u00e9"})");
  EXPECT_TRUE(settings.loadFromFile(file()));
  EXPECT_EQ(settings.getString(Settings::kRemoteConfigSource), "https://example.test/config.json");
  EXPECT_EQ(settings.getString(Settings::kCloudDatabasePath), "/var/zibbo/cloud.db");
  EXPECT_EQ(settings.getString(Settings::kLinkPassphrase), kSecret);
  EXPECT_EQ(settings.getInt("retries", 0), 3);
  // This is -(2^53 + 1), which a double cannot hold, so an integer passed through floating point
  // would come back changed.
  EXPECT_EQ(settings.getInt("big", 0), -9007199254740993);
  EXPECT_TRUE(settings.getBool("verbose", false));
  EXPECT_EQ(settings.getString("name"), "caf\xC3\xA9");
  EXPECT_TRUE(settings.contains("retries"));
  EXPECT_FALSE(settings.contains("missing"));
  EXPECT_EQ(settings.getString("missing", "def"), "def");
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SettingsTest, BrokenFilesMeanDefaultsAndAWarning) {
  // The array, the string and null are valid JSON but not objects, so they fail as well. The last
  // case states its length of 9 because its NUL would otherwise end the text early.
  const std::string cases[] = {
      "",
      "{",
      R"({"linkPassphrase": ")" + std::string(kSecret) + R"(" "x": 1})",
      R"({"linkPassphrase": ")" + std::string(kSecret),
      R"({"linkPassphrase": s3cret})",
      "[1, 2, 3]",
      R"("s3cret")",
      "null",
      "{\"a\": \"\xFF\xFE\"}",  // not UTF-8
      std::string("{\"a\":\0 1}", 9),
  };
  for (const auto& text : cases) {
    // Loading a good value first means that reading the default afterwards proves the failed load
    // removed it. The capture is then cleared so that the count below covers the broken file
    // alone.
    settings.loadFromText(R"({"linkPassphrase": "old"})");
    capture.clear();
    write(text);
    EXPECT_FALSE(settings.loadFromFile(file())) << text;
    EXPECT_EQ(settings.getString(Settings::kLinkPassphrase, "default"), "default") << text;
    ASSERT_EQ(capture.lines().size(), 1u) << text;
    EXPECT_EQ(capture.lines()[0].rfind("warning: ", 0), 0u) << capture.lines()[0];
    expectNoSecretLogged();
  }
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileIsAWarning) {
  // The folder takes the file's own path, so the path exists but cannot be read as a file; unlike
  // a missing file, that is a failure.
  std::filesystem::create_directories(file());
  EXPECT_FALSE(settings.loadFromFile(file()));
  EXPECT_TRUE(capture.contains("warning: "));
}

TEST_F(SettingsTest, WrongTypedValuesFallBackOneByOne) {
  EXPECT_TRUE(settings.loadFromText(R"({
      "linkPassphrase": 12345, "cloudDatabasePath": "/ok/path",
      "remoteConfigSource": ["s3cret"], "count": "3", "ratio": 0.5, "huge": 18446744073709551615,
      "flag": 1, "on": "true", "nothing": null, "obj": {"linkPassphrase": "s3cret"}})"));
  EXPECT_EQ(settings.getString(Settings::kLinkPassphrase, "def"), "def");
  EXPECT_EQ(settings.getString(Settings::kCloudDatabasePath, "def"), "/ok/path");
  EXPECT_EQ(settings.getString(Settings::kRemoteConfigSource, "def"), "def");
  EXPECT_EQ(settings.getInt("count", -1), -1);
  EXPECT_EQ(settings.getInt("ratio", -1), -1);
  // The value is 2^64 - 1, above the signed 64-bit maximum, so it gives the default instead of
  // wrapping to -1 or being clipped; the warning checked below tells that default from a wrapped
  // -1.
  EXPECT_EQ(settings.getInt("huge", -1), -1);
  EXPECT_FALSE(settings.getBool("flag", false));
  EXPECT_TRUE(settings.getBool("on", true));
  EXPECT_EQ(settings.getString("nothing", "def"), "def");
  EXPECT_EQ(settings.getString("obj", "def"), "def");
  EXPECT_EQ(settings.getString("cloudDatabasePath", "def"), "/ok/path");

  // One warning per wrong key, naming it, however often it is read.
  EXPECT_EQ(settings.getInt("count", -1), -1);
  // Nine of the ten keys have the wrong type, null included. The valid path adds no line, and
  // neither does the second read of "count".
  EXPECT_EQ(capture.lines().size(), 9u);
  EXPECT_TRUE(capture.contains("warning: Settings: \"linkPassphrase\""));
  EXPECT_TRUE(capture.contains("\"huge\""));
  EXPECT_FALSE(capture.contains("12345"));
  expectNoSecretLogged();
}

TEST_F(SettingsTest, LoadingReplacesEarlierValues) {
  settings.loadFromText(R"({"a": "1", "b": true})");
  settings.loadFromText(R"({"a": "2"})");
  EXPECT_EQ(settings.getString("a"), "2");
  EXPECT_FALSE(settings.contains("b"));
  // Text that fails to parse also drops the value loaded just before it.
  settings.loadFromText("not json");
  EXPECT_FALSE(settings.contains("a"));
  settings.loadFromText(R"({"a": "3"})");
  settings.clear();
  EXPECT_FALSE(settings.contains("a"));
}

}  // namespace
}  // namespace zibbo
