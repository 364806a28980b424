/*
 * Drives a scrolling list with a simulated pointer and reads back how far its content has moved.
 * Each test starts from the list that SetUp builds, then sets a position or drags, and lets frames
 * pass so that springing and gliding can show. The content's y is the measure throughout: 0 at the
 * top, 600 at the bottom.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/ScrollRectEx.h"

namespace zibbo {
namespace {

// A vertical list 300 high over 900 of content, in the middle of the screen.
class ScrollRectTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    list = &UiBuilder::ScrollView(rootObject(), "list", 900);
    list->gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
    frame();
  }
  float y() const { return list->content()->anchoredPosition().y; }
  ScrollRectEx* list = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTheBottomToTheTop) {
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
  list->setVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(y(), 600);
  // 900 of content in a view of 300 hides 600, and 0.25 counts from the bottom, so y is 0.75 * 600
  // = 450.
  list->setVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(y(), 450);
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0.25f);
  // Content shorter than the view has nothing hidden.
  list->content()->setSizeDelta({0, 100});
  list->setVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollRectTest, PulledPastItsEndItStretchesLessAndSpringsBack) {
  drag(screen({0, 0}), screen({0, -200}), 20);  // downwards from the top: beyond the end
  const float pulled = y();
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -150);  // elastic: less than the pointer moved
  frames(60);
  EXPECT_NEAR(y(), 0, 0.001f);
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, AFlickRunsOnAndSlowsDown) {
  // 120 units in four moves is 30 a frame, so the list still has speed when let go.
  drag(screen({0, -100}), screen({0, 20}), 4);
  const float released = y();
  frame();
  const float a = y() - released;
  frames(10);
  const float b = y();
  frame();
  EXPECT_GT(a, 0);
  EXPECT_GT(y(), b);
  // Compares the twelfth frame's step with the first one's.
  EXPECT_LT(y() - b, a);
  list->StopMovement();
  const float stopped = y();
  frames(3);
  EXPECT_FLOAT_EQ(y(), stopped);
}

TEST_F(ScrollRectTest, ItDoesNotMoveAlongAnAxisItDoesNotScroll) {
  drag(screen({0, 0}), screen({-120, 0}), 10);
  EXPECT_FLOAT_EQ(list->content()->anchoredPosition().x, 0);
  EXPECT_FLOAT_EQ(y(), 0);
}

}  // namespace
}  // namespace zibbo
