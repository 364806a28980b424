/*
 * Looks embedded files up by exact, case-sensitive name in a table defined elsewhere, scanning it
 * from the start. The views returned refer to the table's bytes and copy nothing.
 */
#include "core/data/Data.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace data::embedded {
struct Entry {
  const char* name;
  std::string_view bytes;
};
// The extern gives these constants external linkage, which const objects at namespace scope lack
// by default.
extern const Entry entries[];
extern const std::size_t entryCount;
}  // namespace data::embedded

namespace data {

namespace {
// Names written with backslashes (as on Windows) find the same file as with slashes.
const embedded::Entry* find(std::string_view name) {
  std::string normalised;
  if (name.find('\\') != std::string_view::npos) {
    normalised.assign(name);
    for (char& c : normalised)
      if (c == '\\') c = '/';
    // From here name points into normalised, which therefore has to outlive the search.
    name = normalised;
  }
  for (std::size_t i = 0; i < embedded::entryCount; ++i) {
    if (name == embedded::entries[i].name) return &embedded::entries[i];
  }
  return nullptr;
}
}  // namespace

std::string_view get(std::string_view name) {
  const auto* e = find(name);
  // An empty file gives the same result as an absent one; has() tells them apart.
  return e ? e->bytes : std::string_view{};
}

bool has(std::string_view name) { return find(name) != nullptr; }

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < embedded::entryCount; ++i) out.emplace_back(embedded::entries[i].name);
  return out;
}

}  // namespace data
