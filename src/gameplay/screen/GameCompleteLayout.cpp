/*
 * Builds the objects of the end-of-game screen and hands them to a GameCompleteManager, which
 * later shows, hides and fills them. Build makes the manager first, because both overview builders
 * store their labels, panels and buttons in its fields and bind their buttons to its methods. The
 * two overviews share the row table kRows but use different toolkits, units and vertical origins.
 * Nothing here decides which buttons belong together on screen; the layout relies on the manager
 * showing either Continue or the pair Try Again and Exit.
 */
#include "gameplay/screen/GameCompleteLayout.h"

#include <array>
#include <functional>
#include <utility>

#include "art/Palette.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "gameplay/screen/GameCompleteManager.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/HighscoreEntryManager.h"
#include "online/scores/LeaderboardEntry.h"
#include "online/scores/Leaderboards.h"
#include "ui/RectTransform.h"
#include "ui/ScreenPlacement.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

using Row = GameCompleteManager::ScoreLabelEnum;
using Operation = void (GameCompleteManager::*)();

const Color kInk = Color::fromRgba8(58, 40, 96);
const Color kMuted = Color::fromRgba8(106, 92, 140);
const Color kWarning = Color::fromRgba8(176, 52, 64);

// The rows as the overviews list them: the round's parts, its sum, the earlier rounds and the
// run's total.
struct RowLine {
  // Picks the slot of the manager's label array that this line's value text goes into, independent
  // of the line's place in the table.
  Row row;
  const char* caption;
  bool ruleAbove;
};
// The order here is the order on screen, and ruleAbove also opens a gap over the row. Both
// overviews walk this table, so a row added or moved here changes both, and their heights with it.
constexpr std::array<RowLine, GameCompleteManager::kScoreLabelCount> kRows{{
    {Row::Base, "Base Score", false},
    {Row::Style, "Style Bonus", false},
    {Row::ZibboUsed, "Zibbos Used", false},
    {Row::ZibboUsedBonus, "Zibbos Bonus", false},
    {Row::ClearanceBonus, "Clearance Bonus", false},
    {Row::CurrentRound, "This Round", true},
    {Row::PreviousRounds, "Previous Rounds", false},
    {Row::Total, "Total", true},
}};

// Wraps a method of the manager as a click handler. The handler holds a Ref and looks the manager
// up at each click, so a button that outlives the manager does nothing instead of calling through
// a dead pointer.
std::function<void()> bound(GameCompleteManager& manager, Operation operation) {
  return [self = Ref<GameCompleteManager>(&manager), operation] {
    if (GameCompleteManager* m = self.get()) (m->*operation)();
  };
}

// The 2D toolkit's overview ---------------------------------------------------------------------

GameObject& spriteButton(GameObject& parent, std::string name, std::string label, std::string_view skin, Vec2 size,
                         Vec2 at, std::function<void()> onClick) {
  // The button's object is returned rather than the button, since the manager only needs to switch
  // it on and off.
  SpriteButton& b = SpriteButton::Create(parent, std::move(name), std::move(label), skin, size, at, std::move(onClick));
  b.setPlaysClickSound(true);
  return b.gameObject();
}

void rule(GameObject& parent, float y, float width) {
  GameObject& o = parent.CreateChild("rule");
  o.transform().setLocalPosition({0, y, 0});
  auto& line = o.AddComponent<UiImage>(UiSkin::roundedRect(), kMuted.withAlpha(0.45f));
  line.setSize({width, 0.035f});
}

