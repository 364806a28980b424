#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "core/Log.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlFontCache.h"
#include "engine/sdl/SdlImageIo.h"
#include "support/ImageCompare.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

std::shared_ptr<const Image> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto img = std::make_shared<Image>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img->pixel(x, y);
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = 255;
    }
  return img;
}

// A 100x100 frame at 100 pixels a unit, the origin in the middle, on a dark background.
class SdlRenderBackendFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world.input().screenWidth = 100;
    world.input().screenHeight = 100;
    GameObject& c = world.CreateObject("Main Camera");
    c.transform().setLocalPosition({0, 0, 10});
    camera = &c.AddComponent<Camera>();
    camera->setOrthographicSize(0.5f);
    camera->setBackgroundColor(Color::fromRgba8(10, 20, 30));
    display = SdlDisplay::offscreen(100, 100);
    ASSERT_TRUE(display);
  }
  const Image& frame() {
    display->renderFrame(world);
    EXPECT_TRUE(display->readPixels(pixels));
    return pixels;
  }
  static std::string rgb(const Image& img, int x, int y) {
    const std::uint8_t* p = img.pixel(x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  }
  // Pixels in the rectangle that differ from the background.
  static int lit(const Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (rgb(img, x, y) != "10,20,30") ++n;
    return n;
  }

  World world;
  Camera* camera = nullptr;
  std::unique_ptr<SdlDisplay> display;
  Image pixels;
};

TEST_F(SdlRenderBackendFixture, SpritesLandOnTheirPixelsTintedAndBlended) {
  GameObject& o = world.CreateObject("red");
  auto& r = o.AddComponent<SpriteRenderer>(Sprite::whole(solid(10, 10, 255, 0, 0), 100));
  const Image& a = frame();
  EXPECT_EQ(a.width, 100);
  EXPECT_EQ(rgb(a, 0, 0), "10,20,30");
  EXPECT_EQ(rgb(a, 45, 45), "255,0,0");
  EXPECT_EQ(rgb(a, 54, 54), "255,0,0");
  EXPECT_EQ(rgb(a, 44, 50), "10,20,30");
  EXPECT_EQ(rgb(a, 55, 50), "10,20,30");

  r.setColor({1, 1, 1, 0.5f});
  const Image& b = frame();
  EXPECT_NEAR(b.pixel(50, 50)[0], (255 + 10) / 2, 2);
  EXPECT_NEAR(b.pixel(50, 50)[2], 30 / 2, 2);
  EXPECT_EQ(b.pixel(50, 50)[3], 255);  // frames stay opaque

  // Turned a quarter, a 10x4 bar stands 10 high: drawn as triangles.
  r.setColor(Color::white());
  r.setSprite(Sprite::whole(solid(10, 4, 0, 255, 0), 100));
  o.transform().setLocalRotation(90);
  const Image& c = frame();
  EXPECT_EQ(rgb(c, 50, 46), "0,255,0");
  EXPECT_EQ(rgb(c, 50, 53), "0,255,0");
  EXPECT_EQ(rgb(c, 44, 50), "10,20,30");
  EXPECT_EQ(rgb(c, 50, 42), "10,20,30");
}

TEST_F(SdlRenderBackendFixture, CamerasClearAndClipTheirOwnViewport) {
  GameObject& o = world.CreateObject("right camera");
  o.transform().setLocalPosition({0, 0, 10});
  Camera& right = o.AddComponent<Camera>();
  right.setOrthographicSize(0.5f);
  right.setRect({0.5f, 0, 0.5f, 1});
  right.setDepth(1);
  right.setBackgroundColor(Color::fromRgba8(0, 0, 255));
  // A big sprite both cameras see; the right camera's copy is clipped to its half.
  world.CreateObject("wide").AddComponent<SpriteRenderer>(Sprite::whole(solid(30, 10, 255, 255, 0), 100));
  const Image& f = frame();
  EXPECT_EQ(rgb(f, 10, 10), "10,20,30");
  EXPECT_EQ(rgb(f, 90, 10), "0,0,255");
  EXPECT_EQ(rgb(f, 40, 50), "255,255,0");  // the main camera's sprite, 30 pixels centred
  EXPECT_EQ(rgb(f, 75, 50), "255,255,0");  // the right camera's, centred in its half
  EXPECT_EQ(rgb(f, 55, 50), "0,0,255");
  right.setClears(false);
  EXPECT_EQ(rgb(frame(), 90, 10), "10,20,30");
}

