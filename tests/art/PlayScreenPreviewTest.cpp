/*
 * Composes a mock play screen for each set from the registered art, then saves the atlases and a
 * few enlarged sprites, all only when a preview folder is set. World positions go through blit,
 * which turns units into pixels, and later draws cover earlier ones, so the order of the calls is
 * the layering. Resources must be registered before the first lookup and are cleared at the end.
 */
#include <gtest/gtest.h>

#include <set>

#include "art/ArtLibrary.h"
#include "art/ArtPreview.h"
#include "art/LauncherPainter.h"
#include "engine/Resources.h"

namespace zibbo {
namespace {

// How the play screen will look: the set's art laid out at the board's own geometry.
TEST(ArtPreview, PlayScreen) {
  const std::string dir = test::previewFolder();
  if (dir.empty()) GTEST_SKIP() << "set ZIBBO_ART_PREVIEW to a folder to write previews";
  ArtLibrary::registerResources();
  // At 90 pixels a unit, 6.6 by 11.8 units become 594 by 1062 pixels. Left and top are half of
  // those sizes, which puts the world origin in the middle; change them together.
  const float ppu = 90.0f, left = -3.3f, top = 5.9f;
  for (ZibboSet set : {ZibboSet::Classic, ZibboSet::New}) {
    Canvas screen(static_cast<int>(6.6f * ppu), static_cast<int>(11.8f * ppu));
    auto sprite = [&](std::string_view path) { return Resources::getSprite(path); };
    auto sheet = Resources::getSheet(ArtLibrary::setPath(set, "zibbo"));
    test::blit(screen, *sprite(ArtLibrary::setPath(set, "background")), 0, 0, ppu, left, top);
    test::blit(screen, *sprite(ArtLibrary::setPath(set, "gun base")), 0, LauncherPainter::kTopEdgeOfGun, ppu, left,
               top);
    test::blit(screen, *Resources::getSheet(ArtLibrary::setPath(set, "cannon"))->animation(0)->frames[0], -0.03f,
               -3.47f, ppu, left, top, 1.0f, 20.0f);
    test::blit(screen, *sprite(ArtLibrary::setPath(set, "energy")), 1.8f, LauncherPainter::kMeterY, ppu, left, top);
    const float vise = 4.7642951f - 0.62f;
    for (int row = 0; row < 9; ++row)
      for (int col = 0; col < 9; ++col) {
        // Leaves holes in the lowest three rows, so that the background shows between pieces
        // there.
        if (row >= 6 && (col + row) % 3 == 0) continue;
        // Odd rows sit 0.31 to the right, about half the column step of 0.63, which staggers the
        // pieces like bricks.
        const float x = (row % 2 ? -2.34f : -2.65f) + 0.63f * static_cast<float>(col);
        const float y = vise - 0.31f - 0.62f * static_cast<float>(row);
        // A fixed formula instead of random numbers keeps the picture the same on each run. Row 1,
        // column 2 gives 1 + (7 + 6 + 2) % 11 = 5, which is animation 4, at frame (5 + 4) % 14 =
        // 9.
        const int type = 1 + (row * 7 + col * 3 + row * col) % 11;
        const int frame = (row * 5 + col * 2) % 14;
        const auto* anim = sheet->animation(type - 1);
        test::blit(screen, *anim->frames[static_cast<std::size_t>(frame)], x, y, ppu, left, top);
      }
    test::blit(screen, *sheet->animation(11)->frames[1], 0.5f, -1.5f, ppu, left, top);
    test::blit(screen, *sheet->animation(2)->frames[3], -2.5f, -3.5f, ppu, left, top, 0.9f);
    // Same point as the cannon, drawn later and smaller, so the piece lies on top of it.
    test::blit(screen, *sheet->animation(5)->frames[0], -0.03f, -3.47f, ppu, left, top, 0.7f);
    test::blit(screen, *sprite("Play/vise shaft"), 0, vise + 0.6f, ppu, left, top);
    test::blit(screen, *Resources::getSheet("Play/vise")->animation(0)->frames[0], 0, vise, ppu, left, top);
    EXPECT_TRUE(test::savePng(screen.toImage(), dir + "/play" + std::to_string(static_cast<int>(set)) + ".png"));
  }
  // Every atlas once.
  std::set<const Image*> seen;
  int n = 0;
  for (const std::string& path : ArtLibrary::spritePaths()) {
    const Image* image = Resources::getSprite(path)->image().get();
    // Many sprites can share one atlas, so pictures are told apart by address. The set and the
    // counter carry over into the sheet loop, which keeps an atlas from being saved twice or a
    // file number reused.
    if (seen.insert(image).second) {
      EXPECT_TRUE(test::savePng(*image, dir + "/atlas" + std::to_string(n++) + ".png"));
    }
  }
  for (const std::string& path : ArtLibrary::sheetPaths()) {
    const Image* image = Resources::getSheet(path)->animation(0)->frames[0]->image().get();
    if (seen.insert(image).second) {
      EXPECT_TRUE(test::savePng(*image, dir + "/atlas" + std::to_string(n++) + ".png"));
    }
  }
  for (const char* path : {"Icons/life", "Icons/coin", "Goodies/PUSHROOF", "UI/toggle on"}) {
    const auto s = Resources::getSprite(path);
    // Only the part after the slash goes into the file name, as a slash would name a folder:
    // "Icons/life" becomes "zoom life.png".
    EXPECT_TRUE(test::savePng(test::zoom(*s->image(), s->x(), s->y(), s->width(), s->height(), 3),
                              dir + "/zoom " + std::string(path).substr(std::string(path).find('/') + 1) + ".png"));
  }
  Resources::clear();
}

}  // namespace
}  // namespace zibbo
