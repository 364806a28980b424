/*
 * Checks the painted art against what the game relies on: resource paths, frame layouts, colours
 * that can be told apart, the places of the launcher's parts, and when pictures get painted.
 * Fixture tests read pictures painted once into the static Resources, while each test has its own
 * World and its own list of captured values. The loading and determinism tests fill and clear that
 * same store themselves, so they stay outside the fixture, whose pictures they would wipe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "art/ArtLibrary.h"
#include "art/Canvas.h"
#include "art/EmblemPainter.h"
#include "art/LauncherPainter.h"
#include "art/Palette.h"
#include "art/PiecePainter.h"
#include "art/PieceSheetBuilder.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace zibbo {
namespace {

using T = ZibboTypeEnum;

// Everything painted once for the whole suite: painting is the slow part.
class ArtLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ArtLibrary::registerResources(); }
  // Resources is static and outlives the suite, so it is emptied here for the tests that fill it
  // differently.
  static void TearDownTestSuite() { Resources::clear(); }

  // One call of the set-values callback, kept so that a test can compare what the variables
  // template passed on.
  struct Captured {
    ZibboSet set;
    SetArtValues values;
  };
  void registerTemplates() {
    // The callback holds `this` and runs when a variables template is instantiated, not here, so
    // the fixture has to outlive those calls. The child it adds lets a test see that the object
    // handed over is the one Instantiate returned.
    ArtLibrary::registerTemplates(world_, [this](GameObject& o, ZibboSet set, const SetArtValues& v) {
      captured_.push_back({set, v});
      o.CreateChild("values");
    });
  }

  World world_;
  std::vector<Captured> captured_;
};

TEST_F(ArtLibraryTest, EveryPathTheGameLooksUpExists) {
  registerTemplates();
  // The set paths the play screen builds, and the icons and skins the menus name.
  std::vector<std::string> required;
  // The paths are spelled out by hand instead of through setPath, so a change there shows up as a
  // missing template.
  for (const char* set : {"0", "1"})
    for (const char* what : {"/zibbo", "/gun", "/background", "/variables"})
      required.push_back(std::string("Sets/") + set + what);
  for (const std::string& path : required) EXPECT_TRUE(world_.hasTemplate(path)) << path;
  for (const std::string& path : ArtLibrary::templatePaths()) EXPECT_TRUE(world_.hasTemplate(path)) << path;
  EXPECT_TRUE(Resources::hasSheet("Sets/0/zibbo"));
  EXPECT_TRUE(Resources::hasSheet("Sets/1/zibbo"));
  // The path is built from enumName, so the sprites for values 0 to 7 must follow the enumerators'
  // names.
  for (int g = 0; g < 8; ++g)
    EXPECT_TRUE(Resources::hasSprite("Goodies/" + std::string(enumName(static_cast<GoodieTypes>(g))))) << g;
  for (const char* path :
       {"Goodies/classic stone", "Goodies/classic row builder", "Goodies/classic wildcard", "Icons/coin", "Icons/life",
        "UI/panel", "UI/panel yellow", "UI/panel grey", "UI/button green", "UI/button red", "UI/button grey",
        "UI/button yellow", "UI/toggle on", "UI/toggle off"})
    EXPECT_TRUE(Resources::hasSprite(path)) << path;
  for (const std::string& path : ArtLibrary::spritePaths()) {
    // Stops the test on a missing sprite, because the next line dereferences it.
    ASSERT_TRUE(Resources::hasSprite(path)) << path;
    EXPECT_TRUE(Resources::getSprite(path)->valid()) << path;
  }
  for (const std::string& path : ArtLibrary::sheetPaths()) EXPECT_TRUE(Resources::hasSheet(path)) << path;
}

TEST_F(ArtLibraryTest, PieceSheetsHaveOneAnimationPerTypeAndTheExplosion) {
  for (ZibboSet set : {ZibboSet::Classic, ZibboSet::New}) {
    const auto sheet = Resources::getSheet(ArtLibrary::setPath(set, "zibbo"));
    // Eleven piece types plus the explosion. Types count from 1 and animations from 0, so type 1
    // has animation 0 and type 11 has animation 10.
    ASSERT_EQ(sheet->size(), 12u);
    for (int type = 1; type <= 11; ++type) {
      const SpriteAnimation* a = sheet->animation(type - 1);
      EXPECT_EQ(a->frames.size(), 14u) << "type " << type;
      EXPECT_EQ(a->name, PieceSheetBuilder::animationName(type - 1));
      EXPECT_EQ(a->fps, 0.0f) << "the piece chooses its own frame";
    }
    const SpriteAnimation* explosion = sheet->animation(PieceSheetBuilder::kExplosionAnimation);
    EXPECT_EQ(explosion->name, "explosion");
    ASSERT_EQ(explosion->frames.size(), 5u);
    // A set of the five pointers keeps five entries only when no two frames share a sprite.
    EXPECT_EQ(
        std::set<const Sprite*>({explosion->frames[0].get(), explosion->frames[1].get(), explosion->frames[2].get(),
                                 explosion->frames[3].get(), explosion->frames[4].get()})
            .size(),
        5u);
    // The rock's blast is frames 0 to 3; everything after shows the whole rock again.
    const SpriteAnimation* rock = sheet->animation(static_cast<int>(T::ZIBBO_TYPE_ROCK) - 1);
    // Both loops compare sprite pointers, not pixels: frames 4 to 13 must reuse the sprite of
    // frame 0, and a second painting of the same rock would fail.
    for (int f = 1; f < 4; ++f) EXPECT_NE(rock->frames[static_cast<std::size_t>(f)], rock->frames[0]) << f;
    for (int f = 4; f < 14; ++f) EXPECT_EQ(rock->frames[static_cast<std::size_t>(f)], rock->frames[0]) << f;
    // Characters and the skull: every frame a picture of its own.
    for (int type = 1; type <= 8; ++type) {
      std::set<const Sprite*> distinct;
      for (const auto& f : sheet->animation(type - 1)->frames) distinct.insert(f.get());
      EXPECT_EQ(distinct.size(), 14u) << "type " << type;
    }
    // One piece is one board cell wide.
    const auto& frame = sheet->animation(0)->frames[0];
    // Twice the radius in pixels, divided by pixels per unit, is the piece's width in world units.
    // 0.62 is also the row height the launcher test counts with, so the two have to change
    // together.
    EXPECT_NEAR(2.0f * PiecePainter::kRadius / frame->pixelsPerUnit(), 0.62f, 1e-5f);
    EXPECT_EQ(frame->pivot(), (Vec2{0.5f, 0.5f}));
  }
}

// The board shows frame moodFrames[mood], plus one while blinking.
TEST(PieceFrames, MoodFramesShowTheirMoodAndBlinkOneFrameLater) {
  using M = ZibboMoodEnum;
  // Each entry is the frame of the mood with that value. The five blinking moods take two frames
  // and the other four take one, which fills frames 0 to 13 (5 x 2 + 4 = 14); mood 2, for example,
  // has frame 3 and blinks in frame 4.
  const int moodFrames[] = {0, 2, 3, 5, 7, 11, 9, 10, 12};
  const std::set<M> blinking{M::ZIBBO_MOOD_NEUTRAL, M::ZIBBO_MOOD_ANGRY, M::ZIBBO_MOOD_WORRIED, M::ZIBBO_MOOD_SAD,
                             M::ZIBBO_MOOD_DYING};
  for (int mood = 0; mood < 9; ++mood) {
    const int f = moodFrames[mood];
    EXPECT_EQ(PiecePainter::moodOfFrame(f), static_cast<M>(mood)) << f;
    EXPECT_FALSE(PiecePainter::blinkOfFrame(f)) << f;
    if (blinking.count(static_cast<M>(mood))) {
      EXPECT_EQ(PiecePainter::moodOfFrame(f + 1), static_cast<M>(mood)) << f + 1;
      EXPECT_TRUE(PiecePainter::blinkOfFrame(f + 1)) << f + 1;
    }
  }
  // Frames end at 13, so 14 is the first index past them that must be refused.
  EXPECT_THROW(PiecePainter::moodOfFrame(14), std::logic_error);
}

// Average colour of a sprite's opaque pixels.
Color averageColour(const Sprite& s) {
  // The sprite may be a part of a larger image, so its own x and y are added to each lookup. It
  // needs at least one pixel that passes the alpha test: with none, 0 / 0 gives NaN, and the
  // margin checks that use the result fail.
  double r = 0, g = 0, b = 0, n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const std::uint8_t* p = s.image()->pixel(s.x() + x, s.y() + y);
      // Leaves out soft edges and the empty surroundings, which would pull the average away from
      // the solid paint.
      if (p[3] < 250) continue;
      r += p[0];
      g += p[1];
      b += p[2];
      n += 1;
    }
  return {static_cast<float>(r / n / 255), static_cast<float>(g / n / 255), static_cast<float>(b / n / 255), 1};
}

// Distance in a rough perceptual space: red and blue weigh by the green they come with.
float colourDistance(Color a, Color b) {
  // mr is the mean red of the two colours. As it goes from 0 to 1, red's weight rises from 2 to 3
  // and blue's falls from 3 to 2, while green's stays 4. Black against white has mr 0.5 and gives
  // sqrt(2.5 + 4 + 2.5) = 3, which puts the thresholds below in scale.
  const float mr = (a.r + b.r) * 0.5f;
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt((2 + mr) * dr * dr + 4 * dg * dg + (3 - mr) * db * db);
}

TEST_F(ArtLibraryTest, EachCharacterHasItsOwnColourByAClearMargin) {
  for (ZibboSet set : {ZibboSet::Classic, ZibboSet::New}) {
    const auto sheet = Resources::getSheet(ArtLibrary::setPath(set, "zibbo"));
    std::vector<Color> painted;
    // Averages whatever is painted on frame 0, so marks and outlines count too. The margin asked
    // of these is 0.35, against 0.4 for the plain palette colours further down.
    for (int type = 1; type <= 7; ++type) painted.push_back(averageColour(*sheet->animation(type - 1)->frames[0]));
    // j starts after i, so each pair is compared once, 21 pairs for seven characters, and no
    // colour is compared with itself.
    for (std::size_t i = 0; i < painted.size(); ++i)
      for (std::size_t j = i + 1; j < painted.size(); ++j)
        EXPECT_GT(colourDistance(painted[i], painted[j]), 0.35f)
            << "types " << i + 1 << " and " << j + 1 << " in set " << static_cast<int>(set);
  }
  // The palette itself, and its brightness spread, so that colour-blind eyes get a second cue.
  float darkest = 1, brightest = 0;
  for (int i = 1; i <= 7; ++i) {
    const Color c = Palette::character(static_cast<T>(i));
    darkest = std::min(darkest, Palette::luminance(c));
    brightest = std::max(brightest, Palette::luminance(c));
    for (int j = i + 1; j <= 7; ++j)
      EXPECT_GT(colourDistance(c, Palette::character(static_cast<T>(j))), 0.4f) << i << " " << j;
  }
  EXPECT_GT(brightest - darkest, 0.3f);
}

// Each character's mark has its own outline: compared as masks, no two overlap much.
TEST(Emblems, EveryCharacterHasADistinctMark) {
  std::vector<std::vector<bool>> masks;
  for (int type = 1; type <= 7; ++type) {
    ASSERT_TRUE(EmblemPainter::hasMark(static_cast<T>(type)));
    Canvas c(64, 64);
    // Apart from the type, the arguments are the same for each mark, so only the shape can make
    // the masks differ.
    EmblemPainter::paint(c, static_cast<T>(type), 32, 32, 24, EmblemPainter::Style::Inked, Color::white());
    std::vector<bool> mask;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) mask.push_back(c.at(x, y).a > 0.5f);
    masks.push_back(std::move(mask));
  }
  for (std::size_t i = 0; i < masks.size(); ++i)
    for (std::size_t j = i + 1; j < masks.size(); ++j) {
      // The overlap is the pixels in both masks over the pixels in either: equal marks give 1,
      // separate ones 0, and 300 shared out of 500 gives 0.6, which passes. Two empty masks give
      // NaN, which fails the check, so a mark that paints nothing is not taken for a distinct one.
      int both = 0, either = 0;
      for (std::size_t k = 0; k < masks[i].size(); ++k) {
        both += masks[i][k] && masks[j][k];
        either += masks[i][k] || masks[j][k];
      }
      EXPECT_LT(static_cast<float>(both) / static_cast<float>(either), 0.75f) << i + 1 << " " << j + 1;
    }
  EXPECT_FALSE(EmblemPainter::hasMark(T::ZIBBO_TYPE_DULLBONE));
}

TEST_F(ArtLibraryTest, LauncherTemplateHasItsPartsWhereThePlayScreenLooks) {
  registerTemplates();
  for (ZibboSet set : {ZibboSet::Classic, ZibboSet::New}) {
    GameObject* gun = world_.Instantiate(ArtLibrary::setPath(set, "gun"), nullptr, "gun");
    ASSERT_NE(gun, nullptr);
    GameObject* base = gun->Find("gun base");
    GameObject* cannon = gun->Find("cannon");
    GameObject* energy = gun->Find("energy");
    // All three parts are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(base && cannon && energy);
    // The start of the ceiling is the gun's top plus twelve rows: exactly its highest offset.
    const float top = base->transform().position().y;
    // Thirteen rows up and one back are twelve rows of 0.62, or 7.44, so the console's y must be
    // about -2.6757 for the sum to hold. Moving the console moves the ceiling's start with it.
    EXPECT_NEAR(top + 0.62f * 13 - 0.62f, 4.7642951f, 1e-5f);
    EXPECT_NE(base->GetComponent<SpriteRenderer>()->sprite(), nullptr);
    const auto* animator = cannon->GetComponent<SpriteAnimator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_GE(animator->sheet()->indexOf("fire"), 0);
    // Compared exactly, unlike the sum above: the template has to carry these very constants, not
    // values near them.
    EXPECT_EQ(cannon->transform().position().x, -0.03f);
    EXPECT_EQ(cannon->transform().position().y, -3.47f);
    const SetArtValues values = ArtLibrary::setValues(set);
    // The indicator of a new launcher stands at the position for 0, which must lie to the left of
    // the one for 100.
    EXPECT_LT(values.energy0XPosition, values.energy100XPosition);
    EXPECT_EQ(energy->transform().localPosition().x, values.energy0XPosition);
    EXPECT_NE(energy->GetComponent<SpriteRenderer>()->sprite(), nullptr);
    // Drawn back to front: console, cannon, indicator, then the pieces.
    EXPECT_LT(base->GetComponent<SpriteRenderer>()->sortingOrder(),
              cannon->GetComponent<SpriteRenderer>()->sortingOrder());
    EXPECT_LT(energy->GetComponent<SpriteRenderer>()->sortingOrder(), ArtLibrary::kOrderPiece);
  }
}

TEST_F(ArtLibraryTest, BackgroundsPieceAndVariablesTemplates) {
  registerTemplates();
  for (ZibboSet set : {ZibboSet::Classic, ZibboSet::New}) {
    GameObject* background = world_.Instantiate(ArtLibrary::setPath(set, "background"), nullptr, "background");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->ChildrenWithPrefix("fog").size(), 2u);
    EXPECT_GT(background->childCount(), 2u) << "something besides the fog";
    for (GameObject* child : background->children()) EXPECT_NE(child->GetComponent<SpriteRenderer>(), nullptr);

    GameObject* piece = world_.Instantiate(ArtLibrary::setPath(set, "zibbo"), nullptr, "sprite");
    ASSERT_NE(piece, nullptr);
    auto* animator = piece->GetComponent<SpriteAnimator>();
    ASSERT_NE(animator, nullptr);
    // Pointers are compared, so the template must use the registered sheet itself and not a copy
    // of it.
    EXPECT_EQ(animator->sheet(), Resources::getSheet(ArtLibrary::setPath(set, "zibbo")));
    // Frame 4 is the last of the explosion's five. The renderer must show it straight after Play,
    // with no update of the world in between.
    animator->Play(PieceSheetBuilder::kExplosionAnimation, 4);
    EXPECT_EQ(piece->GetComponent<SpriteRenderer>()->sprite(),
              animator->sheet()->animation(PieceSheetBuilder::kExplosionAnimation)->frames[4]);

    GameObject* variables = world_.Instantiate(ArtLibrary::setPath(set, "variables"));
    ASSERT_NE(variables, nullptr);
    ASSERT_FALSE(captured_.empty());
    // captured_ grows over both rounds of the loop, so the entry of the current set is the last
    // one.
    EXPECT_EQ(captured_.back().set, set);
    EXPECT_EQ(captured_.back().values.energy100XPosition, ArtLibrary::setValues(set).energy100XPosition);
    EXPECT_NE(variables->Find("values"), nullptr);
  }
  EXPECT_EQ(ArtLibrary::setPath(ZibboSet::New, "gun"), "Sets/1/gun");
}

TEST_F(ArtLibraryTest, CeilingAndMascotAnimations) {
  registerTemplates();
  const auto vise = Resources::getSheet("Play/vise");
  ASSERT_GE(vise->size(), 1u);
  EXPECT_EQ(vise->animation(0)->frames.size(), 3u);
  GameObject* ceiling = world_.Instantiate("Play/vise", nullptr, "vise");
  ASSERT_NE(ceiling, nullptr);
  EXPECT_EQ(ceiling->GetComponent<SpriteRenderer>()->sprite()->pivot().y, 0.0f) << "stands on its lower edge";

  // The mascot: two idle animations, two for taps, then the still picture; the names are the
  // triggers the menus set.
  const auto mascot = Resources::getSheet("Tobb/mascot");
  const char* names[] = {"blink", "double_blink", "smile", "big_eye", "static"};
  // The position matters as well as the name: the checks below take 0 to 3 as the moving
  // animations and 4 as the still one.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(mascot->indexOf(names[i]), i) << names[i];
  for (int i = 0; i < 4; ++i) {
    // Each of the four must run at a real speed, not loop, and name "static" as the one that
    // follows, or the mascot would not come back to its still picture.
    EXPECT_FALSE(mascot->animation(i)->loop);
    EXPECT_EQ(mascot->animation(i)->next, "static");
    EXPECT_GT(mascot->animation(i)->fps, 0.0f);
  }
  EXPECT_EQ(mascot->animation(4)->frames.front(), Resources::getSprite("Tobb/still"));
  GameObject* tobb = world_.Instantiate("Tobb/mascot");
  ASSERT_NE(tobb, nullptr);
  // A new mascot starts on "static", not on the first animation of the sheet.
  EXPECT_EQ(tobb->GetComponent<SpriteAnimator>()->animationIndex(), 4);
}

TEST(ArtTemplates, WithoutPicturesTemplatesAreSkippedWithALogLine) {
  // An earlier test may have left pictures behind, and this one needs the store empty.
  Resources::clear();
  World world;
  // Has to exist before registerTemplates runs, or the line it looks for would be written before
  // the capture starts.
  log::Capture capture;
  ArtLibrary::registerTemplates(world);
  EXPECT_FALSE(world.hasTemplate("Sets/0/zibbo"));
  EXPECT_TRUE(capture.contains("Sets/0/zibbo"));
}

// The play screen of the set New comes first; the set Classic and the menus' pictures are
// painted when first asked for, the same pictures as when everything is painted at once.
TEST(ArtTemplates, TheFirstScreenComesFirstAndTheRestWhenAskedFor) {
  Resources::clear();
  ArtLibrary::registerResources();
  // Held across the clear below, as the reference for the same sheet painted later.
  const auto allAtOnce = Resources::getSheet("Sets/0/zibbo");
  Resources::clear();
  ArtLibrary::registerFirstScreen(ZibboSet::New);
  // The background of Classic is among the ready pictures, although that set's pieces, cannon and
  // gun base still wait.
  for (const char* now :
       {"Sets/1/zibbo", "Sets/1/gun base", "Sets/1/background", "Sets/0/background", "UI/panel", "Tobb/mascot"})
    EXPECT_FALSE(Resources::isPromised(now)) << now;
  for (const char* later : {"Sets/0/zibbo", "Sets/0/cannon", "Sets/0/gun base", "Menu/background"})
    EXPECT_TRUE(Resources::isPromised(later)) << later;
  World world;
  ArtLibrary::registerTemplates(world);
  EXPECT_TRUE(world.hasTemplate("Sets/0/zibbo"));
  EXPECT_TRUE(Resources::isPromised("Sets/0/zibbo")) << "registering the templates painted the set";
  // Making the first piece is what gets the promised sheet painted, so the check that the promise
  // is still open has to come before it.
  GameObject* piece = world.Instantiate("Sets/0/zibbo");
  ASSERT_NE(piece, nullptr);
  EXPECT_FALSE(Resources::isPromised("Sets/0/zibbo"));
  EXPECT_TRUE(Resources::isPromised("Menu/background")) << "the menus' pictures are painted apart";
  const auto later = Resources::getSheet("Sets/0/zibbo");
  ASSERT_NE(later, nullptr);
  ASSERT_EQ(later->animations().size(), allAtOnce->animations().size());
  // Compares one frame byte for byte, frame 3 of the first animation, as a sample of the sheet.
  EXPECT_EQ(later->animations()[0].frames[3]->image()->rgba, allAtOnce->animations()[0].frames[3]->image()->rgba);
  Resources::clear();
}

// What the first screen does not show lets its pixels go as soon as it is painted (or is not
// painted at all, its places known by size), and makes the very same pixels again when first
// drawn; what it shows keeps them for the renderer. Every frame keeps its place either way.
TEST(ArtTemplates, PicturesNotShownYetLetTheirPixelsGoAndMakeTheSameAgain) {
  const std::vector<std::string> sheets = ArtLibrary::sheetPaths();
  const auto isSheet = [&sheets](const std::string& path) { return std::count(sheets.begin(), sheets.end(), path); };
  // Turns a path into a list of sprites, so that the checks treat both kinds alike: a sheet gives
  // the frames of its animations one after another, and anything else gives its single sprite.
  const auto framesOf = [&](const std::string& path) {
    std::vector<std::shared_ptr<const Sprite>> frames;
    if (!isSheet(path)) return std::vector{Resources::getSprite(path)};
    for (const auto& a : Resources::getSheet(path)->animations())
      frames.insert(frames.end(), a.frames.begin(), a.frames.end());
    return frames;
  };
  // Where a frame lies in its image and how it is drawn. None of this needs the pixels, so it can
  // be compared while they are gone.
  struct Place {
    int x, y, width, height;
    float pixelsPerUnit;
    Vec2 pivot;
    bool opaque;
    bool operator==(const Place&) const = default;
  };
  const auto placesOf = [&](const std::string& path) {
    std::vector<Place> places;
    for (const auto& f : framesOf(path))
      places.push_back({f->x(), f->y(), f->width(), f->height(), f->pixelsPerUnit(), f->pivot(), f->opaque()});
    return places;
  };
  // For each first screen, pictures and whether they wait (set aside) until first drawn.
  const struct {
    const char* screen;
    std::function<void()> paint;
    std::vector<std::pair<std::string, bool>> cases;
  } screens[] = {
      {"a round of the set New",
       [] { ArtLibrary::registerFirstScreen(ZibboSet::New); },
       {{"Play/countdown", true},
        {"Play/stars", true},
        {"Play/bonus points", true},
        {"Play/firework", true},
        {"Prompts/enjoying", true},
        {"UI/ribbon video", true},
        {"approve_notifications_image", true},
        {"Sets/0/background", true},
        {"Sets/1/background", false},
        {"Sets/1/zibbo", false},
        {"UI/panel", false}}},
      {"the menus",
       [] { ArtLibrary::startMenusFirstScreen()->finish(); },
       {{"Play/countdown", true},
        {"Play/stars", true},
        {"Play/bonus points", true},
        {"Menu/background", false},
        {"UI/panel", false}}},
  };
  // First a reference: everything is painted at once, and pixels and places are copied out,
  // because the store is cleared before each screen.
  Resources::clear();
  ArtLibrary::registerResources();
  std::map<std::string, std::vector<std::uint8_t>> painted;
  std::map<std::string, std::vector<Place>> places;
  for (const auto& s : screens)
    for (const auto& [path, aside] : s.cases) {
      // Pixels are kept for the first frame's image only, while the places cover every frame of
      // the path.
      painted[path] = framesOf(path)[0]->image()->rgba;
      places[path] = placesOf(path);
    }
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    Resources::clear();
    s.paint();
    // This pass has to finish before the next one calls ensurePixels. If two paths share an image,
    // bringing back its pixels for one would break the check that the other is still without them.
    for (const auto& [path, aside] : s.cases) {
      EXPECT_EQ(framesOf(path)[0]->image()->hasPixels(), !aside) << path;
      EXPECT_EQ(placesOf(path), places[path]) << path;
    }
    for (const auto& [path, aside] : s.cases) {
      const auto image = framesOf(path)[0]->image();
      // Asked of both kinds: pictures set aside must make their pixels again, and those that kept
      // them must still hold the same bytes.
      ASSERT_TRUE(image->ensurePixels()) << path;
      EXPECT_EQ(image->rgba, painted[path]) << path;
    }
  }
  Resources::clear();
}

// Folds the bytes of the registered images into one 64-bit number, sprites first and then sheets.
// The exclusive or comes before the multiplication, so the order of the bytes counts, and with it
// the order in which the library lists its paths. Sizes and frame places are not mixed in.
std::uint64_t hashOfEverything() {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const Image& image) {
    for (std::uint8_t b : image.rgba) h = (h ^ b) * 1099511628211ull;
  };
  // Several frames can be cut from one image, so images are remembered by pointer and each is
  // mixed in once.
  std::set<const Image*> seen;
  for (const std::string& path : ArtLibrary::spritePaths()) {
    const auto& image = Resources::getSprite(path)->image();
    if (seen.insert(image.get()).second) mix(*image);
  }
  for (const std::string& path : ArtLibrary::sheetPaths())
    for (const auto& a : Resources::getSheet(path)->animations())
      for (const auto& f : a.frames)
        if (seen.insert(f->image().get()).second) mix(*f->image());
  return h;
}

// The art comes out the same every time, on one thread or many.
TEST(ArtDeterminism, SameBytesEveryRunWhateverTheThreads) {
  ArtLibrary::registerResources(1);
  const std::uint64_t one = hashOfEverything();
  // Without this, the second hash could be taken from the first run's pictures and would match
  // whatever the threads did.
  Resources::clear();
  ArtLibrary::registerResources(4);
  const std::uint64_t four = hashOfEverything();
  Resources::clear();
  EXPECT_EQ(one, four);
  // This is the number the hash starts from, and it comes back unchanged when no byte was mixed
  // in. Two runs that painted nothing would be equal, but fail here.
  EXPECT_NE(one, 1469598103934665603ull);
}

}  // namespace
}  // namespace zibbo
