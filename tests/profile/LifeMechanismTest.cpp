// Lives over wall-clock time: regeneration while the app is closed, the countdown per frame,
// spending and winning back, unlimited periods and their texts.
#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "profile/ProfileWorld.h"
#include "store/PlayerPrefsEx.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

// Puts a life count and a wait start into the store, then lets the manager find them. saved() has
// to run before the first lives(), because creating the manager is what turns the elapsed time
// into lives.
class LivesTest : public test::ProfileWorld {
 protected:
  LifeMechanism& lives() {
    LifeMechanism* m = Singleton<LifeMechanism>::Instance();
    // EXPECT, since the ASSERT macros can return only from void functions.
    EXPECT_NE(m, nullptr);
    return *m;
  }
  // The saved state a closed app left behind.
  void saved(std::int32_t count, double waitStartedSecondsAgo) {
    PlayerData::setNumberOfLives(count);
    PlayerData::setStartWaitForLifeDateTime(clock.utcNow().addSeconds(-waitStartedSecondsAgo));
  }
};

// A life takes 1800 s and five are full. After 4000 s two are served (3600 s), the 400 s left over
// count toward the next, and 1400 s remain, shown as 23:20. Time beyond the fifth life is dropped:
// 90000 s would pay for 50.
TEST_F(LivesTest, LivesComeBackWhileTheAppIsClosed) {
  struct Case {
    double waitStartedAgo;
    std::int32_t lives;
    const char* text;
    double newWaitStartAgo;
  };
  const Case cases[] = {
      {4000, 4, "23:20", 400},   // two lives served, 400 s toward the next
      {5400, 5, "FULL", 0},      // filled exactly
      {90000, 5, "FULL", 0},     // a day away
      {-100, 2, "01:40", -100},  // clock set back: nothing added, the wait start stays
      {1799, 2, "00:01", 1799},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waitStartedAgo);
    ResetHooks::resetAll();
    saved(2, c.waitStartedAgo);
    LifeMechanism& m = lives();
    EXPECT_EQ(PlayerData::NumberOfLives(), c.lives);
    EXPECT_EQ(m.GetTimeTillNextLifeString(), c.text);
    EXPECT_EQ(PlayerData::StartWaitForLifeDateTime(), clock.utcNow().addSeconds(-c.newWaitStartAgo));
    // The manager goes before the next case, so that lives() there builds a new one from the newly
    // saved state.
    world->Destroy(&m.gameObject());
    frames(1, 0);
  }
}

// Spending the first of five lives starts a full 1800 s wait; the win fills the count again and
// ends the countdown. A lost game leaves the count at 4.
TEST_F(LivesTest, StartingSpendsALifeAWinGivesItBack) {
  LifeMechanism& m = lives();
  EXPECT_TRUE(m.IsLifeFull());
  EXPECT_EQ(m.GetTimeTillNextLifeString(), "FULL");
  EXPECT_TRUE(m.StartGame());
  EXPECT_EQ(PlayerData::NumberOfLives(), 4);
  EXPECT_EQ(m.GetTimeTillNextLifeString(), "30:00");
  m.EndGame(true);
  EXPECT_EQ(PlayerData::NumberOfLives(), 5);
  EXPECT_EQ(m.GetTimeTillNextLifeString(), "FULL");

  EXPECT_TRUE(m.StartGame());
  m.EndGame(false);
  EXPECT_EQ(PlayerData::NumberOfLives(), 4);
  EXPECT_EQ(m.GetTimeTillNextLifeString(), "30:00");
}

TEST_F(LivesTest, WithoutLivesNoGameStarts) {
  // The wait starts at this very moment, so no time has been served and the count is still 0 when
  // StartGame is tried.
  saved(0, 0);
  LifeMechanism& m = lives();
  EXPECT_FALSE(m.HasLives());
  EXPECT_FALSE(m.StartGame());
  EXPECT_EQ(PlayerData::NumberOfLives(), 0);
}

