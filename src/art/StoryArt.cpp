/*
 * Registers a maker for the story's pictures and films under their resource paths, and builds a
 * film from its scenery and two sound tracks. The path functions write a number after a prefix,
 * and the parsers read it back, giving -1 for what is not theirs. registerAll stores small
 * closures holding at most an index, so painting waits until a path is requested, or for some
 * pictures until the first draw. makeFilm fetches its scenery by path, so registerAll has to run
 * first for the film to find it.
 */
#include "art/StoryArt.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <future>

#include "art/FilmScore.h"
#include "art/StoryBook.h"
#include "art/StoryPainter.h"
#include "core/TextFormat.h"
#include "engine/Resources.h"

namespace zibbo {

namespace {

std::shared_ptr<const Sprite> painted(const Canvas& canvas, float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f}) {
  return Sprite::whole(std::make_shared<const Image>(canvas.toImage()), pixelsPerUnit, pivot);
}

// A picture often asked for under a cover (the menu's page behind the splash) or never shown
// (a tip's pulse): the size is known at once, the pixels are painted when first drawn.
template <typename Paint>
std::shared_ptr<const Sprite> paintedWhenDrawn(int width, int height, Paint paint, float pixelsPerUnit,
                                               Vec2 pivot = {0.5f, 0.5f}) {
  auto image = std::make_shared<Image>();
  image->width = width;
  image->height = height;
  // The width and height passed in must be those of the canvas that paint returns, since the image
  // states its size before any pixel exists. The painter is copied into the closure, which
  // outlives this call.
  image->remake = [paint] { return paint().toImage().rgba; };
  return Sprite::whole(std::move(image), pixelsPerUnit, pivot);
}

// The number after `prefix` at the end of `text`, or -1.
int numberAfter(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix) || text.size() == prefix.size()) return -1;
  int n = -1;
  const auto [end, ec] = std::from_chars(text.data() + prefix.size(), text.data() + text.size(), n);
  // The number has to use up the rest of the text: "07" gives 7, while "7x" stops early and gives
  // -1. A minus sign is read too, so "-5" gives -5 and the callers still check the range.
  return ec == std::errc() && end == text.data() + text.size() ? n : -1;
}

}  // namespace

std::string StoryArt::chapterPicturePath(int picture) {
  return std::string(kChapterPrefix) + TextFormat::twoDigits(picture);
}
// Chapters count from 0 but the paths from 1, because picture 00 is the welcome page: chapter 0
// gives "StoryQuest/films/Cinematic01".
std::string StoryArt::filmPath(int chapter) { return std::string(kFilmPrefix) + TextFormat::twoDigits(chapter + 1); }
std::string StoryArt::sceneryPath(int picture) { return std::string(kSceneryPrefix) + TextFormat::twoDigits(picture); }
std::string StoryArt::howToPlayPath(int page) { return "HowToPlay/page " + TextFormat::integer(page + 1); }

int StoryArt::filmChapter(std::string_view path) {
  const std::string p = Resources::normalPath(path);
  const int n = numberAfter(p, kFilmPrefix);
  // The book is asked as well, so a well-formed path can still give -1: number 05 means chapter 4,
  // which has no film.
  return n >= 1 && StoryBook::film(n - 1) ? n - 1 : -1;
}

int StoryArt::comicPage(std::string_view name) {
  std::string p = Resources::normalPath(name);
  // With the folder removed, both registered names of a page reduce to the same text, such as
  // "Cinematic07" for page 7.
  if (p.starts_with(kComicFolder)) p.erase(0, kComicFolder.size());
  const int n = numberAfter(p, kComicPrefix);
  return n >= 0 && n < StoryBook::kComicPages ? n : -1;
}

