/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into a
 * rectangle's size and place. A table covers single rectangles in a fixed parent; the tests after
 * it change the parent, the screen or the design height and check that dependent rectangles
 * follow. The last one checks the layer and drawing order given to everything under the root, and
 * which camera sees it.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "ui/RectTransform.h"
#include "ui/UiImage.h"

namespace zibbo {
namespace {

// The first row of vectors is the input, the rest the expected result. localPosition is where the
// child's pivot lies relative to the parent's pivot; rect is measured from the child's own pivot,
// so its corner is at minus pivot times size.
struct LayoutCase {
  std::string name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vec2 size, localPosition;
  Rect rect;
};

class RectLayout : public test::UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Inside a 400x300 parent centred on its pivot.
TEST_P(RectLayout, PlacesByAnchorsAndPivot) {
  const LayoutCase& c = GetParam();
  RectTransform& parent = UiBuilder::Rect(rootObject(), "parent");
  parent.place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 300});
  RectTransform& child = UiBuilder::Rect(parent.gameObject(), "child");
  child.setPivot(c.pivot);
  child.setAnchors(c.anchorMin, c.anchorMax);
  child.setSizeDelta(c.sizeDelta);
  child.setAnchoredPosition(c.anchoredPosition);
  // Size is the parent's size times the anchor span, plus the size delta. The position is the
  // point at the pivot's share of the anchor span, taken from the parent's pivot, plus the
  // anchored position. For topBar the height is 300 * 0 + 60 = 60 and y is (1 - 0.5) * 300 - 5 =
  // 145.
  EXPECT_FLOAT_EQ(child.size().x, c.size.x);
  EXPECT_FLOAT_EQ(child.size().y, c.size.y);
  const Vec3 p = child.transform().localPosition();
  EXPECT_FLOAT_EQ(p.x, c.localPosition.x);
  EXPECT_FLOAT_EQ(p.y, c.localPosition.y);
  EXPECT_EQ(child.rect(), c.rect);
}

// In spanWithPivotAndOffset the width is 400 * 0.5 + 10 = 210. A pivot x of 1 picks the right end
// of the span, the parent's middle, so x is 0 - 4 = -4 and the rect starts at -210.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayout,
    ::testing::Values(
        LayoutCase{"centre",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 50},
                   {100, 50},
                   {0, 0},
                   {-50, -25, 100, 50}},
        LayoutCase{
            "bottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {100, 50}, {-190, -130}, {0, 0, 100, 50}},
        LayoutCase{"topRightCorner",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {100, 50},
                   {100, 50},
                   {190, 140},
                   {-100, -50, 100, 50}},
        LayoutCase{"stretchedWithMargins",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-20, -40},
                   {380, 260},
                   {0, 0},
                   {-190, -130, 380, 260}},
        LayoutCase{"topBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 60}, {400, 60}, {0, 145}, {-200, -60, 400, 60}},
        LayoutCase{"pivotTopLeft",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 1},
                   {0, 0},
                   {100, 50},
                   {100, 50},
                   {0, 0},
                   {0, -50, 100, 50}},
        LayoutCase{"anchorSpan",
                   {0.25f, 0},
                   {0.75f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {0, 0},
                   {200, 150},
                   {0, -75},
                   {-100, -75, 200, 150}},
        LayoutCase{"spanWithPivotAndOffset",
                   {0, 0.5f},
                   {0.5f, 0.5f},
                   {1, 0},
                   {-4, 8},
                   {10, 30},
                   {210, 30},
                   {-4, 8},
                   {-210, 0, 210, 30}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

using RectLayoutFollow = test::UiFixture;

TEST_F(RectLayoutFollow, ChildrenFollowTheirParentsSizeAndPivot) {
  RectTransform& parent = UiBuilder::Rect(rootObject(), "parent");
  parent.place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 300});
  RectTransform& corner = UiBuilder::Rect(parent.gameObject(), "corner");
  corner.place({1, 1}, {1, 1}, {0, 0}, {20, 20});
  RectTransform& fill = UiBuilder::Rect(parent.gameObject(), "fill");
  fill.stretch(10, 10, 10, 10);

  // The corner goes to half the new size, 300 and 50, and the fill loses 10 on each side: 600 - 20
  // = 580 and 100 - 20 = 80.
  parent.setSizeDelta({600, 100});
  EXPECT_FLOAT_EQ(corner.transform().localPosition().x, 300);
  EXPECT_FLOAT_EQ(corner.transform().localPosition().y, 50);
  EXPECT_FLOAT_EQ(fill.size().x, 580);
  EXPECT_FLOAT_EQ(fill.size().y, 80);

  // Children sit relative to the parent's pivot.
  parent.setPivot({0, 0});
  // With the pivot at the bottom left, the corner is the full 600 away and the fill's centre is at
  // half the size.
  EXPECT_FLOAT_EQ(corner.transform().localPosition().x, 600);
  EXPECT_FLOAT_EQ(fill.transform().localPosition().x, 300);
  EXPECT_FLOAT_EQ(fill.transform().localPosition().y, 50);
}

