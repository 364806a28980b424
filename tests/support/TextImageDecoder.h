#pragma once
// An ImageDecoder for tests: the bytes "WxH" are a W by H picture, anything else is none.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/ImageDecoder.h"

namespace zibbo::test {

class TextImageDecoder final : public ImageDecoder {
 public:
  std::optional<Image> decode(std::span<const std::uint8_t> bytes) const override {
    const std::string s(bytes.begin(), bytes.end());
    const auto x = s.find('x');
    if (x == std::string::npos || x == 0) return std::nullopt;
    return Image(std::stoi(s.substr(0, x)), std::stoi(s.substr(x + 1)));
  }
};

}  // namespace zibbo::test
