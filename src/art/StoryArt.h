#pragma once
// The story's pictures and films by resource path, made when first asked for: the chapter
// pictures "StoryQuest/Cinematic00".."14", the comic pages "Cinematic00".."11" (also under
// "StoryQuest/comics/"), the films "StoryQuest/films/CinematicNN" of the film chapters (NN is
// the chapter + 1) with their scenery, the how-to-play pictures and the small pictures of the
// film screen and the tips. Registering paints nothing.
#include <memory>
#include <string>
#include <string_view>

#include "engine/VideoClip.h"

namespace zibbo {

class StoryArt {
 public:
  static constexpr std::string_view kChapterPrefix = "StoryQuest/Cinematic";
  static constexpr std::string_view kComicFolder = "StoryQuest/comics/";
  static constexpr std::string_view kComicPrefix = "Cinematic";
  static constexpr std::string_view kFilmPrefix = "StoryQuest/films/Cinematic";
  static constexpr std::string_view kSceneryPrefix = "StoryQuest/films/scenery";
  static constexpr std::string_view kAudioOn = "Cinematics/audio on";
  static constexpr std::string_view kAudioOff = "Cinematics/audio off";
  static constexpr std::string_view kCaptionPlate = "Cinematics/caption plate";
  static constexpr std::string_view kTitleRibbon = "Cinematics/title ribbon";
  static constexpr std::string_view kWhite = "Cinematics/white";
  static constexpr std::string_view kHintArrow = "Tips/arrow";
  static constexpr std::string_view kGlowPrefix = "Tips/glow ";

  static void registerAll();

  static std::string chapterPicturePath(int picture);
  static std::string filmPath(int chapter);
  static std::string sceneryPath(int picture);
  static std::string howToPlayPath(int page);
  // The chapter of a film path ("\" or "/"), or -1.
  static int filmChapter(std::string_view path);
  // The page of a comic picture name, with or without its folder, or -1.
  static int comicPage(std::string_view name);

  // The chapter's film, built now: its frame count and rate, its picture (the colour behind
  // its stage, which keeps the chapter's scenery alive with the clip) and its two sound
  // tracks, music then effects. None for a chapter without a film.
  static std::shared_ptr<const VideoClip> makeFilm(int chapter);
};

}  // namespace zibbo
