// The tip balloon at the start of Tutorial rounds and story-quest lessons, on the real play
// screen: its title, its hints, the pulsing goodie buttons and the dark overlay that blocks
// play until it is dismissed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/SpriteAnimator.h"
#include "gameplay/StoryScreenFixture.h"
#include "gameplay/board/GameStats.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/modes/Tutorial.h"
#include "gameplay/screen/TutorialMessage.h"
#include "ui/GlobalInputBlock.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo::testing {
namespace {

// Updates after the play screen's controller: it sees whether the controller's frame step was
// blocked during the frame.
class BlockProbe : public Component {
 public:
  std::vector<bool> blocked;
  void Update() override {
    if (GameManager* gm = GameManager::i()) blocked.push_back(gm->blockUpdateAndInput);
  }
};

class TutorialMessageTest : public StoryScreenTest {
 protected:
  TutorialMessage& tip() { return *GameManager::i()->TutorialMsgPanel->GetComponent<TutorialMessage>(); }
  bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
  std::string title() {
    UiText* t = tip().tutorialMessageTitle.get();
    return t && t->gameObject().activeSelf() ? t->text() : std::string("(hidden)");
  }
  float overlayAlpha() { return tip().overlayImage->color().a; }
};

TEST_F(TutorialMessageTest, EachLessonOpensWithItsTitleHintsAndOverlay) {
  struct Case {
    const char* name;
    GameModeEnum mode;
    int position;  // the tutorial step or the story-quest level
    int lastChapterShown;
    Controls controls;
    const char* title;
    bool aim, arrow, dark;
  };
  const Case cases[] = {
      {"tutorial step 0", GameModeEnum::Tutorial, 0, 0, Controls::TAP_AND_DRAG, "1. AIM \n2. TAP to fire", true, false,
       false},
      {"tutorial step 2", GameModeEnum::Tutorial, 2, 0, Controls::TAP_AND_DRAG, "Use the WALLS!", false, false, false},
      {"quest level 0", GameModeEnum::StoryQuest, 0, -1, Controls::ONE_TAP, "HOLD to aim.\nRELEASE to shoot", true,
       false, false},
      {"quest level 1", GameModeEnum::StoryQuest, 1, -1, Controls::ONE_TAP, "Watch The DANGER BAR", false, true, false},
      {"quest level 36", GameModeEnum::StoryQuest, 36, 4, Controls::ONE_TAP,
       "Tap the Danger capsule on bottom to empty the Danger Bar!", false, false, true},
      {"quest level 59", GameModeEnum::StoryQuest, 59, 7, Controls::ONE_TAP,
       "Tap STONE on bottom to destroy the Dullbones!", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::setControlScheme(c.controls);
    if (c.mode == GameModeEnum::StoryQuest) atQuestLevel(c.position, c.lastChapterShown);
    GameManager& gm = start(c.mode);
    if (c.mode == GameModeEnum::Tutorial && c.position != 0) {
      gm.tutorial()->step = c.position;
      gm.RunGame();
      step();
    }
    EXPECT_TRUE(shown(tip().tutorialMessagePanel));
    EXPECT_EQ(title(), c.title);
    EXPECT_EQ(shown(tip().aimTutorialAnimation), c.aim);
    EXPECT_EQ(shown(tip().dangerBarArrowAnimation), c.arrow);
    EXPECT_EQ(gm.blockUpdateAndInput, c.dark);
    EXPECT_EQ(GlobalInputBlock::blocked(), c.dark);
    EXPECT_NEAR(overlayAlpha(), c.dark ? 196.0f / 255.0f : 0.0f, 1e-6f);
    if (c.dark) {
      EXPECT_EQ(tip().overlayImage->color().r, 0.0f);
    }
    world.UnloadAllScenes();
    step();
    GlobalInputBlock::setBlocked(false);
  }
}

// The stone lesson: the stone button swells at 0, 2 and 4 seconds; play stays blocked through
// the frame of the dismissing tap, which therefore fires nothing.
TEST_F(TutorialMessageTest, TheStoneLessonPulsesThreeTimesAndBlocksPlayUntilTheFrameAfterItsDismissal) {
  atQuestLevel(59, 7);
  GameSetup::SetupNewGame(GameModeEnum::StoryQuest, DifficultyEnum::Medium, ZibboSet::New, false, 0, 0, 0);
  world.LoadSceneNow("Game");
  SpriteAnimator* stone = find("tip panel")->GetComponent<TutorialMessage>()->stoneGoodieAnimator.get();
  ASSERT_NE(stone, nullptr);
  std::vector<double> pulses;
  const Subscription watch = stone->triggered().subscribe([&](const std::string& trigger) {
    if (trigger == "scale") pulses.push_back(world.time().time);
  });
  step();  // the round starts and the balloon opens
  GameManager& gm = *GameManager::i();
  const double opened = world.time().time;
  steps(static_cast<int>(5.0f / kFrame));
  ASSERT_EQ(pulses.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(pulses[static_cast<std::size_t>(i)] - opened, 2.0 * i, 2 * kFrame) << i;

  ASSERT_TRUE(gm.blockUpdateAndInput);
  const std::int32_t used = gm.gameStats().zibbosUsed;
  GameObject* ok = tip().tutorialMessagePanel->Find("dismiss button");
  ASSERT_NE(ok, nullptr);
  auto& probe = world.CreateObject("probe").AddComponent<BlockProbe>();
  pointerDown(centreOf(*ok));
  pointerUp(centreOf(*ok));
  EXPECT_EQ(probe.blocked, (std::vector<bool>{true, true})) << "blocked through the dismissing frame";
  EXPECT_FALSE(gm.blockUpdateAndInput) << "given back at the end of that frame";
  EXPECT_FALSE(gm.isTapIdentifiedByTouchGestureRecorder()) << "the frame step did not run in that frame";
  EXPECT_FALSE(GlobalInputBlock::blocked());
  EXPECT_EQ(overlayAlpha(), 0.0f);
  steps(30);
  EXPECT_FALSE(shown(tip().tutorialMessagePanel)) << "the closing animation hides it";
  EXPECT_EQ(gm.gameStats().zibbosUsed, used);
}

TEST_F(TutorialMessageTest, AnEmptyTitleHidesItsLineAndNoScriptShowsNothingButCarriesOn) {
  GameManager& gm = start(GameModeEnum::Tutorial);
  tip().hideTutorialMessagePanel();
  gm.tutorial()->step = 3;  // past the last tip
  tip().ShowTutorialMessagePanel(gm.tutorial());
  EXPECT_TRUE(shown(tip().tutorialMessagePanel));
  EXPECT_EQ(title(), "(hidden)");

  tip().hideTutorialMessagePanel();
  int dismissed = 0;
  TutorialMessage::onDismissed = [&] { ++dismissed; };
  tip().ShowTutorialMessagePanel(static_cast<Tutorial*>(nullptr));
  tip().ShowTutorialMessagePanel(static_cast<StoryQuest*>(nullptr));
  EXPECT_EQ(dismissed, 2);
  EXPECT_FALSE(shown(tip().tutorialMessagePanel));
}

// The back key with a balloon up: a Tutorial round pauses and takes the balloon and its hints
// away; a story-quest lesson takes it as "Got it!" (else the balloon stays over the pause panel).
TEST_F(TutorialMessageTest, TheBackKeyWithABalloonUp) {
  {
    PlayerData::setControlScheme(Controls::TAP_AND_DRAG);
    GameManager& gm = start(GameModeEnum::Tutorial);
    ASSERT_TRUE(shown(tip().tutorialMessagePanel));
    world.input().backPressed = true;
    step();
    EXPECT_EQ(gm.state, GameState::Pause);
    EXPECT_FALSE(shown(tip().tutorialMessagePanel));
    EXPECT_FALSE(shown(tip().aimTutorialAnimation));
  }
  {
    world.UnloadAllScenes();
    step();
    atQuestLevel(1, -1);  // the danger bar's lesson, which leaves play open
    GameManager& gm = start(GameModeEnum::StoryQuest);
    ASSERT_TRUE(tip().showing());
    ASSERT_FALSE(gm.blockUpdateAndInput);
    int dismissed = 0;
    TutorialMessage::onDismissed = [&] { ++dismissed; };
    world.input().backPressed = true;
    step();
    EXPECT_EQ(gm.state, GameState::Play);
    EXPECT_EQ(dismissed, 1);
    TutorialMessage::onDismissed = nullptr;
    steps(30);
    EXPECT_FALSE(shown(tip().tutorialMessagePanel));
    world.input().backPressed = true;
    step();
    EXPECT_EQ(gm.state, GameState::Pause) << "with the balloon gone, the back key pauses";
  }
}

}  // namespace
}  // namespace zibbo::testing