// Builds the sliding panel for the ordinary game modes and registers its parts with the manager.
// Coordinates are world units around the panel's centre, with y growing upwards.
void overview(GameObject& anchor, GameCompleteManager& manager, int baseOrder) {
  constexpr Vec2 size{5.9f, 7.6f};
  SlidingPanel& panel = SlidingPanel::Create(anchor, GameCompleteLayout::kOverviewName, {0, -0.15f, 0}, size,
                                             "panel yellow", {0, -12, 0}, baseOrder);
  GameObject& p = panel.gameObject();
  manager.panelGameOverview = &panel;
  // The mascot is decoration: when the prefab yields no object the panel is built without it.
  if (GameObject* mascot = p.world().Instantiate("Tobb/mascot", &p, "mascot")) {
    mascot->transform().setLocalPosition({-2.05f, 3.55f, 0});
    mascot->transform().setLocalScale(0.62f);
  }
  manager.labelOverviewTitle =
      &SpriteText::Create(p, "label title", "Game Over", 0.42f, kInk, {0.45f, 3.05f}, TextAlignment::Center);

  constexpr float left = -2.45f, right = 2.45f, top = 2.3f, pitch = 0.45f;
  // y is the centre line of the next row. The five part rows lie at 2.3, 1.85, 1.4, 0.95 and 0.5;
  // the gap of 0.16 then puts "This Round" at -0.11, "Previous Rounds" follows at -0.56, and a
  // second gap puts "Total" at -1.17, above the warning at -1.9.
  float y = top;
  GameObject& rows = p.CreateChild("score rows");
  for (const RowLine& line : kRows) {
    if (line.ruleAbove) {
      constexpr float gap = 0.16f;
      // y has already moved one pitch down and the gap is not yet taken off, so this is the
      // midpoint between the two rows: above "This Round", 0.05 + 0.145 = 0.195, halfway between
      // 0.5 and -0.11.
      rule(rows, y + (pitch - gap) * 0.5f, right - left);
      y -= gap;
    }
    const bool total = line.row == Row::Total;
    const float fontSize = total ? 0.36f : 0.28f;
    SpriteText::Create(rows, std::string("caption ") + line.caption, line.caption, fontSize, total ? kInk : kMuted,
                       {left, y}, TextAlignment::Left);
    SpriteText& value = SpriteText::Create(rows, std::string("score ") + line.caption, "0", fontSize, kInk, {right, y},
                                           TextAlignment::Right);
    if (total) {
      value.setColor(Palette::shade(Palette::gold(), -0.25f));
      value.setOutline(Color{0.2f, 0.1f, 0.3f, 0.55f}, fontSize * 0.06f);
    }
    // Stored by enum value, which is how writeRows looks the labels up; until it runs, each value
    // reads "0".
    manager.scoreLabels[static_cast<std::size_t>(line.row)] = &value;
    y -= pitch;
  }

  SpriteText& warning = SpriteText::Create(p, "label difficulty warning",
                                           "Easy boards score less: try a harder difficulty for a bigger score!", 0.25f,
                                           kWarning, {0, -1.9f}, TextAlignment::Center);
  warning.setWrapWidth(5.2f);
  // The manager keeps the object and not the text, because the wording is fixed and only its
  // visibility changes.
  manager.labelDifficultyWarning = &warning.gameObject();

  // Continue covers x from -1.65 to 1.65, while Try Again covers -2.6 to -0.1 and Exit 0.1 to 2.6.
  // They overlap on purpose of layout, so Continue must not be visible together with the other
  // two.
  constexpr float buttons = -2.95f;
  manager.buttonContinue = &spriteButton(p, "button continue", "Continue", "button green", {3.3f, 0.86f}, {0, buttons},
                                         bound(manager, &GameCompleteManager::OnOverviewButtonContinue));
  manager.buttonTryAgain =
      &spriteButton(p, "button try again", "Try Again", "button green", {2.5f, 0.86f}, {-1.35f, buttons},
                    bound(manager, &GameCompleteManager::OnOverviewButtonTryAgain));
  manager.buttonExit = &spriteButton(p, "button exit", "Exit", "button grey", {2.5f, 0.86f}, {1.35f, buttons},
                                     bound(manager, &GameCompleteManager::OnOverviewButtonExit));
}

// The daily game's overview on the UI root ------------------------------------------------------

