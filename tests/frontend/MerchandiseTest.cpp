// The title screen's merchandise strip and its picture cache: when a cached picture is used,
// the cache's clean-up, the strip's entries, bad lists and bad cache files, and long addresses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/TitleWorld.h"
#include "frontend/title/StoreAdEntry.h"
#include "frontend/title/StoreAdSlider.h"
#include "frontend/title/ZibboUtilities.h"
#include "ui/UiText.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

// The title screen keeps its pictures in this same folder, so the tests can plant files for it and
// look at what it left.
constexpr const char* kFolder = "merchandiseImages";

class Merchandise : public test::TitleWorld {
 protected:
  // Noon on the latest day that a test gives a cached file, so no file is dated after the clock.
  Merchandise() { clock.setUtcNow(DateTime::fromParts(2026, 3, 15, 12, 0, 0, 0, DateTimeKind::Utc)); }

  // Builds the path with the cache's own naming function, so the tests hold for short and long
  // addresses alike.
  std::string cacheFile(const std::string& url) {
    return std::string(kFolder) + "/" + ZibboUtilities::CacheFileName(url);
  }
  // A cached copy of the picture at `url`, last written at noon UTC of that day.
  void cache(const std::string& url, const std::string& bytes, DateTime written) {
    folder.createFolder(kFolder);
    ASSERT_TRUE(folder.writeAllText(cacheFile(url), bytes));
    // The file is stamped after it is written, since writing sets the time itself. The file system
    // counts in its own clock, so the UTC seconds go through sys_seconds and from_sys.
    const auto seconds =
        std::chrono::sys_seconds(std::chrono::seconds(static_cast<std::int64_t>(written.unixSeconds())));
    fs::last_write_time(*folder.resolve(cacheFile(url)), std::chrono::file_clock::from_sys(seconds));
  }
  std::size_t requestsFor(const std::string& url) const {
    std::size_t n = 0;
    for (const auto& r : http.requests()) n += r.url == url ? 1 : 0;
    return n;
  }
  // The page serves as the item's name as well. Nothing is escaped, so the arguments must not
  // contain quotes or backslashes.
  static std::string item(const std::string& image, const std::string& page, int cacheDateID = 0) {
    return R"({"order":"0","imageURL":")" + image + R"(","itemURL":")" + page + R"(","itemName":")" + page +
           R"(","cacheDateID":)" + std::to_string(cacheDateID) + "}";
  }
  // Joins the items into the JSON that the strip reads from the remote value "StoreItems". The
  // tests call it before enterTitle(), which is when the list is taken up.
  void list(const std::vector<std::string>& items) {
    std::string json = R"({"ItemAttributesArray":[)";
    for (std::size_t i = 0; i < items.size(); ++i) json += (i ? "," : "") + items[i];
    remote.setActiveValue("StoreItems", json + "]}");
  }
  StoreAdSlider& slider() { return *title().storeAdSlider; }
  std::vector<std::string> entryPages() {
    std::vector<std::string> out;
    // An entry whose object was destroyed appears as "(gone)", so it fails the comparison instead
    // of being dereferenced.
    for (const auto& e : slider().storeAdEntries) out.push_back(e ? e->itemStoreUrl : "(gone)");
    return out;
  }
};

