#pragma once
// The menus' fixed counts, the difficulty names by value, and the fog angles and background
// tile positions the menu scenes share, so that their effects go on where they were when the
// player moves between scenes. The positions live for the run and are not saved.
#include <array>
#include <string_view>

namespace zibbo {

class AppSettings {
 public:
  static constexpr int NB_LEVELS = 5;
  static constexpr int NB_DIFFICULTY_LEVELS = 5;
  static constexpr int NB_MODES = 3;
  static constexpr int NB_HIGHSCORES = 3;

  // By difficulty value 0..4.
  static constexpr std::array<std::string_view, NB_DIFFICULTY_LEVELS> diffNameLookup{"child", "easy", "medium", "hard",
                                                                                     "evil"};

  static constexpr float kBgStar1Start = 0.0f;
  static constexpr float kBgStar2Start = 10.24f;

  static float blueFogAngle;
  static float redFogAngle;
  static float bgStar1;
  static float bgStar2;

  AppSettings() = delete;
};

}  // namespace zibbo
