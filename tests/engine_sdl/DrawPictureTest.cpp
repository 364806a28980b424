/*
 * Draws one small scene off screen and compares the pixels with a stored reference picture. The
 * helpers compute the sprite images, buildScene() places them with a line, two texts and two
 * cameras, and the test renders the world at 270 by 480 and reads the frame back. Any change to an
 * image, position or colour here changes the picture and calls for a new reference. The scene's
 * screen size and the display's size have to agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Camera.h"
#include "engine/LineRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "engine/sdl/SdlDisplay.h"
#include "support/GoldenImage.h"

namespace zibbo {
namespace {

// Makes an opaque two-colour board of squares, starting dark at pixel (0, 0). Integer division
// gives the square's column and row, and an even sum is dark: with cell 4, pixel (5, 2) has 1 + 0
// = 1 and is light.
std::shared_ptr<const Image> checker(int size, int cell) {
  auto img = std::make_shared<Image>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = img->pixel(x, y);
      const bool dark = ((x / cell) + (y / cell)) % 2 == 0;
      p[0] = dark ? 200 : 250;
      p[1] = dark ? 40 : 250;
      p[2] = dark ? 40 : 250;
      p[3] = 255;
    }
  return img;
}

// A white disc whose edge fades out over a few pixels.
std::shared_ptr<const Image> disc(int size) {
  auto img = std::make_shared<Image>(size, size);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Adding 0.5 measures from the pixel's centre, which keeps the disc symmetrical for even
      // sizes as well.
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      std::uint8_t* p = img->pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      // Alpha falls from full to zero over the outer three pixels. For size 64 the radius is 32: a
      // distance of 29 or less is opaque, 30.5 gives 0.5 and so 127, and 32 or more is clear.
      p[3] = static_cast<std::uint8_t>(std::clamp((r - d) / 3.0f, 0.0f, 1.0f) * 255.0f);
    }
  return img;
}

std::shared_ptr<const Image> gradient(int w, int h) {
  auto img = std::make_shared<Image>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img->pixel(x, y);
      // Dividing by w - 1 makes the last column exactly 255, and h - 1 does the same for the last
      // row. Both sizes must therefore be at least 2.
      p[0] = static_cast<std::uint8_t>(255 * x / (w - 1));
      p[1] = static_cast<std::uint8_t>(255 * y / (h - 1));
      p[2] = 160;
      p[3] = 255;
    }
  return img;
}

// A small scene with each kind of drawing: scaled, blended, rotated and mirrored sprites, a
// tapering line, rich text, and a second camera in a corner viewport.
void buildScene(World& world) {
  // Set by hand because no App fills in the input here.
  world.input().screenWidth = 270;
  world.input().screenHeight = 480;
  GameObject& cam = world.CreateObject("Main Camera");
  cam.transform().setLocalPosition({0, 0, 10});
  Camera& main = cam.AddComponent<Camera>();
  // The size is half the visible height: 4.8 units across 480 pixels. The width then shows 1.35
  // units to either side of the centre.
  main.setOrthographicSize(2.4f);  // 100 pixels a unit
  main.setBackgroundColor(Color::fromRgba8(30, 40, 70));
  // Every layer but 3 is drawn here. The inset camera's mask is the exact opposite, so no object
  // shows up in both pictures.
  main.setCullingMask(~(1u << 3));

  GameObject& board = world.CreateObject("checker");
  board.transform().setLocalPosition({-0.4f, 1.2f, 0});
  board.AddComponent<SpriteRenderer>(Sprite::whole(checker(32, 4), 32));

  GameObject& glow = world.CreateObject("disc");
  glow.transform().setLocalPosition({0.2f, 0.8f, 1});
  auto& g = glow.AddComponent<SpriteRenderer>(Sprite::whole(disc(64), 64));
  // The disc is white, so this colour alone sets its tint, and the alpha of 0.8 multiplies with
  // the faded edge.
  g.setColor({0.3f, 1, 0.4f, 0.8f});

  GameObject& tile = world.CreateObject("tile");
  tile.transform().setLocalPosition({0.5f, -0.1f, 0});
  tile.transform().setLocalRotation(30);
  tile.transform().setLocalScale(1.5f);
  // The off-centre point, the rotation, the scale and the mirroring act together on a picture
  // without symmetry, so applying them in a wrong order or about a wrong point shows.
  auto& t = tile.AddComponent<SpriteRenderer>(Sprite::whole(gradient(40, 20), 40, {0.25f, 0.5f}));
  t.setFlipX(true);

  GameObject& aim = world.CreateObject("line");
  auto& line = aim.AddComponent<LineRenderer>();
  line.SetPositions({{-1.2f, -0.4f, 0}, {-0.6f, 0.2f, 0}, {0, -0.4f, 0}, {0.9f, 0.3f, 0}});
  // At 100 pixels a unit the line grows from 4 to 16 pixels wide, while its colour and alpha
  // change along the same way.
  line.setStartWidth(0.04f);
  line.setEndWidth(0.16f);
  line.setStartColor({1, 0.9f, 0.1f, 1});
  line.setEndColor({1, 0.2f, 0.8f, 0.6f});
  line.setSortingOrder(5);

  GameObject& label = world.CreateObject("label");
  label.transform().setLocalPosition({0, -1.3f, 0});
  auto& text = label.AddComponent<TextRenderer>(
      "Zibbo <b>bold</b>\n<color=#40C0FF><u><link=\"x\">link</link></u></color> <size=0.32>big</size>");
  text.setFontSize(0.22f);

  GameObject& corner = world.CreateObject("corner label");
  corner.transform().setLocalPosition({1.25f, -2.2f, 0});
  auto& small = corner.AddComponent<TextRenderer>("<b>not bold</b> as typed");
  // With rich text off, the tags must appear as ordinary characters.
  small.setRichText(false);
  small.setFontSize(0.12f);
  // Right and bottom alignment make the position the text's lower right corner, 0.1 units from the
  // view's right edge and 0.2 from its bottom.
  small.setAlignment(TextAlignment::Right);
  small.setVerticalAlignment(VerticalAlignment::Bottom);
  small.setColor(Color::fromRgba8(255, 255, 255, 200));

  GameObject& inset = world.CreateObject("inset camera");
  // Placed 20 units to the side, together with its disc, far beyond the 1.35 units that the main
  // camera sees.
  inset.transform().setLocalPosition({20, 0, 10});
  Camera& c2 = inset.AddComponent<Camera>();
  c2.setOrthographicSize(1);
  // Fractions of the screen: 0.4 of 270 is 108 pixels wide and 0.25 of 480 is 120 high, reaching
  // the far edge on both axes.
  c2.setRect({0.6f, 0.75f, 0.4f, 0.25f});
  c2.setDepth(1);
  c2.setCullingMask(1u << 3);
  c2.setBackgroundColor(Color::fromRgba8(60, 20, 20));
  GameObject& insetDisc = world.CreateObject("inset disc");
  insetDisc.setLayer(3);
  insetDisc.transform().setLocalPosition({20, 0, 0});
  insetDisc.AddComponent<SpriteRenderer>(Sprite::whole(disc(64), 40)).setColor({1, 0.8f, 0.2f, 1});
}

TEST(DrawPicture, SmallSceneMatchesItsReference) {
  World world;
  buildScene(world);
  auto display = SdlDisplay::offscreen(270, 480);
  ASSERT_TRUE(display);
  display->renderFrame(world);
  Image frame;
  ASSERT_TRUE(display->readPixels(frame));
  // One draw for each visible object: checker, disc, tile, line, two labels and the inset disc. An
  // object drawn by both cameras or by neither would change the count.
  EXPECT_EQ(display->frameRenderer().drawCount(), 7u);
  // Room for a font build that rasterises a few edge pixels differently, not for a missing word.
  EXPECT_TRUE(test::GoldenImage::matches(frame, "draw_scene.png", {16, 0.0005}));
}

}  // namespace
}  // namespace zibbo
