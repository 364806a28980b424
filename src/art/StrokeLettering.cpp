/*
 * Turns text into a distance field made of line segments and paints it as bold rounded lettering.
 * glyph() gives a character's centre lines in em units, layout() scales them to pixels and records
 * a box and a segment range per glyph, and Shape's call operator answers how far a point lies from
 * the letters' edge, negative inside. paint() samples that distance once over the word's part of
 * the canvas and fills its layers from the samples. layout() and width() advance by the same
 * spacing rule, so a change to one belongs in the other.
 */
#include "art/StrokeLettering.h"

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "art/Palette.h"

namespace zibbo {

namespace {

using Line = std::vector<Vec2>;

// A glyph in em units: cap height 1, y down from the cap line, x from the left stroke centre.
struct Glyph {
  // Measured between stroke centres without their thickness, so a lone upright such as 'I' has
  // width 0; layout() and width() add the thickness.
  float width = 0;
  // Each line needs at least one point, because layout() reads its first point unconditionally.
  std::vector<Line> strokes;
};

// Points along an elliptic arc; angles in degrees, clockwise on screen from +x.
Line arc(float cx, float cy, float rx, float ry, float from, float to) {
  // About one chord per 10 degrees, never fewer than 4: a half circle gets 18 chords, a 25 degree
  // arc gets 4. When `to` is below `from`, the arc runs counter-clockwise.
  const int steps = std::max(4, static_cast<int>(std::abs(to - from) / 10.0f));
  Line out;
  for (int i = 0; i <= steps; ++i) {
    const float a =
        (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * std::numbers::pi_v<float> / 180.0f;
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return out;
}

// The end of `a` and the start of `b` become neighbours, so a straight stroke bridges them. 'U'
// gets its left stem this way, from the point (0, 0) to the arc's start at (0, 0.6).
Line join(Line a, const Line& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// This switch is the one list of drawable characters: supports() learns from its exception, so a
// new case needs no second entry.
Glyph glyph(char c) {
  switch (c) {
    case 'A': {
      const float w = 0.66f;
      return {w, {{{0, 1}, {w / 2, 0}, {w, 1}}, {{w * 0.2f, 0.66f}, {w * 0.8f, 0.66f}}}};
    }
    case 'B': {
      const float w = 0.56f;
      // One line runs up the stem, round the upper bowl, back to the stem, down it and round the
      // lower bowl from the bottom up. The bowls meet the middle bar at different x, so a short
      // second stroke closes the gap.
      return {w,
              {join(join({{0, 0.5f}, {0, 0}, {w * 0.5f, 0}}, arc(w * 0.5f, 0.25f, w * 0.42f, 0.25f, -90, 90)),
                    join({{w * 0.5f, 0.5f}, {0, 0.5f}, {0, 1}}, arc(w * 0.55f, 0.75f, w * 0.45f, 0.25f, 90, -90))),
               {{w * 0.5f, 0.5f}, {w * 0.55f, 0.5f}}}};
    }
    case 'C': {
      const float w = 0.6f;
      // Runs counter-clockwise over the top, left and bottom; -320 is the same direction as 40,
      // which leaves an 80 degree opening on the right.
      return {w, {arc(w / 2, 0.5f, w / 2, 0.5f, -40, -320)}};
    }
    case 'D': {
      const float w = 0.6f;
      return {w,
              {join(join({{0, 1}, {0, 0}, {w * 0.25f, 0}}, arc(w * 0.25f, 0.5f, w * 0.75f, 0.5f, -90, 90)),
                    {{w * 0.25f, 1}, {0, 1}})}};
    }
    case 'E': {
      const float w = 0.5f;
      return {w, {{{w, 0}, {0, 0}, {0, 1}, {w, 1}}, {{0, 0.5f}, {w * 0.82f, 0.5f}}}};
    }
    case 'F': {
      const float w = 0.5f;
      return {w, {{{w, 0}, {0, 0}, {0, 1}}, {{0, 0.5f}, {w * 0.82f, 0.5f}}}};
    }
    case 'G': {
      const float w = 0.64f;
      return {w, {join(arc(w / 2, 0.5f, w / 2, 0.5f, -40, -360), {{w, 0.55f}, {w * 0.55f, 0.55f}})}};
    }
    case 'I':
      return {0, {{{0, 0}, {0, 1}}}};
    case 'L': {
      const float w = 0.48f;
      return {w, {{{0, 0}, {0, 1}, {w, 1}}}};
    }
    case 'M': {
      const float w = 0.8f;
      return {w, {{{0, 1}, {0, 0}, {w / 2, 0.62f}, {w, 0}, {w, 1}}}};
    }
    case 'N': {
      const float w = 0.62f;
      return {w, {{{0, 1}, {0, 0}, {w, 1}, {w, 0}}}};
    }
    case 'O': {
      const float w = 0.68f;
      return {w, {arc(w / 2, 0.5f, w / 2, 0.5f, 0, 360)}};
    }
    case 'P': {
      const float w = 0.54f;
      return {w,
              {join(join({{0, 1}, {0, 0}, {w * 0.48f, 0}}, arc(w * 0.48f, 0.28f, w * 0.52f, 0.28f, -90, 90)),
                    {{w * 0.48f, 0.56f}, {0, 0.56f}})}};
    }
    case 'R': {
      const float w = 0.58f;
      return {w,
              {join(join({{0, 1}, {0, 0}, {w * 0.45f, 0}}, arc(w * 0.45f, 0.27f, w * 0.5f, 0.27f, -90, 90)),
                    {{w * 0.45f, 0.54f}, {0, 0.54f}}),
               {{w * 0.42f, 0.54f}, {w, 1}}}};
    }
    case 'S': {
      const float w = 0.56f;
      return {w, {join(arc(w / 2, 0.26f, w / 2, 0.26f, -25, -270), arc(w / 2, 0.75f, w / 2, 0.25f, -90, 155))}};
    }
    case 'T': {
      const float w = 0.6f;
      return {w, {{{0, 0}, {w, 0}}, {{w / 2, 0}, {w / 2, 1}}}};
    }
    case 'U': {
      const float w = 0.6f;
      return {w, {join(join({{0, 0}}, arc(w / 2, 0.6f, w / 2, 0.4f, 180, 0)), {{w, 0}})}};
    }
    case 'W': {
      const float w = 0.9f;
      return {w, {{{0, 0}, {w * 0.22f, 1}, {w / 2, 0.34f}, {w * 0.78f, 1}, {w, 0}}}};
    }
    case 'Z': {
      const float w = 0.56f;
      return {w, {{{0, 0}, {w, 0}, {0, 1}, {w, 1}}}};
    }
    case '1': {
      const float w = 0.5f;
      return {w, {{{w * 0.1f, 0.22f}, {w * 0.55f, 0}, {w * 0.55f, 1}}, {{w * 0.1f, 1}, {w, 1}}}};
    }
    case '2': {
      const float w = 0.58f;
      return {w, {join(arc(w / 2, 0.29f, w / 2, 0.29f, 200, 385), {{0, 1}, {w, 1}})}};
    }
    case '3': {
      const float w = 0.56f;
      return {w, {join(arc(w / 2, 0.26f, w / 2, 0.26f, 205, 450), arc(w / 2, 0.75f, w / 2, 0.25f, 270, 520))}};
    }
    case '!':
      // The dot is a line of two equal points, which layout() turns into a zero-length segment and
      // the round ends turn into a disc.
      return {0, {{{0, 0}, {0, 0.64f}}, {{0, 0.97f}, {0, 0.97f}}}};
    case ' ':
      return {0.3f, {}};
    default:
      throw std::logic_error("StrokeLettering:layout");
  }
}

constexpr float kGap = 0.09f;  // em between the strokes of neighbouring glyphs

// Zero inside the box. Outside it is a lower bound on the distance to anything in the box, which
// is what lets a glyph be skipped.
float boxDistance(const sdf::Box& b, float x, float y) {
  const float dx = std::max({b.x0 - x, 0.0f, x - b.x1});
  const float dy = std::max({b.y0 - y, 0.0f, y - b.y1});
  return sdf::len(dx, dy);
}

}  // namespace

bool StrokeLettering::supports(char c) {
  try {
    glyph(c);
    return true;
  } catch (const std::logic_error&) {
    return false;
  }
}

float StrokeLettering::Shape::operator()(float x, float y) const {
  // Squared distances while searching: one square root at the end, and one per glyph box test.
  float bestSquared = std::numeric_limits<float>::max();
  // Starts at the maximum so that the first glyph is always searched; without strokes the result
  // stays huge, meaning far outside.
  float best = std::numeric_limits<float>::max();
  std::size_t begin = 0;
  for (std::size_t g = 0; g < glyphEnds.size(); ++g) {
    const std::size_t end = glyphEnds[g];
    // A glyph whose box is farther than the best stroke so far cannot be nearer.
    if (boxDistance(glyphBoxes[g], x, y) < best) {
      for (std::size_t i = begin; i < end; ++i) {
        const Segment& s = segments[i];
        const float px = x - s.ax, py = y - s.ay, dx = s.bx - s.ax, dy = s.by - s.ay;
        const float dd = dx * dx + dy * dy;
        // The nearest point on the segment as a fraction of its length, clamped to the ends, which
        // makes them round. A dot has no length, so it takes 0 instead of dividing by zero.
        const float h = dd > 0 ? std::clamp((px * dx + py * dy) / dd, 0.0f, 1.0f) : 0.0f;
        const float ex = px - dx * h, ey = py - dy * h;
        bestSquared = std::min(bestSquared, ex * ex + ey * ey);
      }
      best = std::sqrt(bestSquared);
    }
    begin = end;
  }
  // The search used centre lines; taking off the radius once gives the thick strokes' edge. A
  // point 5 pixels from a centre line of radius 10 yields -5.
  return best - radius;
}

sdf::Box StrokeLettering::Shape::bounds() const {
  if (glyphBoxes.empty()) return {};
  sdf::Box b = glyphBoxes.front();
  for (const sdf::Box& g : glyphBoxes) b = sdf::Box::join(b, g);
  // The glyph boxes hold centre lines only, so the thickness is added here.
  return b.grown(radius);
}

StrokeLettering::Shape StrokeLettering::layout(std::string_view text, float x, float y, float height, float weight) {
  Shape shape;
  shape.radius = height * weight * 0.5f;
  // The strokes' round ends stick out by the radius: the first glyph starts that far in.
  float pen = x + shape.radius;
  for (char c : text) {
    const Glyph g = glyph(c);
    sdf::Box box{pen, y, pen, y};
    for (const Line& line : g.strokes) {
      // A single point is a dot.
      for (std::size_t i = 0; i == 0 || i + 1 < line.size(); ++i) {
        // For a single point both ends are line[0], since the second index is held to the last
        // one.
        const Vec2 a = line[i], b = line[std::min(i + 1, line.size() - 1)];
        shape.segments.push_back({pen + a.x * height, y + a.y * height, pen + b.x * height, y + b.y * height});
        box = sdf::Box::join(box, {pen + std::min(a.x, b.x) * height, y + std::min(a.y, b.y) * height,
                                   pen + std::max(a.x, b.x) * height, y + std::max(a.y, b.y) * height});
      }
    }
    shape.glyphBoxes.push_back(box);
    // A space adds no segments, so its range is empty: "I I" gives the ends 1, 1, 2.
    shape.glyphEnds.push_back(shape.segments.size());
    // The two radii keep kGap between stroke edges rather than centres. At height 100 and weight
    // 0.2, 'I' advances 9 + 20 = 29 pixels, leaving 9 clear.
    pen += (g.width + kGap) * height + 2.0f * shape.radius;
  }
  return shape;
}

float StrokeLettering::width(std::string_view text, float height, float weight) {
  const float radius = height * weight * 0.5f;
  float w = 0;
  for (char c : text) w += (glyph(c).width + kGap) * height + 2.0f * radius;
  // The last glyph has no neighbour, so its gap is taken off: "II" at height 100 and weight 0.2 is
  // 2 × 29 - 9 = 49.
  return text.empty() ? 0.0f : w - kGap * height;
}

namespace {

// The shape's distances sampled once at the pixel centres around it, so that the four passes
// of a word (shadow, outline, fill, shine) do not each measure every stroke again. Between
// centres the distance is interpolated; outside the sampled box it is measured.
class SampledShape {
 public:
  // `shape` is kept by pointer and must outlive this object and its copies.
  SampledShape(const StrokeLettering::Shape& shape, sdf::Box area, float reach, int canvasWidth, int canvasHeight)
      : shape_(&shape) {
    x0_ = std::max(0, static_cast<int>(std::floor(area.x0)));
    y0_ = std::max(0, static_cast<int>(std::floor(area.y0)));
    // Clipped to the canvas, and 0 when the area lies wholly beyond it.
    w_ = std::max(0, std::min(canvasWidth, static_cast<int>(std::ceil(area.x1))) - x0_);
    h_ = std::max(0, std::min(canvasHeight, static_cast<int>(std::ceil(area.y1))) - y0_);
    d_ = std::make_shared<std::vector<float>>(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_));
    // Far from every stroke a distance vouches for the next pixels of its row (it changes by at
    // most one a pixel): they get that bound, which keeps them outside whatever pass reads them.
    const float far = reach + 2.0f;
    for (int y = 0; y < h_; ++y) {
      float* row = &(*d_)[static_cast<std::size_t>(y) * w_];
      for (int x = 0; x < w_; ++x) {
        const float d = shape(static_cast<float>(x0_ + x) + 0.5f, static_cast<float>(y0_ + y) + 0.5f);
        row[x] = d;
        // Advances the outer loop's x as well, so these pixels are not measured. With far = 12 and
        // d = 20, the next eight get 19 down to 12, then measuring resumes.
        for (int i = 1; d - static_cast<float>(i) >= far && x + 1 < w_; ++i) row[++x] = d - static_cast<float>(i);
      }
    }
  }
  float operator()(float x, float y) const {
    // Shifts to sample indices, where whole numbers are pixel centres: with x0_ = 10, x = 12.5
    // gives 2.
    const float fx = x - 0.5f - static_cast<float>(x0_), fy = y - 0.5f - static_cast<float>(y0_);
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    // Interpolation needs a right and a lower neighbour. The last row and column lack one, yet an
    // exact centre there can still be read directly.
    if (ix < 0 || iy < 0 || ix + 1 >= w_ || iy + 1 >= h_) {
      if (ix >= 0 && iy >= 0 && ix < w_ && iy < h_ && fx == static_cast<float>(ix) && fy == static_cast<float>(iy))
        return at(ix, iy);
      return (*shape_)(x, y);
    }
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
  }
  sdf::Box bounds() const { return shape_->bounds(); }

 private:
  float at(int x, int y) const { return (*d_)[static_cast<std::size_t>(y) * w_ + x]; }
  const StrokeLettering::Shape* shape_;
  int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
  // Shared, so copying the sampler into a wrapper does not copy the samples.
  std::shared_ptr<std::vector<float>> d_;
};

}  // namespace

void StrokeLettering::paint(Canvas& canvas, const Shape& strokes, const Style& style) {
  using sdf::Offset;
  const sdf::Box b = strokes.bounds();
  // Must cover the farthest distance a pass looks at, or the row skipping could touch visible
  // pixels. An outline of 6 and a drop of 5 give 15.
  const float reach = std::max(style.outlineWidth, 0.0f) + std::max(style.shadowDrop, 0.0f) + 4.0f;
  const SampledShape shape(strokes, b.grown(reach), reach, canvas.width(), canvas.height());
  const Offset<SampledShape> rim{shape, style.outlineWidth};
  if (style.shadow.a > 0)
    canvas.fill(sdf::Moved<Offset<SampledShape>>{rim, 0, style.shadowDrop}, style.shadow, Blend::Over,
                std::max(1.0f, style.shadowDrop * 0.6f));
  // The rim is the whole grown shape, not a ring, so it has to be painted before the letters that
  // cover its middle.
  canvas.fill(rim, style.outline);
  if (style.across)
    canvas.fill(shape, paint::Linear(style.fill, b.x0, 0, b.x1, 0));
  else
    canvas.fill(shape, paint::Linear(style.fill, 0, b.y0, 0, b.y1));
  if (style.shine > 0) {
    const float mid = (b.y0 + b.y1) * 0.5f;
    // Shrinking by 0.3 of the radius holds the shine off the letters' edge, 3 pixels for a radius
    // of 10, and the half plane cuts it at mid-height.
    const auto upper = Offset<SampledShape>{shape, -strokes.radius * 0.3f} & sdf::HalfPlane{0, mid, 0, 1};
    canvas.fill(upper, Palette::cream().withAlpha(style.shine), Blend::Atop, 1.5f);
  }
}

}  // namespace zibbo
