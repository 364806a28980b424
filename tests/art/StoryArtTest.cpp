/*
 * Checks the story's films, comic pages and chapter pictures, from their tables to the sprites and
 * clips the game loads. StoryBook gives the shots, cuts and lengths, StoryArt turns chapters into
 * resource paths and back, and StoryPainter paints the pixels. The fixture registers the art with
 * Resources before its tests and resets afterwards, so lookups there depend on registerAll having
 * run. A final test writes sample pictures to a folder for looking at, and is skipped when no
 * folder is set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "art/ArtPreview.h"
#include "art/FilmScore.h"
#include "art/StoryArt.h"
#include "art/StoryBook.h"
#include "art/StoryPainter.h"
#include "core/Services.h"
#include "engine/Resources.h"

namespace zibbo {
namespace {

// Every film has a shot for each stretch between its cuts, starts on its title and ends as
// long after its last cut as films do; the chapters told by comic pages have none.
TEST(StoryBook, EachFilmHasAShotBetweenEveryTwoCutsAndItsLength) {
  struct Case {
    int chapter;
    bool film;
    int frames;
  };
  // The rows for 14 and -1 ask about chapters without a film, one of them not a chapter number at
  // all; both must give a null film and a length of 0 instead of failing.
  const Case cases[] = {{0, true, 1171}, {1, true, 657},  {2, true, 416},  {3, true, 922},
                        {4, false, 0},   {5, true, 640},  {6, true, 299},  {7, false, 0},
                        {8, true, 439},  {9, true, 807},  {10, true, 434}, {11, true, 745},
                        {12, true, 653}, {13, true, 830}, {14, false, 0},  {-1, false, 0}};
  for (const Case& c : cases) {
    const StoryBook::Film* film = StoryBook::film(c.chapter);
    EXPECT_EQ(film != nullptr, c.film) << "chapter " << c.chapter;
    EXPECT_EQ(StoryBook::filmFrames(c.chapter), c.frames) << "chapter " << c.chapter;
    if (!film) continue;
    // Cuts lie between shots, so three cuts would make four shots. The title counts as a shot too.
    EXPECT_EQ(film->shots.size(), StoryBook::cuts(c.chapter).size() + 1) << "chapter " << c.chapter;
    EXPECT_EQ(film->shots.front().kind, StoryBook::Kind::Title);
    EXPECT_EQ(film->shots.back().kind, StoryBook::Kind::Ending);
    EXPECT_FALSE(film->shots[1].caption.empty()) << "the first shot after the title speaks";
    EXPECT_EQ(StoryBook::shotAt(c.chapter, 0), 0);
    // Frames count from 0, so the last frame of chapter 0 is 1170, and it must still fall in the
    // last shot.
    EXPECT_EQ(StoryBook::shotAt(c.chapter, c.frames - 1), static_cast<int>(film->shots.size()) - 1);
  }
  // Chapter 0 has its first cut at frame 26. The frame of a cut belongs to the shot that begins
  // there, so 25 is still the title and 26 is shot 1.
  EXPECT_EQ(StoryBook::shotAt(0, 25), 0);
  EXPECT_EQ(StoryBook::shotAt(0, 26), 1);
}

TEST(StoryArt, PathsNameTheirChapterAndPage) {
  EXPECT_EQ(StoryArt::filmPath(0), "StoryQuest/films/Cinematic01");
  // Film names count from 1 and chapters from 0, so Cinematic14 is chapter 13. Either kind of
  // slash is accepted, since callers may ask with backslashes.
  EXPECT_EQ(StoryArt::filmChapter("StoryQuest\\films\\Cinematic14"), 13);
  EXPECT_EQ(StoryArt::filmChapter("StoryQuest/films/Cinematic05"), -1);  // chapter 4 is a comic page
  EXPECT_EQ(StoryArt::filmChapter("StoryQuest/films/Cinematic1x"), -1);
  // Comic pages, unlike films, keep the number in their name: Cinematic09 is page 9. A bare name
  // works as well as one with folders.
  EXPECT_EQ(StoryArt::comicPage("Cinematic09"), 9);
  EXPECT_EQ(StoryArt::comicPage("StoryQuest\\comics\\Cinematic00"), 0);
  EXPECT_EQ(StoryArt::comicPage("Cinematic12"), -1);
  EXPECT_EQ(StoryArt::chapterPicturePath(14), "StoryQuest/Cinematic14");
}

class StoryArtResources : public ::testing::Test {
 protected:
  // Registration goes through static calls and so outlives a single test. Resetting first keeps
  // earlier tests from affecting these, and resetting again in TearDown keeps these from affecting
  // later ones.
  void SetUp() override {
    ResetHooks::resetAll();
    StoryArt::registerAll();
  }
  void TearDown() override { ResetHooks::resetAll(); }
};

TEST_F(StoryArtResources, EveryStoryPictureAndFilmHasAPath) {
  for (int i = 0; i < StoryBook::kChapterPictures; ++i)
    EXPECT_TRUE(Resources::hasSprite(StoryArt::chapterPicturePath(i))) << i;
  for (int i = 0; i < StoryBook::kComicPages; ++i) {
    // Page numbers are padded to two digits, so page 3 is Cinematic03 and page 10 is Cinematic10.
    // Both the bare name and the full path with backslashes must find the sprite.
    const std::string name = "Cinematic" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    EXPECT_TRUE(Resources::hasSprite(name)) << name;
    EXPECT_TRUE(Resources::hasSprite("StoryQuest\\comics\\" + name)) << name;
  }
  int films = 0;
  for (int chapter = 0; chapter < StoryBook::kFilmChapters; ++chapter)
    if (Resources::hasFilm(StoryArt::filmPath(chapter))) ++films;
  // Twelve is the number of rows marked as having a film in the table of the first test; a chapter
  // gaining or losing its film changes both.
  EXPECT_EQ(films, 12);
}

// Pictures often asked for and not shown come at once, their size known; their pixels are
// painted when first drawn, the same as painted at once.
TEST_F(StoryArtResources, PicturesOftenNotShownArePaintedWhenFirstDrawn) {
  // Each row pairs a path with the direct call that paints the same picture. The pivot defaults to
  // the centre, and the arrow is the one row that sets its own. The glow's number is part of its
  // path, so "2" has to go with glowRing(2).
  const struct {
    std::string path;
    std::function<Canvas()> paint;
    float pixelsPerUnit;
    Vec2 pivot = {0.5f, 0.5f};
  } cases[] = {
      {StoryArt::chapterPicturePath(0), [] { return StoryPainter::chapterPicture(0); },
       StoryPainter::kPagePixelsPerUnit},
      {StoryArt::chapterPicturePath(StoryBook::kChapterPictures - 1),
       [] { return StoryPainter::chapterPicture(StoryBook::kChapterPictures - 1); }, StoryPainter::kPagePixelsPerUnit},
      {std::string(StoryArt::kGlowPrefix) + "2", [] { return StoryPainter::glowRing(2); }, 130.0f},
      {std::string(StoryArt::kHintArrow), [] { return StoryPainter::hintArrow(); }, 130.0f, {0.5f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto sprite = Resources::getSprite(c.path);
    ASSERT_NE(sprite, nullptr);
    const Image painted = c.paint().toImage();
    EXPECT_EQ(sprite->width(), painted.width);
    EXPECT_EQ(sprite->height(), painted.height);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), c.pixelsPerUnit);
    EXPECT_EQ(sprite->pivot(), c.pivot);
    // Size, scale and pivot have been read by now, and none of those reads may have painted
    // anything. This check has to come before ensurePixels, which fills the pixels in.
    EXPECT_FALSE(sprite->image()->hasPixels());
    ASSERT_TRUE(sprite->image()->ensurePixels());
    EXPECT_EQ(sprite->image()->rgba, painted.rgba);
  }
}

// The longest film, built as the film screen asks for it: 30 frames a second, two tracks as
// long as the picture, and the picture of each frame.
TEST_F(StoryArtResources, AFilmIsBuiltWhenAskedFor) {
  auto clip = Resources::getFilm("StoryQuest/films/Cinematic01");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frameCount, 1171);
  EXPECT_DOUBLE_EQ(clip->frameRate, 30.0);
  // Stops the test here if the count is wrong, since the loop below would otherwise pass with no
  // tracks to look at.
  ASSERT_EQ(clip->audioTracks.size(), 2u);
  for (const auto& track : clip->audioTracks) {
    // 1171 frames at 30 a second last about 39.03 seconds. The hundredth allowed is less than a
    // third of a frame, so sound and picture cannot drift apart visibly.
    EXPECT_NEAR(track->length(), clip->length(), 0.01);
    EXPECT_EQ(track->sampleRate(), FilmScore::kSampleRate);
  }
  const Image picture = clip->frameSource(100);
  EXPECT_FALSE(picture.empty());
  // The local clip keeps the film alive, so asking again must return the same object and not build
  // a second one.
  EXPECT_EQ(Resources::getFilm("StoryQuest/films/Cinematic01"), clip);  // the same film while it is held
}

TEST(StoryArtPreview, Pictures) {
  const std::string dir = test::previewFolder();
  // Without a folder the test is skipped, so an ordinary run writes no files.
  if (dir.empty()) GTEST_SKIP() << "set ZIBBO_ART_PREVIEW to a folder to write previews";
  for (int i : {0, 2, 7, 10, 14}) {
    EXPECT_TRUE(
        test::savePng(StoryPainter::chapterPicture(i).toImage(), dir + "/chapter" + std::to_string(i) + ".png"));
    EXPECT_TRUE(test::savePng(StoryPainter::scenery(i).toImage(), dir + "/scenery" + std::to_string(i) + ".png"));
  }
  for (int i : {0, 5, 8, 11})
    EXPECT_TRUE(test::savePng(StoryPainter::comicPage(i).toImage(), dir + "/comic" + std::to_string(i) + ".png"));
  for (int i = 0; i < StoryBook::kHowToPlayPages; ++i)
    EXPECT_TRUE(test::savePng(StoryPainter::howToPlay(i).toImage(), dir + "/howto" + std::to_string(i) + ".png"));
  EXPECT_TRUE(test::savePng(StoryPainter::audioIcon(true).toImage(), dir + "/audio-on.png"));
  EXPECT_TRUE(test::savePng(StoryPainter::audioIcon(false).toImage(), dir + "/audio-off.png"));
  EXPECT_TRUE(test::savePng(StoryPainter::titleRibbon().toImage(), dir + "/ribbon.png"));
  EXPECT_TRUE(test::savePng(StoryPainter::captionPlate().toImage(), dir + "/plate.png"));
  EXPECT_TRUE(test::savePng(StoryPainter::hintArrow().toImage(), dir + "/arrow.png"));
  EXPECT_TRUE(test::savePng(StoryPainter::glowRing(2).toImage(), dir + "/glow.png"));
}

}  // namespace
}  // namespace zibbo
