/*
 * Checks what the frame renderer hands to a backend for a given world: the order of draws, the
 * camera passes and the pixel geometry of sprites, lines and texts. A fixture builds cameras and
 * sprites in a world, renders one frame into a recording backend and reads the calls back. World
 * units grow upwards while pixels grow downwards, so the expected y values are worked out from 480
 * minus the height. Most tests need a camera first, since drawing happens within its pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/Camera.h"
#include "engine/FrameRenderer.h"
#include "engine/LineRenderer.h"
#include "engine/RecordingRenderBackend.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"

namespace zibbo {
namespace {

using Kind = RecordingRenderBackend::Kind;

// Size 4.8 on the default 540x960 screen: 100 pixels a unit, the origin at (270, 480).
class FrameRendererFixture : public ::testing::Test {
 protected:
  // The camera stands at z 10, so among objects below that a larger z is nearer to it.
  Camera& camera(const std::string& name, float depth = 0, Vec3 position = {0, 0, 10}) {
    GameObject& o = world.CreateObject(name);
    o.transform().setLocalPosition(position);
    Camera& c = o.AddComponent<Camera>();
    // The size is half the visible height: 9.6 units over 960 pixels gives the 100 pixels a unit
    // used in the expected numbers.
    c.setOrthographicSize(4.8f);
    c.setDepth(depth);
    return c;
  }
  SpriteRenderer& sprite(const std::string& name, Vec3 position = {}, int sortingLayer = 0, int order = 0) {
    GameObject& o = world.CreateObject(name);
    o.transform().setLocalPosition(position);
    auto& r = o.AddComponent<SpriteRenderer>(square);
    r.setSortingLayer(sortingLayer);
    r.setSortingOrder(order);
    return r;
  }
  // The backend is cleared first, so the result covers one frame even when a test draws several
  // times.
  std::vector<std::string> draw() {
    backend.clear();
    frames.render(world, backend);
    return backend.drawnNames(true);
  }

  World world;
  RecordingRenderBackend backend;
  FrameRenderer frames;
  std::shared_ptr<const Sprite> square = Sprite::whole(std::make_shared<const Image>(10, 10), 10.0f);
};

TEST_F(FrameRendererFixture, DrawOrderIsCameraDepthThenLayerOrderDistanceAndCreation) {
  Camera& front = camera("front", 1);
  front.setCullingMask(1u << 5);
  Camera& back = camera("back", 0);
  // The two masks are complements, so an object is drawn by one camera and not by both.
  back.setCullingMask(~(1u << 5));

  GameObject& nearLine = world.CreateObject("z near");
  // Distances from the camera are 9 for "z near", 10 for the ties and 11 for "z far"; the farthest
  // is drawn first. The ties fall back to the order of creation.
  nearLine.transform().setLocalPosition({0, 0, 1});
  nearLine.AddComponent<LineRenderer>().SetPositions({{0, 0, 0}, {1, 1, 0}});
  sprite("z far", {0, 0, -1});
  sprite("order 2", {0, 0, 0}, 0, 2);
  // This one is nearer than the objects of order 0 and still drawn before them: the order counts
  // before the distance. "layer 1" does the same one step up, drawn after them despite its order
  // of -5.
  sprite("order -1", {0, 0, 5}, 0, -1);
  sprite("layer 1", {0, 0, 9}, 1, -5);
  sprite("tie a");
  GameObject& tieB = world.CreateObject("tie b");
  tieB.AddComponent<TextRenderer>("b");
  // The lowest sorting layer of all and yet drawn last, because the front camera's pass comes
  // after the back one's. The object layer set next is what the culling masks look at.
  SpriteRenderer& ui = sprite("ui", {}, -10);
  ui.gameObject().setLayer(5);
  // An inactive object, a disabled renderer and a fully transparent colour must each keep a sprite
  // out of the list.
  sprite("hidden").gameObject().SetActive(false);
  sprite("disabled").setEnabled(false);
  sprite("invisible").setColor(Color::white().withAlpha(0));

  EXPECT_EQ(draw(), (std::vector<std::string>{"camera:back", "order -1", "z far", "tie a", "tie b", "z near", "order 2",
                                              "layer 1", "camera:front", "ui"}));
  // Depth decides, not creation.
  front.setDepth(-1);
  // With depth -1 the front camera comes before the back one's 0.
  EXPECT_EQ(draw().front(), "camera:front");
}

TEST_F(FrameRendererFixture, CameraPassesCoverTheirViewportFromTheTop) {
  Camera& c = camera("cam");
  // The rectangle is in fractions of the screen measured from the bottom, and the pass is in
  // pixels from the top. The right half starts at 270; the lower half has its top at 960 - 0.5 *
  // 960 = 480.
  c.setRect({0.5f, 0, 0.5f, 0.5f});
  c.setClears(false);
  c.setBackgroundColor(Color::black());
  camera("empty").setRect({0, 0, 0, 1});  // no pixels: skipped
  draw();
  // Two cameras exist but just one pass is recorded, between the begin and the end of the frame.
  ASSERT_EQ(backend.calls().size(), 3u);
  EXPECT_EQ(backend.calls()[0].kind, Kind::BeginFrame);
  EXPECT_EQ(backend.frameWidth(), 540);
  EXPECT_EQ(backend.frameHeight(), 960);
  const CameraPass& p = backend.calls()[1].pass;
  EXPECT_EQ(p.camera, &c);
  EXPECT_EQ(p.x, 270);
  EXPECT_EQ(p.y, 480);
  EXPECT_EQ(p.width, 270);
  EXPECT_EQ(p.height, 480);
  EXPECT_FALSE(p.clear);
  EXPECT_EQ(backend.calls()[2].kind, Kind::EndFrame);
}

// Expects exactly four points, in the order of the picture's corners and not of their place on
// screen.
void expectCorners(const SpriteDraw& d, std::vector<Vec2> expected) {
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(d.corners[i].x, expected[i].x, 1e-3f) << "corner " << i;
    EXPECT_NEAR(d.corners[i].y, expected[i].y, 1e-3f) << "corner " << i;
  }
}

TEST_F(FrameRendererFixture, SpriteCornersFollowPivotScaleRotationAndFlip) {
  camera("cam");
  // The pivot is the picture's bottom-left corner and the size is 1 by 0.5 units. With the object
  // at (1, 2) the pivot falls on x 270 + 100 = 370 and y 480 - 200 = 280, and the top edge lies 50
  // pixels higher at 230.
  auto wide = std::make_shared<const Sprite>(std::make_shared<const Image>(100, 50), 0, 0, 100, 50, 100.0f, Vec2{0, 0});
  SpriteRenderer& r = sprite("s", {1, 2, 0});
  r.setSprite(wide);
  r.setColor({1, 0.5f, 0.25f, 0.75f});
  draw();
  auto d = backend.draws().at(0).sprite;
  EXPECT_EQ(d.sprite, wide.get());
  EXPECT_EQ(d.tint, (Color{1, 0.5f, 0.25f, 0.75f}));
  // top-left, top-right, bottom-right, bottom-left of the picture
  expectCorners(d, {{370, 230}, {470, 230}, {470, 280}, {370, 280}});

  // Flipping mirrors about the pivot, so the picture now reaches from 370 left to 270. The corners
  // keep their meaning: the picture's top left is still listed first, at x 370.
  r.setFlipX(true);
  draw();
  expectCorners(backend.draws().at(0).sprite, {{370, 230}, {270, 230}, {270, 280}, {370, 280}});
  r.setFlipX(false);

  r.transform().setLocalScale(2);
  // The turn is anticlockwise about the pivot. The top-right corner, at (2, 1) units after
  // scaling, moves to (-1, 2), which is pixel (270, 80).
  r.transform().setLocalRotation(90);
  draw();
  expectCorners(backend.draws().at(0).sprite, {{270, 280}, {270, 80}, {370, 80}, {370, 280}});

  r.transform().setLocalScale(1);
  r.transform().setLocalRotation(0);
  // The draw size replaces the sprite's own 1 by 0.5 units: 300 by 100 pixels from the pivot at
  // (370, 280).
  r.setDrawSize({3, 1});
  draw();
  expectCorners(backend.draws().at(0).sprite, {{370, 180}, {670, 180}, {670, 280}, {370, 280}});
}

TEST_F(FrameRendererFixture, LineWidthAndColourFollowTheLength) {
  camera("cam");
  GameObject& o = world.CreateObject("line");
  auto& line = o.AddComponent<LineRenderer>();
  // Width and colour go by distance along the line, not by point number. The middle point is 1 of
  // 3 units along, so its width is 0.1 + 0.3 / 3 = 0.2 units, or 20 pixels, and red and alpha have
  // fallen to two thirds.
  line.SetPositions({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  line.setStartWidth(0.1f);
  line.setEndWidth(0.4f);
  line.setStartColor({1, 0, 0, 1});
  line.setEndColor({0, 0, 1, 0});
  draw();
  auto d = backend.draws().at(0);
  ASSERT_EQ(d.points.size(), 3u);
  EXPECT_EQ(d.points[2], (Vec2{570, 480}));
  EXPECT_NEAR(d.widths[0], 10, 1e-3f);
  EXPECT_NEAR(d.widths[1], 20, 1e-3f);  // a third of the way
  EXPECT_NEAR(d.widths[2], 40, 1e-3f);
  EXPECT_NEAR(d.colors[1].r, 2.0f / 3, 1e-5f);
  EXPECT_NEAR(d.colors[1].a, 2.0f / 3, 1e-5f);

  // Local points move, scale and turn with the object; the width does not scale.
  line.setUseWorldSpace(false);
  // Point (1, 0) is doubled to (2, 0) and moved up to (2, 1), which is pixel (470, 380).
  o.transform().setLocalPosition({0, 1, 0});
  o.transform().setLocalScale(2);
  draw();
  d = backend.draws().at(0);
  EXPECT_EQ(d.points[1], (Vec2{470, 380}));
  EXPECT_NEAR(d.widths[0], 10, 1e-3f);

  // One point makes no segment, so nothing is drawn. Setting an index beyond the points throws
  // instead of growing the line.
  line.SetPositions({{0, 0, 0}});
  draw();
  EXPECT_TRUE(backend.draws().empty());
  EXPECT_THROW(line.SetPosition(3, {}), std::logic_error);
}

TEST_F(FrameRendererFixture, TextPiecesArePlacedAndColouredFromTheLabel) {
  camera("cam");
  GameObject& o = world.CreateObject("label");
  // The tag splits the label into two draws and is not measured itself. Five characters of 10
  // pixels make 50, so the text starts at 270 - 25 = 245; the second piece follows after three
  // characters, at 275.
  auto& label = o.AddComponent<TextRenderer>("ab <color=#FF000080>cd</color>");
  label.setFontSize(0.2f);  // 20 pixels; the recording backend advances half the size a character
  label.setColor(Color::white().withAlpha(0.5f));
  draw();
  auto texts = backend.draws();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "ab ");
  EXPECT_FLOAT_EQ(texts[0].textDraw.pixelSize, 20);
  // Centred on the object: 0.5 units wide, 0.24 high.
  EXPECT_NEAR(texts[0].textDraw.position.x, 245, 1e-3f);
  EXPECT_NEAR(texts[0].textDraw.position.y, 468, 1e-3f);
  EXPECT_EQ(texts[0].textDraw.color, Color::white().withAlpha(0.5f));
  EXPECT_EQ(texts[1].text, "cd");
  EXPECT_NEAR(texts[1].textDraw.position.x, 275, 1e-3f);
  // The alpha in the tag, hex 80 or 128, is multiplied by the label's own 0.5 and does not replace
  // it.
  EXPECT_NEAR(texts[1].textDraw.color.a, 128.0f / 255 * 0.5f, 1e-6f);
  EXPECT_EQ(texts[1].textDraw.color.r, 1);
  EXPECT_EQ(texts[1].textDraw.color.g, 0);
  EXPECT_NEAR(label.textSize().x, 0.5f, 1e-6f);

  // Left-aligned from the top: the object is the box's top-left corner; a scaled parent makes
  // bigger glyphs.
  label.setAlignment(TextAlignment::Left);
  label.setVerticalAlignment(VerticalAlignment::Top);
  // Scale 2 makes the glyphs 40 pixels, so a character advances 20 and the second piece starts 60
  // to the right.
  o.transform().setLocalScale(2);
  draw();
  texts = backend.draws();
  EXPECT_NEAR(texts[0].textDraw.position.x, 270, 1e-3f);
  EXPECT_NEAR(texts[0].textDraw.position.y, 480, 1e-3f);
  EXPECT_FLOAT_EQ(texts[0].textDraw.pixelSize, 40);
  EXPECT_NEAR(texts[1].textDraw.position.x, 270 + 60, 1e-3f);
}

struct Faulty : Renderer {
  void render(const RenderView&, RenderBackend&) override { throw std::runtime_error("broken"); }
};

TEST_F(FrameRendererFixture, AFailingRendererIsLoggedAndTheFrameGoesOn) {
  camera("cam");
  world.CreateObject("faulty").AddComponent<Faulty>();
  // Being nearer to the camera, this sprite is drawn after the faulty object at z 0, so it shows
  // that the frame went on past the exception.
  sprite("after", {0, 0, 1});
  log::Capture capture;
  EXPECT_EQ(draw(), (std::vector<std::string>{"camera:cam", "after"}));
  EXPECT_TRUE(capture.contains("drawing faulty failed: broken"));
  // The renderer that threw is not counted.
  EXPECT_EQ(frames.drawCount(), 1u);
}

}  // namespace
}  // namespace zibbo
