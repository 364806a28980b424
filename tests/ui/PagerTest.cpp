/*
 * Checks how a horizontal pager settles on whole pages and how it shares drags with a vertical
 * list inside its first page. Pages lie side by side, each as wide as the pager, so page n is in
 * view when the content's x is -400 * n. The tests move by page number or by simulated drags, let
 * the snap animation run out, then compare the page, the content's position and the page changes
 * reported to the listener.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "ui/HorizontalScrollSnap.h"
#include "ui/ScrollRectEx.h"

namespace zibbo {
namespace {

// A pager 400 wide with three pages; the first page holds a vertical list 300 high with
// 900 of content.
class PagerTest : public test::UiFixture {
 protected:
  // Pages are numbered from 0 in the order they are added. The list covers y -150 to 150 of a
  // pager reaching from -200 to 200, which leaves a strip above it where a drag meets only the
  // pager.
  void SetUp() override {
    UiFixture::SetUp();
    pager = &UiBuilder::Pager(rootObject(), "pager");
    pager->gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
    for (const char* name : {"one", "two", "three"}) UiBuilder::Page(*pager, name);
    list = &UiBuilder::ScrollView(*pager->content()->gameObject().Find("one"), "list", 900);
    list->gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
    pager->OnSelectionPageChangedEvent().AddListener([this](int page) { reported.push_back(page); });
    frame();
  }
  float contentX() const { return pager->content()->anchoredPosition().x; }
  float listY() const { return list->content()->anchoredPosition().y; }
  void settle() { frames(90); }

  HorizontalScrollSnap* pager = nullptr;
  ScrollRectEx* list = nullptr;
  std::vector<int> reported;
};

TEST_F(PagerTest, OpensOnItsStartingPage) {
  HorizontalScrollSnap& other = UiBuilder::Pager(rootObject(), "other");
  other.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
  for (const char* name : {"a", "b", "c"}) UiBuilder::Page(other, name);
  // The starting page is set before the first frame, and one frame is enough to show it: the
  // content is at -2 * 400 with no animation to wait for.
  other.setStartingScreen(2);
  frame();
  EXPECT_EQ(other.CurrentPage(), 2);
  EXPECT_FLOAT_EQ(other.content()->anchoredPosition().x, -800);
  // Each page is as wide as the pager, side by side.
  EXPECT_FLOAT_EQ(other.content()->gameObject().Find("c")->GetComponent<RectTransform>()->size().x, 400);
  EXPECT_FLOAT_EQ(other.content()->gameObject().Find("c")->transform().localPosition().x, 800);
}

TEST_F(PagerTest, GoToMovesThereAndReportsOnce) {
  pager->GoToScreen(2);
  // The page number and the report change at once; only the content takes frames to follow.
  EXPECT_EQ(pager->CurrentPage(), 2);
  EXPECT_EQ(reported, std::vector<int>{2});
  frame();
  EXPECT_GT(contentX(), -800);  // on its way
  settle();
  EXPECT_FLOAT_EQ(contentX(), -800);
  EXPECT_FALSE(pager->moving());
  // Page 2 is already current, so asking for it again or for 9 reports nothing. -1 lands on page
  // 0, which adds the single new entry.
  pager->GoToScreen(2);
  pager->GoToScreen(9);  // past the last page
  pager->GoToScreen(-1);
  EXPECT_EQ(reported, (std::vector<int>{2, 0}));
  settle();
  EXPECT_FLOAT_EQ(contentX(), 0);
}

struct SnapCase {
  const char* name;
  float dx;   // pointer movement in pixels
  int steps;  // frames it takes
  int page;   // where it settles, from page 1
};

class PagerSnap : public PagerTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(PagerSnap, SnapsToWholePages) {
  pager->GoToScreen(1);
  settle();
  reported.clear();
  const SnapCase& c = GetParam();
  // Outside the list on page one, so the pager itself takes the drag.
  drag(screen({0, 180}), screen({c.dx, 180}), c.steps);
  settle();
  EXPECT_EQ(pager->CurrentPage(), c.page);
  EXPECT_FLOAT_EQ(contentX(), -400.0f * static_cast<float>(c.page));
  EXPECT_EQ(reported.empty(), c.page == 1);
}

// Moving left leads to the next page. A slow drag must pass half a page, 200 pixels: 150 snaps
// back, 260 turns. A quick one turns on speed instead: 60 pixels in 4 frames is 15 a frame,
// against 6.5 for the slow 260.
INSTANTIATE_TEST_SUITE_P(Table, PagerSnap,
                         ::testing::Values(SnapCase{"slowShortDragSnapsBack", -150, 40, 1},
                                           SnapCase{"slowDragPastHalfTurnsThePage", -260, 40, 2},
                                           SnapCase{"slowDragBackPastHalf", 260, 40, 0},
                                           SnapCase{"quickShortSwipeTurnsThePage", -60, 4, 2},
                                           SnapCase{"quickSwipeBack", 60, 4, 0},
                                           SnapCase{"longDragStopsAtTheLastPage", -900, 40, 2}),
                         [](const ::testing::TestParamInfo<SnapCase>& info) { return info.param.name; });

TEST_F(PagerTest, ASidewaysDragOnTheListTurnsThePage) {
  const float before = listY();
  // The drag starts on the list but runs across it, so the list hands it to the pager. The routing
  // must be off again after the release, or the next drag would go the wrong way.
  drag(screen({0, 0}), screen({-260, 0}), 30);
  settle();
  EXPECT_EQ(pager->CurrentPage(), 1);
  EXPECT_FLOAT_EQ(listY(), before);
  EXPECT_FALSE(list->routeToParent());
}

TEST_F(PagerTest, AnUpwardDragOnTheListScrollsIt) {
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
  // The pointer rises 180 pixels out of a scroll range of 900 - 300 = 600. The normalized position
  // is 1 at the top and falls as the content moves up.
  drag(screen({0, -100}), screen({0, 80}), 30);
  frames(5);
  EXPECT_EQ(pager->CurrentPage(), 0);
  EXPECT_FLOAT_EQ(contentX(), 0);
  EXPECT_GT(listY(), 150);
  EXPECT_LT(list->verticalNormalizedPosition(), 1);
}

TEST_F(PagerTest, ADiagonalDragWithEqualPartsStaysWithTheList) {
  press(screen({0, -50}));
  moveTo(screen({-30, -20}));  // 30 across, 30 up: past the drag threshold at once
  EXPECT_TRUE(list->dragging());
  EXPECT_FALSE(list->routeToParent());
  // This stretch is mostly sideways, 170 across and 120 up, but the list keeps the drag: who gets
  // it is settled when the drag begins.
  dragTo(screen({-30, -20}), screen({-200, 100}), 20);
  release(screen({-200, 100}));
  settle();
  EXPECT_EQ(pager->CurrentPage(), 0);
  EXPECT_GT(listY(), 0);
}

}  // namespace
}  // namespace zibbo