// A one-line text whose box has its centre at `at` from the parent's `anchor` point.
UiText& uiText(GameObject& parent, std::string name, std::string value, float size, Color color, TextAlignment align,
               Vec2 anchor, Vec2 at, Vec2 box) {
  UiText& t = UiBuilder::Text(parent, std::move(name), std::move(value), size, color, align);
  t.setBold(true);
  // Wrapping is off by default here, as the boxes are one line high; the login hint turns it on
  // again for its two lines.
  t.setWrap(false);
  t.gameObject().GetComponent<RectTransform>()->place(anchor, {0.5f, 0.5f}, at, box);
  return t;
}

GameObject& uiButton(GameObject& parent, std::string name, std::string label, std::string_view skin, float x,
                     float width, std::function<void()> onClick) {
  UiButton& b = UiBuilder::Button(parent, std::move(name), std::move(label), skin, {width, 76});
  // Anchored to the parent's bottom edge: every such button fills the band from 34 to 110 units
  // above it, and x shifts it from the centre.
  b.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0}, {x, 34}, {width, 76});
  b.setPlaysClickSound(true);
  b.onClick().AddListener(std::move(onClick));
  return b.gameObject();
}

// Builds the daily game's overview as a full layer with its own blocker, frame and score plate.
// Unlike the sliding panel, positions here are UI units measured mostly from the frame's top edge,
// so y is negative and falls as rows are added.
void gameOfTheDayOverview(GameObject& uiRoot, GameCompleteManager& manager) {
  RectTransform& layer = UiBuilder::Rect(uiRoot, GameCompleteLayout::kGameOfTheDayOverviewName);
  GameObject& root = layer.gameObject();
  manager.panelGODGameOverview = &root;
  // Made before the frame, so that the frame and its buttons come over the blocker and not under
  // it.
  UiBuilder::ModalBlocker(root, Color{0.04f, 0.02f, 0.1f, 0.5f});
  UiImage& frame = UiBuilder::Image(root, "frame", "panel yellow");
  frame.setRaycastTarget(true);
  frame.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {548, 960});
  GameObject& p = frame.gameObject();

  uiText(p, "caption", "GAME OF THE DAY", 24, kMuted, TextAlignment::Center, {0.5f, 1}, {0, -52}, {480, 34});
  manager.GODGameOverViewHeader =
      &uiText(p, "header", "Game 1 Of 3", 44, kInk, TextAlignment::Center, {0.5f, 1}, {0, -98}, {480, 56});

  constexpr float top = -140, pitch = 33, left = 52, width = 444;
  // y is the top edge of the next row here, not its centre. Five rows of 33 take it from -140 to
  // -305, the first rule's gap to -315, two rows to -381, the second gap to -391 and the total to
  // -424.
  float y = top;
  for (const RowLine& line : kRows) {
    if (line.ruleAbove) {
      UiImage& r = UiBuilder::Fill(p, "rule", kMuted.withAlpha(0.45f));
      // Placed by its left middle point, 5 units down, which centres the line in the 10 units the
      // next statement takes off.
      r.gameObject().GetComponent<RectTransform>()->place({0, 1}, {0, 0.5f}, {left, y - 5}, {width, 2});
      y -= 10;
    }
    const bool total = line.row == Row::Total;
    const float fontSize = total ? 28.0f : 22.0f;
    // Caption and value use the same full-width box, one aligned left and the other right; the
    // box's centre lies half a pitch under the row's top edge, at -156.5 for the first row.
    uiText(p, std::string("caption ") + line.caption, line.caption, fontSize, total ? kInk : kMuted,
           TextAlignment::Left, {0, 1}, {left + width * 0.5f, y - pitch * 0.5f}, {width, pitch});
    UiText& value = uiText(p, std::string("score ") + line.caption, "0", fontSize, kInk, TextAlignment::Right, {0, 1},
                           {left + width * 0.5f, y - pitch * 0.5f}, {width, pitch});
    if (total) value.setColor(Palette::shade(Palette::gold(), -0.25f));
    manager.GODScoreLabels[static_cast<std::size_t>(line.row)] = &value;
    y -= pitch;
  }

  // The day's scores on a dark plate, under the rows.
  UiImage& plate = UiBuilder::Fill(p, "scores plate", Color{0.12f, 0.07f, 0.24f, 0.92f});
  plate.setSprite(UiSkin::roundedRect());
  plate.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.5f);
  RectTransform& plateRect = *plate.gameObject().GetComponent<RectTransform>();
  // The last value hangs the plate 24 units under the last row, here 424 + 24 = 448 from the top,
  // so the plate shrinks by itself when kRows grows. The 134 keeps it clear of the buttons, whose
  // band ends at 110.
  plateRect.stretch(24, 134, 24, -y + 24);
  GameObject& scores = plate.gameObject();
  uiText(scores, "scores caption", "Today's scores", 22, Palette::gold(), TextAlignment::Center, {0.5f, 1}, {0, -22},
         {400, 30});
  // Under the rows, which only come for a player who is logged in.
  UiText& login = uiText(scores, "login hint", "Log in to see how\neveryone scored today.", 24, Color{1, 1, 1, 0.7f},
                         TextAlignment::Center, {0.5f, 0.5f}, {0, -12}, {420, 70});
  login.setWrap(true);
  manager.GODLoginHint = &login.gameObject();
  Leaderboards& board = Leaderboards::Create(scores, Leaderboards::kGameOverPanelName, LeaderboardEntry::kTemplate);
  // The inset of 44 leaves room for the caption, whose box ends 37 units under the plate's top
  // edge.
  board.gameObject().GetComponent<RectTransform>()->stretch(12, 10, 12, 44);
  manager.leaderboards = &board;

  // Continue spans -150 to 150 and the other two -236 to -8 and 8 to 236, so again only Continue
  // or the pair may show.
  manager.buttonGODContinue = &uiButton(p, "button god continue", "Continue", "button green", 0, 300,
                                        bound(manager, &GameCompleteManager::OnOverviewButtonContinue));
  manager.buttonGODTryAgain = &uiButton(p, "button god try again", "Try Again", "button green", -122, 228,
                                        bound(manager, &GameCompleteManager::OnOverviewButtonTryAgain));
  manager.buttonGODExit = &uiButton(p, "button god exit", "Exit", "button grey", 122, 228,
                                    bound(manager, &GameCompleteManager::OnOverviewButtonExit));
  // Hidden last, once its children exist; the manager switches the whole layer on when a daily
  // round ends.
  root.SetActive(false);
}

}  // namespace

// Returns the manager with its fields filled. The caller passes the UI root because the daily
// overview lives there, apart from the anchor that carries the manager.
GameCompleteManager& GameCompleteLayout::Build(Scene& scene, GameObject& uiRoot, int baseOrder) {
  GameObject& anchor = scene.CreateObject("game complete");
  anchor.AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Center, ScreenPlacement::Vertical::Middle,
                                       Vec2{0, 0});
  auto& manager = anchor.AddComponent<GameCompleteManager>();
  overview(anchor, manager, baseOrder);
  gameOfTheDayOverview(uiRoot, manager);

  // Over the overview: a new best score asks for its name before the overview shows.
  GameObject& entry = scene.CreateObject("highscore entry anchor");
  entry.AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Center, ScreenPlacement::Vertical::Middle,
                                      Vec2{0, 0});
  // Confirming the name goes to a method of the same manager, which stores the score and then
  // moves on to the overview or the menus.
  HighscoreEntryManager::Create(entry, {0, -0.1f, 0}, baseOrder + 120,
                                bound(manager, &GameCompleteManager::OnHighscoreEntryButtonContinue));

  // The daily game posts and reads its scores through this object.
  DailyGameLeaderboard::Create(scene, true);
  return manager;
}

}  // namespace zibbo
