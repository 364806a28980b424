// The title screen as the software renderer draws it: the main menu, and the play menu with
// the merchandise strip in the logo's place.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "art/ArtLibrary.h"
#include "engine/ImageDecoder.h"
#include "engine/Resources.h"
#include "engine/sdl/SdlDisplay.h"
#include "frontend/TitleWorld.h"
#include "frontend/title/StoreAdSlider.h"
#include "support/GoldenImage.h"

namespace zibbo {
namespace {

// The strip's pictures: the bytes "#RRGGBB" are a square of that colour with a white ring.
class SwatchDecoder final : public ImageDecoder {
 public:
  std::optional<Image> decode(std::span<const std::uint8_t> bytes) const override {
    const std::string s(bytes.begin(), bytes.end());
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    const auto channel = [&s](int i) {
      return static_cast<std::uint8_t>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16));
    };
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
        std::uint8_t* p = image.pixel(x, y);
        const bool ring = d2 > 18 * 18 && d2 < 24 * 24;
        p[0] = ring ? 255 : channel(0);
        p[1] = ring ? 255 : channel(1);
        p[2] = ring ? 255 : channel(2);
        p[3] = 255;
      }
    return image;
  }
};

class TitleScreenPicture : public test::TitleWorld {
 protected:
  TitleScreenPicture() : display(SdlDisplay::offscreen(540, 960)) {
    Services::provide<ImageDecoder>(&swatches);
    if (!Resources::hasSheet(ArtLibrary::setPath(ZibboSet::New, "zibbo"))) ArtLibrary::registerResources();
    ArtLibrary::registerTemplates(*world);
    for (const char* colour : {"E8505B", "35D0C8", "FFD64A"})
      http.respond(std::string("https://gear.example/") + colour + ".png",
                   FakeHttpClient::answer(std::string("#") + colour));
    remote.setActiveValue(
        "StoreItems",
        R"({"ItemAttributesArray":[{"imageURL":"https://gear.example/E8505B.png","itemURL":"https://shop.example/1"},)"
        R"({"imageURL":"https://gear.example/35D0C8.png","itemURL":"https://shop.example/2"},)"
        R"({"imageURL":"https://gear.example/FFD64A.png","itemURL":"https://shop.example/3"}]})");
  }
  ~TitleScreenPicture() override { Services::provide<ImageDecoder>(nullptr); }

  // Frames drawn as the game draws them, the web answering in between.
  void drawn(int count) {
    for (int i = 0; i < count; ++i) {
      web.waitIdle();
      clock.advance(1.0 / 60);
      world->step(1.0f / 60);
      display->draw(*world);
      world->endOfFrame();
      world->input().beginFrame();
      pump();
    }
  }
  ::testing::AssertionResult looksLike(const std::string& name) {
    Image frame;
    if (!display->readPixels(frame)) return ::testing::AssertionFailure() << "no frame";
    // Text is drawn by the system's font and the art by its painters: small drifts pass.
    return test::GoldenImage::matches(frame, name, {24, 0.01});
  }

  std::unique_ptr<SdlDisplay> display;
  SwatchDecoder swatches;
};

TEST_F(TitleScreenPicture, TheMainMenuAndThePlayMenuWithTheStrip) {
  ASSERT_NE(display, nullptr);
  PlayerData::setDifficulty(DifficultyEnum::Medium);
  PlayerData::setZibboSet(ZibboSet::New);
  display->syncScreenSize(*world);
  world->LoadSceneNow(TitleScene::kName);
  drawn(90);
  ASSERT_TRUE(title().storeAdSlider->MerchListSetup);
  EXPECT_TRUE(looksLike("title_main_menu.png"));
  title().OnPlayButton();
  drawn(150);
  EXPECT_TRUE(looksLike("title_play_menu.png"));
}

}  // namespace
}  // namespace zibbo
