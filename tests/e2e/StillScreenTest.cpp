// Still screens of the game's own start-up and frame loop: once they have settled, frames run
// the game's step but present nothing, until a tap on a button.
#include <gtest/gtest.h>

#include <fstream>

#include "Bootstrap.h"
#include "engine/World.h"
#include "engine/sdl/App.h"
#include "engine/sdl/SdlDisplay.h"
#include "gameplay/screen/GameManager.h"
#include "profile/PlayerData.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

TEST(StillScreen, PresentsNothingUntilAButtonIsTapped) {
  test::TempDir dir;
  // The tip's "Continue", in window pixels, five and a half seconds in.
  const auto script = dir / "tap.input";
  std::ofstream(script) << "5.5 340 575 down\n5.55 340 575 up\n";
  AppOptions o;
  o.headless = true;
  o.dataDir = (dir / "data").string();
  o.inputFile = script.string();
  o.gameOptions["mode"] = "classic";
  App app(o);
  ASSERT_TRUE(app.init());
  bootstrap(app);
  for (int i = 0; i < 240; ++i) ASSERT_TRUE(app.runFrame());
  GameManager* gm = GameManager::i();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->blockUpdateAndInput) << "the tip is not up";
  const long settled = app.display().presentedFrames();
  const std::uint64_t steps = app.world().time().frameCount;
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(app.runFrame());
  EXPECT_EQ(app.display().presentedFrames(), settled);
  EXPECT_EQ(app.world().time().frameCount, steps + 60);  // the game stepped all the same
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(app.runFrame());
  EXPECT_GT(app.display().presentedFrames(), settled);
  EXPECT_FALSE(gm->blockUpdateAndInput) << "the tap did not reach the tip's button";
}

// A fresh install's opt-in over the splash: the menu's moving sky under it is not drawn, so
// nothing is presented until its Play is tapped.
TEST(StillScreen, TheOptInOverTheSplashPresentsNothingUntilPlay) {
  test::TempDir dir;
  const auto script = dir / "play.input";
  std::ofstream(script) << "5.5 270 776 down\n5.55 270 776 up\n";
  AppOptions o;
  o.headless = true;
  o.dataDir = (dir / "data").string();
  o.inputFile = script.string();
  App app(o);
  ASSERT_TRUE(app.init());
  bootstrap(app);
  for (int i = 0; i < 240; ++i) ASSERT_TRUE(app.runFrame());
  ASSERT_FALSE(PlayerData::AcceptedPrivacyPolicy());
  const long settled = app.display().presentedFrames();
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(app.runFrame());
  EXPECT_EQ(app.display().presentedFrames(), settled);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(app.runFrame());
  EXPECT_GT(app.display().presentedFrames(), settled);
  EXPECT_TRUE(PlayerData::AcceptedPrivacyPolicy()) << "the tap did not reach Play";
}

}  // namespace
}  // namespace zibbo
