// The scene "Cinematics" over the play screen: comic pages that the first tap closes, films
// whose taps skip to the next shot, the sound buttons, the music around a film, films that
// cannot play, and the scene's camera.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "gameplay/StoryScreenFixture.h"
#include "gameplay/modes/Story.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/screen/CinematicsCamera.h"
#include "store/PlayerPrefsEx.h"
#include "ui/SpriteText.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"

namespace zibbo::testing {
namespace {

class CinematicsTest : public StoryScreenTest {
 protected:
  bool cinematicsLoaded() const { return world.findScene(CinematicsScene::kName) != nullptr; }
  // Counts the calls of the chapter's end callback the play screen set.
  void countCallbacks() {
    auto original = CinematicManager::callback;
    CinematicManager::callback = [this, original] {
      ++callbacks;
      if (original) original();
    };
  }
  // A tap on the film where no button is.
  void tapFilm() { tap(Vec2{270, 420}); }
  std::vector<std::int64_t> skipFrames() {
    const auto e = analytics.lastEvent("cinematic_skip_frame");
    std::vector<std::int64_t> out;
    if (!e) return out;
    for (const auto& p : e->parameters) out.push_back(std::get<std::int64_t>(p.value));
    return out;
  }

  int callbacks = 0;
};

TEST_F(CinematicsTest, AComicPageShowsOnItsImageAndTheFirstTapClosesIt) {
  PlayerData::setUsingStoryQuestMode(true);
  GameManager& gm = start(GameModeEnum::StoryQuest);  // level 0, nothing shown yet: chapter -1
  step();
  CinematicManager* m = cinematics();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->cinematic1->gameObject().activeSelf());
  EXPECT_FALSE(m->cinematic2->gameObject().activeSelf());
  EXPECT_EQ(m->cinematic1->sprite(), Resources::getSprite("StoryQuest/comics/Cinematic00"));
  EXPECT_EQ(m->comicWords[0].title->text(), "Welcome to Bubble Hollow");
  EXPECT_EQ(PlayerData::LastCinematicIndexPlayed(), -1);

