#pragma once
// The daily leaderboard panel: the rows of one date, best score first, in a vertical scroll
// view that opens at the player's own row, and the status texts of the sliding menu's panel
// (log in, loading, no scores).
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameObject;
class RectTransform;
class ScrollRect;
class UiText;

class Leaderboards : public Component {
 public:
  // The scene names a panel is looked up by, in order.
  static constexpr const char* kSlidingMenuPanelName = "Game of the day panel";
  static constexpr const char* kOldPanelName = "Game of the day pannel";
  static constexpr const char* kGameOverPanelName = "GODGameLeaderboard";
  static constexpr const char* kDateSelectorName = "Date selector Panel";
  static constexpr std::string_view kSlidingMenuRowName = "ScoreEntrySlidingMenu";

  // The row template's resource path; its last step is the row's name.
  std::string leaderboardEntryTemplate;
  Ref<ScrollRect> leaderboardScrollrect;
  Ref<UiText> NoScoresText;
  Ref<UiText> LoginText;
  Ref<UiText> LoadingText;
  Ref<RectTransform> leaderboardGrid;

  // The panel of the first active scene object of the names above, or none.
  static Leaderboards* GetLeaderboardFromScene();
  // Has the scene's active "DailyGameLeaderboard" show and listen to the date's scores.
  void GetLeaderboardByDate(std::string_view dateTosearch);
  // The same for today.
  void GetLeaderboard();

  // Removes the rows; the sliding menu's panel also shows loading or login.
  void ClearLeaderBoardEntriesGUI();
  // Draws the run's table for the date, unless the date selector shows another date. A draw
  // asked for while one is under way is skipped.
  void DrawSocialLeaderBoard(std::string_view leaderBoardDate);

  // Where the scroll view opens (1 top, 0 bottom) for the player's row `playerRow` of `rows`
  // (`rows` itself when the player has none).
  static float ScrollPosition(int playerRow, int rows);

  // Clears and draws the date last asked for.
  void OnEnable() override;
  // Rows out of the scroll view's sight are not drawn.
  void LateUpdate() override;

  // A panel named `name` stretched over `parent`, drawing rows of the template at that path
  // (LeaderboardEntry's), with its scroll view, grid and status texts.
  static Leaderboards& Create(GameObject& parent, std::string name, std::string_view rowTemplate);

 private:
  std::string_view rowName() const;
  void showStatus(UiText* shown);

  struct DrawnRow {
    Ref<GameObject> row;
    bool shown = true;
  };
  std::vector<DrawnRow> rows_;
  bool drawing_ = false;
};

}  // namespace zibbo
