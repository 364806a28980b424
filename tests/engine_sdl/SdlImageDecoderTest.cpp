// PNG and JPEG bytes into images through SDL_image, alone and behind a texture download.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "engine/DataFolder.h"
#include "engine/Web.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "services/FakeHttpClient.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A w by h picture whose pixel (x, y) is (40x, 40y, 200, 255 - 60x), saved in `format`.
std::vector<std::uint8_t> encoded(const test::TempDir& temp, const char* format, int w, int h) {
  // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any byte order, so p[0] to
  // p[3] can be set directly.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      // The casts wrap modulo 256: red and green from a coordinate of 7 on, alpha from x = 5 on.
      // The 4 by 3 pictures stay below that, so their values follow the formula as it stands.
      p[0] = static_cast<std::uint8_t>(40 * x);
      p[1] = static_cast<std::uint8_t>(40 * y);
      p[2] = 200;
      p[3] = static_cast<std::uint8_t>(255 - 60 * x);
    }
  const auto file = temp / (std::string("pic.") + format);
  const std::string f = format;
  // Any format other than png and jpg is written as BMP. The 100 is the JPEG quality, chosen high
  // to keep the loss small.
  const int rc = f == "png"   ? IMG_SavePNG(s, file.c_str())
                 : f == "jpg" ? IMG_SaveJPG(s, file.c_str(), 100)
                              : SDL_SaveBMP(s, file.c_str());
  SDL_FreeSurface(s);
  // A failed save is recorded but does not stop the test, which then goes on with whatever bytes
  // the file holds.
  EXPECT_EQ(rc, 0) << SDL_GetError();
  return readBytes(file);
}

TEST(SdlImageDecoder, PngKeepsEveryPixelAndAlpha) {
  test::TempDir temp;
  // PNG is lossless, so each channel is compared exactly. The columns with lower alpha, down to 75
  // at x = 3, also show that colours are not multiplied by alpha on the way.
  const auto png = encoded(temp, "png", 4, 3);
  const auto image = SdlImageDecoder().decode(png);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 4);
  ASSERT_EQ(image->height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t* p = image->pixel(x, y);
      EXPECT_EQ(p[0], 40 * x);
      EXPECT_EQ(p[1], 40 * y);
      EXPECT_EQ(p[2], 200);
      EXPECT_EQ(p[3], 255 - 60 * x);
    }
}

TEST(SdlImageDecoder, JpegIsOpaqueAndClose) {
  test::TempDir temp;
  const auto jpg = encoded(temp, "jpg", 16, 16);
  const auto image = SdlImageDecoder().decode(jpg);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 16);
  // JPEG stores no alpha, so the decoder has to supply 255. Blue is compared because it is 200 in
  // every pixel, so only compression can move it.
  const std::uint8_t* p = image->pixel(0, 0);
  EXPECT_NEAR(p[2], 200, 24);  // lossy
  EXPECT_EQ(p[3], 255);
}

TEST(SdlImageDecoder, OtherBytesAreNoPicture) {
  test::TempDir temp;
  const auto png = encoded(temp, "png", 4, 3);
  // The first half still starts with a valid PNG signature, so recognising the format is not
  // enough: a picture that breaks off must give no image, not a partly filled one.
  const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  const std::vector<std::uint8_t> junk{'<', 'h', 't', 'm', 'l', '>'};
  const SdlImageDecoder decoder;
  EXPECT_FALSE(decoder.decode(truncated));
  EXPECT_FALSE(decoder.decode(junk));
  EXPECT_FALSE(decoder.decode({}));
  EXPECT_FALSE(decoder.decode(encoded(temp, "bmp", 4, 3)));  // a picture, but not one we download
}

// The whole path of a cached picture: bytes written through DataFolder, read back by Web from a
// file address, decoded by the registered service and handed over as a texture.
TEST(SdlImageDecoder, TextureDownloadOfACachedFile) {
  test::TempDir temp;
  DataFolder data(temp / "data");
  ASSERT_TRUE(data.createFolder("merchandiseImages"));
  ASSERT_TRUE(data.writeAllBytes("merchandiseImages/item.png", encoded(temp, "png", 4, 3)));
  SdlImageDecoder decoder;
  // Web finds the decoder through this registration. It is declared after the decoder, so it is
  // withdrawn before the decoder goes.
  ScopedService<ImageDecoder> registered(&decoder);
  FakeHttpClient http;
  MainThreadQueue queue;
  Web web(http, queue, data);
  std::optional<WebResult> result;
  // The callback only stores the result; it runs in drain(), once waitIdle() has seen the read and
  // the decoding finish.
  web.getTexture("file://" + data.pathText() + "/merchandiseImages/item.png", [&](WebResult r) { result = r; });
  web.waitIdle();
  queue.drain();
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->ok()) << result->error;
  EXPECT_EQ(result->texture.width, 4);
  EXPECT_EQ(result->texture.height, 3);
  // The last pixel, at x = 3, has alpha 255 - 60 * 3 = 75, so the transparency came through the
  // whole path.
  EXPECT_EQ(result->texture.pixel(3, 2)[3], 255 - 180);
}

}  // namespace
}  // namespace zibbo
