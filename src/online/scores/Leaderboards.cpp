/*
 * Builds and maintains the on-screen list of one date's scores. Create wires a panel; a draw then
 * takes the date's entries from GameStateManager, sorts them, replaces the old rows with new ones
 * and scrolls towards the player's row. LateUpdate afterwards switches the renderers of rows off
 * and on as they leave and enter the viewport, using the rows_ list that clearing empties and
 * drawing fills. The row template's name and the presence of a date selector decide whether a
 * panel shows status texts and whether its rows are enlarged.
 */
#include "online/scores/Leaderboards.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/World.h"
#include "frontend/menu/GameOfTheDayDateSelector.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/GameStateManager.h"
#include "online/scores/LeaderboardEntry.h"
#include "online/social/SocialGraphUtil.h"
#include "online/social/SocialLogin.h"
#include "ui/RectTransform.h"
#include "ui/ScrollRectEx.h"
#include "ui/UiBuilder.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

// The sliding menu's grid cells are the rows as made; a scaled panel's are this much larger.
constexpr float kScale = 1.35f;
constexpr float kGridPadding = 6;

// Accepts null, so a panel without status texts can go through the same calls.
void setShown(UiText* text, bool shown) {
  if (text) text->gameObject().SetActive(shown);
}

// The text starts hidden; showStatus later decides which one is seen.
UiText& statusText(GameObject& parent, std::string name, std::string text) {
  UiText& t = UiBuilder::Text(parent, std::move(name), std::move(text), 30, Color::white());
  t.setBold(true);
  t.setShadow(Color{0, 0, 0, 0.45f}, {0, -2});
  t.gameObject().GetComponent<RectTransform>()->stretch(24, 0, 24, 0);
  t.gameObject().SetActive(false);
  return t;
}

}  // namespace

// The first name that finds an object decides: if that object has no Leaderboards component, the
// later names are not tried.
Leaderboards* Leaderboards::GetLeaderboardFromScene() {
  World* world = World::current();
  if (!world) return nullptr;
  for (const char* name : {kSlidingMenuPanelName, kOldPanelName, kGameOverPanelName})
    if (GameObject* object = world->Find(name)) return object->GetComponent<Leaderboards>();
  return nullptr;
}

// Only passes the request on; without the object or its component nothing happens.
void Leaderboards::GetLeaderboardByDate(std::string_view dateTosearch) {
  GameObject* object = world().Find(DailyGameLeaderboard::kObjectName);
  if (auto* board = object ? object->GetComponent<DailyGameLeaderboard>() : nullptr)
    board->RetrieveScoresByDateListener(dateTosearch);
}

void Leaderboards::GetLeaderboard() { GetLeaderboardByDate(DailyGameLeaderboard::GetTodaysEasternTimeDateAsString()); }