TEST_F(Merchandise, ACachedPictureIsUsedOnlyWhenWrittenOnALaterDayThanTheListSays) {
  struct Case {
    const char* name;
    std::int32_t cacheDateID;
    std::optional<DateTime> written;
    bool fromWeb;
  };
  const auto day = [](int d) { return DateTime::fromParts(2026, 3, d, 12, 0, 0, 0, DateTimeKind::Utc); };
  // The date is written as year, month and day in one number: 20260314 is 14 March 2026. A file
  // from noon on the 14th counts as too old, as the day must be strictly later; one from the 15th
  // is used. With 0 there is no date to beat, and a file of any age will do.
  const std::vector<Case> cases{{"no date, no file", 0, std::nullopt, true},
                                {"no date, a file of long ago", 0, day(1), false},
                                {"written on the list's day", 20260314, day(14), true},
                                {"written the day after", 20260314, day(15), false}};
  enterTitle();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own address, so neither its file nor its requests mix with those of the
    // case before.
    const std::string url = "https://gear.example/" + std::to_string(n++) + ".png";
    // The web answers with a 3x3 picture and the cache holds a 2x2 one, so the width tells where
    // the result came from.
    http.respond(url, FakeHttpClient::answer("3x3"));
    if (c.written) cache(url, "2x2", *c.written);
    auto download =
        ZibboUtilities::getCachedWWW(title(), url, kFolder, url, std::numeric_limits<double>::max(), c.cacheDateID);
    ASSERT_NE(download, nullptr);
    // The download finishes only as the queued work runs, so its result is read after settle().
    settle();
    ASSERT_TRUE(download->isDone);
    EXPECT_TRUE(download->result.ok()) << download->result.error;
    EXPECT_EQ(download->fromWeb, c.fromWeb);
    EXPECT_EQ(requestsFor(url), c.fromWeb ? 1u : 0u);
    EXPECT_EQ(download->result.texture.width, c.fromWeb ? 3 : 2);
    // What came from the web is what the cache holds now.
    EXPECT_EQ(folder.readAllText(cacheFile(url)), c.fromWeb ? "3x3" : "2x2");
  }
}

TEST_F(Merchandise, TheCacheIsEmptiedWhenItHoldsMoreFilesThanAllowed) {
  // Twenty files are the limit and stay. One more empties the whole folder, not just the surplus,
  // but the folder itself remains.
  for (int files : {20, 21}) {
    SCOPED_TRACE(files);
    // Clears what the previous pass left; otherwise its 20 files would be counted again.
    folder.deleteFolder(kFolder);
    folder.createFolder(kFolder);
    for (int i = 0; i < files; ++i) folder.writeAllText(std::string(kFolder) + "/f" + std::to_string(i), "1x1");
    enterTitle();
    EXPECT_EQ(folder.listFiles(kFolder).size(), files > 20 ? 0u : 20u);
    EXPECT_TRUE(folder.folderExists(kFolder));
  }
}

TEST_F(Merchandise, TheStripShowsTheGearTextThenThePicturesThatArrivedInListOrder) {
  http.respond("https://gear.example/a.png", FakeHttpClient::answer("4x4"));
  http.respond("https://gear.example/b.png", FakeHttpClient::failure(HttpFailure::HttpStatus, "not found", 404));
  http.respond("https://gear.example/c.png", FakeHttpClient::answer("5x5"));
  list({item("https://gear.example/a.png", "https://shop.example/a"),
        item("https://gear.example/b.png", "https://shop.example/b"),
        item("https://gear.example/c.png", "https://shop.example/c")});
  enterTitle();
  settle();
  ASSERT_TRUE(slider().MerchListSetup);
  // The gear entry comes first without needing a picture. The item whose picture answered 404 is
  // left out, and the rest keep their order.
  EXPECT_EQ(entryPages(), (std::vector<std::string>{RemoteConfigSettings::ZibboGearUrl(), "https://shop.example/a",
                                                    "https://shop.example/c"}));
  StoreAdEntry* first = slider().storeAdEntries.front().get();
  EXPECT_EQ(first->TextInsteadOfImage->text(), "Get\nZibbo\nGear!");
  EXPECT_EQ(first->itemName, "ZibboGear");
  // The play menu shows it in the logo's place.
  title().showMerchandise(true);
  EXPECT_TRUE(active(slider().MerchContainerScrollView));
  EXPECT_FALSE(active(title().generalUILogo));

  opener.clearOpened();
  // Index 2 is item c: the gear text is 0, a is 1, and the failed b leaves no gap.
  slider().storeAdEntries[2]->OnClick();
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://shop.example/c"}));
  EXPECT_EQ(analytics.eventCount("zibbo_gear_click"), 1u);
}