void StoryArt::registerAll() {
  using P = StoryPainter;
  for (int i = 0; i < StoryBook::kChapterPictures; ++i) {
    Resources::registerSpriteMaker(chapterPicturePath(i), [i] {
      return paintedWhenDrawn(
          P::kPageWidth, P::kPageHeight, [i] { return P::chapterPicture(i); }, P::kPagePixelsPerUnit);
    });
    // Painted in full when asked for, because makeFilm reads a pixel from it straight away.
    Resources::registerSpriteMaker(sceneryPath(i), [i] { return painted(P::scenery(i), P::kSceneryPixelsPerUnit); });
  }
  for (int page = 0; page < StoryBook::kComicPages; ++page) {
    const std::string name = std::string(kComicPrefix) + TextFormat::twoDigits(page);
    const auto make = [page] { return painted(P::comicPage(page), P::kPagePixelsPerUnit); };
    Resources::registerSpriteMaker(name, make);
    Resources::registerSpriteMaker(std::string(kComicFolder) + name, make);
  }
  for (int page = 0; page < StoryBook::kHowToPlayPages; ++page)
    Resources::registerSpriteMaker(howToPlayPath(page), [page] { return painted(P::howToPlay(page), 100.0f); });
  for (int chapter = 0; chapter < StoryBook::kFilmChapters; ++chapter)
    if (StoryBook::film(chapter)) Resources::registerFilm(filmPath(chapter), [chapter] { return makeFilm(chapter); });
  Resources::registerSpriteMaker(std::string(kAudioOn), [] { return painted(P::audioIcon(true), 100.0f); });
  Resources::registerSpriteMaker(std::string(kAudioOff), [] { return painted(P::audioIcon(false), 100.0f); });
  Resources::registerSpriteMaker(std::string(kCaptionPlate), [] { return painted(P::captionPlate(), 100.0f); });
  Resources::registerSpriteMaker(std::string(kTitleRibbon), [] { return painted(P::titleRibbon(), 100.0f); });
  Resources::registerSpriteMaker(std::string(kHintArrow), [] {
    return paintedWhenDrawn(P::kHintArrowWidth, P::kHintArrowHeight, [] { return P::hintArrow(); }, 130.0f,
                            {0.5f, 0.0f});
  });
  for (int step = 0; step < P::kPulseSteps; ++step)
    Resources::registerSpriteMaker(std::string(kGlowPrefix) + TextFormat::integer(step), [step] {
      return paintedWhenDrawn(
          P::kGlowRingSize, P::kGlowRingSize, [step] { return P::glowRing(step); }, 130.0f);
    });
  // Every byte is 255, alpha included, and 4 pixels at 4 per unit make a sprite one unit square,
  // so its scale is its size in units.
  Resources::registerSpriteMaker(std::string(kWhite), [] {
    Image white(4, 4);
    for (std::size_t i = 0; i < white.rgba.size(); ++i) white.rgba[i] = 255;
    return Sprite::whole(std::make_shared<const Image>(std::move(white)), 4.0f);
  });
}

std::shared_ptr<const VideoClip> StoryArt::makeFilm(int chapter) {
  const StoryBook::Film* film = StoryBook::film(chapter);
  const int frames = StoryBook::filmFrames(chapter);
  if (!film || frames <= 0) return nullptr;
  const double seconds = frames / StoryBook::kFilmFramesPerSecond;
  // The tracks are made on their own threads while the scenery is painted here.
  auto music = std::async(std::launch::async, [film, seconds] { return FilmScore::music(*film, seconds); });
  // The threads share the film by pointer, which stays valid because the book builds its list once
  // and keeps it. If the painting below throws, the futures' destructors still wait for both
  // threads.
  auto effects = std::async(std::launch::async, [film, seconds] { return FilmScore::effects(*film, seconds); });
  std::shared_ptr<const Sprite> scenery = Resources::getSprite(sceneryPath(chapter + 1));

  auto clip = std::make_shared<VideoClip>();
  clip->name = filmPath(chapter);
  clip->frameCount = frames;
  clip->frameRate = StoryBook::kFilmFramesPerSecond;
  // The picture is the sky at the top of the scenery; the stage draws the rest. The source
  // holds the scenery, so it lives exactly as long as the film.
  std::array<std::uint8_t, 4> top{20, 16, 44, 255};
  if (scenery && scenery->image() && !scenery->image()->empty()) {
    const Image& image = *scenery->image();
    // Middle column, first row; the fixed colour above stays when there is no scenery to read.
    std::copy_n(image.pixel(image.width / 2, 0), 4, top.begin());
  }
  // Every frame is the same single pixel, so the frame number is ignored.
  clip->frameSource = [scenery, top](int) {
    Image sky(1, 1);
    std::copy(top.begin(), top.end(), sky.rgba.begin());
    return sky;
  };
  // Waits for the music thread and rethrows here whatever it threw, so a clip lacking a track is
  // never returned.
  clip->audioTracks.push_back(std::make_shared<const AudioClip>(music.get()));
  clip->audioTracks.push_back(std::make_shared<const AudioClip>(effects.get()));
  return clip;
}

}  // namespace zibbo
