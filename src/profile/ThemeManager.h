#pragma once
// The eleven colours of the sliding menu's colour theme. Reached only through
// Singleton<ThemeManager>::Instance().
#include "engine/Singleton.h"
#include "engine/Vec.h"

namespace zibbo {

class ThemeManager : public Singleton<ThemeManager> {
 public:
  enum class Theme { Light = 0, Dark = 1, ZibboRedood = 2 };

  // Sets every colour of the theme; a value outside the three changes nothing.
  void Init(Theme theme);

  // Transparent black until Init.
  Color MainBackground = Color::clear();
  Color MainText = Color::clear();
  Color SubText = Color::clear();
  Color ButtonBackground = Color::clear();
  Color ButtonText = Color::clear();
  Color NavBackground = Color::clear();
  Color NavMainText = Color::clear();
  Color NavSubText = Color::clear();
  Color NavButtonBackground = Color::clear();
  Color NavButtonText = Color::clear();
  Color NavButtonDisable = Color::clear();
};

}  // namespace zibbo
