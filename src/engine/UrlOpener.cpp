/*
 * Turns a requested link into one that may be opened, or refuses it, and passes accepted links to
 * the launcher. resolve() does the checking without touching any state: trim, reject control
 * characters, rewrite store links, then test the scheme. openURL() adds the logging, the record of
 * accepted links and the launch.
 */
#include "engine/UrlOpener.h"

#include <algorithm>
#include <array>

#include "core/Log.h"

namespace zibbo {

namespace {

// The prefix must be lower case, because startsWithNoCase() lowers only the text it is compared
// with.
struct StoreLink {
  std::string_view prefix;  // lower case
  std::string_view page;
};

// The rest of the link after the prefix is kept as it is.
constexpr std::array<StoreLink, 7> kStoreLinks{{
    {"market://details?", "https://play.google.com/store/apps/details?"},
    {"market://search?", "https://play.google.com/store/search?"},
    {"market://dev?", "https://play.google.com/store/apps/dev?"},
    {"itms-apps://", "https://"},
    {"itms-appss://", "https://"},
    {"itms://", "https://"},
    {"amzn://apps/android?", "https://www.amazon.com/gp/mas/dl/android?"},
}};

// The test runs on the rewritten link, so each store page has to begin with one of these too.
constexpr std::array<std::string_view, 3> kOpenable{"http://", "https://", "mailto:"};

bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    // Lowers A to Z by hand, so the result does not depend on the locale and other bytes must
    // match exactly.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::string> UrlOpener::resolve(std::string_view url) {
  while (!url.empty() && isBlank(url.front())) url.remove_prefix(1);
  while (!url.empty() && isBlank(url.back())) url.remove_suffix(1);
  // The cast matters where char is signed: bytes from 0x80 up would be negative and read as
  // control characters, refusing UTF-8 text.
  if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return std::nullopt;

  std::string link(url);
  for (const auto& store : kStoreLinks) {
    if (startsWithNoCase(link, store.prefix)) {
      link = std::string(store.page) + link.substr(store.prefix.size());
      break;
    }
  }
  for (auto scheme : kOpenable)
    if (startsWithNoCase(link, scheme) && link.size() > scheme.size()) return link;
  return std::nullopt;
}

bool UrlOpener::openURL(std::string_view url) {
  auto link = resolve(url);
  if (!link) {
    log::warning("UrlOpener: refused \"" + std::string(url) + "\": only http, https, mailto and store links open");
    return false;
  }
  // Recorded before the launch, so a link whose launch fails is still listed.
  opened_.push_back(*link);
  if (!launcher_) {
    log::info("UrlOpener: open \"" + *link + "\" (headless, not launched)");
    return true;
  }
  log::info("UrlOpener: open \"" + *link + "\"");
  if (launcher_(*link)) return true;
  log::warning("UrlOpener: could not launch \"" + *link + "\"");
  return false;
}

}  // namespace zibbo