  countCallbacks();
  pointerDown({270, 300});
  EXPECT_EQ(callbacks, 1);
  pointerUp({270, 300});
  EXPECT_NE(gm.getGameplayManager(), nullptr) << "the play screen's next frame plays the round";
  EXPECT_EQ(gm.state, GameState::Play);
  steps(2);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(cinematicsLoaded());
  EXPECT_FALSE(gm.waitingForMovie);
  EXPECT_NE(gm.getGameplayManager(), nullptr);
  EXPECT_EQ(CinematicManager::Mode, CinematicMode::SpriteMode);
  EXPECT_EQ(analytics.eventCount("cinematic_scene_removed"), 1u);
}

// Story phases after 7 use the second image; a Story chapter is always a comic page.
TEST_F(CinematicsTest, StoryPhaseEightShowsItsPageOnTheSecondImage) {
  GameManager& gm = start(GameModeEnum::Story);
  step();
  ASSERT_NE(cinematics(), nullptr);
  EXPECT_EQ(cinematics()->cinematic1->sprite(), Resources::getSprite("Cinematic01"));
  tapFilm();
  steps(3);
  gm.story()->phase = 7;
  gm.PlayStoryMovie(true);
  step();
  CinematicManager* m = cinematics();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(gm.story()->phase, 8);
  EXPECT_FALSE(m->cinematic1->gameObject().activeSelf());
  EXPECT_TRUE(m->cinematic2->gameObject().activeSelf());
  EXPECT_EQ(m->cinematic2->sprite(), Resources::getSprite("Cinematic09"));
}

TEST_F(CinematicsTest, TapsSkipToTheNextCutUntilTheLastAndTheEndRemovesTheScene) {
  atQuestLevel(3, -1);  // chapter 0, a film
  GameManager& gm = start(GameModeEnum::StoryQuest);
  VideoPlayer* film = playingFilm();
  ASSERT_NE(film, nullptr);
  EXPECT_EQ(film->frameCount(), 1171);
  countCallbacks();

  film->setFrame(100);
  tapFilm();
  EXPECT_EQ(film->frame(), 131);
  EXPECT_EQ(skipFrames(), (std::vector<std::int64_t>{0, 100, 131}));

  film->setFrame(1081);
  tapFilm();
  EXPECT_GE(film->frame(), 1081);
  EXPECT_LT(film->frame(), 1090) << "no cut after the last";

  // A press on the sound button toggles the film's sound and skips nothing; the back key
  // still skips while the button is the selected object.
  film->setFrame(200);
  CinematicManager* m = cinematics();
  const bool sound = m->audioEnabled;
  tap(m->AudioButtons.front()->gameObject());
  EXPECT_EQ(m->audioEnabled, !sound);
  EXPECT_EQ(film->GetDirectAudioMute(0), sound);
  EXPECT_LT(film->frame(), 256);
  world.input().backPressed = true;
  step();
  EXPECT_EQ(film->frame(), 256);

  film->setFrame(film->frameCount() - 2);
  steps(10);
  EXPECT_FALSE(cinematicsLoaded());
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(gm.waitingForMovie);
  EXPECT_NE(gm.getGameplayManager(), nullptr);
}

// The exit button pauses and dims the film and asks; Watch goes on, Skip ends the chapter.
TEST_F(CinematicsTest, TheExitPromptPausesAndDimsTheFilmUntilAnswered) {
  atQuestLevel(3, -1);
  start(GameModeEnum::StoryQuest);
  VideoPlayer* film = playingFilm();
  ASSERT_NE(film, nullptr);
  CinematicManager* m = cinematics();
  tap(m->exitButton->gameObject());
  EXPECT_FALSE(film->isPlaying());
  EXPECT_EQ(film->targetAlpha(), CinematicManager::kPromptAlpha);
  EXPECT_TRUE(m->exitVideoPromt->activeSelf());
  const int paused = film->frame();
  tapFilm();
  EXPECT_EQ(film->frame(), paused) << "a tap on the paused film skips nothing";
  m->exitVideoPromtDismissButton->Press();
  EXPECT_TRUE(film->isPlaying());
  EXPECT_EQ(film->targetAlpha(), 1.0f);
  EXPECT_FALSE(m->exitVideoPromt->activeSelf());
  EXPECT_EQ(analytics.eventCount("cinematic_video_resume"), 1u);
  tap(m->exitButton->gameObject());
  m->exitVideoPromtExitButton->Press();
  EXPECT_EQ(analytics.eventCount("cinematic_exit_video_btn_click"), 1u);
  steps(2);
  EXPECT_FALSE(cinematicsLoaded());
}

// Music and effects switches before the film, then what the film and the music after it do;
// the saved music switch is never written, so a kill mid-film loses nothing.
TEST_F(CinematicsTest, TheMusicStopsForTheFilmAndComesBackWithoutTouchingTheSetting) {
  struct Case {
    bool music, effects;
    bool filmSound, musicAfter;
  };
  const Case cases[] = {{true, false, true, true}, {false, false, false, false}, {false, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", effects " + (c.effects ? "on" : "off"));
    PlayerData::setMusicActive(c.music);
    PlayerData::setSfxActive(c.effects);
    AudioManager::PlayCurrentTrack();  // the music as the switch has it, from the case before
    atQuestLevel(3, -1);
    start(GameModeEnum::StoryQuest);
    VideoPlayer* film = playingFilm();
    ASSERT_NE(film, nullptr);
    EXPECT_EQ(cinematics()->audioEnabled, c.filmSound);
    EXPECT_EQ(film->GetDirectAudioMute(0), !c.filmSound);
    EXPECT_EQ(film->GetDirectAudioMute(1), !c.filmSound);
    EXPECT_FALSE(musicPlaying()) << "no music under the film";
    EXPECT_EQ(PlayerPrefsEx::GetInt(PlayerData::KEY_MUSIC_ACTIVE), c.music ? 1 : 0) << "as a kill now would leave it";
    film->setFrame(film->frameCount() - 2);
    steps(10);
    ASSERT_FALSE(cinematicsLoaded());
    EXPECT_EQ(musicPlaying(), c.musicAfter);
    EXPECT_EQ(PlayerPrefsEx::GetInt(PlayerData::KEY_MUSIC_ACTIVE), c.music ? 1 : 0);
    world.UnloadAllScenes();
    step();
  }
}

// A film that cannot be made or prepared ends its chapter: the play screen goes on.
TEST_F(CinematicsTest, AFilmThatCannotPlayEndsItsChapter) {
  struct Case {
    const char* name;
    Resources::FilmMaker maker;
  };
  const Case cases[] = {
      {"no pictures",
       [] {
         auto clip = std::make_shared<VideoClip>();
         clip->name = "broken";
         clip->frameCount = 10;
         clip->frameRate = 30;
         return std::shared_ptr<const VideoClip>(clip);
       }},
      {"no film", [] { return std::shared_ptr<const VideoClip>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log::Capture capture;
    Resources::registerFilm(StoryArt::filmPath(0), c.maker);
    PlayerData::setMusicActive(true);
    atQuestLevel(3, -1);
    GameManager& gm = start(GameModeEnum::StoryQuest);
    callbacks = 0;
    countCallbacks();
    steps(5);
    EXPECT_FALSE(cinematicsLoaded());
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(gm.waitingForMovie);
    EXPECT_NE(gm.getGameplayManager(), nullptr) << "the level starts";
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(analytics.eventCount("cinematic_scene_removed"), 1u);
    EXPECT_TRUE(capture.contains("Cinematics: the film of chapter 0 cannot play"));
    world.UnloadAllScenes();
    step();
    analytics.clear();
  }
}

// Leaving the app during the chapter before a game's first round saves no game: there is none
// to resume yet, and the next start begins the level.
TEST_F(CinematicsTest, LeavingDuringTheFirstChapterSavesNoGame) {
  atQuestLevel(3, -1);
  start(GameModeEnum::StoryQuest);
  ASSERT_NE(playingFilm(), nullptr);
  world.sendApplicationPause(true);
  world.sendApplicationQuit();
  EXPECT_FALSE(GameManager::HasValidSave());
}

// The story quest's home page shows the chapter picture of the level.
TEST_F(CinematicsTest, EveryLevelHasItsChapterPicture) {
  for (const auto& [level, path] : {std::pair{0, "StoryQuest/Cinematic00"}, std::pair{62, "StoryQuest/Cinematic09"},
                                    std::pair{303, "StoryQuest/Cinematic14"}}) {
    PlayerData::setStoryQuestLevel(level);
    const auto picture = StoryQuest::Instance().GetBgSprite();
    ASSERT_NE(picture, nullptr) << level;
    EXPECT_EQ(picture, Resources::getSprite(path));
    EXPECT_EQ(picture->worldSize(), (Vec2{5.4f, 9.6f}));
  }
}

// With insets of 27, 96, 27 and 48 pixels (left, top, right, bottom) on a 540 x 960 screen.
TEST_F(CinematicsTest, TheCameraShowsTheFilmOverTheSafeArea) {
  world.input().safeArea = {27, 48, 486, 816};
  GameObject& o = world.CreateObject("camera");
  auto& camera = o.AddComponent<Camera>();
  o.AddComponent<CinematicsCamera>();
  EXPECT_FLOAT_EQ(camera.orthographicSize(), 4.8f);
  EXPECT_FLOAT_EQ(camera.rect().x, 0.05f);
  EXPECT_FLOAT_EQ(camera.rect().y, 0.05f);
  EXPECT_FLOAT_EQ(camera.rect().width, 0.9f);
  EXPECT_FLOAT_EQ(camera.rect().height, 0.85f);
}

}  // namespace
}  // namespace zibbo::testing
