/*
 * Checks the painted effects and the lettering at two levels. The painters are called directly and
 * their canvases measured: enough paint, nothing cut off at the rim, words that grow, letters
 * whose bounds agree with the reported width. Then the art library registers its resources and the
 * finished sheets are looked up by path, to hold their frame counts, timing and animation links to
 * what the play screen expects. Indexes outside a painter's range must throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/ArtLibrary.h"
#include "art/EffectPainter.h"
#include "art/StrokeLettering.h"
#include "engine/Resources.h"

namespace zibbo {
namespace {

using E = EffectPainter;

// The most any pixel on the canvas's edge may cover: more means the picture was cut off.
float edgeCoverage(const Canvas& c) {
  float most = 0;
  for (int x = 0; x < c.width(); ++x) most = std::max({most, c.at(x, 0).a, c.at(x, c.height() - 1).a});
  for (int y = 0; y < c.height(); ++y) most = std::max({most, c.at(0, y).a, c.at(c.width() - 1, y).a});
  return most;
}

// Alpha summed over the canvas, in whole pixels' worth of paint. The frame test asks for more than
// 10, so a few stray specks do not pass as a picture.
float coverage(const Canvas& c) {
  float sum = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) sum += c.at(x, y).a;
  return sum;
}

TEST(EffectPainter, EveryFrameFitsItsCanvas) {
  struct Case {
    std::string name;
    std::function<Canvas()> paint;
  };
  // Holds painters, not canvases, so only one picture is in memory at a time. The lambdas copy
  // their indexes, since the loop variables are gone by the time they are called.
  std::vector<Case> cases;
  for (int digit = 1; digit <= 3; ++digit)
    for (int pop = 0; pop < E::kCountdownPopFrames; ++pop)
      cases.push_back({"digit " + std::to_string(digit) + " pop " + std::to_string(pop),
                       [digit, pop] { return E::countdownDigit(digit, pop); }});
  for (int f = 0; f < E::kWordFrames; ++f)
    cases.push_back({std::string(E::bonusWordText(f)), [f] { return E::bonusWord(f); }});
  for (int f = 0; f < E::kStarFrames; ++f) cases.push_back({"star " + std::to_string(f), [f] { return E::star(f); }});
  for (int f = 0; f < E::kFireworkFrames; ++f)
    cases.push_back({"firework " + std::to_string(f), [f] { return E::firework(f); }});
  for (int s = 0; s < E::kPulseFrames; ++s)
    cases.push_back({"pulse " + std::to_string(s), [s] { return E::goodiePulse(GoodieTypes::PUSHROOF, s); }});
  cases.push_back({"aim dot", &E::aimDot});
  cases.push_back({"tap hand", &E::tapHand});
  for (const Case& c : cases) {
    const Canvas canvas = c.paint();
    EXPECT_GT(coverage(canvas), 10.0f) << c.name << " is empty";
    EXPECT_LT(edgeCoverage(canvas), 0.05f) << c.name << " is cut off at the edge";
  }
}

TEST(EffectPainter, WordsGrowWithTheAward) {
  float lastHeight = 0;
  for (int f = 0; f < E::kWordFrames; ++f) {
    const Canvas word = E::bonusWord(f);
    // Strictly taller than the word before: two awards of equal height fail, so a word inserted in
    // the middle needs a size between its neighbours.
    EXPECT_GT(static_cast<float>(word.height()), lastHeight) << E::bonusWordText(f);
    lastHeight = static_cast<float>(word.height());
  }
  EXPECT_EQ(E::bonusWordText(0), "NICE!");
  EXPECT_EQ(E::bonusWordText(7), "INCREDIBLE!");
  EXPECT_THROW(E::bonusWordText(8), std::logic_error);
  EXPECT_THROW(E::countdownDigit(4, 0), std::logic_error);
  EXPECT_THROW(E::star(-1), std::logic_error);
}

TEST(StrokeLettering, LaysOutOnlyTheLettersItKnows) {
  for (char c : std::string("ABCDEFGILMNOPRSTUWZ123! ")) EXPECT_TRUE(StrokeLettering::supports(c)) << c;
  for (char c : std::string("HKQXYa0?")) EXPECT_FALSE(StrokeLettering::supports(c)) << c;
  // E, L and O are known, but the H alone makes the whole text fail; no letter is skipped
  // silently.
  EXPECT_THROW(StrokeLettering::layout("HELLO", 0, 0, 40), std::logic_error);
  // Wider with every letter, and as wide as the layout's strokes reach.
  EXPECT_LT(StrokeLettering::width("NICE", 40), StrokeLettering::width("NICE!", 40));
  const StrokeLettering::Shape shape = StrokeLettering::layout("GOOD", 10, 20, 40);
  const sdf::Box box = shape.bounds();
  EXPECT_NEAR(box.x0, 10.0f, 0.5f);
  EXPECT_NEAR(box.x1 - box.x0, StrokeLettering::width("GOOD", 40), 1.0f);
  // The strokes reach one radius past their centre lines at the top and at the bottom, hence the
  // height of 40 plus twice the radius. The first probe below sits one radius in from the left
  // edge, on the middle of the G's left stroke.
  EXPECT_NEAR(box.y1 - box.y0, 40.0f + 2.0f * shape.radius, 1.0f);
  // Inside a stroke the distance is negative, far from every glyph it is large.
  EXPECT_LT(shape(10.0f + shape.radius, 40.0f), 0.0f);
  EXPECT_GT(shape(500.0f, 500.0f), 100.0f);
}

TEST(EffectSheets, TheirAnimationsHaveTheFramesThePlayScreenPicks) {
  ArtLibrary::registerResources();
  struct Case {
    const char* path;
    std::size_t frames;
  };
  for (const Case& c : {Case{"Play/stars", 8}, Case{"Play/firework", 8}, Case{"Play/bonus points", 8}}) {
    ASSERT_TRUE(Resources::hasSheet(c.path)) << c.path;
    EXPECT_EQ(Resources::getSheet(c.path)->animation(0)->frames.size(), c.frames) << c.path;
  }
  const SpriteAnimation* count = Resources::getSheet("Play/countdown")->animation(0);
  // Frames divided by frames per second is the running time, which must stay 3 seconds. Adding
  // frames to the countdown means raising its fps in proportion.
  EXPECT_FLOAT_EQ(static_cast<float>(count->frames.size()) / count->fps, 3.0f);
  for (const char* path : {"Goodies/DANGERBAR pulse", "Goodies/PUSHROOF pulse"}) {
    const auto sheet = Resources::getSheet(path);
    const int scale = sheet->indexOf("scale");
    // A negative index means there is no such animation, so the test stops here before using it.
    // The pulse must play once and hand over to idle; a looping one would never get there.
    ASSERT_GE(scale, 0) << path;
    EXPECT_EQ(sheet->animation(scale)->next, "idle") << path;
    EXPECT_FALSE(sheet->animation(scale)->loop) << path;
  }
  EXPECT_TRUE(Resources::hasSprite("Play/aim dot"));
  // The registered art is shared by the whole process, so it is dropped for the tests that follow.
  Resources::clear();
}

}  // namespace
}  // namespace zibbo