// Two games leave 3 lives. 179 frames of 10 s use 1790 of the 1800 s, two more reach 1810, and the
// 10 s of overshoot count toward the next wait: 1790 s, or 29:50. The last 180 frames bring the
// fifth life.
TEST_F(LivesTest, TheCountdownRunsPerFrameAndAddsALifeWhenItPassesZero) {
  LifeMechanism& m = lives();
  ASSERT_TRUE(m.StartGame());
  ASSERT_TRUE(m.StartGame());
  frames(179, 10.0f);
  EXPECT_EQ(PlayerData::NumberOfLives(), 3);
  EXPECT_EQ(m.TimeTillNextLifeString(), "00:10");
  frames(2, 10.0f);  // passes 0 by 10 s
  EXPECT_EQ(PlayerData::NumberOfLives(), 4);
  EXPECT_EQ(m.TimeTillNextLifeString(), "29:50");
  EXPECT_EQ(PlayerData::StartWaitForLifeDateTime(), clock.utcNow().addSeconds(-10));
  frames(180, 10.0f);
  EXPECT_EQ(PlayerData::NumberOfLives(), 5);
  EXPECT_EQ(m.GetTimeTillNextLifeString(), "FULL");
}

TEST_F(LivesTest, ReturningFromTheBackgroundCatchesUp) {
  LifeMechanism& m = lives();
  ASSERT_TRUE(m.StartGame());
  ASSERT_TRUE(m.StartGame());
  world->sendApplicationPause(true);
  // 2000 s pay for one life and leave 200 s over, so 1600 s, or 26:40, remain.
  clock.advance(2000);  // no frames while away
  world->sendApplicationPause(false);
  EXPECT_EQ(PlayerData::NumberOfLives(), 4);
  EXPECT_EQ(m.GetTimeTillNextLifeString(), "26:40");
}

// A new period runs from now and moves the end only if it finishes later; periods are not added
// up, so 2 hours followed by 3 give 3. The event also fires on the call that leaves the end alone,
// hence four entries.
TEST_F(LivesTest, UnlimitedPeriodsCostNothingAndOnlyEverGetLonger) {
  LifeMechanism& m = lives();
  std::vector<bool> events;
  auto sub = m.onLifeTypeChangedEvent.subscribe([&](bool on) { events.push_back(on); });
  m.SetUnlimitedLife(7200);
  EXPECT_EQ(m.GetTimeTillNextLifeString(), "02:00:00");
  EXPECT_TRUE(PlayerData::UnlimitedLifeForTimeEnabled());
  EXPECT_TRUE(m.StartGame());
  EXPECT_EQ(PlayerData::NumberOfLives(), 5);
  m.EndGame(true);
  EXPECT_EQ(PlayerData::NumberOfLives(), 5);

  m.SetUnlimitedLife(3 * 3600);
  const DateTime end = PlayerData::EndOfUnlimitedLifeDateTime();
  EXPECT_EQ(end, clock.utcNow().addSeconds(3 * 3600));
  m.SetUnlimitedLife(7200);
  EXPECT_EQ(PlayerData::EndOfUnlimitedLifeDateTime(), end) << "3 hours left: another 2 change nothing";
  clock.advance(2 * 3600);
  m.SetUnlimitedLife(7200);
  EXPECT_EQ(PlayerData::EndOfUnlimitedLifeDateTime(), clock.utcNow().addSeconds(7200)) << "1 hour left";
  EXPECT_EQ(events, (std::vector<bool>{true, true, true, true}));
}

TEST_F(LivesTest, AnUnlimitedPeriodEndsWithFullLives) {
  saved(1, 0);
  LifeMechanism& m = lives();
  m.SetUnlimitedLife(60);
  EXPECT_TRUE(m.HasLives());
  // 70 s of frames pass the 60 s period. Its end fills the lives to 5 although one was saved.
  frames(7, 10.0f);
  EXPECT_FALSE(m.UnlimitedLifeForTime());
  EXPECT_FALSE(PlayerData::UnlimitedLifeForTimeEnabled());
  EXPECT_EQ(PlayerData::NumberOfLives(), 5);
  EXPECT_EQ(m.GetTimeTillNextLifeString(), "FULL");
}

TEST_F(LivesTest, AZeroPeriodStartsAndEndsAtOnce) {
  saved(2, 0);
  LifeMechanism& m = lives();
  std::vector<bool> events;
  auto sub = m.onLifeTypeChangedEvent.subscribe([&](bool on) { events.push_back(on); });
  log::Capture logs;
  // Both events and both analytics lines come out of this one call, with no frame run in between.
  m.SetUnlimitedLife(0);
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_EQ(PlayerData::NumberOfLives(), 5);
  EXPECT_TRUE(logs.contains("analytics: unlimited_lives_activate"));
  EXPECT_TRUE(logs.contains("analytics: unlimited_lives_deactivate"));
}

