#pragma once
// The three boosters a pre-game popup offers, in the order the popups handle them, with their
// storage names and the texts of their refusals.
#include <array>
#include <string_view>

#include "core/Enums.h"

namespace zibbo {

struct PreGameBooster {
  GoodieTypes kind;
  std::string_view storageName;
  std::string_view arcadeOutOfText;
  std::string_view storyOutOfText;
  std::string_view storyNotAllowedText;
};

inline constexpr std::string_view kBoosterUnavailableTitle = "Booster Unavailable";

inline constexpr std::array<PreGameBooster, 3> kPreGameBoosters{{
    {GoodieTypes::BOMB_BOOSTER, "bomb_booster", "You're out of Bombs", "You're out of Bombs",
     "You can't use Bombs on this level"},
    {GoodieTypes::WILDCARD_BOOSTER, "wildcard_booster", "You're out of Wildcards", "You're out of Wild Cards",
     "You can't use Wild Cards on this level"},
    {GoodieTypes::JOKER_BOOSTER, "joker_booster", "You're out of Rowbuilders", "You're out of Row Builders",
     "You can't use Row Builders on this level"},
}};

}  // namespace zibbo
