#pragma once
// The scene "MainSlidingMenu": the story-quest main menu. A pager of four pages (daily game,
// arcade, home, more games) between a top bar with the lives, coins and settings and a bottom
// navigation bar; the walkthrough panel over it; the pre-game, out-of-lives and settings popups;
// the bonus panel over everything; and the daily game's leaderboard object, inactive.
namespace zibbo {

class Scene;

class MainSlidingMenuScene {
 public:
  static constexpr const char* kName = "MainSlidingMenu";
  // The bonus panel draws on a layer of its own, over the UI.
  static constexpr int kPanelLayer = 12;
  static constexpr float kTopBarHeight = 104;
  static constexpr float kNavBarHeight = 128;

  static void Build(Scene& scene);
};

}  // namespace zibbo