TEST_F(SdlRenderBackendFixture, TextDrawsInsideItsBoxAndUnderlinesBelowTheBaseline) {
  GameObject& o = world.CreateObject("label");
  auto& label = o.AddComponent<TextRenderer>("Hi");
  label.setFontSize(0.2f);
  const Image& f = frame();
  const Vec2 size = label.textSize();
  EXPECT_GT(size.x, 0.1f);
  EXPECT_LT(size.x, 0.4f);
  const int halfW = static_cast<int>(size.x * 50) + 1, halfH = static_cast<int>(size.y * 50) + 1;
  EXPECT_GT(lit(f, 50 - halfW, 50 - halfH, 50 + halfW, 50 + halfH), 30);
  EXPECT_EQ(lit(f, 0, 0, 100, 50 - halfH), 0);
  EXPECT_EQ(lit(f, 0, 50 + halfH, 100, 100), 0);

  // The underline fills rows under the glyphs that plain text leaves empty.
  label.setText("ace");
  const int plain = lit(frame(), 0, 55, 100, 62);
  label.setText("<u>ace</u>");
  const int underlined = lit(frame(), 0, 55, 100, 62);
  EXPECT_GT(underlined, plain + 15);

  // Broken text from outside is reported once, not every frame.
  log::Capture capture;
  label.setRichText(false);
  label.setText("\xff\xfe\xfd");
  for (int i = 0; i < 5; ++i) display->renderFrame(world);
  EXPECT_LE(capture.lines().size(), 1u);
}

// The software renderer keeps a texture per text colour; what lands is the label's colour.
TEST_F(SdlRenderBackendFixture, TextInTwoColoursDrawsEachInItsOwn) {
  auto& red = world.CreateObject("red").AddComponent<TextRenderer>("III");
  red.setFontSize(0.3f);
  red.setColor(Color::fromRgba8(250, 0, 0));
  red.transform().setLocalPosition({-0.25f, 0, 0});
  auto& blue = world.CreateObject("blue").AddComponent<TextRenderer>("III");
  blue.setFontSize(0.3f);
  blue.setColor(Color::fromRgba8(0, 0, 250));
  blue.transform().setLocalPosition({0.25f, 0, 0});
  const Image& f = frame();
  EXPECT_EQ(display->backend().textTextureCount(), 2u);
  auto strongest = [&](int x0, int x1, int channel) {
    int best = 0;
    for (int y = 30; y < 70; ++y)
      for (int x = x0; x < x1; ++x) best = std::max<int>(best, f.pixel(x, y)[channel]);
    return best;
  };
  EXPECT_GT(strongest(0, 50, 0), 200);
  EXPECT_LT(strongest(0, 50, 2), 60);
  EXPECT_GT(strongest(50, 100, 2), 200);
  EXPECT_LT(strongest(50, 100, 0), 60);
}