TEST_F(RectLayoutFollow, OffsetsAndSizeRoundTrip) {
  RectTransform& parent = UiBuilder::Rect(rootObject(), "parent");
  parent.place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 300});
  RectTransform& r = UiBuilder::Rect(parent.gameObject(), "r");
  r.setAnchors({0, 0}, {1, 0});
  // The anchors span the parent's width but no height, so the width is 400 - 12 - 8 = 380 and the
  // height 40 - 4 = 36. Setting the width to 100 later needs a size delta of 100 - 400 = -300.
  r.setOffsets({12, 4}, {-8, 40});
  EXPECT_FLOAT_EQ(r.size().x, 380);
  EXPECT_FLOAT_EQ(r.size().y, 36);
  EXPECT_FLOAT_EQ(r.offsetMin().x, 12);
  EXPECT_FLOAT_EQ(r.offsetMax().y, 40);
  r.setSize({100, 10});
  EXPECT_FLOAT_EQ(r.size().x, 100);
  EXPECT_FLOAT_EQ(r.sizeDelta().x, -300);
}

TEST_F(RectLayoutFollow, TheRootFollowsTheScreenAndItsDesignHeight) {
  RectTransform& right = UiBuilder::Rect(rootObject(), "right edge");
  right.place({1, 0.5f}, {1, 0.5f}, {-10, 0}, {20, 20});
  EXPECT_FLOAT_EQ(right.transform().position().x, 240);

  world.input().screenWidth = 1000;
  frame();
  EXPECT_FLOAT_EQ(root->rectTransform()->size().x, 1000);
  EXPECT_FLOAT_EQ(right.transform().position().x, 490);

  // Twice the units over the same pixels: everything is drawn at half the size.
  root->setDesignHeight(2000);
  // 2000 units over 1000 pixels is 0.5 pixels a unit, so the 1000 pixel width becomes 2000 units
  // and the right edge gives 1000 - 10 = 990. The orthographic size is half the height.
  EXPECT_FLOAT_EQ(root->rectTransform()->size().y, 2000);
  EXPECT_FLOAT_EQ(root->camera()->orthographicSize(), 1000);
  EXPECT_FLOAT_EQ(right.transform().position().x, 990);
  EXPECT_FLOAT_EQ(root->pixelsPerUnit(), 0.5f);
}

TEST_F(RectLayoutFollow, EverythingUnderTheRootIsOnTheUiLayerInHierarchyOrder) {
  UiImage& back = UiBuilder::Fill(rootObject(), "back", Color::white());
  UiImage& front = UiBuilder::Fill(rootObject(), "front", Color::white());
  UiImage& inner = UiBuilder::Fill(back.gameObject(), "inner", Color::white());
  frame();
  EXPECT_EQ(front.gameObject().layer(), UiRoot::kLayer);
  // A child is drawn after its parent but before the parent's next sibling, so inner comes before
  // front although it was made later.
  EXPECT_LT(back.sortingOrder(), inner.sortingOrder());
  EXPECT_LT(inner.sortingOrder(), front.sortingOrder());
  // World cameras leave the UI layer to the root's camera.
  GameObject& cam = world.CreateObject("Main Camera");
  Camera& main = cam.AddComponent<Camera>();
  frame();
  EXPECT_FALSE(main.seesLayer(UiRoot::kLayer));
  EXPECT_TRUE(root->camera()->seesLayer(UiRoot::kLayer));
}

}  // namespace
}  // namespace zibbo
