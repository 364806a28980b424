/*
 * Loads the real play scene in a headless world and checks it from three sides: its objects,
 * components and references exist, taps at screen points reach the right handler, and sprites show
 * the frames the rules compute. Every test calls start() before it looks at the scene; that loads
 * it and steps one frame, so the controller has already resolved its lookups. Input goes through
 * the fixture's press and tap helpers, which step a frame for the press and another for the
 * release. Results are then read from the controller's state, its game stats and the active flags
 * of its panels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/LineRenderer.h"
#include "engine/Rigidbody2D.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "frontend/FixedCameraWidth.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/TobbPanel.h"
#include "gameplay/board/Aimer.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/StyleBonus.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/board/ZibboSetManager.h"
#include "gameplay/screen/CountDownAnimation.h"
#include "gameplay/screen/GameCompleteManager.h"
#include "gameplay/screen/PausePanel.h"
#include "online/scores/Leaderboards.h"
#include "ui/EventSystem.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteToggleButton.h"
#include "ui/UiImage.h"

namespace zibbo::testing {
namespace {

// Every object the controller, its panels and the rules look up by name.
TEST_F(GameSceneTest, EveryObjectFoundByNameIsThere) {
  start();
  const std::vector<std::string> names{
      "Main Camera", "Camera Game Elements", "Game Manager", "vise", "Aimer", "tap to fire", "goodiesBar",
      "top info bar", "bottom info bar", "label game mode", "label difficulty", "label score", "label zibbo used",
      "pause", "pause panel", "countdown", "style", "game complete", "store panel", "sliding menu store panel",
      "highscore entry panel", "highscore name", "DailyGameLeaderboard", "GODGameLeaderboard",
      // Made by the controller from the set's templates.
      "gun", "gun base", "cannon", "energy", "background", "emptyBackground"};
  // find() includes inactive objects, so a panel that starts hidden still counts as present.
  // EXPECT rather than ASSERT lets one run report all the missing names.
  for (const std::string& name : names) EXPECT_NE(find(name), nullptr) << name;
  // Fireworks are numbered from 1 in the scene, hence the inclusive upper bound; the stars below
  // follow the same rule.
  for (int i = 1; i <= StyleBonus::NUM_FIREWORKS; ++i)
    EXPECT_NE(find("firework " + std::to_string(i)), nullptr) << "firework " << i;
  GameObject* style = find("style");
  // A missing parent has to end the test here, because the lookups below go through this pointer.
  ASSERT_NE(style, nullptr);
  for (int i = 1; i <= StyleBonus::NUM_STARS; ++i)
    EXPECT_NE(style->Find("stars container/stars " + std::to_string(i)), nullptr) << "stars " << i;
  EXPECT_NE(style->Find("bonus points"), nullptr);

  GameObject* pause = find("pause");
  ASSERT_NE(pause, nullptr);
  const std::vector<std::string> pausePaths{"pause panel/options/button music",
                                            "pause panel/options/button sfx",
                                            "pause panel/options/button change music",
                                            "pause panel/options/button change music/label game music",
                                            "pause panel/options/button controls",
                                            "pause panel/options/button controls/button controls text",
                                            "pause panel/laser toggle",
                                            "pause panel/mascot",
                                            "pause panel/balloon",
                                            "pause panel/button resume",
                                            "pause panel/button quit",
                                            "pause panel/button instructions"};
  // Paths are resolved from the "pause" object down, so an object with the right name under the
  // wrong parent fails too.
  for (const std::string& path : pausePaths) EXPECT_NE(pause->Find(path), nullptr) << path;

  // The how-to-play overlay waits hidden: an active one would stop the play screen's frame step.
  EXPECT_NE(find("Instruction Manager"), nullptr);
  // The lookup above includes inactive objects and this one does not. Together they prove that the
  // overlay exists and is inactive; either check alone would also pass in a wrong scene.
  EXPECT_EQ(world.Find("Instruction Manager"), nullptr);
}

TEST_F(GameSceneTest, ObjectsCarryTheComponentsTheirUsersExpect) {
  start();
  EXPECT_NE(find("Main Camera")->GetComponent<FixedCameraWidth>(), nullptr);
  EXPECT_NE(find("Camera Game Elements")->GetComponent<FixedCameraWidth>(), nullptr);
  EXPECT_NE(find("Aimer")->GetComponent<LineRenderer>(), nullptr);
  EXPECT_NE(find("top info bar")->GetComponent<SlidingPanel>(), nullptr);
  EXPECT_NE(find("bottom info bar")->GetComponent<SlidingPanel>(), nullptr);
  for (const char* label : {"label game mode", "label difficulty", "label score", "label zibbo used"})
    EXPECT_NE(find(label)->GetComponent<TextRenderer>(), nullptr) << label;
  EXPECT_NE(find("pause")->GetComponent<PausePanel>(), nullptr);
  EXPECT_NE(find("game complete")->GetComponent<GameCompleteManager>(), nullptr);
  // The toggles are reached by path from "pause", so this relies on the hierarchy that the name
  // test checks.
  for (const char* path :
       {"pause panel/options/button music", "pause panel/options/button sfx", "pause panel/laser toggle"})
    EXPECT_NE(find("pause")->Find(path)->GetComponent<SpriteToggleButton>(), nullptr) << path;
  // These are reached through static accessors instead of by name, so a null here means that no
  // instance was set up with the scene.
  EXPECT_NE(ZibboSetManager::instance(), nullptr);
  EXPECT_NE(TobbPanel::ins(), nullptr);
  EXPECT_NE(LoadingAnimation::ins(), nullptr);
  EXPECT_NE(EventSystem::current(), nullptr);
  // The set's variables reached the controller's launcher through the manager.
  EXPECT_GT(ZibboSetManager::GetSetVariables(ZibboSet::New).energy100XPosition, 0.0f);

  // The countdown: a body for the throw and a 3-2-1 lasting three seconds.
  GameObject* countdown = find("countdown");
  ASSERT_NE(countdown, nullptr);
  EXPECT_NE(countdown->GetComponent<CountDownAnimation>(), nullptr);
  EXPECT_NE(countdown->GetComponent<Rigidbody2D>(), nullptr);
  const auto* animator = countdown->GetComponent<SpriteAnimator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->sheet(), nullptr);
  const SpriteAnimation* count = animator->sheet()->animation(0);
  ASSERT_NE(count, nullptr);
  // A looping animation would have no end, so the length computed next only means something for
  // one that plays once.
  EXPECT_FALSE(count->loop);
  // Length in seconds is frames divided by frames per second: 90 frames at 30 fps, for example,
  // give 3. Frame count and rate may both change as long as the quotient stays 3.
  EXPECT_FLOAT_EQ(static_cast<float>(count->frames.size()) / count->fps, 3.0f);
}

TEST_F(GameSceneTest, TheControllerGetsEveryReferenceTheLayoutSets) {
  GameManager& gm = start();
  // Each reference is reduced to a bool beside its name, so references of different types fit in
  // one table and a failure prints which one is unset. A new reference needs a row here to be
  // covered.
  const std::vector<std::pair<const char*, bool>> refs{
      {"goodiebarBombContainer", bool(gm.goodiebarBombContainer)},
      {"goodiebarRowBuilderContainer", bool(gm.goodiebarRowBuilderContainer)},
      {"goodiebarWildCardContainer", bool(gm.goodiebarWildCardContainer)},
      {"goodiebarDangerBarContainer", bool(gm.goodiebarDangerBarContainer)},
      {"goodiebarPushBarContainer", bool(gm.goodiebarPushBarContainer)},
      {"goodiebarBombImage", bool(gm.goodiebarBombImage)},
      {"goodiebarRowBuilderImage", bool(gm.goodiebarRowBuilderImage)},
      {"goodiebarWildCardImage", bool(gm.goodiebarWildCardImage)},
      {"bombCountLabel", bool(gm.bombCountLabel)},
      {"jokerCountLabel", bool(gm.jokerCountLabel)},
      {"wildcardCountLabel", bool(gm.wildcardCountLabel)},
      {"dangerbarCountLabel", bool(gm.dangerbarCountLabel)},
      {"pushRoofCountLabel", bool(gm.pushRoofCountLabel)},
      {"dangerGoodieAnimator", bool(gm.dangerGoodieAnimator)},
      {"viseGoodieAnimator", bool(gm.viseGoodieAnimator)},
      {"goodiebarClassicStoneSprite", bool(gm.goodiebarClassicStoneSprite)},
      {"goodiebarClassicRowBuilderSprite", bool(gm.goodiebarClassicRowBuilderSprite)},
      {"goodiebarClassicWildCardSprite", bool(gm.goodiebarClassicWildCardSprite)},
      {"storePanel", bool(gm.storePanel)},
      {"slidingMenuStorePanel", bool(gm.slidingMenuStorePanel)},
      // Found by name when the controller starts.
      {"gun", bool(gm.gun)},
      {"goodiesBar", bool(gm.goodiesBar)},
      {"infoBarTop", bool(gm.infoBarTop)},
      {"infoBarBottom", bool(gm.infoBarBottom)},
      {"labelScore", bool(gm.labelScore)},
      {"vise", gm.vise() != nullptr},
      {"tapToFire", gm.tapToFire() != nullptr},
      {"energy", GameManager::energy() != nullptr},
      {"cannon", GameManager::cannon() != nullptr}};
  for (const auto& [name, set] : refs) EXPECT_TRUE(set) << name;
  for (std::size_t g = 0; g < gm.goodieSprites.size(); ++g) EXPECT_NE(gm.goodieSprites[g], nullptr) << "goodie " << g;
  EXPECT_FALSE(gm.storePanel->activeSelf());
  EXPECT_FALSE(gm.slidingMenuStorePanel->activeSelf());
  // Each count label belongs to its goodie's button.
  EXPECT_EQ(gm.bombCountLabel->gameObject().parent()->parent(), gm.goodiebarBombContainer.get());
  // The label sits two levels below its container: label, then its parent, then the container.
  // Adding or removing a level in the layout breaks this check even if the label still looks
  // right.
  EXPECT_EQ(gm.pushRoofCountLabel->gameObject().parent()->parent(), gm.goodiebarPushBarContainer.get());
  // The launcher wrote the counts: nothing in stock reads "+".
  EXPECT_EQ(gm.bombCountLabel->text(), "+");
  // Both animators need a sheet that holds an animation named by SCALE_TRIGGER; a negative index
  // counts as not found.
  for (const SpriteAnimator* animator : {gm.dangerGoodieAnimator.get(), gm.viseGoodieAnimator.get()}) {
    ASSERT_NE(animator->sheet(), nullptr);
    EXPECT_GE(animator->sheet()->indexOf(GameManager::SCALE_TRIGGER), 0);
  }

  auto* complete = GameCompleteManager::ins();
  ASSERT_NE(complete, nullptr);
  // These references are dereferenced below, so the test stops here if one is unset.
  ASSERT_TRUE(complete->panelGameOverview && complete->panelGODGameOverview && complete->leaderboards);
  EXPECT_FALSE(complete->panelGameOverview->gameObject().activeSelf());
  EXPECT_FALSE(complete->panelGODGameOverview->activeSelf());
  // The loops take the addresses of both label arrays, so the Classic and the GOD overview are
  // checked by the same code and neither array is copied.
  for (const auto* labels : {&complete->scoreLabels, &complete->GODScoreLabels})
    for (const auto& label : *labels) EXPECT_TRUE(label);
  for (const Ref<GameObject>* button :
       {&complete->buttonTryAgain, &complete->buttonContinue, &complete->buttonExit, &complete->buttonGODTryAgain,
        &complete->buttonGODContinue, &complete->buttonGODExit, &complete->labelDifficultyWarning})
    EXPECT_TRUE(*button);
  // The scene holds two leaderboard objects, "DailyGameLeaderboard" and "GODGameLeaderboard". A
  // set reference is therefore not enough, and the name shows which of them was wired.
  EXPECT_EQ(complete->leaderboards->gameObject().name(), "GODGameLeaderboard");

  PausePanel* pause = PausePanel::ins();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->panelPause && pause->buttonMusicOnOff && pause->buttonSoundOnOff && pause->labelMusicPlaying &&
              pause->ControlsText && pause->laserToggleContainer && pause->spriteTobb && pause->goBallon &&
              pause->goButtonYes && pause->goButtonNo);
  EXPECT_FALSE(pause->panelPause->activeSelf());
}

// The rules turn the pointer into the world with the elements camera; it must see the board
// exactly as the play camera draws it.
TEST_F(GameSceneTest, BothCamerasMapTheScreenAlikeAndLeaveTheSpareBackgroundOut) {
  start();
  const Camera* main = find("Main Camera")->GetComponent<Camera>();
  const Camera* elements = find("Camera Game Elements")->GetComponent<Camera>();
  ASSERT_TRUE(main && elements);
  // Two opposite corners, the centre and one point off both axes of the 540 by 960 screen: cameras
  // that differ in offset or scale disagree on at least one of them. Only x and y are compared,
  // since depth plays no part in aiming.
  for (Vec2 p : {Vec2{0, 0}, Vec2{270, 480}, Vec2{539, 959}, Vec2{100, 800}}) {
    const Vec3 a = main->ScreenToWorldPoint({p.x, p.y, 0}), b = elements->ScreenToWorldPoint({p.x, p.y, 0});
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
  }
  // The walls and the launcher are on screen.
  const Vec3 left = main->WorldToScreenPoint({-3, -3.47f, 0}), right = main->WorldToScreenPoint({3, 4.8f, 0});
  // The two points are the lower left and upper right corners of the play area, so four
  // comparisons cover the whole rectangle. Screen y grows upwards from the bottom edge.
  EXPECT_GT(left.x, 0);
  EXPECT_LT(right.x, 540);
  EXPECT_GT(left.y, 0);
  EXPECT_LT(right.y, 960);
  EXPECT_FALSE(main->seesLayer(GameManager::BACKGROUND_LAYER));
  EXPECT_FALSE(elements->seesLayer(GameManager::BACKGROUND_LAYER));
  EXPECT_EQ(find("emptyBackground")->layer(), GameManager::BACKGROUND_LAYER);
  // Either camera may draw the visible background, so the layer only has to be seen by one of
  // them.
  EXPECT_TRUE(main->seesLayer(find("background")->layer()) || elements->seesLayer(find("background")->layer()));
  EXPECT_TRUE(elements->seesLayer(Aimer::OBJECT_LAYER));
}

TEST_F(GameSceneTest, APressOnTheGoodieBarNeverAims) {
  GameManager& gm = start();
  GameObject* bar = find("goodiesBar");
  ASSERT_NE(bar, nullptr);
  // Between the first two buttons: the bar itself, not a button.
  const Vec2 bomb = onScreen(*find("button bomb")), joker = onScreen(*find("button row builder"));
  // Halfway between two neighbouring buttons, at the first one's height: centres at x 100 and 180
  // would give 140. The point follows the layout if the buttons move.
  const Vec2 onBar{(bomb.x + joker.x) * 0.5f, bomb.y};
  world.input().pointerPosition = onBar;
  // This query needs only a pointer position, so it is checked before any button goes down.
  EXPECT_TRUE(gm.IsPointerOverUIObject());
  pointerDown(onBar);
  // Read while the pointer is still held, since this is when a press on the board would report a
  // click.
  EXPECT_FALSE(gm.mouseClick());
  pointerUp(onBar);
  EXPECT_EQ(gm.gameStats().zibbosUsed, 0);

  // The counterpart on open board: the same kind of press does register here, which shows that the
  // false results above come from the bar and not from input that never arrives.
  const Vec2 board{270, 520};
  world.input().pointerPosition = board;
  EXPECT_FALSE(gm.IsPointerOverUIObject());
  pointerDown(board);
  EXPECT_TRUE(gm.mouseClick());
}

// A button's press reaches the controller (or its panel) and shows on screen.
TEST_F(GameSceneTest, ButtonsReachThePlayScreen) {
  GameManager& gm = start();
  steps(30);  // the top bar has slid in

  tap(*find("button bomb"));  // none in stock: the store opens
  EXPECT_EQ(gm.state, GameState::goneShopping);
  EXPECT_TRUE(gm.storePanel->activeSelf());
  // The goodie bar is hidden while the store is open, so a check of the bar alone would not tell
  // whether the store itself appeared.
  EXPECT_FALSE(find("goodiesBar")->activeSelf());
  tap(*gm.storePanel->Find("button back"));
  EXPECT_EQ(gm.state, GameState::Play);
  EXPECT_FALSE(gm.storePanel->activeSelf());

  steps(30);
  tap(*find("button pause"));
  EXPECT_EQ(gm.state, GameState::Pause);
  EXPECT_TRUE(find("pause panel")->activeSelf());
  steps(200);  // the buttons have grown in
  tap(*find("button resume"));
  // tap() has already stepped the press and the release; one more frame passes before the state is
  // read.
  step();
  EXPECT_EQ(gm.state, GameState::Play);
  EXPECT_FALSE(find("pause panel")->activeSelf());
  EXPECT_EQ(gm.gameStats().zibbosUsed, 0) << "a tap on a button fired a piece";
}

// Presses on the interface and presses that a pause cuts short never fire, whichever scheme
// aims: the pause button then Resume, a press held on the board while the back key pauses,
// and the store opened from the goodie bar and closed again.
TEST_F(GameSceneTest, NoShotFollowsAPauseOrAPressOnTheInterface) {
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // The actions are lambdas over the fixture, so they run against whichever game is current when
  // act() is called, not the one that existed when the table was built.
  const Case cases[] = {
      {"pause button, then Resume", [this] { pauseButtonThenResume(); }},
      {"a press on the board held through a pause", [this] { pressHeldThroughAPause(); }},
      {"the store from the goodie bar, then Back", [this] { storeThenBack(); }},
  };
  // Two schemes times three cases make six games inside one test. SetUp runs only once for all of
  // them, so the loop has to replace the scene itself.
  for (const Controls scheme : {Controls::ONE_TAP, Controls::TAP_AND_DRAG})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (scheme == Controls::ONE_TAP ? ", pointer aim" : ", drag aim"));
      // The old scene goes and a frame passes before start() loads the next, so no held press or
      // paused state of the previous controller carries over.
      world.UnloadAllScenes();
      step();
      GameManager& gm = start();
      // The scheme is set on the new controller, so this has to follow start().
      gm.setControls(scheme);
      steps(30);  // the top bar has slid in
      c.act();
      // 90 frames of 1/64 second are about 1.4 seconds, which gives a delayed shot time to show up
      // before the checks.
      steps(90);
      // The game must be back in play; in a paused game nothing would fire and the zero below
      // would prove nothing.
      EXPECT_EQ(gm.state, GameState::Play);
      EXPECT_EQ(gm.gameStats().zibbosUsed, 0);
      // Looks for a piece in flight as well as the count, and the next line for a click still
      // being reported.
      EXPECT_FALSE(gm.getGameplayManager()->zibboBoard->zibboBeingFired);
      EXPECT_FALSE(gm.mouseClick());
    }
}

TEST_F(GameSceneTest, PiecesShowTheirOwnAnimationFrames) {
  GameManager& gm = start();
  steps(3);
  std::set<int> kinds;
  int checked = 0;
  for (GameObject* o : gm.zibbosContainerObject->children()) {
    const auto* piece = o->GetComponent<Zibbo>();
    ASSERT_NE(piece, nullptr);
    // A piece without a sprite yields a null animator, which the next line turns into a failed
    // test instead of a crash.
    const auto* animator = piece->sprite ? piece->sprite->GetComponent<SpriteAnimator>() : nullptr;
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->animationIndex(), piece->animationIndex());
    EXPECT_EQ(animator->frameIndex(), piece->animationFrame());
    kinds.insert(animator->animationIndex());
    ++checked;
  }
  // Guards against a loop that had nothing to compare. The count of distinct animations below
  // rules out a board where all the pieces show the same one.
  EXPECT_GT(checked, 20);
  EXPECT_GT(kinds.size(), 3u);
}

// The award's stars, words and fireworks show the frames the style bonus computes.
TEST_F(GameSceneTest, TheStyleBonusShowsItsFramesOnItsSprites) {
  GameManager& gm = start();
  StyleBonus& style = *gm.styleBonus;
  style.playStyleBonusAnimation(200, 0.5f, 1.0f);
  GameObject* stars = find("style")->Find("stars container");
  // Gives -1 when the object or its animator is missing, so a broken name shows as a frame
  // mismatch instead of a null dereference.
  const auto frameOf = [](const GameObject* o) {
    const auto* a = o ? o->GetComponent<SpriteAnimator>() : nullptr;
    return a ? a->frameIndex() : -1;
  };
  bool sawFirework = false;
  for (int i = 0; i < 50; ++i) {
    step();
    // Tested straight after the step, so frames are compared only while the animation is still
    // playing.
    if (!style.styleAnimationPlaying) break;
    // Object names count from 1 and the arrays from 0: "stars 1" shows starFrames[0].
    for (int s = 0; s < StyleBonus::NUM_STARS; ++s)
      EXPECT_EQ(frameOf(stars->Find("stars " + std::to_string(s + 1))), style.starFrames[static_cast<std::size_t>(s)]);
    // The computed frame can lie outside the sheet's 0 to 7, and the sprite then holds the nearest
    // end: -2 shows 0 and 9 shows 7.
    EXPECT_EQ(frameOf(find("style")->Find("bonus points")), std::clamp(style.bonusPointsFrame, 0, 7));
    for (int f = 0; f < StyleBonus::NUM_FIREWORKS; ++f)
      if (style.fireworkVisible[static_cast<std::size_t>(f)]) {
        // Hidden fireworks are skipped, so this flag records that at least one comparison took
        // place; without it the test could pass with none ever visible.
        sawFirework = true;
        EXPECT_EQ(frameOf(find("firework " + std::to_string(f + 1))),
                  style.fireworkFrames[static_cast<std::size_t>(f)]);
      }
  }
  EXPECT_TRUE(sawFirework);
  EXPECT_EQ(style.bonusPointsFrame, 7);
}

}  // namespace
}  // namespace zibbo::testing