TEST_F(SdlRenderBackendFixture, TexturesAreReusedAndDroppedWhenNoLongerNeeded) {
  auto& sprite = world.CreateObject("s").AddComponent<SpriteRenderer>(Sprite::whole(solid(4, 4, 1, 2, 3), 100));
  auto& label = world.CreateObject("t").AddComponent<TextRenderer>("score 0");
  frame();
  frame();
  SdlRenderBackend& b = display->backend();
  EXPECT_EQ(b.imageTextureCount(), 1u);
  EXPECT_EQ(b.textTextureCount(), 1u);

  // A counter that changes every frame does not pile up textures.
  for (int i = 0; i < 400; ++i) {
    label.setText("score " + std::to_string(i));
    display->renderFrame(world);
  }
  EXPECT_LE(b.textTextureCount(), 200u);
  // A picture nobody holds any more gives its texture back.
  sprite.setSprite(nullptr);
  for (int i = 0; i < 60; ++i) display->renderFrame(world);
  EXPECT_EQ(b.imageTextureCount(), 0u);
}

TEST_F(SdlRenderBackendFixture, SteadyStretchedSpritesReuseACopyThatLooksTheSame) {
  // A soft-edged 16x16 picture drawn at 37x37.
  auto img = std::make_shared<Image>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      std::uint8_t* p = img->pixel(x, y);
      p[0] = static_cast<std::uint8_t>(x * 16);
      p[1] = static_cast<std::uint8_t>(y * 16);
      p[2] = 200;
      p[3] = static_cast<std::uint8_t>((x + y) * 8);
    }
  GameObject& o = world.CreateObject("piece");
  o.transform().setLocalPosition({0.013f, -0.021f, 0});
  auto& r = o.AddComponent<SpriteRenderer>(Sprite::whole(img, 16 / 0.37f));
  r.setColor({1, 0.8f, 0.9f, 0.9f});
  const Image direct = frame();
  EXPECT_EQ(display->backend().stretchedCount(), 0u);  // a first sighting may be passing through
  display->invalidate();                               // the same frame, drawn again
  const Image copied = frame();
  EXPECT_EQ(display->backend().stretchedCount(), 1u);
  // Stretched for one frame or kept, a sprite looks the same to the pixel.
  const test::ImageDifference d = test::ImageCompare::compare(direct, copied, 0);
  EXPECT_TRUE(d.sameSize);
  EXPECT_EQ(d.differing, 0u) << "largest difference " << d.largestDelta;
  EXPECT_GT(lit(copied, 30, 30, 70, 70), 900);

  // While its size keeps changing, no copies are made.
  for (int i = 0; i < 10; ++i) {
    o.transform().setLocalScale(1.0f + 0.05f * static_cast<float>(i + 1));
    display->renderFrame(world);
  }
  EXPECT_EQ(display->backend().stretchedCount(), 1u);
}

// A panel that goes leaves its text and its stretched copies behind; once the screen has stood
// still a while they go too, while what is still shown keeps its own, and looks the same.
TEST_F(SdlRenderBackendFixture, AScreenLeftStillLetsGoOfTextAndCopiesItNoLongerShows) {
  GameObject& stays = world.CreateObject("stays");
  stays.transform().setLocalPosition({-0.25f, 0.2f, 0});
  stays.AddComponent<SpriteRenderer>(Sprite::whole(solid(8, 8, 200, 100, 50), 8 / 0.3f));
  GameObject& goes = world.CreateObject("goes");
  goes.transform().setLocalPosition({0.25f, 0.2f, 0});
  goes.AddComponent<SpriteRenderer>(Sprite::whole(solid(8, 8, 50, 100, 200), 8 / 0.3f));
  auto& kept = world.CreateObject("kept").AddComponent<TextRenderer>("kept");
  kept.setFontSize(0.15f);
  kept.transform().setLocalPosition({0, -0.15f, 0});
  GameObject& gone = world.CreateObject("gone");
  gone.transform().setLocalPosition({0, -0.35f, 0});
  gone.AddComponent<TextRenderer>("gone").setFontSize(0.15f);
  frame();
  display->invalidate();
  frame();
  SdlRenderBackend& b = display->backend();
  ASSERT_EQ(b.stretchedCount(), 2u);
  ASSERT_EQ(b.textTextureCount(), 2u);

  goes.SetActive(false);
  gone.SetActive(false);
  const Image shown = frame();
  EXPECT_GT(display->partialFrames(), 0) << "the panel's going repaints only where it was";
  EXPECT_EQ(b.stretchedCount(), 2u);
  for (int i = 0; i < 59; ++i) display->renderFrame(world);
  EXPECT_EQ(b.textTextureCount(), 2u) << "not before the screen has stood still a while";
  display->renderFrame(world);
  EXPECT_EQ(b.stretchedCount(), 1u);
  EXPECT_EQ(b.textTextureCount(), 1u);

  display->invalidate();
  const test::ImageDifference d = test::ImageCompare::compare(shown, frame(), 0);
  EXPECT_EQ(d.differing, 0u);
  EXPECT_EQ(b.stretchedCount(), 1u) << "what is shown kept its copy";
  EXPECT_EQ(b.textTextureCount(), 1u);
}

