#pragma once
// The story quest, one object for the whole run. Only its level and the aiming lesson's title
// are here so far; the quest's rules come later.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zibbo {

class StoryQuest {
 public:
  static constexpr std::string_view AIM_THEN_TAP_TO_FIRE_TEXT = "1. AIM \n2. TAP to fire";
  static constexpr std::string_view HOLD_THEN_RELEASE_TO_FIRE_TEXT = "HOLD to aim.\nRELEASE to shoot";

  // Made on first use, never empty.
  static StoryQuest& Instance();

  // The saved 0-based level; players see level + 1.
  std::int32_t level() const;
  void setLevel(std::int32_t value);

  // Words the first lesson's title for the saved control scheme.
  void UpdateTutorialAimTitle();

  // The first levels use the classic art set only.
  bool IsClassicZibbos() const;
  // From level 180 until the quest is complete, the two art sets are mixed.
  bool getMixMode() const;

  // The tip titles of the lesson levels.
  static std::array<std::string, 8>& titles();

 private:
  StoryQuest() = default;
};

}  // namespace zibbo