// For a path such as "a/b/Row" this gives "Row", and a path without a slash is returned whole. The
// result is a view into leaderboardEntryTemplate, so it must not be kept across a change of that
// string.
std::string_view Leaderboards::rowName() const {
  const std::string_view path = leaderboardEntryTemplate;
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// At most one of the three texts ends up active; passing null hides them all.
void Leaderboards::showStatus(UiText* shown) {
  for (UiText* text : {NoScoresText.get(), LoginText.get(), LoadingText.get()}) setShown(text, text && text == shown);
}

// Only active children are removed, so an inactive object under the grid survives, and a row
// already marked for destruction is not asked for again. rows_ is emptied first so that LateUpdate
// has no old rows to go through.
void Leaderboards::ClearLeaderBoardEntriesGUI() {
  rows_.clear();
  if (RectTransform* grid = leaderboardGrid.get())
    for (GameObject* row : grid->gameObject().children())
      if (row->activeSelf() && !row->destroyRequested()) world().Destroy(row);
  if (!world().Find(kDateSelectorName) || rowName() != kSlidingMenuRowName) return;
  showStatus(SocialLogin::IsLoggedIn() ? LoadingText.get() : LoginText.get());
}

// The ends are snapped: rows 1 and 2 open at the top, the last two values at the bottom. In
// between, row 4 of 10 gives (10 - 4 - 1) / 10 = 0.5. The top test comes first, so with two rows
// and no player row (2 of 2) the view opens at the top.
float Leaderboards::ScrollPosition(int playerRow, int rows) {
  if (playerRow == 1 || playerRow == 2) return 1.0f;
  if (playerRow == rows || playerRow == rows - 1) return 0.0f;
  return static_cast<float>(rows - playerRow - 1) / static_cast<float>(rows);
}

void Leaderboards::DrawSocialLeaderBoard(std::string_view leaderBoardDate) {
  if (drawing_) {
    log::debug("leaderboard: a draw asked for inside a draw is skipped");
    return;
  }
  drawing_ = true;
  // Clears the flag on every way out, including the early returns below; a flag left set would
  // make all later draws be skipped.
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{drawing_};

  bool slidingMenu = false, scaled = false;
  if (GameObject* selectorObject = world().Find(kDateSelectorName)) {
    const auto* selector = selectorObject->GetComponent<GameOfTheDayDateSelector>();
    // Scores of a date the page does not show are kept, not drawn.
    if (selector && selector->gameOfTheDayStringDate != leaderBoardDate) return;
    // Without a date selector in the scene both flags stay false: the rows keep their template
    // size and no status text is chosen.
    slidingMenu = rowName() == kSlidingMenuRowName;
    scaled = !slidingMenu;
  }
  const auto& table = GameStateManager::ScoresByDateBySocialID();
  // These returns come before the clearing, so a date without data leaves the present rows and
  // status as they are.
  if (!table) return;
  const auto day = table->find(leaderBoardDate);
  if (day == table->end()) return;

  // Each score is parsed once here rather than at every comparison. The pointers refer into the
  // day's table, which must therefore stay unchanged until the rows are set up.
  std::vector<std::pair<std::int32_t, const GameStateManager::ScoreEntry*>> list;
  list.reserve(day->second.size());
  for (const auto& [id, entry] : day->second) list.emplace_back(SocialGraphUtil::GetScoreFromEntry(entry), &entry);
  // Stable, so equal scores keep the table's order: 50, 80, 50 becomes 80, then the first 50, then
  // the second.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  ClearLeaderBoardEntriesGUI();

  if (!GameStateManager::ScoresReady() || list.empty()) {
    // Replaces the loading line that the clearing has just put up for a logged-in player.
    if (slidingMenu) showStatus(SocialLogin::IsLoggedIn() ? NoScoresText.get() : LoginText.get());
    return;
  }
  RectTransform* grid = leaderboardGrid.get();
  if (!grid) return;
  // The rows replace the loading or login line.
  showStatus(nullptr);
  const int rows = static_cast<int>(list.size());
  // The value rows means that the player has no row; ScrollPosition relies on it.
  int playerRow = rows;
  float y = kGridPadding;
  for (int i = 0; i < rows; ++i) {
    GameObject* row = world().Instantiate(leaderboardEntryTemplate, &grid->gameObject());
    // The rows made so far stay, and the grid is still sized to fit them.
    if (!row) break;
    auto* rect = row->GetComponent<RectTransform>();
    Vec2 size = rect ? rect->size() : Vec2{LeaderboardEntry::kRowWidth, LeaderboardEntry::kRowHeight};
    if (scaled) {
      // The parts are scaled one by one, position and size alike, so a part 100 wide at x 20
      // becomes 135 wide at x 27. The row's own rect gets its larger size from place below.
      for (GameObject* part : row->children())
        if (auto* partRect = part->GetComponent<RectTransform>()) {
          partRect->setAnchoredPosition(partRect->anchoredPosition() * kScale);
          partRect->setSize(partRect->size() * kScale);
        }
      size = size * kScale;
    }
    if (rect) rect->place({0.5f, 1}, {0.5f, 1}, {0, -y}, size);
    // Starts as shown, so LateUpdate acts on the row only once it is out of sight.
    rows_.push_back({row, true});
    y += size.y;
    if (auto* entry = row->GetComponent<LeaderboardEntry>()) entry->SetupElement(i + 1, *list[i].second, slidingMenu);
    const auto& id = list[i].second->id;
    // The id is tested first, so an entry without one does not match a player who has none either.
    if (id && id == GameStateManager::SocialID) playerRow = i;
  }
  // y already holds the top padding and all row heights; the second padding closes the bottom. The
  // height must be set before the scroll position, which is a fraction of the scrollable length.
  grid->setSizeDelta({grid->sizeDelta().x, y + kGridPadding});
  if (ScrollRect* scroll = leaderboardScrollrect.get()) {
    scroll->StopMovement();
    scroll->setVerticalNormalizedPosition(ScrollPosition(playerRow, rows));
  }
}

// The explicit clear matters because the draw can return before its own clear, which would leave
// old rows in place and the loading or login line unset.
void Leaderboards::OnEnable() {
  ClearLeaderBoardEntriesGUI();
  DrawSocialLeaderBoard(GameStateManager::CurrentGotdLeadeboardDate);
}

// Compares world rectangles and touches renderers only when a row's state changes, so a resting
// list costs no more than the comparisons.
void Leaderboards::LateUpdate() {
  ScrollRect* scroll = leaderboardScrollrect.get();
  RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
  if (!viewport || rows_.empty()) return;
  const Rect sight = viewport->worldRect();
  std::vector<Renderer*> parts;
  for (DrawnRow& drawn : rows_) {
    GameObject* row = drawn.row.get();
    auto* rect = row ? row->GetComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    const Rect r = rect->worldRect();
    // Edges count as inside: with a viewport from 0 to 100, a row from 100 to 140 is still shown
    // and one from 101 to 141 is not.
    const bool shown = r.y <= sight.yMax() && r.yMax() >= sight.y;
    if (shown == drawn.shown) continue;
    drawn.shown = shown;
    parts.clear();
    // Inactive parts are included, so one that is activated later already has the right renderer
    // state.
    row->GetComponentsInChildren<Renderer>(parts, FindInactive::Include);
    for (Renderer* part : parts) part->setEnabled(shown);
  }
}

Leaderboards& Leaderboards::Create(GameObject& parent, std::string name, std::string_view rowTemplate) {
  World& world = parent.world();
  // Registered before the panel can wake, since a draw instantiates rows by the template's path.
  LeaderboardEntry::RegisterTemplates(world);
  // The panel wakes once its parts are wired.
  world.beginBatch();
  RectTransform& rect = UiBuilder::Rect(parent, std::move(name));
  GameObject& panel = rect.gameObject();
  ScrollRectEx& scroll = UiBuilder::ScrollView(panel, "scores", 0);
  scroll.gameObject().GetComponent<UiImage>()->setColor(Color::clear());
  UiText& noScores = statusText(panel, "no scores", "No scores for this day yet.\nPlay the Game of the Day!");
  UiText& login = statusText(panel, "login", "Log in to see how everyone scored today.");
  UiText& loading = statusText(panel, "loading", "Loading scores...");
  auto& board = panel.AddComponent<Leaderboards>();
  board.leaderboardEntryTemplate = std::string(rowTemplate);
  board.leaderboardScrollrect = &scroll;
  board.leaderboardGrid = scroll.content();
  board.NoScoresText = &noScores;
  board.LoginText = &login;
  board.LoadingText = &loading;
  world.endBatch();
  return board;
}

}  // namespace zibbo
