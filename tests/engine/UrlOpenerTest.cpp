// Which links open, what store links become, and what a headless or window run does with them.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "engine/UrlOpener.h"

namespace zibbo {
namespace {

TEST(UrlOpener, OpenableLinksAndStoreMapping) {
  struct Case {
    const char* given;
    const char* opened;
  };
  // Web and mail links pass as given apart from outer spaces, and the scheme is matched whatever
  // its case. For market links, details and dev go under store/apps/ while search goes directly
  // under store/. The itms schemes are just exchanged for https, keeping host, path and query.
  const Case cases[] = {
      {"https://zibbo.example/gear", "https://zibbo.example/gear"},
      {"http://zibbo.example/", "http://zibbo.example/"},
      {"HTTPS://Zibbo.example/", "HTTPS://Zibbo.example/"},
      {"  https://zibbo.example/  ", "https://zibbo.example/"},
      {"mailto:support@zibbo.example?subject=Zibbo%20App%20Feedback&body=Version%3A%20%271.0.0%27",
       "mailto:support@zibbo.example?subject=Zibbo%20App%20Feedback&body=Version%3A%20%271.0.0%27"},
      {"market://details?id=com.example.zibbo", "https://play.google.com/store/apps/details?id=com.example.zibbo"},
      {"MARKET://details?id=X", "https://play.google.com/store/apps/details?id=X"},
      {"market://search?q=zibbo", "https://play.google.com/store/search?q=zibbo"},
      {"market://dev?id=123", "https://play.google.com/store/apps/dev?id=123"},
      {"itms-apps://itunes.apple.com/app/id123?action=write-review",
       "https://itunes.apple.com/app/id123?action=write-review"},
      {"itms://itunes.apple.com/app/id123", "https://itunes.apple.com/app/id123"},
      {"amzn://apps/android?p=com.example.zibbo", "https://www.amazon.com/gp/mas/dl/android?p=com.example.zibbo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // Comparing whole optionals makes a refused link fail the check instead of reading a value
    // that is not there.
    EXPECT_EQ(UrlOpener::resolve(c.given), std::optional<std::string>(c.opened));
  }
}

TEST(UrlOpener, OtherLinksAreRefusedAndLogged) {
  // Refusal has several grounds: a scheme that is not on the list, a market action without a
  // mapping, a known scheme with nothing after it, no scheme at all, blank text, and a line break
  // inside an otherwise good https link.
  const char* refused[] = {
      "ftp://example.com/",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "market://launch?id=X",
      "fb://profile/1",
      "zibbo://load_game",
      "www.example.com",
      "http://",
      "mailto:",
      "itms-apps://",
      "",
      "   ",
      "https://example.com/\nrm -rf",
  };
  UrlOpener opener;
  int launched = 0;
  // The comma operator counts the call and then returns true, so a link that slipped through would
  // show both in the count and in openURL's result.
  opener.setLauncher([&](const std::string&) { return ++launched, true; });
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    // A new capture for each link, so that an earlier refusal's message cannot satisfy the check
    // for a later one.
    log::Capture capture;
    EXPECT_FALSE(UrlOpener::resolve(url));
    EXPECT_FALSE(opener.openURL(url));
    EXPECT_TRUE(capture.contains("UrlOpener: refused"));
  }
  EXPECT_EQ(launched, 0);
  EXPECT_TRUE(opener.opened().empty());
}

TEST(UrlOpener, HeadlessRecordsAndLogsOnly) {
  UrlOpener opener;
  EXPECT_TRUE(opener.headless());
  log::Capture capture;
  // With no launcher set, opening still counts as success, and what is recorded is the mapped link
  // rather than the one given.
  EXPECT_TRUE(opener.openURL("market://details?id=X"));
  EXPECT_TRUE(opener.openURL("mailto:a@b.example"));
  EXPECT_EQ(opener.opened(),
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=X", "mailto:a@b.example"}));
  EXPECT_TRUE(capture.contains("headless"));
  opener.clearOpened();
  EXPECT_TRUE(opener.opened().empty());
}

TEST(UrlOpener, LauncherGetsTheMappedLink) {
  UrlOpener opener;
  std::vector<std::string> launched;
  bool succeed = true;
  // The launcher reads succeed by reference, so changing the variable later makes the same
  // launcher fail.
  opener.setLauncher([&](const std::string& url) {
    launched.push_back(url);
    return succeed;
  });
  EXPECT_FALSE(opener.headless());
  EXPECT_TRUE(opener.openURL("itms-apps://apps.apple.com/app/id1"));
  succeed = false;
  log::Capture capture;
  EXPECT_FALSE(opener.openURL("https://down.example/"));
  EXPECT_TRUE(capture.contains("could not launch"));
  // The failed link is in the list once: it did reach the launcher and was not tried again.
  EXPECT_EQ(launched, (std::vector<std::string>{"https://apps.apple.com/app/id1", "https://down.example/"}));
}

}  // namespace
}  // namespace zibbo
