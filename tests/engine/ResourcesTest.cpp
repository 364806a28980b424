/*
 * Exercises the static registry that maps paths to images, sprites, sheets and films. Content gets
 * in three ways: registered outright, promised by a painter that runs at the first lookup, or
 * produced by a maker whose result is kept only while somebody holds it. Lookups that fail return
 * null and log a line, while bad registrations throw. The registry is shared by the whole process,
 * so the fixture empties it after each test. The last test covers the rectangle rules of sprites
 * and sheet cells.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/Resources.h"

namespace zibbo {
namespace {

class ResourcesFixture : public ::testing::Test {
 protected:
  void TearDown() override { Resources::clear(); }
  // 8 by 4 pixels, just enough for two 4 by 4 cells side by side.
  std::shared_ptr<const Image> image = std::make_shared<const Image>(8, 4);
};

TEST_F(ResourcesFixture, PicturesAreFoundByPath) {
  auto sprite = Sprite::whole(image, 4);
  auto sheet = std::make_shared<const SpriteSheet>(
      std::vector<SpriteAnimation>{{"spin", SpriteSheet::sliceGrid(image, 4, 4, 2), 8, true, ""}});
  Resources::registerImage("Sets/1/atlas", image);
  Resources::registerSprite("Sets/1/zibbo red", sprite);
  Resources::registerSheet("Sets/1/zibbo red anim", sheet);
  // Comparing shared pointers compares addresses, so these lines demand the very object
  // registered, not an equal copy.
  EXPECT_EQ(Resources::getImage("Sets/1/atlas"), image);
  EXPECT_EQ(Resources::getSprite("Sets/1/zibbo red"), sprite);
  EXPECT_EQ(Resources::getSheet("Sets/1/zibbo red anim"), sheet);
  EXPECT_TRUE(Resources::hasSprite("Sets/1/zibbo red"));
  EXPECT_FALSE(Resources::hasSprite("Sets/1/atlas"));  // kinds are kept apart

  // A new registration replaces the path; holders keep what they had.
  auto other = Sprite::whole(image, 8);
  Resources::registerSprite("Sets/1/zibbo red", other);
  EXPECT_EQ(Resources::getSprite("Sets/1/zibbo red"), other);
  // The replaced sprite lives on through this local pointer with its old scale of 4, not the new
  // 8.
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 4);
}

// Pictures no screen needs yet are promised: painted once, at the first look at any of them.
TEST_F(ResourcesFixture, PromisedPicturesArePaintedWhenFirstAskedFor) {
  int paints = 0;
  // Two paths are promised but the painter registers only one, which sets up the broken promise
  // checked further down.
  Resources::promise({"Sets/0/zibbo", "Sets/0/gun base"}, [&] {
    ++paints;
    Resources::registerSprite("Sets/0/gun base", Sprite::whole(image, 4));
  });
  EXPECT_TRUE(Resources::hasSprite("Sets/0/gun base"));
  EXPECT_TRUE(Resources::isPromised("Sets/0/zibbo"));
  EXPECT_EQ(paints, 0) << "a question about a picture painted it";
  // The first real lookup runs the painter, then finds what it registered.
  ASSERT_NE(Resources::getSprite("Sets/0/gun base"), nullptr);
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(Resources::isPromised("Sets/0/zibbo"));  // the whole promise is kept
  Resources::getSprite("Sets/0/gun base");
  {
    // A painter that does not paint what it promised: none, and a line.
    log::Capture capture;
    // The promise is already spent, so this lookup finds nothing and must not run the painter
    // again; the count stays at 1 below.
    EXPECT_EQ(Resources::getSheet("Sets/0/zibbo"), nullptr);
    EXPECT_EQ(capture.lines().size(), 1u);
  }
  EXPECT_EQ(paints, 1);
  Resources::promise({"Menu/background"}, [&] { ++paints; });
  // Clearing also forgets promises that were not yet painted, so the path is unknown afterwards.
  Resources::clear();
  EXPECT_FALSE(Resources::hasSprite("Menu/background"));
  // An empty function is refused when promised, not later at the first lookup.
  EXPECT_THROW(Resources::promise({"x"}, {}), std::logic_error);
}

TEST_F(ResourcesFixture, MissingPathsReadAsNoneWithALogLine) {
  log::Capture capture;
  EXPECT_EQ(Resources::getSprite("Sets/9/nothing"), nullptr);
  EXPECT_TRUE(capture.contains("no sprite at \"Sets/9/nothing\""));
  EXPECT_THROW(Resources::registerImage("", image), std::logic_error);
  EXPECT_THROW(Resources::registerSprite("x", nullptr), std::logic_error);
}

TEST_F(ResourcesFixture, ABackslashReadsAsASlash) {
  auto sprite = Sprite::whole(image, 4);
  // The literal holds a single backslash. Paths are normalised both when registering and when
  // looking up, so either spelling reaches the same entry.
  Resources::registerSprite("StoryQuest\\Cinematic03", sprite);
  EXPECT_EQ(Resources::getSprite("StoryQuest/Cinematic03"), sprite);
  EXPECT_TRUE(Resources::hasSprite("StoryQuest\\Cinematic03"));
  Resources::registerFilm("StoryQuest/films/Cinematic01", [] { return std::make_shared<const VideoClip>(); });
  EXPECT_TRUE(Resources::hasFilm("StoryQuest\\films\\Cinematic01"));
}

// Made pictures and films live while someone holds them, and are made again after.
TEST_F(ResourcesFixture, MakersRunWhenAskedAndTheirWorkIsKeptOnlyWhileHeld) {
  int pictures = 0, films = 0;
  Resources::registerSpriteMaker("Comics/page", [&] {
    ++pictures;
    return Sprite::whole(image, 4);
  });
  Resources::registerFilm("Films/one", [&] {
    ++films;
    auto clip = std::make_shared<VideoClip>();
    clip->name = "one";
    return clip;
  });
  EXPECT_TRUE(Resources::hasSprite("Comics/page"));
  EXPECT_EQ(pictures, 0);  // nothing is made before it is asked for
  // While this pointer lives, a second lookup returns the same object and the maker is not run
  // again.
  auto held = Resources::getSprite("Comics/page");
  EXPECT_EQ(Resources::getSprite("Comics/page"), held);
  EXPECT_EQ(pictures, 1);
  // This drops the last holder. The registry keeps no owning reference of its own, so the next
  // lookup has to make a new sprite and the count goes to 2.
  held.reset();
  EXPECT_NE(Resources::getSprite("Comics/page"), nullptr);
  EXPECT_EQ(pictures, 2);

  // Films follow the same rule: the held clip is returned again and the maker ran once.
  auto film = Resources::getFilm("Films/one");
  ASSERT_NE(film, nullptr);
  EXPECT_EQ(film->name, "one");
  EXPECT_EQ(Resources::getFilm("Films/one"), film);
  EXPECT_EQ(films, 1);
  EXPECT_EQ(Resources::filmPaths(), std::vector<std::string>{"Films/one"});

  // A registered picture of the same path wins over the maker.
  auto fixed = Sprite::whole(image, 8);
  Resources::registerSprite("Comics/page", fixed);
  EXPECT_EQ(Resources::getSprite("Comics/page"), fixed);
}

TEST_F(ResourcesFixture, AMakerThatFailsReadsAsNoneWithALogLine) {
  log::Capture capture;
  // The return type is spelled out because a body that only throws would deduce void, which does
  // not fit a sprite maker.
  Resources::registerSpriteMaker("Broken/picture",
                                 []() -> std::shared_ptr<const Sprite> { throw std::runtime_error("out of paint"); });
  // A maker may also fail by returning null. That gets a message different from the one for a path
  // nobody registered.
  Resources::registerFilm("Broken/film", [] { return std::shared_ptr<const VideoClip>(); });
  EXPECT_EQ(Resources::getSprite("Broken/picture"), nullptr);
  EXPECT_EQ(Resources::getFilm("Broken/film"), nullptr);
  EXPECT_EQ(Resources::getFilm("Films/none"), nullptr);
  EXPECT_TRUE(capture.contains("making the picture \"Broken/picture\" failed: out of paint"));
  EXPECT_TRUE(capture.contains("the film \"Broken/film\" could not be made"));
  EXPECT_TRUE(capture.contains("no film at \"Films/none\""));
}

TEST_F(ResourcesFixture, TheResetHookEmptiesTheRegistry) {
  Resources::registerImage("a", image);
  Resources::registerFilm("f", [] { return std::make_shared<const VideoClip>(); });
  // Resources hooks itself into the general reset, so this call empties it without naming it.
  ResetHooks::resetAll();
  EXPECT_FALSE(Resources::hasImage("a"));
  EXPECT_FALSE(Resources::hasFilm("f"));
}

TEST(Sprite, RectanglesMustLieInTheImage) {
  auto image = std::make_shared<const Image>(8, 4);
  // The right half of the image: 4 pixels at 2 pixels per unit make 2 world units each way.
  const Sprite s(image, 4, 0, 4, 4, 2, {0.5f, 0});
  EXPECT_EQ(s.worldSize(), (Vec2{2, 2}));
  // Starting at x 5 with width 4 ends at 9, beyond the image's 8.
  EXPECT_THROW(Sprite(image, 5, 0, 4, 4), std::logic_error);
  EXPECT_THROW(Sprite(image, 0, 0, 4, 4, 0), std::logic_error);
  EXPECT_THROW(Sprite(nullptr, 0, 0, 1, 1), std::logic_error);
  const auto cells = SpriteSheet::sliceGrid(image, 2, 2, 8);
  ASSERT_EQ(cells.size(), 8u);
  // Cells run row by row. With four 2-pixel columns, index 5 is column 1 of row 1, so x and y are
  // both 2.
  EXPECT_EQ(cells[5]->x(), 2);
  EXPECT_EQ(cells[5]->y(), 2);
  // The image holds only 4 times 2 cells, so a ninth is refused.
  EXPECT_THROW(SpriteSheet::sliceGrid(image, 2, 2, 9), std::logic_error);
}

}  // namespace
}  // namespace zibbo
