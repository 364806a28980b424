// Device facts: the language names from locales, fixed headless facts, the offset from the clock.
#include <gtest/gtest.h>

#include <map>

#include "core/Clock.h"
#include "engine/DeviceInfo.h"

namespace zibbo {
namespace {

TEST(DeviceInfo, LanguageFromLocale) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // An encoding after the dot and a modifier after the @ are ignored, either separator works, and
  // letter case does not matter. Different codes may share a name, as nb and nn do. For zh the
  // region decides: CN and SG are simplified, TW and HK traditional, and no region gives plain
  // Chinese. C, POSIX and an empty locale mean English, whereas a code without a name gives
  // Unknown.
  const Case cases[] = {
      {"en_US.UTF-8", "English"},
      {"de_DE.UTF-8", "German"},
      {"pt_BR", "Portuguese"},
      {"fr", "French"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"nn_NO", "Norwegian"},
      {"sr_RS@latin", "SerboCroatian"},
      {"hr_HR", "SerboCroatian"},
      {"he_IL", "Hebrew"},
      {"iw_IL", "Hebrew"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh-SG", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"ES_es", "Spanish"},
      {"uk_UA", "Ukrainian"},
      {"vi_VN", "Vietnamese"},
      {"eu_ES", "Basque"},
      {"fo_FO", "Faroese"},
      {"C", "English"},
      {"C.UTF-8", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"tlh", "Unknown"},
      {"sw_KE", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceInfo::languageFromLocale(c.locale), c.language) << c.locale;
}

TEST(DeviceInfo, LanguageFromEnvironmentTakesTheFirstSetVariable) {
  std::map<std::string, std::string> env;
  // The map is captured by reference, so each change below is seen by the next call. An unset
  // variable gives no value, which differs from one set to an empty string.
  auto lookup = [&](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  EXPECT_EQ(DeviceInfo::languageFromEnvironment(lookup), "English");
  env["LANG"] = "fr_FR.UTF-8";
  EXPECT_EQ(DeviceInfo::languageFromEnvironment(lookup), "French");
  // LANG stays set, so Italian shows that LC_MESSAGES is asked before it.
  env["LC_MESSAGES"] = "it_IT.UTF-8";
  EXPECT_EQ(DeviceInfo::languageFromEnvironment(lookup), "Italian");
  env["LC_ALL"] = "";  // set but empty counts as unset
  EXPECT_EQ(DeviceInfo::languageFromEnvironment(lookup), "Italian");
  // LANGUAGE may hold a list separated by colons; its first entry, ja_JP, gives the answer, and it
  // wins over LC_MESSAGES.
  env["LANGUAGE"] = "ja_JP:en_US";
  EXPECT_EQ(DeviceInfo::languageFromEnvironment(lookup), "Japanese");

  FakeClock clock;
  EXPECT_EQ(DeviceInfo::fromSystem(clock, lookup).systemLanguage(), "Japanese");
}

TEST(DeviceInfo, HeadlessFactsAreFixed) {
  FakeClock clock;
  const DeviceInfo a = DeviceInfo::headless(clock);
  EXPECT_EQ(a.deviceType(), "Desktop");
  EXPECT_EQ(a.systemLanguage(), "English");
  EXPECT_EQ(DeviceInfo::appVersion(), "1.0.0");
  // The values themselves are left open for model, name and operating system. They just have to be
  // filled and equal between two separately built objects.
  const DeviceInfo b = DeviceInfo::headless(clock);
  EXPECT_EQ(a.deviceModel(), b.deviceModel());
  EXPECT_EQ(a.deviceName(), b.deviceName());
  EXPECT_EQ(a.operatingSystem(), b.operatingSystem());
  EXPECT_FALSE(a.deviceModel().empty());
  EXPECT_FALSE(a.deviceName().empty());
  EXPECT_FALSE(a.operatingSystem().empty());
}

TEST(DeviceInfo, SystemFactsAreFilled) {
  FakeClock clock;
  // No lookup is passed and the answers depend on the machine, so most checks ask just for some
  // text. A language of Unknown would pass too.
  const DeviceInfo d = DeviceInfo::fromSystem(clock);
  EXPECT_EQ(d.deviceType(), "Desktop");
  EXPECT_FALSE(d.deviceModel().empty());
  EXPECT_FALSE(d.deviceName().empty());
  EXPECT_FALSE(d.operatingSystem().empty());
  EXPECT_FALSE(d.systemLanguage().empty());
}

TEST(DeviceInfo, OffsetFollowsTheClock) {
  // 7200 seconds are 120 minutes, so 12:00 on the clock reads as 14:00 local time.
  FakeClock clock(DateTime::fromParts(2026, 1, 1, 12, 0, 0), 2 * 3600);
  const DeviceInfo d = DeviceInfo::headless(clock);
  EXPECT_EQ(d.utcOffsetMinutes(), 120);
  EXPECT_EQ(d.localNow(), DateTime::fromParts(2026, 1, 1, 14, 0, 0));
  // The offset is changed after d was built and d must follow. 5 h 30 min 59 s are 19859 seconds,
  // or 330.98 minutes; cutting towards zero gives -330, where rounding down would give -331.
  clock.setUtcOffsetSeconds(-(5 * 3600 + 30 * 60 + 59));  // a fraction of a minute is cut off
  EXPECT_EQ(d.utcOffsetSeconds(), -19859);
  EXPECT_EQ(d.utcOffsetMinutes(), -330);
  // 20730 seconds are 345.5 minutes, cut to 345.
  clock.setUtcOffsetSeconds(5 * 3600 + 45 * 60 + 30);
  EXPECT_EQ(d.utcOffsetMinutes(), 345);
}

}  // namespace
}  // namespace zibbo
