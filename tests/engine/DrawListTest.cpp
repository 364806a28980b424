/*
 * Checks that two recorded frames can be compared to find the areas that need drawing again, and
 * that a recorded frame can be played into another backend. A small description of a frame is
 * turned into draw calls by one function; the tests record it, alter one thing, record it again
 * and look at the rectangles that come back. What changed must lie inside a rectangle, and what
 * did not must stay clear of them. Merging the rectangles down to a limit is tested on its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/DrawList.h"
#include "engine/RecordingRenderBackend.h"
#include "engine/Sprite.h"

namespace zibbo {
namespace {

// A 200x100 target with one camera clearing it and three squares of 10 pixels.
struct Frame {
  // Left edges of the three squares; their tops are at 20. They do not overlap one another or the
  // text, so a change to one need not touch the rest.
  float x[3] = {10, 50, 90};
  Color tint = Color::white();
  bool swap = false;  // the first two squares drawn the other way round
  std::string text = "score 0";
  bool clip = false;        // the third square clipped to the left half
  bool extra = false;       // a fourth square first, at (150, 70): the later calls move along
  bool dropSecond = false;  // the second square left out: the later calls move back
  int width = 200;
};

std::shared_ptr<const Sprite> square() {
  // One sprite is shared by both recordings. The draw holds a raw pointer to it, so it has to
  // outlive the lists, and a new sprite for each recording would make unchanged squares look
  // different.
  static auto s = Sprite::whole(std::make_shared<Image>(10, 10));
  return s;
}

void record(DrawList& list, const Frame& f) {
  list.beginFrame(f.width, 100);
  CameraPass pass;
  pass.width = f.width;
  pass.height = 100;
  list.beginCamera(pass);
  // Corners run from the top left by way of the top right. The frame's tint goes to square 0
  // alone, whatever its place in the order.
  const auto draw = [&](int i) {
    SpriteDraw d;
    d.sprite = square().get();
    d.corners = {Vec2{f.x[i], 20}, Vec2{f.x[i] + 10, 20}, Vec2{f.x[i] + 10, 30}, Vec2{f.x[i], 30}};
    d.tint = i == 0 ? f.tint : Color::white();
    list.drawSprite(d);
  };
  if (f.extra) {
    SpriteDraw d;
    d.sprite = square().get();
    d.corners = {Vec2{150, 70}, Vec2{160, 70}, Vec2{160, 80}, Vec2{150, 80}};
    list.drawSprite(d);
  }
  draw(f.swap ? 1 : 0);
  if (!f.dropSecond) draw(f.swap ? 0 : 1);
  if (f.clip) {
    const Rect left{0, 0, 100, 100};
    list.setClip(&left);
  }
  draw(2);
  // The clip is lifted again so that the text stays unclipped and counts as unchanged.
  if (f.clip) list.setClip(nullptr);
  TextDraw t;
  t.text = f.text;
  t.pixelSize = 10;
  t.position = {100, 60};
  list.drawText(t);
  list.endFrame();
}

// One area has to hold the whole rectangle. Two areas that cover it between them do not count.
bool inside(const PixelRect& inner, const std::vector<PixelRect>& areas) {
  for (const PixelRect& a : areas)
    if (a.intersect(inner) == inner) return true;
  return false;
}

TEST(DrawList, ChangesAreWhereCallsDiffer) {
  struct Case {
    const char* what;
    std::function<void(Frame&)> change;
    std::vector<PixelRect> mustRedraw;  // each within one area
    std::vector<PixelRect> mayKeep;     // none of it in any area
  };
  const PixelRect first{10, 20, 10, 10}, second{50, 20, 10, 10}, third{90, 20, 10, 10};
  const PixelRect text{100, 60, 40, 12};
  // A rectangle in neither list may go either way. That is so for the two squares that change
  // places: they do not overlap, so the picture is the same in both orders. The clipped square
  // spans 90 to 100 and lies wholly within the clip's 0 to 100, yet it must be redrawn, since the
  // clip counts as part of the call. With a call more or fewer, the later calls shift by one and
  // must still be matched with their old selves, not by position.
  const std::vector<Case> cases = {
      {"nothing", [](Frame&) {}, {}, {first, second, third, text}},
      {"a square moves", [](Frame& f) { f.x[0] = 30; }, {first, {30, 20, 10, 10}}, {second, third, text}},
      {"a tint",
       [](Frame& f) {
         f.tint = {1, 0, 0, 1};
       },
       {first},
       {second, third, text}},
      {"two squares change places in the order", [](Frame& f) { f.swap = true; }, {}, {third, text}},
      {"the text", [](Frame& f) { f.text = "score 10"; }, {text}, {first, second, third}},
      {"a clip", [](Frame& f) { f.clip = true; }, {third}, {first, second, text}},
      {"a call more, before the others",
       [](Frame& f) { f.extra = true; },
       {{150, 70, 10, 10}},
       {first, second, third, text}},
      {"a call fewer", [](Frame& f) { f.dropSecond = true; }, {second}, {first, third, text}},
      {"a call more and one moved",
       [](Frame& f) {
         f.extra = true;
         f.x[2] = 120;
       },
       {{150, 70, 10, 10}, third, {120, 20, 10, 10}},
       {first, second, text}},
  };
  for (const Case& c : cases) {
    DrawList shown, now;
    Frame f;
    // The same Frame is recorded before and after the change, so the two lists differ in that
    // change alone.
    record(shown, f);
    c.change(f);
    record(now, f);
    const auto areas = now.changesSince(shown);
    // No value means that the whole target has to be drawn. A value with an empty list means that
    // nothing has to be.
    ASSERT_TRUE(areas) << c.what;
    if (std::string_view(c.what) == "nothing") {
      EXPECT_TRUE(areas->empty());
    }
    for (const PixelRect& r : c.mustRedraw) EXPECT_TRUE(inside(r, *areas)) << c.what;
    for (const PixelRect& r : c.mayKeep)
      for (const PixelRect& a : *areas) EXPECT_FALSE(a.overlaps(r)) << c.what;
    // No area may reach outside the 200x100 target.
    for (const PixelRect& a : *areas) EXPECT_EQ(a.intersect({0, 0, 200, 100}), a) << c.what;
  }
  // Another size: all of it.
  DrawList shown, now;
  record(shown, Frame{});
  Frame wider;
  wider.width = 300;
  record(now, wider);
  EXPECT_FALSE(now.changesSince(shown));
  // A list that was never recorded into has nothing to compare with, so the answer is again no
  // value.
  EXPECT_FALSE(now.changesSince(DrawList()));
}

TEST(DrawList, AreasMergeToAFew) {
  std::vector<PixelRect> areas;
  // Twenty separate areas, 40 apart across and spread over rows at 0, 300 and 600, so that
  // reaching four forces areas together that do not touch.
  for (int i = 0; i < 20; ++i) areas.push_back({i * 40, (i % 3) * 300, 10, 10});
  areas.push_back({5, 5, 10, 10});  // overlaps the first
  DrawList::mergeAreas(areas, 4);
  ASSERT_LE(areas.size(), 4u);
  // Merging may only enlarge: each original must still lie within a single area. The areas left
  // must not overlap either, or some pixels would be drawn twice.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(inside({i * 40, (i % 3) * 300, 10, 10}, areas)) << i;
  for (std::size_t i = 0; i < areas.size(); ++i)
    for (std::size_t j = i + 1; j < areas.size(); ++j) EXPECT_FALSE(areas[i].overlaps(areas[j]));
}

TEST(DrawList, ReplaysTheSameCalls) {
  DrawList list;
  Frame f;
  f.clip = true;
  record(list, f);
  RecordingRenderBackend replayed;
  list.replay(replayed);
  // Clipping was switched on and off during the recording, but neither adds a call to the count.
  EXPECT_EQ(replayed.calls().size(), 7u);  // frame, camera, three squares, text, end
  // The text counts as a draw too and comes after the three squares, at index 3.
  EXPECT_EQ(replayed.draws().size(), 4u);
  EXPECT_EQ(replayed.draws()[3].text, "score 0");
  EXPECT_EQ(replayed.draws()[0].sprite.corners[0], (Vec2{10, 20}));
}

}  // namespace
}  // namespace zibbo
