/*
 * Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte "é" advances
 * once.
 */
#include "engine/FixedAdvanceMeasurer.h"

namespace zibbo {

float FixedAdvanceMeasurer::width(std::string_view utf8, float size, bool /*bold*/) const {
  int characters = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  return static_cast<float>(characters) * size * advance_;
}

}  // namespace zibbo