TEST_F(LivesTest, APeriodThatEndedWhileClosedIsFoundOverAtStart) {
  PlayerData::setNumberOfLives(1);
  PlayerData::setUnlimitedLifeForTimeEnabled(true);
  PlayerData::setEndOfUnlimitedLifeDateTime(clock.utcNow().addSeconds(-5));
  // Capturing starts first, because the end of the period is logged while lives() creates the
  // manager.
  log::Capture logs;
  LifeMechanism& m = lives();
  EXPECT_FALSE(m.UnlimitedLifeForTime());
  EXPECT_EQ(PlayerData::NumberOfLives(), 5);
  EXPECT_TRUE(logs.contains("analytics: unlimited_lives_deactivate"));
}

// Five saved lives against a maximum of 3 count as full, and addLife(1) brings the count down to 3
// instead of up to 6.
TEST_F(LivesTest, ALoweredRemoteMaximumCountsAsFull) {
  remote.setActiveValue("MaxLives", "3");
  LifeMechanism& m = lives();
  EXPECT_EQ(PlayerData::NumberOfLives(), 3) << "lives before any are saved read the remote maximum";
  PlayerData::setNumberOfLives(5);
  EXPECT_TRUE(m.IsLifeFull());
  m.addLife(1);
  EXPECT_EQ(PlayerData::NumberOfLives(), 3);
}

TEST_F(LivesTest, EveryChangeOfLivesIsFlushed) {
  LifeMechanism& m = lives();
  struct Case {
    const char* name;
    void (*change)(LifeMechanism&);
  };
  // The cases share one manager and their order matters: the win and addLife each follow a
  // StartGame, so they find 4 lives and have something to add.
  const Case cases[] = {
      {"StartGame", [](LifeMechanism& l) { l.StartGame(); }},
      {"EndGame won", [](LifeMechanism& l) { l.EndGame(true); }},
      {"StartGame again", [](LifeMechanism& l) { l.StartGame(); }},
      {"addLife", [](LifeMechanism& l) { l.addLife(1); }},
      {"SetUnlimitedLife", [](LifeMechanism& l) { l.SetUnlimitedLife(100); }},
  };
  for (const Case& c : cases) {
    const int before = memory.flushes;
    c.change(m);
    EXPECT_EQ(memory.flushes, before + 1) << c.name;
  }
}

TEST_F(LivesTest, LivesSurviveARestart) {
  test::TempDir dir;
  useFile(dir / "prefs.sqlite");
  ASSERT_TRUE(lives().StartGame());
  ASSERT_TRUE(lives().StartGame());
  // The restart drops the manager, so lives() is asked again and no reference is kept across it.
  // The 1800 s then earn exactly one life, and a full new wait begins.
  restart();
  clock.advance(1800);
  EXPECT_EQ(PlayerData::NumberOfLives(), 3) << "nothing recomputed before the manager exists";
  lives();
  EXPECT_EQ(PlayerData::NumberOfLives(), 4);
  EXPECT_EQ(lives().GetTimeTillNextLifeString(), "30:00");
}

// The caller passes the format. Fractions are cut off (59.9 gives 00:59), negative times show as
// zero, 3600 s in the minute format stay 60:00, and hours may grow past two digits: 360000 s are
// 100 hours.
TEST(LifeTimeText, FormatsMinutesUpToAnHourThenHours) {
  struct Case {
    float seconds;
    std::string_view format;
    const char* text;
  };
  const Case cases[] = {
      {3600.0f, LifeMechanism::timeFormat, "60:00"},
      {3601.0f, LifeMechanism::hourTimeFormat, "01:00:01"},
      {1400.0f, LifeMechanism::timeFormat, "23:20"},
      {59.9f, LifeMechanism::timeFormat, "00:59"},
      {0.0f, LifeMechanism::timeFormat, "00:00"},
      {-3.0f, LifeMechanism::timeFormat, "00:00"},
      {360000.0f, LifeMechanism::hourTimeFormat, "100:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(LifeMechanism::FloatToTime(c.seconds, c.format), c.text) << c.seconds;
  EXPECT_THROW(LifeMechanism::FloatToTime(1, "mm"), std::logic_error);
}

}  // namespace
}  // namespace zibbo