TEST_F(Merchandise, NoStripWithoutAPictureOrAReadableList) {
  struct Case {
    const char* name;
    std::string list;
  };
  http.respond("https://gear.example/x.png", FakeHttpClient::failure(HttpFailure::HttpStatus, "gone", 410));
  // A picture that arrives but is no picture.
  http.respond("https://gear.example/y.png", FakeHttpClient::answer("<html>"));
  // In the first case each of the three items fails in its own way: a 410 answer, bytes that are
  // no picture, and no picture address at all.
  const std::vector<Case> cases{
      {"no picture arrives",
       R"({"ItemAttributesArray":[{"imageURL":"https://gear.example/x.png"},{"imageURL":"https://gear.example/y.png"},{"itemURL":"https://shop.example/no-picture"}]})"},
      {"empty list", R"({"ItemAttributesArray":[]})"},
      {"not JSON", "{ItemAttributesArray:"},
      {"no array", R"({"Items":[{"imageURL":"https://gear.example/a.png"}]})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remote.setActiveValue("StoreItems", c.list);
    enterTitle();
    settle();
    EXPECT_FALSE(slider().MerchListSetup);
    EXPECT_TRUE(slider().storeAdEntries.empty());
    // Even when the merchandise is asked for, an unset strip stays hidden and the logo keeps its
    // place.
    title().showMerchandise(true);
    EXPECT_FALSE(active(slider().MerchContainerScrollView));
    EXPECT_TRUE(active(title().generalUILogo));
  }
}

TEST_F(Merchandise, ACorruptCacheFileIsDeletedAndFetchedAtTheNextStart) {
  const std::string url = "https://gear.example/mug.png";
  http.respond(url, FakeHttpClient::answer("6x6"));
  // The item carries no date, so this old file is accepted and its bytes are read instead of the
  // web being asked.
  cache(url, "not a picture", DateTime::fromParts(2026, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc));
  list({item(url, "https://shop.example/mug")});
  enterTitle();
  settle();
  // The first visit only deletes the unreadable file: it makes no request, and without a picture
  // there is no strip.
  EXPECT_FALSE(folder.fileExists(cacheFile(url)));
  EXPECT_EQ(requestsFor(url), 0u);
  EXPECT_FALSE(slider().MerchListSetup);

  // With the file gone, the second visit finds nothing cached, fetches the picture once and stores
  // it.
  enterTitle();
  settle();
  EXPECT_EQ(requestsFor(url), 1u);
  EXPECT_EQ(folder.readAllText(cacheFile(url)), "6x6");
  EXPECT_TRUE(slider().MerchListSetup);
}

TEST_F(Merchandise, EveryKeyHasOneFileDirectlyInTheCacheFolder) {
  // "???" is "Pz8/" in Base64: the slash cannot stay in a file name.
  EXPECT_EQ(ZibboUtilities::CacheFileName("???"), "Pz8_");
  // The plus sign of Base64 is allowed in a file name and stays.
  EXPECT_EQ(ZibboUtilities::CacheFileName(">>>"), "Pj4+");
  // 21 characters of address, 275 of x and 4 of extension make 300. In Base64 that would be 400
  // characters, beyond the 255 that common file systems allow for a name, so a long key gets a
  // name of fixed length: "h-" and 64 hexadecimal digits.
  const std::string url = "https://gear.example/" + std::string(300 - 21 - 4, 'x') + ".png";
  ASSERT_EQ(url.size(), 300u);
  http.respond(url, FakeHttpClient::answer("2x2"));
  list({item(url, "https://shop.example/long")});
  enterTitle();
  settle();
  const auto files = folder.listFiles(kFolder);
  ASSERT_EQ(files.size(), 1u);
  // rfind with position 0 can only match at the start, so this checks the prefix.
  EXPECT_EQ(files[0].rfind("h-", 0), 0u);
  EXPECT_EQ(files[0].size(), 2u + 64u);
  EXPECT_EQ(files[0].find_first_not_of("0123456789abcdef", 2), std::string::npos);
  EXPECT_TRUE(slider().MerchListSetup);
}

TEST_F(Merchandise, TheListIsNotReadWhileTheStoreIsSwitchedOff) {
  remote.setActiveValue("ShowStore", "false");
  http.respond("https://gear.example/a.png", FakeHttpClient::answer("4x4"));
  list({item("https://gear.example/a.png", "https://shop.example/a")});
  enterTitle();
  settle();
  // A list and a picture are both on offer, so an empty storeItems and zero requests show that the
  // switch is asked before either is touched.
  EXPECT_FALSE(slider().storeItems.has_value());
  EXPECT_EQ(http.requestCount(), 0u);
}

}  // namespace
}  // namespace zibbo
