#pragma once
// The game's one palette: the characters' own colours, the shared darks and lights, and the
// colour arithmetic every painter uses so that shading stays in the same family of hues.
#include <cstdint>

#include "core/Enums.h"
#include "engine/Vec.h"

namespace zibbo {

class Palette {
 public:
  static Color hex(std::uint32_t rgb, float alpha = 1.0f);
  static Color mix(Color a, Color b, float t);
  // Towards white (amount > 0) or towards a deep, slightly cool shadow (amount < 0).
  static Color shade(Color c, float amount);
  // Relative luminance, 0..1.
  static float luminance(Color c);

  // The body colour of each piece type (1..11); the set only changes the treatment.
  static Color character(ZibboTypeEnum type);

  // Shared tones.
  static Color ink();    // outlines and pupils
  static Color night();  // deep background blue
  static Color cream();  // eye whites and highlights, warmer than white
  static Color gold();   // coins, stars, rewards
  static Color mouth();  // inside of open mouths
  static Color tongue();
  static Color blush();
  static Color uiBlue();  // buttons, as the menus' theme uses
  static Color uiGreen();
  static Color uiRed();
  static Color uiGrey();
  static Color uiYellow();
  static Color uiSlate();  // panels and navigation
};

}  // namespace zibbo
