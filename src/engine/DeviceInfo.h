#pragma once
// Facts about the device the game reports: app version, model, name, class, operating system,
// system language and the current UTC offset (read from the Clock on every call). Headless
// runs use fixed values, so tests and pictures never depend on the machine.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace zibbo {

class Clock;

class DeviceInfo {
 public:
  using Environment = std::function<std::optional<std::string>(const char* name)>;

  static constexpr std::string_view kDeviceType = "Desktop";

  // The machine's own facts; `environment` (the process environment when empty) gives the
  // locale variables.
  static DeviceInfo fromSystem(const Clock& clock, const Environment& environment = {});
  // Fixed facts for headless runs.
  static DeviceInfo headless(const Clock& clock);
  // Facts the caller gives (tests of what the game reports about a device).
  static DeviceInfo withFacts(const Clock& clock, std::string model, std::string name, std::string os,
                              std::string language = "English");

  // The game's language name for a locale such as "pt_BR.UTF-8" ("Portuguese"): "English" for
  // none, "C" or "POSIX", "Unknown" for a language the game has no name for.
  static std::string languageFromLocale(std::string_view locale);
  // The first locale of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set, by that name.
  static std::string languageFromEnvironment(const Environment& environment);

  static std::string appVersion();
  const std::string& deviceModel() const { return model_; }
  const std::string& deviceName() const { return name_; }
  std::string_view deviceType() const { return kDeviceType; }
  const std::string& operatingSystem() const { return os_; }
  const std::string& systemLanguage() const { return language_; }
  std::int64_t utcOffsetSeconds() const;
  // Local time minus UTC, the fraction of a minute cut off towards zero.
  std::int64_t utcOffsetMinutes() const { return utcOffsetSeconds() / 60; }
  DateTime localNow() const;

 private:
  DeviceInfo(const Clock& clock, std::string model, std::string name, std::string os, std::string language);
  const Clock* clock_;
  std::string model_;
  std::string name_;
  std::string os_;
  std::string language_;
};

}  // namespace zibbo
