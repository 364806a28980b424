/*
 * Samples the stops at 256 even steps while a gradient is built, so a later lookup is one table
 * read. Stops must come in rising order of position, and an empty list throws.
 */
#include "art/Gradient.h"

#include <stdexcept>
#include <vector>

namespace zibbo {

Gradient::Gradient(std::initializer_list<Stop> stops) {
  const std::vector<Stop> s(stops);
  if (s.empty()) throw std::logic_error("Gradient:create");
  for (std::size_t i = 0; i < kSize; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(kSize - 1);
    // k ends on the last stop at or before t: with stops 0, 0.6 and 1, t = 0.8 gives k = 1 and u =
    // 0.5.
    std::size_t k = 0;
    while (k + 1 < s.size() && s[k + 1].at <= t) ++k;
    if (t <= s.front().at) {
      table_[i] = PremulColor::from(s.front().color);
    } else if (k + 1 >= s.size()) {
      table_[i] = PremulColor::from(s.back().color);
    } else {
      const float span = s[k + 1].at - s[k].at;
      const float u = span > 0 ? (t - s[k].at) / span : 1.0f;
      table_[i] = PremulColor::lerp(PremulColor::from(s[k].color), PremulColor::from(s[k + 1].color), u);
    }
  }
}

}  // namespace zibbo