// A partial frame leaves out its clear where the first picture drawn hides it all. Over
// backdrops that hide it and backdrops that do not, stretched or not, a small picture moving
// about and then blinking is drawn in part and whole, and the two agree to the pixel.
TEST(SdlRenderBackendPartial, AClearLeftOutUnderAnOpaqueBackdropLooksAsIfMade) {
  const auto withHole = [] {
    auto img = std::make_shared<Image>(*solid(100, 100, 200, 100, 50));
    for (int y = 40; y < 60; ++y)
      for (int x = 55; x < 75; ++x) img->pixel(x, y)[3] = 0;
    return std::shared_ptr<const Image>(img);
  };
  // Every pixel its own: a stretch that reads the wrong source pixel shows.
  const auto noisy = [](int w, int h) {
    auto img = std::make_shared<Image>(w, h);
    for (std::size_t i = 0; i < img->rgba.size(); ++i)
      img->rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 53 + i / 7);
    return std::shared_ptr<const Image>(img);
  };
  struct Case {
    const char* name;
    std::shared_ptr<const Sprite> backdrop;  // none: the clear alone
    Vec3 at;
    Color tint;
    Rect viewport;
  };
  const Rect all{0, 0, 1, 1};
  const Color white = Color::white();
  const std::vector<Case> cases{
      {"nothing over the clear", nullptr, {}, white, all},
      {"opaque over all of it", Sprite::whole(solid(100, 100, 200, 100, 50), 100), {}, white, all},
      {"opaque over the left half", Sprite::whole(solid(50, 100, 200, 100, 50), 100), {-0.25f, 0, 0}, white, all},
      {"opaque but drawn see-through", Sprite::whole(solid(100, 100, 200, 100, 50), 100), {}, {1, 1, 1, 0.5f}, all},
      {"with a clear hole", Sprite::whole(withHole(), 100), {}, white, all},
      {"stretched to all of it", Sprite::whole(solid(50, 50, 200, 100, 50), 50), {}, white, all},
      {"one colour over all of it", Sprite::whole(solid(1, 1, 200, 100, 50), 1), {}, white, all},
      {"a camera over the left half", Sprite::whole(solid(100, 100, 200, 100, 50), 100), {}, white, {0, 0, 0.5f, 1}},
      // Large enough to be stretched where it is drawn rather than kept stretched.
      {"noisy, stretched past every edge", Sprite::whole(noisy(37, 29), 23), {0.03f, -0.02f, 0}, white, all},
      {"noisy, stretched, see-through", Sprite::whole(noisy(37, 29), 23), {}, {1, 1, 1, 0.6f}, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.input().screenWidth = world.input().screenHeight = 100;
    GameObject& eye = world.CreateObject("Main Camera");
    eye.transform().setLocalPosition({0, 0, 10});
    Camera& camera = eye.AddComponent<Camera>();
    camera.setOrthographicSize(0.5f);
    camera.setBackgroundColor(Color::fromRgba8(10, 20, 30));
    camera.setRect(c.viewport);
    if (c.backdrop) {
      GameObject& b = world.CreateObject("backdrop");
      b.transform().setLocalPosition(c.at);
      b.AddComponent<SpriteRenderer>(c.backdrop).setColor(c.tint);
    }
    GameObject& mover = world.CreateObject("mover");
    mover.AddComponent<SpriteRenderer>(Sprite::whole(solid(8, 8, 0, 255, 0), 100));
    auto partial = SdlDisplay::offscreen(100, 100);
    auto whole = SdlDisplay::offscreen(100, 100);
    ASSERT_TRUE(partial && whole);
    whole->setPartialFrames(false);
    Image a, b;
    for (int i = 0; i < 6; ++i) {
      // Across the middle, in and out of the half-sized backdrops and viewports.
      mover.transform().setLocalPosition({-0.12f + 0.05f * static_cast<float>(i), 0.1f, 0});
      whole->invalidate();
      whole->draw(world);
      partial->draw(world);
      ASSERT_TRUE(partial->readPixels(a));
      ASSERT_TRUE(whole->readPixels(b));
      const test::ImageDifference d = test::ImageCompare::compare(b, a, 0);
      ASSERT_EQ(d.differing, 0u) << "frame " << i;
    }
    // Then blinking where it stopped: the same areas frame after frame.
    for (int i = 0; i < 4; ++i) {
      mover.SetActive(i % 2 == 1);
      whole->invalidate();
      whole->draw(world);
      partial->draw(world);
      ASSERT_TRUE(partial->readPixels(a));
      ASSERT_TRUE(whole->readPixels(b));
      ASSERT_EQ(test::ImageCompare::compare(b, a, 0).differing, 0u) << "blink " << i;
    }
    EXPECT_GE(partial->partialFrames(), 9);
  }
}

