/*
 * Paints a contact sheet of the pieces for each of the two sets and saves it with two enlarged
 * details. Without a preview folder it is skipped, so an ordinary run writes nothing. The only
 * checks are that the files could be written; the pictures are judged by eye.
 */
#include <gtest/gtest.h>

#include "art/ArtPreview.h"
#include "art/Canvas.h"
#include "art/PiecePainter.h"

namespace zibbo {
namespace {

TEST(ArtPreview, PieceSets) {
  const std::string dir = test::previewFolder();
  if (dir.empty()) GTEST_SKIP() << "set ZIBBO_ART_PREVIEW to a folder to write previews";
  for (ZibboSet set : {ZibboSet::Classic, ZibboSet::New}) {
    const PiecePainter painter(set);
    const int cell = PiecePainter::kCell;
    // Fourteen columns for the face frames; twelve rows for eight types, then rocks, wildcard,
    // joker and explosion.
    Canvas sheet(cell * 14, cell * 12);
    sheet.fill(
        sdf::RoundRect{sheet.width() * 0.5f, sheet.height() * 0.5f, sheet.width() * 0.5f, sheet.height() * 0.5f, 0},
        Color{0.85f, 0.87f, 0.93f, 1});
    for (int t = 1; t <= 8; ++t) {
      const Canvas body = painter.body(static_cast<ZibboTypeEnum>(t));
      for (int f = 0; f < 14; ++f) {
        // The face is painted onto the canvas it is given, so each frame starts from a fresh copy
        // of the bare body.
        Canvas c = body;
        painter.face(c, static_cast<ZibboTypeEnum>(t), f);
        sheet.draw(c, f * cell, (t - 1) * cell);
      }
    }
    int f = 0;
    for (const Canvas& c : painter.rockFrames()) sheet.draw(c, cell * f++, 8 * cell);
    sheet.draw(painter.wildcard(), 0, 9 * cell);
    sheet.draw(painter.joker(), 0, 10 * cell);
    for (int f = 0; f < 5; ++f) sheet.draw(painter.explosion(f), f * cell, 11 * cell);
    const Image picture = sheet.toImage();
    const std::string n = std::to_string(static_cast<int>(set));
    EXPECT_TRUE(test::savePng(picture, dir + "/pieces" + n + ".png"));
    EXPECT_TRUE(test::savePng(test::zoom(picture, 0, 0, cell * 4, cell * 2, 2), dir + "/pieces" + n + "-zoom.png"));
    EXPECT_TRUE(
        test::savePng(test::zoom(picture, 0, cell * 7, cell * 4, cell * 2, 2), dir + "/pieces" + n + "-zoom2.png"));
  }
}

}  // namespace
}  // namespace zibbo
