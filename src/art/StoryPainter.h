#pragma once
// Paints the story's pictures from the game's own characters: the chapter pictures (the
// Hollow in each chapter's light, with its ceiling, Zibbos and Dullbones), the scenery behind
// the films, the comic pages (a title band and three panels, each with a caption strip that
// the screen letters), the how-to-play pictures and the small pictures of the film screen and
// the tips. Words are not painted: the screens draw them in their boxes.
#include <string_view>

#include "art/Canvas.h"
#include "art/StoryBook.h"
#include "engine/Vec.h"

namespace zibbo {

class StoryPainter {
 public:
  // Full pages: 540 x 960 at 100 pixels a unit, a 5.4 x 9.6 picture.
  static constexpr int kPageWidth = 540, kPageHeight = 960;
  static constexpr float kPagePixelsPerUnit = 100.0f;
  // The films' scenery is painted at half that and drawn soft behind the characters.
  static constexpr int kSceneryWidth = 270, kSceneryHeight = 480;
  static constexpr float kSceneryPixelsPerUnit = 50.0f;
  static constexpr int kHowToPlayWidth = 460, kHowToPlayHeight = 300;
  static constexpr int kIconSize = 96;

  // Where a comic page leaves room for its words, in page pixels (y down from the top).
  struct Box {
    float x, y, width, height;
  };
  static Box comicTitleBox();
  static Box comicCaptionBox(int panel);

  // Picture numbers 0..14 ("StoryQuest/Cinematic00".."14").
  static Canvas chapterPicture(int picture);
  static Canvas scenery(int picture);
  static Canvas comicPage(int page);
  static Canvas howToPlay(int page);

  // The film screen's buttons and plates.
  static Canvas audioIcon(bool on);
  static Canvas captionPlate();
  static Canvas titleRibbon();
  // A hint arrow pointing down, for the danger-bar tip.
  static Canvas hintArrow();
  // A soft ring round a goodie button, growing over kPulseSteps for the tips' pulse.
  static constexpr int kPulseSteps = 4;
  static constexpr int kGlowRingSize = 160;
  static constexpr int kHintArrowWidth = 80, kHintArrowHeight = 110;
  static Canvas glowRing(int step);
};

}  // namespace zibbo
