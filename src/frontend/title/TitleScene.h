#pragma once
// The scene "Top Level Menu", the classic title screen: over the menus' sky, the general frame
// (logo, coins, music and sound, About), Tobb, the main menu and the play menu of sliding
// buttons; in the UI over them the merchandise strip, the daily-game button and panel, the
// about panel, the how-to-play pages, the resume question, the prompts, the splash picture,
// the privacy opt-in and the loading text; the bonus panel over everything; and the daily
// game's leaderboard object, inactive until the opt-in is done.
#include <string_view>

namespace zibbo {

class Scene;

class TitleScene {
 public:
  static constexpr const char* kName = "Top Level Menu";
  static constexpr std::string_view kSetLabelSheet = "Title/label zibbo set";
  static constexpr std::string_view kDifficultyLabelSheet = "Title/label difficulty";
  static constexpr std::string_view kControlsLabelSheet = "Title/label controls";
  // The bonus panel draws on a layer of its own, over the UI.
  static constexpr int kPanelLayer = 12;

  static void Build(Scene& scene);
};

}  // namespace zibbo