TEST_F(SdlRenderBackendFixture, TilesLaidEdgeToEdgeLeaveNoGapRow) {
  // Two tiles of a scrolling backdrop, each a hair under half the frame tall (as float
  // arithmetic leaves them), one right above the other, in frames as they scroll.
  GameObject* tiles[2];
  for (int i = 0; i < 2; ++i) {
    tiles[i] = &world.CreateObject("tile");
    tiles[i]->transform().setLocalScale(0.99999f);
    tiles[i]->AddComponent<SpriteRenderer>(Sprite::whole(solid(20, 10, 200, 180, 40), 20));
  }
  for (const float scroll : {0.0f, 0.1234f, 0.2501f, 0.377f, 0.9f}) {
    for (int i = 0; i < 2; ++i)
      tiles[i]->transform().setLocalPosition({0, (i == 0 ? 0.25f : -0.25f) * 0.99999f + scroll * 0.01f, 0});
    const Image& f = frame();
    int gaps = 0;
    for (int y = 2; y < 98; ++y)
      if (rgb(f, 50, y) == "10,20,30") ++gaps;
    EXPECT_EQ(gaps, 0) << "scrolled " << scroll << " pixels";
  }
}

TEST_F(SdlRenderBackendFixture, AOnePixelPictureDrawsLikeALargerOneOfItsColour) {
  // A dimmer or a plain bar is a one-pixel picture stretched: drawn as a fill, it must look
  // as the same colour drawn from a picture of its own size would.
  const struct {
    const char* what;
    Color tint;
  } cases[] = {{"opaque", Color::white()}, {"half through", {1, 1, 1, 0.5f}}, {"tinted", {0.5f, 1, 0.25f, 0.8f}}};
  GameObject& o = world.CreateObject("dimmer");
  auto& r = o.AddComponent<SpriteRenderer>(Sprite::whole(solid(40, 40, 200, 120, 60), 100));
  for (const auto& c : cases) {
    r.setColor(c.tint);
    r.setSprite(Sprite::whole(solid(40, 40, 200, 120, 60), 100));
    const Image large = frame();
    r.setSprite(Sprite::whole(solid(1, 1, 200, 120, 60), 100.0f / 40.0f));
    const Image one = frame();
    const test::ImageDifference d = test::ImageCompare::compare(large, one, 1);
    EXPECT_EQ(d.differing, 0u) << c.what << ": largest difference " << d.largestDelta;
    EXPECT_EQ(lit(one, 0, 0, 100, 100), 40 * 40) << c.what;
  }
}

