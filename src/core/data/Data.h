#pragma once
// Built-in data (boards, goods catalogue), embedded into the binary at build time.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// The bytes of a file of data/ by its path relative to that folder (slashes or backslashes between
// folders); empty when absent.
std::string_view get(std::string_view name);
bool has(std::string_view name);
std::vector<std::string> names();

}  // namespace data
