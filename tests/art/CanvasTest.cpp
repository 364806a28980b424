/*
 * Checks the drawing layer by measuring pixels instead of comparing stored pictures. Shapes are
 * filled onto small canvases, and the alpha of single pixels, or its sum, is held against values
 * worked out by geometry. Canvases then become byte images, directly or through an atlas, which
 * needs its calls in order: reserve the places, allocate the picture, write the canvases, build,
 * then ask for sprites. The last test runs batches of jobs on several thread counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

#include "art/Atlas.h"
#include "art/Canvas.h"
#include "art/Gradient.h"
#include "art/ParallelJobs.h"

namespace zibbo {
namespace {

using namespace sdf;
constexpr float kPi = std::numbers::pi_v<float>;

// Sums alpha, so a full pixel counts 1 and a half-covered one 0.5. The result is an area in square
// pixels only for opaque paint on an empty canvas, which is how the tests call it.
float coveredArea(const Canvas& c) {
  float sum = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) sum += c.at(x, y).a;
  return sum;
}

// Anti-aliased coverage adds up to the shape's true area, whatever runs the filler skips.
TEST(Canvas, CoverageMatchesTheShapesArea) {
  struct Case {
    const char* what;
    std::function<void(Canvas&)> paint;
    float area;
  };
  // Expected areas in closed form. RoundRect takes a centre and half sizes, so {50, 50, 30, 20, 8}
  // is 60 by 40 less what its four corners lose, (4 - pi) * 8 * 8 = 54.9, which leaves 2345.1. The
  // ring's 6 is the full line width, split evenly about radius 30, hence radii 27 and 33.
  const Case cases[] = {
      {"circle",
       [](Canvas& c) {
         c.fill(Circle{50.3f, 49.7f, 31.4f}, Color::white());
       },
       kPi * 31.4f * 31.4f},
      {"small circle",
       [](Canvas& c) {
         c.fill(Circle{20.5f, 20.5f, 2.5f}, Color::white());
       },
       kPi * 2.5f * 2.5f},
      {"rounded rect",
       [](Canvas& c) {
         c.fill(RoundRect{50, 50, 30, 20, 8}, Color::white());
       },
       60.0f * 40.0f - (4.0f - kPi) * 64.0f},
      {"triangle",
       [](Canvas& c) {
         c.fill(Polygon{{{10, 10}, {90, 10}, {10, 70}}}, Color::white());
       },
       0.5f * 80 * 60},
      {"ellipse",
       [](Canvas& c) {
         c.fill(Ellipse{50, 50, 40, 20}, Color::white());
       },
       kPi * 40 * 20},
      {"ring",
       [](Canvas& c) {
         c.fill(Outline<Circle>{Circle{50, 50, 30}, 6}, Color::white());
       },
       kPi * (33.0f * 33.0f - 27.0f * 27.0f)},
      {"circle minus circle",
       [](Canvas& c) {
         c.fill(Circle{50, 50, 30} - Circle{50, 50, 20}, Color::white());
       },
       kPi * (900.0f - 400.0f)},
  };
  for (const Case& k : cases) {
    Canvas c(100, 100);
    k.paint(c);
    // One percent plus two pixels: the constant part carries the small circle, whose area of 19.6
    // would otherwise allow an error of only 0.2, while the large one of 3097 gets about 33.
    EXPECT_NEAR(coveredArea(c), k.area, k.area * 0.01f + 2.0f) << k.what;
  }
}

TEST(Canvas, EdgesAreSoftAndInsidesSolid) {
  Canvas c(64, 64);
  c.fill(Circle{32, 32, 20.3f}, Color::white());
  EXPECT_FLOAT_EQ(c.at(32, 32).a, 1.0f);
  EXPECT_FLOAT_EQ(c.at(2, 2).a, 0.0f);
  // Along a row through the centre the coverage falls off over about one pixel.
  int partial = 0;
  for (int x = 0; x < 64; ++x)
    if (c.at(x, 32).a > 0.02f && c.at(x, 32).a < 0.98f) ++partial;
  // The row crosses the rim twice, so the limit of 4 leaves two partly covered pixels a side.
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 4);
}

TEST(Canvas, FeatherSpreadsTheEdgeButKeepsTheArea) {
  Canvas crisp(100, 100), soft(100, 100);
  crisp.fill(Circle{50, 50, 25}, Color::white());
  soft.fill(Circle{50, 50, 25}, Color::white(), Blend::Over, 12.0f);
  // Feather has to take from inside the rim about what it adds outside. The pixel probed below
  // lies about 5 beyond the radius of 25, where only the soft circle may leave paint.
  EXPECT_NEAR(coveredArea(soft), coveredArea(crisp), coveredArea(crisp) * 0.02f);
  EXPECT_GT(soft.at(50 + 30, 50).a, 0.0f);  // beyond the crisp edge
  EXPECT_FLOAT_EQ(crisp.at(50 + 30, 50).a, 0.0f);
}

TEST(Canvas, BlendModes) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  Canvas c(40, 20);
  c.fill(RoundRect{10, 10, 10, 10, 0}, red);  // the left half
  const RoundRect all{20, 10, 20, 10, 0};

  Canvas atop = c;
  // On the opaque red half, blue at 0.5 gives b = 0.5 * 1 + 0.5 * 0 = 0.5 while alpha stays 1.
  atop.fill(all, blue.withAlpha(0.5f), Blend::Atop);
  EXPECT_NEAR(atop.at(5, 10).b, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(atop.at(5, 10).a, 1.0f);
  EXPECT_FLOAT_EQ(atop.at(30, 10).a, 0.0f) << "atop paints only where there is something";

  Canvas behind = c;
  behind.fill(all, blue, Blend::Behind);
  EXPECT_FLOAT_EQ(behind.at(5, 10).r, 1.0f);
  EXPECT_FLOAT_EQ(behind.at(30, 10).b, 1.0f);

  Canvas erase = c;
  // Erase scales what is there by one minus the paint's alpha: 1 * (1 - 0.25) = 0.75.
  erase.fill(all, Color::white().withAlpha(0.25f), Blend::Erase);
  EXPECT_NEAR(erase.at(5, 10).a, 0.75f, 1e-4f);
}

TEST(Canvas, DitherBreaksUpBandsOfASmoothGradient) {
  Canvas c(64, 4);
  // Red runs from 0.2 to 0.22, or 51 to 56.1 in bytes, so plain rounding would give bands many
  // pixels wide and identical rows.
  c.fill(RoundRect{32, 2, 32, 2, 0},
         paint::Linear(Gradient(Color{0.2f, 0.2f, 0.3f, 1}, Color{0.22f, 0.22f, 0.32f, 1}), 0, 0, 64, 0));
  const Image image = c.toImage();
  // Neighbouring rows differ somewhere although the gradient runs across them.
  int differ = 0;
  for (int x = 0; x < 64; ++x) differ += image.pixel(x, 0)[0] != image.pixel(x, 1)[0];
  EXPECT_GT(differ, 0);
  double mean = 0;
  for (int x = 0; x < 64; ++x) mean += image.pixel(x, 0)[0];
  EXPECT_NEAR(mean / 64 / 255, 0.21, 0.004) << "on average the colour is kept";
}

TEST(Canvas, WritesStraightAlphaBytes) {
  Canvas c(4, 1);
  // The canvas holds premultiplied colour, here (0.5, 0.25, 0, 0.5), and toImage has to divide by
  // alpha again: 0.5 / 0.5 = 1 gives 255. Green 0.5 falls at 127.5, between two bytes, whereas
  // 0.2, 0.4 and 0.6 are exactly 51, 102 and 153 and leave the dither nothing to choose.
  c.at(0, 0) = PremulColor::from({1.0f, 0.5f, 0.0f, 0.5f});
  c.at(1, 0) = PremulColor::from({0.2f, 0.4f, 0.6f, 1.0f});
  const Image image = c.toImage();
  const std::uint8_t* p = image.pixel(0, 0);
  EXPECT_EQ(p[0], 255);
  EXPECT_NEAR(p[1], 128, 1) << "between two steps the dither may pick either";
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[3], 128);
  const std::uint8_t* q = image.pixel(1, 0);
  EXPECT_EQ(q[0], 51) << "colours on a whole step are kept";
  EXPECT_EQ(q[1], 102);
  EXPECT_EQ(q[2], 153);
  EXPECT_EQ(q[3], 255);
  EXPECT_EQ(image.pixel(2, 0)[3], 0);
  Image small(2, 2);
  EXPECT_THROW(c.writeTo(small, 0, 0), std::logic_error);
}

TEST(Gradient, InterpolatesPremultipliedSoFadesKeepTheirHue) {
  const Gradient g(Color{1, 0.5f, 0, 1}, Color{1, 0.5f, 0, 0});
  const Color mid = g.at(0.5f).straight();
  EXPECT_NEAR(mid.r, 1.0f, 0.01f);
  EXPECT_NEAR(mid.g, 0.5f, 0.01f);
  EXPECT_NEAR(mid.a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(g.at(-1).a, 1.0f);
  EXPECT_FLOAT_EQ(g.at(2).a, 0.0f);
  EXPECT_THROW(Gradient({}), std::logic_error);
}

TEST(Atlas, PlacesRectanglesApartAndRefusesOverflow) {
  // With a padding of 1 on each side, a 40 by 20 picture takes 42 by 22. Two fill 84 of the 100
  // columns and a third would need 126, so c opens a second row.
  Atlas atlas(100, 60, 1);
  const int a = atlas.reserve(40, 20, 100);
  const int b = atlas.reserve(40, 20, 50, {0, 0}, "b");
  const int c = atlas.reserve(40, 20, 100);  // does not fit the first row
  EXPECT_THROW(atlas.reserve(120, 10, 100), std::logic_error);
  // Even beside c this would end at 22 + 42 = 64, past the height of 60. A refused reserve must
  // leave no trace, which the height of 44 = 2 * 22 checks later.
  EXPECT_THROW(atlas.reserve(40, 40, 100), std::logic_error);  // no room left below
  Canvas red(40, 20);
  red.fill(RoundRect{20, 10, 20, 10, 0}, Color{1, 0, 0, 1});
  EXPECT_THROW(atlas.write(a, red), std::logic_error) << "writing before the picture exists";
  atlas.allocate();
  atlas.write(a, red);
  EXPECT_THROW(atlas.write(b, Canvas(10, 10)), std::logic_error);
  atlas.build();
  const auto& sa = atlas.sprite(a);
  const auto& sb = atlas.sprite(b);
  const auto& sc = atlas.sprite(c);
  EXPECT_EQ(sa->image(), sb->image());
  EXPECT_GE(sb->x(), sa->x() + sa->width() + 1);
  EXPECT_GE(sc->y(), sa->y() + sa->height() + 1);
  EXPECT_EQ(sb->name(), "b");
  EXPECT_FLOAT_EQ(sb->pixelsPerUnit(), 50.0f);
  EXPECT_EQ(atlas.image()->height, 44) << "as tall as its rows, no taller";
  EXPECT_EQ(sa->image()->pixel(sa->x() + 5, sa->y() + 5)[0], 255);
  EXPECT_EQ(sc->image()->pixel(sc->x() + 5, sc->y() + 5)[3], 0);
}

// Whatever the sizes, the packed places keep each picture whole, apart from the others by the
// padding, inside a picture no larger than the rows as reserved; the same sizes in the same
// order always get the same places.
TEST(Atlas, PacksTighterThanItsRowsWithoutOverlap) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<std::pair<int, int>> sizes;
    long mostArea;  // of the packed picture
  };
  // The area limits count each picture with its padding, two pixels more each way. The four small
  // pictures stack to 4 * 62 = 248 beside the tall one's 302, so one extra column of 62 is enough.
  // The grid's cells of 114 fill 456 by 228 exactly and leave no slack for another layout.
  const Case cases[] = {
      {"one tall beside small ones", 300, 400, {{100, 300}, {60, 60}, {60, 60}, {60, 60}, {60, 60}}, (102L + 62) * 302},
      {"a long bar and a block", 640, 480, {{620, 62}, {620, 62}, {186, 285}}, 622L * (64 * 2 + 287)},
      {"a grid of equal cells stays a grid",
       456,
       228,
       {{112, 112}, {112, 112}, {112, 112}, {112, 112}, {112, 112}, {112, 112}, {112, 112}, {112, 112}},
       456L * 228},
      {"one picture", 1024, 1024, {{37, 41}}, 39L * 43},
  };
  for (const Case& c : cases) {
    const auto pack = [&] {
      auto atlas = std::make_unique<Atlas>(c.width, c.height, 1);
      for (auto [w, h] : c.sizes) atlas->reserve(w, h, 100);
      atlas->allocate();
      for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        Canvas fill(c.sizes[i].first, c.sizes[i].second);
        fill.fill(RoundRect{c.sizes[i].first / 2.0f, c.sizes[i].second / 2.0f, c.sizes[i].first / 2.0f,
                            c.sizes[i].second / 2.0f, 0},
                  Color{1, static_cast<float>(i) / 16.0f, 0, 1});
        // Relies on reserve handing out 0, 1, 2 and so on in call order. The green value i / 16
        // marks the picture, so an overwritten place shows the wrong shade.
        atlas->write(static_cast<int>(i), fill);
      }
      atlas->build();
      return atlas;
    };
    const auto atlas = pack();
    const Image& image = *atlas->image();
    EXPECT_LE(static_cast<long>(image.width) * image.height, c.mostArea) << c.what;
    EXPECT_LE(image.width, c.width) << c.what;
    EXPECT_LE(image.height, c.height) << c.what;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      const Sprite& a = *atlas->sprite(static_cast<int>(i));
      EXPECT_EQ(a.width(), c.sizes[i].first) << c.what;
      EXPECT_GE(a.x(), 1) << c.what;
      EXPECT_GE(a.y(), 1) << c.what;
      EXPECT_LE(a.x() + a.width() + 1, image.width) << c.what;
      EXPECT_LE(a.y() + a.height() + 1, image.height) << c.what;
      // Its own colour fills its place: no other picture was written over it.
      EXPECT_NEAR(image.pixel(a.x() + a.width() / 2, a.y() + a.height() / 2)[1], 255.0f * i / 16.0f, 1.0f)
          << c.what << " picture " << i;
      for (std::size_t j = i + 1; j < c.sizes.size(); ++j) {
        const Sprite& b = *atlas->sprite(static_cast<int>(j));
        // Each picture brings its own pixel of padding, so neighbours lie at least 2 apart: in the
        // grid, x = 1 with width 112 puts the next at 115, and the fourth at 1 + 3 * 114 = 343.
        const bool apart = a.x() + a.width() + 2 <= b.x() || b.x() + b.width() + 2 <= a.x() ||
                           a.y() + a.height() + 2 <= b.y() || b.y() + b.height() + 2 <= a.y();
        EXPECT_TRUE(apart) << c.what << ": pictures " << i << " and " << j << " touch";
      }
    }
    const auto again = pack();
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      EXPECT_EQ(again->sprite(static_cast<int>(i))->x(), atlas->sprite(static_cast<int>(i))->x()) << c.what;
      EXPECT_EQ(again->sprite(static_cast<int>(i))->y(), atlas->sprite(static_cast<int>(i))->y()) << c.what;
    }
  }
  // The grid keeps its rows as reserved: the first row left to right.
  Atlas grid(456, 228, 1);
  for (int i = 0; i < 8; ++i) grid.reserve(112, 112, 100);
  grid.allocate();
  grid.build();
  EXPECT_EQ(grid.sprite(3)->x(), 343);
  EXPECT_EQ(grid.sprite(3)->y(), 1);
}

TEST(ParallelJobs, RunsEveryJobAndPassesOnAFailure) {
  for (unsigned threads : {1u, 3u, 0u}) {
    std::vector<int> done(50, 0);
    ParallelJobs jobs;
    // Each job touches its own element, so no lock is needed, and adding 1 instead of setting it
    // would show a job that ran twice.
    for (std::size_t i = 0; i < done.size(); ++i) jobs.add([&done, i] { done[i] += 1; });
    jobs.run(threads);
    for (int d : done) EXPECT_EQ(d, 1) << threads << " threads";
    EXPECT_EQ(jobs.size(), 0u);

    std::atomic<int> ran{0};
    for (int i = 0; i < 10; ++i)
      jobs.add([&ran, i] {
        // Counted before the throw, so the failing job is among the 10. The counter is atomic
        // because the jobs share it. The batch also shows that the same object can be filled again
        // after a run.
        ++ran;
        if (i == 3) throw std::logic_error("job");
      });
    EXPECT_THROW(jobs.run(threads), std::logic_error);
    EXPECT_EQ(ran.load(), 10) << "the others still run";
  }
}

}  // namespace
}  // namespace zibbo
