#pragma once
// The end-of-game screen's layout on the play screen: the score overview (a sliding panel of
// the 2D toolkit), the daily game's overview with its leaderboard (on the UI root), the
// high-score name entry, and the daily leaderboard's scene object; each button is bound to
// its operation of GameCompleteManager.
#include <string>

namespace zibbo {

class GameCompleteManager;
class GameObject;
class Scene;

class GameCompleteLayout {
 public:
  static constexpr const char* kOverviewName = "panel game overview";
  static constexpr const char* kGameOfTheDayOverviewName = "panel god game overview";

  // `uiRoot` is the object of the scene's UI root; the 2D panels draw from `baseOrder` on.
  static GameCompleteManager& Build(Scene& scene, GameObject& uiRoot, int baseOrder);

  GameCompleteLayout() = delete;
};

}  // namespace zibbo
