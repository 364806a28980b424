/*
 * Runs a sprite animator inside a stepped world and checks which picture its renderer shows, which
 * clip endings it reports and which triggers it fires. The fixture builds one sheet of three
 * clips, and since clips are numbered in the order they are added, idle is 0, scale is 1 and burst
 * is 2. The tests move time on with run(), which notes the shown frame's name after each step,
 * while two subscriptions fill the logs of endings and triggers. The dt passed to run() decides
 * how far a clip moves, so expected frames follow from dt times the clip's rate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace zibbo {
namespace {

std::vector<std::shared_ptr<const Sprite>> frames(const std::string& prefix, int count) {
  auto image = std::make_shared<const Image>(4 * count, 4);
  auto out = SpriteSheet::sliceGrid(image, 4, 4, count);
  for (int i = 0; i < count; ++i) {
    // The sliced sprites are const, so a name can only be given to a copy, which then takes the
    // original's place in the list.
    auto named = std::make_shared<Sprite>(*out[static_cast<std::size_t>(i)]);
    named->setName(prefix + std::to_string(i));
    out[static_cast<std::size_t>(i)] = named;
  }
  return out;
}

class SpriteAnimatorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->add({"idle", frames("idle", 3), 10, true, ""});
    // At 5 fps a scale frame lasts 0.2 s. When the clip ends the animator goes on to idle by name,
    // while burst holds its last frame.
    sheet->add({"scale", frames("scale", 2), 5, false, "idle"});
    sheet->add({"burst", frames("burst", 2), 10, false, ""});
    GameObject& o = world.CreateObject("goodie");
    renderer = &o.AddComponent<SpriteRenderer>();
    animator = &o.AddComponent<SpriteAnimator>(sheet);
    ended = animator->clipEnded().subscribe([this](int a) { endings.push_back(a); });
    triggers = animator->triggered().subscribe([this](const std::string& t) { triggerLog.push_back(t); });
  }
  std::string shown() const { return renderer->sprite() ? renderer->sprite()->name() : "none"; }
  // Frame names shown after each of `n` frames of `dt`.
  std::vector<std::string> run(int n, float dt) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      world.step(dt);
      out.push_back(shown());
    }
    return out;
  }

  World world;
  SpriteRenderer* renderer = nullptr;
  SpriteAnimator* animator = nullptr;
  std::vector<int> endings;
  std::vector<std::string> triggerLog;
  // Declared after the world and the logs, so these are destroyed first, while everything their
  // callbacks reach through this still exists.
  Subscription ended, triggers;
};

TEST_F(SpriteAnimatorFixture, LoopAdvancesWithFrameTimeAndReportsEachLap) {
  EXPECT_EQ(shown(), "idle0");
  // 10 fps at 60 frames a second: a new picture every six frames, whatever the float sums do.
  const auto seen = run(36, 1.0f / 60.0f);
  std::vector<std::string> expected;
  // Integer division gives the picture: step 5 is 5 / 6 = 0, still idle0; step 6 is idle1; step 18
  // is 3 % 3 = 0, idle0 again. Laps therefore end at steps 18 and 36, which accounts for the two
  // endings below.
  for (int i = 1; i <= 36; ++i) expected.push_back("idle" + std::to_string((i / 6) % 3));
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(endings, (std::vector<int>{0, 0}));
  EXPECT_TRUE(animator->isPlaying());
  // A long frame skips pictures rather than lagging behind.
  run(1, 0.25f);
  // The 36 steps ended exactly on idle0, so 0.25 s at 10 fps is 2.5 frames on, which lands on
  // index 2.
  EXPECT_EQ(animator->frameIndex(), 2);
}

TEST_F(SpriteAnimatorFixture, ClipThatDoesNotLoopHoldsItsLastFrameAndHooksOnce) {
  animator->Play(2);
  EXPECT_EQ(shown(), "burst0");
  // The first 0.1 s leads to burst1 and the second uses up that frame and ends the clip. The two
  // further steps must not report the end again.
  EXPECT_EQ(run(4, 0.1f), (std::vector<std::string>{"burst1", "burst1", "burst1", "burst1"}));
  EXPECT_EQ(endings, (std::vector<int>{2}));
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_EQ(animator->frameIndex(), 1);
}

TEST_F(SpriteAnimatorFixture, TriggerPlaysItsClipAtTheNextUpdateThenGoesOn) {
  run(1, 0.1f);  // idle1
  animator->SetTrigger("scale");
  animator->SetTrigger("scale");  // set twice in a frame, fires once
  // Setting a trigger changes nothing until the next step. That step shows scale0 without spending
  // its own time on the clip, so scale1 comes two steps later, at the third.
  EXPECT_EQ(shown(), "idle1");
  // 5 fps: each scale frame shows for two 0.1 s frames; then idle starts over.
  EXPECT_EQ(run(6, 0.1f), (std::vector<std::string>{"scale0", "scale0", "scale1", "scale1", "idle0", "idle1"}));
  EXPECT_EQ(triggerLog, (std::vector<std::string>{"scale"}));
  EXPECT_EQ(endings, (std::vector<int>{1}));
  EXPECT_EQ(animator->animationIndex(), 0);

  // A reset trigger never fires; one without a clip is still announced.
  animator->SetTrigger("scale");
  animator->ResetTrigger("scale");
  animator->SetTrigger("flash");
  run(1, 0.1f);
  EXPECT_EQ(triggerLog, (std::vector<std::string>{"scale", "flash"}));
  EXPECT_EQ(animator->animationIndex(), 0);
}

TEST_F(SpriteAnimatorFixture, FpsAndFrameCanBeSetAndBadRequestsAreRefused) {
  animator->setFps(20);
  EXPECT_EQ(run(2, 0.05f), (std::vector<std::string>{"idle1", "idle2"}));
  animator->setFps(0);
  // A rate of 0 is allowed and freezes the picture, even over 1.5 s.
  EXPECT_EQ(run(3, 0.5f), (std::vector<std::string>{"idle2", "idle2", "idle2"}));
  animator->setFrameIndex(0);
  EXPECT_EQ(shown(), "idle0");
  EXPECT_TRUE(animator->Play("burst"));
  EXPECT_FLOAT_EQ(animator->fps(), 10);  // the clip's own rate again

  log::Capture capture;
  EXPECT_FALSE(animator->Play("missing"));
  EXPECT_TRUE(capture.contains("animator of goodie has no animation \"missing\""));
  // An unknown name is logged and returns false, but a number out of range throws: there is no
  // clip 7, idle has frames 0 to 2, and burst, the current clip, has just 0 and 1.
  EXPECT_THROW(animator->Play(7), std::logic_error);
  EXPECT_THROW(animator->Play(0, 3), std::logic_error);
  EXPECT_THROW(animator->setFrameIndex(5), std::logic_error);
  EXPECT_THROW(animator->setFps(-1), std::logic_error);
  // The refused calls have left burst playing.
  EXPECT_EQ(animator->animationIndex(), 2);
}

TEST_F(SpriteAnimatorFixture, AnEndingListenerMayPlaySomethingElse) {
  auto replay = animator->clipEnded().subscribe([this](int a) {
    // The listener runs while the animator is still handling the end of burst. Its Play must win
    // over holding the last frame, so the second step already shows idle0.
    if (a == 2) animator->Play("idle");
  });
  animator->Play("burst");
  run(2, 0.1f);
  EXPECT_EQ(animator->animationIndex(), 0);
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_EQ(shown(), "idle0");
}

}  // namespace
}  // namespace zibbo
