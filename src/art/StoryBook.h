#pragma once
// The story of the Zibbos told in pictures: one beat a chapter. The films' shot lists (what
// each shot shows, who is in it, the caption it brings), their cut points, the comic pages'
// panels and the how-to-play pages' words. Only data; the painters and the film screen read it.
#include <array>
#include <string_view>
#include <vector>

namespace zibbo {

class StoryBook {
 public:
  static constexpr int kFilmChapters = 14;
  static constexpr int kComicPages = 12;
  static constexpr int kChapterPictures = 15;
  static constexpr int kHowToPlayPages = 6;
  static constexpr double kFilmFramesPerSecond = 30.0;
  // The last shot runs this long past the last cut.
  static constexpr int kLastShotFrames = 90;

  // What a shot shows. Casts are characters: '1'..'7' the Zibbos of the new set, 'a'..'g' the
  // same seven of the classic set, '8' a Dullbone, 'T' Tobb up close.
  enum class Kind {
    Title,        // the cast in a row while the title card shows
    Hop,          // the cast bouncing happily
    Worry,        // the cast shivering under the ceiling
    CeilingDown,  // the ceiling grinds down; the cast looks up
    CeilingUp,    // the ceiling is pushed back up
    Dullbones,    // Dullbones drop in among the cast
    March,        // a row of Dullbones marches across
    Burst,        // three alike with a Dullbone under them burst; it falls away
    Cheer,        // everyone jumps, fireworks
    Tobb,         // Tobb up close, talking
    CloseUp,      // the first of the cast up close, with the shot's mood
    Sleep,        // the cast asleep, dreaming
    Magic,        // a goodie floats down, glowing
    Meet,         // the classic Zibbos come in from the left, the new from the right
    Ending,       // the cast together; the picture fades out
  };

  // Moods of a close-up, as the piece faces show them.
  enum class Mood { Neutral, Happy, Angry, Worried, Sad, Asleep, Special };

  struct Shot {
    Kind kind;
    std::string_view cast;
    // Empty: the caption before stays.
    std::string_view caption;
    Mood mood = Mood::Happy;
    // The goodie of a Magic shot: "BOMB", "JOKER", "WILDCARD", "DANGERBAR", "PUSHROOF".
    std::string_view goodie = {};
  };

  enum class Score { Bright, Tense, Dreamy, Triumph };

  struct Film {
    int chapter = 0;
    std::string_view title;
    Score score = Score::Bright;
    std::vector<Shot> shots;  // one more than the cut points
  };

  struct Panel {
    Kind kind;
    std::string_view cast;
    std::string_view caption;
    Mood mood = Mood::Happy;
    std::string_view goodie = {};
  };

  struct ComicPage {
    std::string_view title;
    std::array<Panel, 3> panels;
  };

  struct HowToPlayPage {
    std::string_view title;
    std::string_view text;
  };

  // The frames where the shots of a chapter's film are cut, ascending; empty for the
  // chapters told by a comic page (4 and 7) and outside 0..13.
  static const std::vector<int>& cuts(int chapter);
  // The chapter's film, or none (comic-page chapters, out of range).
  static const Film* film(int chapter);
  // Frames of the chapter's film: the last cut and the last shot, 0 without a film.
  static int filmFrames(int chapter);
  // The shot that holds `frame`.
  static int shotAt(int chapter, int frame);

  // Comic pages 0..11, the pages of "Cinematic00" to "Cinematic11"; out of range, page 0.
  static const ComicPage& comic(int page);
  // Picture number 0..14 of the chapter pictures "StoryQuest/Cinematic00".."14": its title.
  static std::string_view chapterTitle(int picture);
  static const HowToPlayPage& howToPlay(int page);
};

}  // namespace zibbo