// A soft disc, as a drifting fog is, on a frame of 400x400 at 100 pixels a unit.
TEST(SdlRenderBackendTurned, ALargeTurnedPictureLandsAsItWouldUnturned) {
  World world;
  world.input().screenWidth = 400;
  world.input().screenHeight = 400;
  GameObject& c = world.CreateObject("Main Camera");
  c.transform().setLocalPosition({0, 0, 10});
  Camera& camera = c.AddComponent<Camera>();
  camera.setOrthographicSize(2);
  camera.setBackgroundColor(Color::fromRgba8(10, 20, 30));
  auto display = SdlDisplay::offscreen(400, 400);
  ASSERT_TRUE(display);
  // Drawn ten times its size, its edge fading out over a tenth of its radius.
  auto disc = std::make_shared<Image>(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      std::uint8_t* p = disc->pixel(x, y);
      const float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16);
      p[0] = 240;
      p[1] = 128;
      p[2] = 90;
      p[3] = static_cast<std::uint8_t>(std::clamp((15.5f - d) / 6.0f, 0.0f, 1.0f) * 255);
    }
  GameObject& fog = world.CreateObject("fog");
  fog.transform().setLocalPosition({0.13f, -0.07f, 0});
  auto& r = fog.AddComponent<SpriteRenderer>(Sprite::whole(disc, 32 / 3.2f));
  r.setColor({1, 1, 1, 0.7f});
  // Round and of one colour, it looks the same turned or not: as much colour, centred alike.
  // (Each pixel of it may differ a little: a turned picture is sampled without filtering.)
  struct Mass {
    double total = 0, x = 0, y = 0;
  };
  const auto massOf = [](const Image& img) {
    Mass m;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const std::uint8_t* p = img.pixel(x, y);
        const double w = std::abs(p[0] - 10) + std::abs(p[1] - 20) + std::abs(p[2] - 30);
        m.total += w;
        m.x += w * x;
        m.y += w * y;
      }
    m.x /= m.total;
    m.y /= m.total;
    return m;
  };
  Image picture;
  display->renderFrame(world);
  ASSERT_TRUE(display->readPixels(picture));
  const Mass unturned = massOf(picture);
  for (const float angle : {15.0f, 45.0f, 123.0f}) {
    fog.transform().setLocalRotation(angle);
    display->renderFrame(world);
    ASSERT_TRUE(display->readPixels(picture));
    const Mass turned = massOf(picture);
    EXPECT_NEAR(turned.total / unturned.total, 1.0, 0.1) << "turned " << angle;
    // Within a pixel of the picture, ten of the frame's.
    EXPECT_NEAR(turned.x, unturned.x, 10) << "turned " << angle;
    EXPECT_NEAR(turned.y, unturned.y, 10) << "turned " << angle;
    // Nowhere darker than the background (but for rounding): a clear edge blends in.
    int darker = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) darker += picture.pixel(x, y)[0] < 9;
    EXPECT_EQ(darker, 0) << "turned " << angle;
  }
}

