/*
 * Gathers what the game reports about the machine it runs on, using Linux files and POSIX calls.
 * fromSystem reads the facts once and puts a fixed value where a source gives nothing, while
 * headless and withFacts build the same object without asking the machine. The language goes from
 * the environment variables to a locale and from there to the game's name for it. Time is not
 * stored: it is asked of the Clock, whose address the object keeps.
 */
#include "engine/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>

#include "core/Clock.h"

#ifndef ZIBBO_APP_VERSION
#define ZIBBO_APP_VERSION "1.0.0"
#endif

namespace zibbo {

namespace {

// One language may have several codes. The codes have to be lower case, because the lookup lowers
// only the locale it is given.
struct LanguageCode {
  std::string_view code;
  std::string_view name;
};

// Two-letter codes (and the old ones some systems still use) to the game's names.
constexpr std::array<LanguageCode, 47> kLanguages{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"zh", "Chinese"},
}};

// Handles ASCII letters only, so the result does not depend on the process's own locale.
std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string trim(std::string s) {
  // Quotes go as well, since os-release values may be quoted: in "Linux" with its quotes the first
  // kept character is at 1 and the last at 5, so 5 characters stay.
  const auto first = s.find_first_not_of(" \t\r\n\"");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\"");
  return s.substr(first, last - first + 1);
}

std::string firstLine(const char* file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return trim(line);
}

std::string osReleaseName() {
  std::ifstream in("/etc/os-release");
  // rfind with position 0 can match only at the start of the line; the 12 cut off is the length of
  // "PRETTY_NAME=".
  for (std::string line; std::getline(in, line);)
    if (line.rfind("PRETTY_NAME=", 0) == 0) return trim(line.substr(12));
  return {};
}

}  // namespace

// Keeps only the address of the clock, which must therefore outlive this object and its copies.
DeviceInfo::DeviceInfo(const Clock& clock, std::string model, std::string name, std::string os, std::string language)
    : clock_(&clock),
      model_(std::move(model)),
      name_(std::move(name)),
      os_(std::move(os)),
      language_(std::move(language)) {}

std::string DeviceInfo::appVersion() { return ZIBBO_APP_VERSION; }

std::int64_t DeviceInfo::utcOffsetSeconds() const { return clock_->utcOffsetSeconds(); }

DateTime DeviceInfo::localNow() const { return clock_->localNow(); }

std::string DeviceInfo::languageFromLocale(std::string_view locale) {
  // "pt_BR.UTF-8" is cut at 2 and gives "pt"; with no separator end is npos and the whole text is
  // the code. "C.UTF-8" becomes "c" and so counts as English.
  const auto end = locale.find_first_of("_-.@");
  const std::string code = lower(locale.substr(0, end));
  if (code.empty() || code == "c" || code == "posix") return "English";
  if (code == "zh") {
    std::string region;
    // Only "_" or "-" introduces a region: "zh_TW.UTF-8" yields "tw", while "zh.UTF-8" has none
    // and stays plain "Chinese".
    if (end != std::string_view::npos && (locale[end] == '_' || locale[end] == '-')) {
      const auto rest = locale.substr(end + 1);
      region = lower(rest.substr(0, rest.find_first_of(".@")));
    }
    if (region == "cn" || region == "sg" || region == "hans") return "ChineseSimplified";
    if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return "ChineseTraditional";
    return "Chinese";
  }
  for (const auto& l : kLanguages)
    if (l.code == code) return std::string(l.name);
  return "Unknown";
}

std::string DeviceInfo::languageFromEnvironment(const Environment& environment) {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    auto value = environment(name);
    if (!value) continue;
    std::string_view v(*value);
    v = v.substr(0, v.find(':'));  // LANGUAGE lists several, best first
    // An empty value, or an empty first entry in a list, counts as unset and the next variable is
    // tried. "C" is not empty and ends the search with English.
    if (!v.empty()) return languageFromLocale(v);
  }
  return "English";
}

DeviceInfo DeviceInfo::fromSystem(const Clock& clock, const Environment& environment) {
  Environment env = environment ? environment : [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };

  std::string model = firstLine("/sys/class/dmi/id/product_name");
  if (model.empty()) model = "PC";

  // Zero-filled and one byte larger than the call may use, so the name ends in a zero even when
  // gethostname cuts it short.
  std::array<char, 256> host{};
  std::string name = ::gethostname(host.data(), host.size() - 1) == 0 ? std::string(host.data()) : std::string();
  if (name.empty()) name = "localhost";

  std::string os;
  struct utsname uts {};
  const std::string kernel = ::uname(&uts) == 0 ? std::string(uts.sysname) + " " + uts.release : std::string("Linux");
  const std::string release = osReleaseName();
  // A release "X" on kernel "Linux 6.1" reads "X (Linux 6.1)"; without a release name the kernel
  // stands alone.
  os = release.empty() ? kernel : release + " (" + kernel + ")";

  return DeviceInfo(clock, std::move(model), std::move(name), std::move(os), languageFromEnvironment(env));
}

DeviceInfo DeviceInfo::headless(const Clock& clock) {
  return DeviceInfo(clock, "Desktop PC", "Zibbo Headless", "Linux (headless)", "English");
}

DeviceInfo DeviceInfo::withFacts(const Clock& clock, std::string model, std::string name, std::string os,
                                 std::string language) {
  return DeviceInfo(clock, std::move(model), std::move(name), std::move(os), std::move(language));
}

}  // namespace zibbo
