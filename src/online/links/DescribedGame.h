#pragma once
// The link action "load_game": a whole saved game described by a link, written into the play
// screen's saved-game keys, which then opens on it. A link that breaks a rule writes nothing
// and says "OOPS!!!".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/Enums.h"
#include "online/links/VRXUtils.h"

namespace zibbo {

class bonusCongrats;

class DescribedGame {
 public:
  static constexpr std::string_view TITLE_INVALID = "OOPS!!!";
  static constexpr std::string_view TEXT_INVALID = "Something went wrong.";
  static constexpr std::string_view PLAY_SCENE = "Game";

  static void Load(const LinkParameters& parameters, bonusCongrats* congratsPanel);

  // The low 32 bits of (local ticks × 10000), in unsigned arithmetic.
  static std::uint32_t ClockSeed(DateTime localNow);
  // 117 mood codes drawn from a generator seeded with `seed`.
  static std::string RandomMoods(std::uint32_t seed);
  // A member's name in any letter case, or its number; blanks around it allowed.
  template <typename E>
  static std::optional<E> ReadEnum(std::string_view text);
  // A plain decimal number (sign, digits, one point); nothing for anything else.
  static std::optional<float> ReadDecimal(std::string_view text);

  DescribedGame() = delete;
};

}  // namespace zibbo