TEST(SdlFontCache, MeasuresLikeTheFontAndCopesWithoutIt) {
  SdlFontCache fonts;
  EXPECT_GT(fonts.width("WWW", 20, false), fonts.width("iii", 20, false));
  EXPECT_GT(fonts.width("Hello", 20, true), fonts.width("Hello", 20, false));
  EXPECT_NEAR(fonts.width("Hello", 40, false), 2 * fonts.width("Hello", 20, false), 3);
  EXPECT_GT(fonts.lineHeight(20, false), 20);
  EXPECT_LT(fonts.ascent(20, false), fonts.lineHeight(20, false));
  EXPECT_EQ(fonts.width("", 20, false), 0);
  // Read from memory, each size and weight measures as the font file opened by SDL_ttf does
  // (with the light hinting the cache asks for).
  for (const bool bold : {false, true})
    for (const int size : {12, 20, 57}) {
      TTF_Font* direct = TTF_OpenFont(bold ? SdlFontCache::kBoldPath : SdlFontCache::kRegularPath, size);
      ASSERT_NE(direct, nullptr);
      TTF_SetFontHinting(direct, TTF_HINTING_LIGHT);
      int w = 0, h = 0;
      TTF_SizeUTF8(direct, "Tap to fire: \xC3\xA9t\xC3\xA9", &w, &h);
      EXPECT_EQ(fonts.width("Tap to fire: \xC3\xA9t\xC3\xA9", static_cast<float>(size), bold), static_cast<float>(w))
          << size << (bold ? " bold" : "");
      EXPECT_EQ(fonts.lineHeight(static_cast<float>(size), bold), static_cast<float>(TTF_FontLineSkip(direct)));
      TTF_CloseFont(direct);
    }

  // A file that is no font, or none at all: an estimate, and one line said per file.
  test::TempDir dir;
  const std::string notAFont = (dir / "font.ttf").string();
  std::ofstream(notAFont) << "not a font";
  log::Capture capture;
  SdlFontCache broken(notAFont, notAFont);
  EXPECT_EQ(broken.font(20, false), nullptr);
  EXPECT_GT(broken.width("abc", 20, false), 0);
  SdlFontCache missing("/nonexistent/font.ttf", "/nonexistent/bold.ttf");
  EXPECT_EQ(missing.font(20, false), nullptr);
  EXPECT_GT(missing.width("abc", 20, false), 0);  // an estimate keeps layout going
  EXPECT_EQ(missing.font(30, false), nullptr);
  int errors = 0;
  for (const std::string& l : capture.lines())
    if (l.find("/nonexistent/font.ttf") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

// A face set to a new size measures and draws as one opened at that size, whatever sizes it
// had before; a few faces serve any number of sizes.
TEST(SdlFontCache, AFaceSetToASizeMeasuresAndDrawsAsOneOpenedAtIt) {
  SdlFontCache fonts;
  const auto pixels = [](TTF_Font* font, const char* text) {
    std::vector<std::uint32_t> out;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (!s) return out;
    for (int y = 0; y < s->h; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
      out.insert(out.end(), row, row + s->w);
    }
    out.push_back(static_cast<std::uint32_t>(s->w));
    SDL_FreeSurface(s);
    return out;
  };
  // Sizes in an order that makes the faces change size back and forth.
  const struct {
    int size;
    bool bold;
  } cases[] = {{13, false}, {40, false}, {22, true}, {13, false}, {71, false}, {9, true},
               {40, false}, {22, true},  {28, true}, {13, false}, {17, false}, {71, true}};
  for (const auto& c : cases) {
    TTF_Font* reference = TTF_OpenFont(c.bold ? SdlFontCache::kBoldPath : SdlFontCache::kRegularPath, c.size);
    ASSERT_NE(reference, nullptr);
    TTF_SetFontHinting(reference, TTF_HINTING_LIGHT);
    for (const char* text : {"Hello, World!", "Level 12 — Ünïcødé fi", "WAVAW iii 0123"}) {
      int w = 0, h = 0;
      TTF_SizeUTF8(reference, text, &w, &h);
      EXPECT_EQ(fonts.width(text, static_cast<float>(c.size), c.bold), static_cast<float>(w)) << c.size << text;
      EXPECT_EQ(pixels(fonts.font(c.size, c.bold), text), pixels(reference, text)) << c.size << text;
    }
    EXPECT_EQ(fonts.ascent(static_cast<float>(c.size), c.bold), static_cast<float>(TTF_FontAscent(reference)));
    EXPECT_EQ(fonts.lineHeight(static_cast<float>(c.size), c.bold), static_cast<float>(TTF_FontLineSkip(reference)));
    TTF_CloseFont(reference);
    EXPECT_LE(fonts.openCount(), 2 * SdlFontCache::kFacesPerWeight);
  }
}

TEST_F(SdlRenderBackendFixture, ScreenshotsRoundTripThroughPng) {
  world.CreateObject("s").AddComponent<SpriteRenderer>(Sprite::whole(solid(20, 10, 200, 100, 50), 100));
  display->draw(world);
  test::TempDir dir;
  const std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(display->saveScreenshot(path));
  Image drawn, loaded;
  ASSERT_TRUE(display->readPixels(drawn));
  ASSERT_TRUE(SdlImageIo::loadPng(path, loaded));
  EXPECT_EQ(loaded.width, 100);
  EXPECT_EQ(loaded.rgba, drawn.rgba);

  log::Capture capture;
  EXPECT_FALSE(SdlImageIo::loadPng((dir / "missing.png").string(), loaded));
  std::ofstream((dir / "junk.png").string()) << "not a picture";
  EXPECT_FALSE(SdlImageIo::loadPng((dir / "junk.png").string(), loaded));
  EXPECT_FALSE(SdlImageIo::savePng((dir / "empty.png").string(), Image()));
  EXPECT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(loaded.width, 100);  // a failed load leaves the picture alone
}

// What the game writes (screenshots, the social stand-in's pictures) reads back exactly,
// see-through pixels included; a write that cannot happen leaves no file behind.
TEST(SdlImageIo, PicturesReadBackExactly) {
  test::TempDir dir;
  for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {257, 3}}) {
    Image picture(w, h);
    for (std::size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = static_cast<std::uint8_t>(i * 37 + i / 5);
    const std::string path = (dir / ("p" + std::to_string(w) + ".png")).string();
    ASSERT_TRUE(SdlImageIo::savePng(path, picture)) << w << "x" << h;
    Image loaded;
    ASSERT_TRUE(SdlImageIo::loadPng(path, loaded)) << w << "x" << h;
    EXPECT_EQ(loaded.width, w);
    EXPECT_EQ(loaded.height, h);
    EXPECT_EQ(loaded.rgba, picture.rgba) << w << "x" << h;
  }
  log::Capture capture;
  const auto nowhere = dir / "no such folder" / "p.png";
  EXPECT_FALSE(SdlImageIo::savePng(nowhere.string(), Image(2, 2)));
  EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
  EXPECT_EQ(capture.lines().size(), 1u);
}

}  // namespace
}  // namespace zibbo

namespace zibbo {
namespace {

TEST(SdlDisplay, HeadlessWindowDrawsInSoftwareAndTellsTheWorldItsSize) {
  // ctest runs this on SDL's dummy video driver.
  auto display = SdlDisplay::openWindow(true);
  ASSERT_TRUE(display);
  EXPECT_TRUE(display->software());
  ASSERT_NE(display->window(), nullptr);
  EXPECT_EQ(display->width(), SdlDisplay::kWindowWidth);
  EXPECT_EQ(display->height(), SdlDisplay::kWindowHeight);
  World world;
  world.input().screenWidth = 1;
  display->syncScreenSize(world);
  EXPECT_EQ(world.input().screenWidth, 540);
  EXPECT_EQ(world.input().screenHeight, 960);
  GameObject& c = world.CreateObject("Main Camera");
  c.transform().setLocalPosition({0, 0, 10});
  c.AddComponent<Camera>().setBackgroundColor(Color::fromRgba8(1, 2, 3));
  display->draw(world);
  Image shot;
  ASSERT_TRUE(display->readPixels(shot));
  EXPECT_EQ(shot.width, 540);
  EXPECT_EQ(shot.pixel(270, 480)[2], 3);
  display->present();
}

}  // namespace
}  // namespace zibbo
