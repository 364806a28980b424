/*
 * Records the drawing calls of a frame, works out which parts of the target differ from an earlier
 * recorded frame, and plays the calls back to a backend. beginFrame comes first, since it sets the
 * size and the clip that the recording methods rely on; each of them stores an item with its clip
 * and, for calls that can draw, a hash and where needed its bounds. changesSince pairs the items
 * of two lists and returns the rectangles where something appeared, vanished or changed its place
 * in the order. replay then sends the whole list, for the full target or for those rectangles
 * only. Items are reused from frame to frame to save allocations.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "engine/Sprite.h"

namespace zibbo {

namespace {

// Beyond its corners a call may touch a pixel that filtering or rounding reaches.
constexpr int kMargin = 2;
// Rectangles this close are drawn as one: a pass costs more than the few pixels between.
constexpr int kNearGap = 8;

// Mixes values in the order they are added, so the same values in another order give another hash.
// Equal hashes only suggest equal calls; sameDrawing still compares the fields.
class Hash {
 public:
  void add(std::uint64_t v) {
    h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
    h_ *= 0xff51afd7ed558ccdull;
  }
  // Hashes the bits, so 0.0 and -0.0 differ although they compare equal. The cost is a needless
  // redraw, never a missed one.
  void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
  void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
  void add(bool v) { add(static_cast<std::uint64_t>(v)); }
  void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void add(Vec2 v) {
    add(v.x);
    add(v.y);
  }
  void add(Color c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  void add(const PixelRect& r) {
    add(r.x);
    add(r.y);
    add(r.width);
    add(r.height);
  }
  void add(std::string_view s) {
    for (char c : s) add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
    add(static_cast<std::uint64_t>(s.size()));
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0x84222325cbf29ce4ull;
};

PixelRect around(float x0, float y0, float x1, float y1, int margin) {
  // Written as negated comparisons because any comparison with a NaN is false, so a NaN ends up
  // here together with a reversed box.
  if (!(x0 <= x1) || !(y0 <= y1)) return {};
  // Far off the target (or not a number) touches nothing of it.
  constexpr float kFar = 1e7f;
  // Keeps the casts to int below within range. A box wholly beyond the limit turns inside out, as
  // 2e7 to 3e7 becomes 2e7 to 1e7, and is dropped by the next check.
  x0 = std::max(x0, -kFar);
  y0 = std::max(y0, -kFar);
  x1 = std::min(x1, kFar);
  y1 = std::min(y1, kFar);
  if (x0 > x1 || y0 > y1) return {};
  // Rounds outwards before adding the margin: 10.4 to 20.2 with a margin of 2 gives 8 to 23, a
  // width of 15.
  const int l = static_cast<int>(std::floor(x0)) - margin, t = static_cast<int>(std::floor(y0)) - margin;
  const int r = static_cast<int>(std::ceil(x1)) + margin, b = static_cast<int>(std::ceil(y1)) + margin;
  return {l, t, r - l, b - t};
}

bool near(const PixelRect& a, const PixelRect& b) {
  // Growing one of the two is enough: with a gap of 7 pixels, the 8 added to a reach into b.
  const PixelRect grown{a.x - kNearGap, a.y - kNearGap, a.width + 2 * kNearGap, a.height + 2 * kNearGap};
  return grown.overlaps(b);
}

}  // namespace

PixelRect DrawList::clipFor(const PixelRect& viewport, const Rect* target) {
  if (!target) return viewport;
  // Rounds the edges and not the size, so two rectangles that share an edge still meet without a
  // gap. Edges at 10.4 and 30.6 become 10 and 31, a width of 21.
  const int x0 = std::max(viewport.x, static_cast<int>(std::lround(target->x)));
  const int y0 = std::max(viewport.y, static_cast<int>(std::lround(target->y)));
  const int x1 = std::min(viewport.right(), static_cast<int>(std::lround(target->xMax())));
  const int y1 = std::min(viewport.bottom(), static_cast<int>(std::lround(target->yMax())));
  return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

// Leaves items_ filled for reuse; from here on only the first count_ entries belong to the frame.
// With begun_ false, changesSince gives no answer until the next beginFrame.
void DrawList::clear() {
  count_ = 0;
  width_ = height_ = 0;
  begun_ = false;
}

// Hands out the next spare item, or a new one when none is left. Points, text and other fields of
// one kind of call may still hold an earlier frame's data, so read only those that belong to the
// item's op.
DrawList::Item& DrawList::next(Op op) {
  if (count_ == items_.size()) items_.emplace_back();
  Item& item = items_[count_++];
  item.op = op;
  item.clip = clip_;
  item.bounds = {};
  item.draws = false;
  item.image.reset();
  item.source = nullptr;
  return item;
}

void DrawList::beginFrame(int width, int height) {
  clear();
  width_ = width;
  height_ = height;
  begun_ = true;
  viewport_ = clip_ = {0, 0, width, height};
}

void DrawList::endFrame() {
  // Spare items let go of their pictures, which may be waiting to be freed.
  for (std::size_t i = count_; i < items_.size() && items_[i].image; ++i) items_[i].image.reset();
}

void DrawList::beginCamera(const CameraPass& pass) {
  // A new camera also ends the clip set under the one before.
  viewport_ = clip_ = {pass.x, pass.y, pass.width, pass.height};
  Item& item = next(Op::Camera);
  item.pass = pass;
  Hash h;
  h.add(item.clip);
  h.add(pass.clear);
  if (pass.clear) {
    h.add(pass.background);
    // Only clearing paints anything, so a pass without it keeps empty bounds and asks for no
    // redraw.
    item.bounds = viewport_;
  }
  item.draws = !item.bounds.empty();
  item.hash = h.value();
}

void DrawList::setClip(const Rect* targetRect) {
  // Starts from the viewport and not from the current clip, so clips replace each other and do not
  // nest. Later items carry the result themselves, which is how a changed clip shows up in their
  // comparison.
  clip_ = clipFor(viewport_, targetRect);
  Item& item = next(Op::Clip);
  item.clipped = targetRect != nullptr;
  if (targetRect) item.clipTarget = *targetRect;
}

void DrawList::drawSprite(const SpriteDraw& draw) {
  if (!draw.sprite || !draw.sprite->valid()) return;
  Item& item = next(Op::Sprite);
  item.sprite = draw;
  item.source = draw.source;
  const Sprite& s = *draw.sprite;
  // The picture and its rectangle are copied because item.sprite holds only a pointer, and the
  // comparison needs the values as they were when the call was recorded. The pointer itself goes
  // to the backend in replay, so the sprite must live until then.
  item.image = s.image();
  item.spriteX = s.x();
  item.spriteY = s.y();
  item.spriteWidth = s.width();
  item.spriteHeight = s.height();
  float x0 = draw.corners[0].x, x1 = x0, y0 = draw.corners[0].y, y1 = y0;
  for (const Vec2& c : draw.corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  // A fully transparent sprite keeps empty bounds: it is still recorded and replayed, but never
  // causes a redraw.
  if (draw.tint.a > 0.0f) item.bounds = around(x0, y0, x1, y1, kMargin).intersect(clip_);
  item.draws = !item.bounds.empty();
  Hash h;
  h.add(item.clip);
  h.add(item.image.get());
  h.add(item.spriteX);
  h.add(item.spriteY);
  h.add(item.spriteWidth);
  h.add(item.spriteHeight);
  for (const Vec2& c : draw.corners) h.add(c);
  h.add(draw.tint);
  item.hash = h.value();
}

void DrawList::drawLine(const LineDraw& draw) {
  Item& item = next(Op::Line);
  // The caller's arrays need not outlast this call, so their contents are copied; assign reuses
  // the memory the item already has.
  item.points.assign(draw.points.begin(), draw.points.end());
  item.widths.assign(draw.widths.begin(), draw.widths.end());
  item.colors.assign(draw.colors.begin(), draw.colors.end());
  item.loop = draw.loop;
  item.source = draw.source;
  Hash h;
  h.add(item.clip);
  h.add(draw.loop);
  float widest = 0;
  for (float w : item.widths) {
    widest = std::max(widest, w);
    h.add(w);
  }
  for (const Color& c : item.colors) h.add(c);
  if (!item.points.empty()) {
    float x0 = item.points[0].x, x1 = x0, y0 = item.points[0].y, y1 = y0;
    for (const Vec2& p : item.points) {
      h.add(p);
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    // Mitred joins reach out up to four half-widths; the soft edge a pixel more.
    const float reach = widest * 0.5f * 4.0f + 1.0f;
    // With a widest line of 6 the reach is 6 * 0.5 * 4 + 1 = 13 pixels on each side, before the
    // margin. A line without points never gets here and keeps empty bounds.
    item.bounds = around(x0 - reach, y0 - reach, x1 + reach, y1 + reach, kMargin).intersect(clip_);
  }
  item.draws = !item.bounds.empty();
  item.hash = h.value();
}

void DrawList::drawText(const TextDraw& draw) {
  Item& item = next(Op::Text);
  item.textStorage.assign(draw.text);
  item.text = draw;
  // Drops the view of the caller's text so none is left dangling; replayCalls points it at
  // textStorage again.
  item.text.text = {};
  item.source = draw.source;
  // What it covers is measured only when it changed: most text stays as it was.
  item.draws = !draw.text.empty() && draw.color.a > 0.0f && !clip_.empty();
  Hash h;
  h.add(item.clip);
  h.add(std::string_view(item.textStorage));
  h.add(draw.pixelSize);
  h.add(draw.bold);
  h.add(draw.underline);
  h.add(draw.color);
  h.add(draw.position);
  h.add(draw.rotation);
  item.hash = h.value();
}

// Text has no stored bounds, so it is measured here, when changesSince needs its area. Other calls
// return what was recorded.
PixelRect DrawList::boundsOf(const Item& item) const {
  if (item.op != Op::Text || !item.draws) return item.bounds;
  const TextDraw& d = item.text;
  const TextMeasurer& m = measurer();
  const float size = d.pixelSize;
  // The rendered line's box, with room for glyphs that overhang it and the underline.
  const float w = m.width(item.textStorage, size, d.bold) + size * 0.3f + 2.0f;
  // At size 20 with a line height of 24 this is max(24, 26) + 5 + 2 = 33.
  const float h = std::max(m.lineHeight(size, d.bold), size * 1.3f) + size * 0.25f + 2.0f;
  const Vec2 p = d.position;
  if (std::fabs(d.rotation) < 1e-3f)
    return around(p.x - 1.0f, p.y - 1.0f, p.x + w, p.y + h, kMargin).intersect(item.clip);
  // The box turns about its position, so a circle with the diagonal as radius holds it at every
  // angle. A box of 30 by 40 gives 50, hence a square of 100 before the margin.
  const float r = std::sqrt(w * w + h * h);
  return around(p.x - r, p.y - r, p.x + r, p.y + r, kMargin).intersect(item.clip);
}

// The hash rejects most different calls cheaply, and the fields then rule out a chance match,
// which would leave old pixels standing. source is not compared, so calls that differ only in it
// count as the same.
bool DrawList::sameDrawing(const Item& a, const Item& b) const {
  if (a.op != b.op || a.hash != b.hash || !(a.clip == b.clip)) return false;
  switch (a.op) {
    case Op::Camera:
      // The background matters only when the pass clears with it.
      return a.pass.clear == b.pass.clear && (!a.pass.clear || a.pass.background == b.pass.background);
    case Op::Clip:
      return true;
    case Op::Sprite:
      return a.image == b.image && a.spriteX == b.spriteX && a.spriteY == b.spriteY && a.spriteWidth == b.spriteWidth &&
             a.spriteHeight == b.spriteHeight && a.sprite.corners == b.sprite.corners && a.sprite.tint == b.sprite.tint;
    case Op::Line:
      return a.loop == b.loop && a.points == b.points && a.widths == b.widths && a.colors == b.colors;
    case Op::Text:
      return a.textStorage == b.textStorage && a.text.pixelSize == b.text.pixelSize && a.text.bold == b.text.bold &&
             a.text.underline == b.text.underline && a.text.color == b.text.color &&
             a.text.position == b.text.position && a.text.rotation == b.text.rotation;
  }
  return false;
}

std::optional<std::vector<PixelRect>> DrawList::changesSince(const DrawList& shown, std::size_t maxAreas) const {
  // Nothing means the frames cannot be compared and all must be drawn; an empty list, in contrast,
  // means that no pixel needs drawing.
  if (!begun_ || !shown.begun_ || width_ != shown.width_ || height_ != shown.height_) return std::nullopt;
  // Only calls that reach the target count; pair each with an equal one of the shown frame.
  struct Key {
    std::uint64_t hash;
    std::size_t index;
    // The index breaks ties, so equal hashes stay in frame order and pair first with first.
    bool operator<(const Key& o) const { return hash != o.hash ? hash < o.hash : index < o.index; }
  };
  // Most of a frame is the last one's calls in the same places: a run of equal calls at the
  // start and one at the end pair in place, and only what lies between them is sorted out.
  std::size_t head = 0;
  while (head < count_ && head < shown.count_ && sameDrawing(items_[head], shown.items_[head])) ++head;
  std::size_t tail = 0;
  // Stops short of the head run, so no call is counted in both.
  while (tail < count_ - head && tail < shown.count_ - head &&
         sameDrawing(items_[count_ - 1 - tail], shown.items_[shown.count_ - 1 - tail]))
    ++tail;
  const auto keys = [head, tail](const DrawList& list) {
    std::vector<Key> out;
    for (std::size_t i = head; i + tail < list.count_; ++i)
      if (list.items_[i].draws) out.push_back({list.items_[i].hash, i});
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<Key> now = keys(*this), before = keys(shown);
  std::vector<long> partner(count_, -1);  // the shown call each call of this frame pairs with
  std::vector<bool> paired(shown.count_, false);
  for (std::size_t i = 0; i < count_; ++i)
    if (i < head || i + tail >= count_) {
      // Tail calls match by their distance from the end: with 10 calls now and 12 shown, call 9
      // pairs with 12 - (10 - 9) = 11.
      const std::size_t o = i < head ? i : shown.count_ - (count_ - i);
      partner[i] = static_cast<long>(o);
      paired[o] = true;
    }
  // Walks both sorted lists together; the side with the smaller hash has no match in the other and
  // moves on.
  for (std::size_t i = 0, j = 0; i < now.size() && j < before.size();) {
    if (now[i].hash < before[j].hash) {
      ++i;
    } else if (before[j].hash < now[i].hash) {
      ++j;
    } else {
      // A run of one hash: pair in order, each with the first equal one not yet taken.
      const std::uint64_t h = now[i].hash;
      std::size_t jEnd = j;
      while (jEnd < before.size() && before[jEnd].hash == h) ++jEnd;
      for (; i < now.size() && now[i].hash == h; ++i)
        for (std::size_t k = j; k < jEnd; ++k) {
          const std::size_t o = before[k].index;
          if (!paired[o] && sameDrawing(items_[now[i].index], shown.items_[o])) {
            paired[o] = true;
            partner[now[i].index] = static_cast<long>(o);
            break;
          }
        }
      j = jEnd;
    }
  }
  // Paired calls that kept their order need no drawing: the longest run of them in order
  // stays, the others moved past something and are drawn again.
  std::vector<std::size_t> order;  // this frame's paired calls between the two runs
  for (std::size_t i = head; i + tail < count_; ++i)
    if (partner[i] >= 0) order.push_back(i);
  std::vector<bool> keeps(count_, false);
  for (std::size_t i = 0; i < count_; ++i) keeps[i] = i < head || i + tail >= count_;
  {
    // Finds the longest rising run of partners. For partners 3, 1, 2 the entry for 3 is replaced
    // by 1 and then 2 is appended, so 1 and 2 stay and the call paired with 3 is drawn again.
    std::vector<std::size_t> tails;  // index into `order` of the last of the best run of each length
    std::vector<long> back(order.size(), -1);
    for (std::size_t k = 0; k < order.size(); ++k) {
      const long value = partner[order[k]];
      // No two calls share a partner, so the first run end that is not smaller is the one to
      // replace; if there is none, the longest run grows by one.
      const auto at = std::lower_bound(tails.begin(), tails.end(), value,
                                       [&](std::size_t t, long v) { return partner[order[t]] < v; });
      // Remembers the call before this one in its run, since entries in tails are overwritten
      // later.
      if (at != tails.begin()) back[k] = static_cast<long>(*(at - 1));
      if (at == tails.end())
        tails.push_back(k);
      else
        *at = k;
    }
    // tails holds only run ends, so the run itself is read backwards through back.
    for (long k = tails.empty() ? -1 : static_cast<long>(tails.back()); k >= 0; k = back[static_cast<std::size_t>(k)])
      keeps[order[static_cast<std::size_t>(k)]] = true;
  }
  std::vector<PixelRect> areas;
  for (std::size_t i = 0; i < count_; ++i)
    if (items_[i].draws && !keeps[i]) areas.push_back(boundsOf(items_[i]));
  // A call that vanished leaves its old place to be repainted. Moved calls are not needed here:
  // they are paired, and their area was added above.
  for (std::size_t o = 0; o < shown.count_; ++o)
    if (shown.items_[o].draws && !paired[o]) areas.push_back(shown.boundsOf(shown.items_[o]));
  const PixelRect target{0, 0, width_, height_};
  for (PixelRect& a : areas) a = a.intersect(target);
  std::erase_if(areas, [](const PixelRect& a) { return a.empty(); });
  mergeAreas(areas, maxAreas);
  return areas;
}

void DrawList::mergeAreas(std::vector<PixelRect>& areas, std::size_t maxAreas) {
  // With a limit of 0 the loop below would go on with a single area left and no pair to unite.
  maxAreas = std::max<std::size_t>(maxAreas, 1);
  // The merging below compares pairs again and again, so a long list becomes one box around
  // everything.
  if (areas.size() > 256) {
    PixelRect all;
    for (const PixelRect& a : areas) all = all.unite(a);
    areas.assign(1, all);
    return;
  }
  const auto mergeNear = [&] {
    // Starts over after every merge, because the larger rectangle may now be near one that was
    // already passed.
    for (bool merged = true; merged;) {
      merged = false;
      for (std::size_t i = 0; i < areas.size() && !merged; ++i)
        for (std::size_t j = i + 1; j < areas.size(); ++j)
          if (near(areas[i], areas[j])) {
            areas[i] = areas[i].unite(areas[j]);
            areas.erase(areas.begin() + static_cast<long>(j));
            merged = true;
            break;
          }
    }
  };
  mergeNear();
  while (areas.size() > maxAreas) {
    std::size_t bi = 0, bj = 1;
    long long best = -1;
    for (std::size_t i = 0; i < areas.size(); ++i)
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        // The pixels a merge would add for nothing: two 10 by 10 squares with 20 between them in a
        // row unite to 400, a growth of 200. The pair with the least growth goes first.
        const long long growth = areas[i].unite(areas[j]).area() - areas[i].area() - areas[j].area();
        if (best < 0 || growth < best) {
          best = growth;
          bi = i;
          bj = j;
        }
      }
    areas[bi] = areas[bi].unite(areas[bj]);
    areas.erase(areas.begin() + static_cast<long>(bj));
    // The united rectangle may have come close to others.
    mergeNear();
  }
}

void DrawList::replay(RenderBackend& backend) const {
  backend.beginFrame(width_, height_);
  replayCalls(backend);
}

// Sends all calls and not just the changed ones, since unchanged calls may also lie in the areas
// and have to be painted there in their order.
void DrawList::replay(RenderBackend& backend, std::span<const PixelRect> areas) const {
  backend.beginPartialFrame(width_, height_, areas);
  replayCalls(backend);
}

// Also ends the backend's frame, which both replay methods begin, so they must not end it again.
void DrawList::replayCalls(RenderBackend& backend) const {
  for (std::size_t i = 0; i < count_; ++i) {
    const Item& item = items_[i];
    switch (item.op) {
      case Op::Camera:
        backend.beginCamera(item.pass);
        break;
      case Op::Clip:
        backend.setClip(item.clipped ? &item.clipTarget : nullptr);
        break;
      case Op::Sprite:
        backend.drawSprite(item.sprite);
        break;
      case Op::Line: {
        // Built from the item's own copies, so the list must stay unchanged while the backend
        // draws from it.
        LineDraw d;
        d.points = item.points;
        d.widths = item.widths;
        d.colors = item.colors;
        d.loop = item.loop;
        d.source = item.source;
        backend.drawLine(d);
        break;
      }
      case Op::Text: {
        TextDraw d = item.text;
        d.text = item.textStorage;
        backend.drawText(d);
        break;
      }
    }
  }
  backend.endFrame();
}

}  // namespace zibbo
