// The app's start-up in the sliding menu, through the real scene on the faked device: the menu
// mode and its hand-over to the title screen, the bounded wait for the remote settings, the
// privacy opt-in, the services, a new player's first game, the persistent objects and the music
// of a fresh install.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClipRegistry.h"
#include "engine/AudioSource.h"
#include "engine/SilentAudioBackend.h"
#include "frontend/SlidingMenuWorld.h"
#include "frontend/panels/RateUsMessage.h"
#include "frontend/startup/MainSlidingMenuManager.h"
#include "frontend/startup/PersistentObjects.h"
#include "gameplay/modes/GameSetup.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "online/links/DynamicLinkManager.h"
#include "services/FakeMessaging.h"
#include "store/PlayerPrefsEx.h"
#include "ui/HorizontalScrollSnap.h"
#include "ui/UiButton.h"

namespace zibbo {
namespace {

using test::SlidingMenuWorld;
using SlidingMenuStartUp = SlidingMenuWorld;

// Menu mode -----------------------------------------------------------------------------------

TEST_F(SlidingMenuStartUp, TheMenuModeStaysOrHandsOverToTheTitleScreenAndIsReported) {
  // The first four flags are what the menu finds at its start. Of the others, stays tells which
  // scene is left, savedAfter the mode in the store, and written whether the start wrote that
  // mode.
  struct Case {
    const char* what;
    bool storyQuestEnabled, savedMode, newPlayer, migration;
    bool stays, savedAfter, written;
  };
  // While the story quest is enabled, being a new player or having migration on switches the mode
  // on, and a known player without migration goes to the title screen with nothing written. Once
  // it is switched off remotely, migration and a new player no longer count, and the mode is
  // written even where it was off already, as in the last case.
  const std::vector<Case> cases = {
      {"in the story quest already", true, true, false, false, true, true, false},
      {"in it already, a new player", true, true, true, false, true, true, false},
      {"a new player", true, false, true, false, true, true, true},
      {"a known player, migration on", true, false, false, true, true, true, true},
      {"a known player", true, false, false, false, false, false, false},
      {"switched off remotely", false, true, false, false, false, false, true},
      {"switched off, a new player", false, false, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHooks::resetAll();
    remote.setActiveValue("StoryQuestEnabled", c.storyQuestEnabled ? "true" : "false");
    remote.setActiveValue("MigrateToStoryQuestEnabled", c.migration ? "true" : "false");
    PlayerData::setUsingStoryQuestMode(c.savedMode);
    // An empty stored version stands for a player who has not run the app yet; the current version
    // makes a known one.
    PlayerData::setVersion(c.newPlayer ? "" : DeviceInfo::appVersion());
    // Taken after the saved mode is set up, so that write is not mistaken for one made by the
    // menu.
    const int writes = memory.writesOf("storyQuestMode");
    analytics.clear();
    enterMenu();
    frames(3);  // a new player's wait, then the hand-over's frame
    EXPECT_EQ(PlayerData::UsingStoryQuestMode(), c.savedAfter);
    EXPECT_EQ(memory.writesOf("storyQuestMode") > writes, c.written);
    // Exactly one of the two scenes may be left: a hand-over also has to take the sliding menu
    // down.
    EXPECT_EQ(world->findScene(TitleScene::kName) != nullptr, !c.stays);
    EXPECT_EQ(world->findScene(MainSlidingMenuScene::kName) != nullptr, c.stays);
    EXPECT_EQ(analytics.userProperty("app_mode").value_or(""), c.savedAfter ? "story_quest" : "title_manager");
  }
}

// The remote settings' wait ---------------------------------------------------------------------

TEST_F(SlidingMenuStartUp, OnlyTheFirstEntryAfterAnInstallWaitsAndReportsHowTheFetchEnded) {
  struct Case {
    const char* what;
    bool installed;
    int fetchEndsAfter;  // frames; -1 never
    int coveredFrames;
    const char* report;  // none when empty
  };
  // The wait gives up after 600 frames, or ends just after a fetch that finishes at 150. A later
  // entry does not wait at all, although its fetch is held as well, and reports neither event.
  const std::vector<Case> cases = {
      {"a fetch that never ends", true, -1, 600, "RC_timed_out_first_run"},
      {"a fetch ending after 150 frames", true, 150, 151, "RC_succeeded_first_run"},
      {"a later entry", false, -1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHooks::resetAll();
    analytics.clear();
    PlayerData::setVersion(c.installed ? "" : DeviceInfo::appVersion());
    // Set before the scene loads, so a fetch started by the entry stays open until the loop lets
    // it finish.
    remote.holdFetches(true);
    world->LoadSceneNow(MainSlidingMenuScene::kName);
    int frame = 0;
    // The limit lies above the 600 frames of the time-out. A menu that stays covered leaves the
    // loop with frame at 700, and 699 then fails the check below instead of the test hanging.
    while (frame < 700) {
      if (frame == c.fetchEndsAfter) remote.completeHeldFetches();
      frames(1);
      ++frame;
      // A menu uncovered by its first frame leaves here with frame at 1, which the check below
      // reads as 0 covered frames.
      if (!covered()) break;
    }
    // The frame that ends the wait uncovers the menu; one frame either way.
    EXPECT_NEAR(frame - 1, c.coveredFrames, 1);
    EXPECT_TRUE(manager().servicesStarted());
    // An empty report matches neither name, so for a later entry both counts have to be 0.
    for (const char* event : {"RC_timed_out_first_run", "RC_succeeded_first_run"})
      EXPECT_EQ(analytics.eventCount(event), std::string(event) == c.report ? 1u : 0u) << event;
    // Lets the fetch that a case left open finish here, so that it cannot end in the middle of the
    // next one.
    remote.holdFetches(false);
    remote.completeHeldFetches();
    pump();
  }
}

// The opt-in, the services and the first game ----------------------------------------------------

TEST_F(SlidingMenuStartUp, BeforeTheOptInNothingStartsAndTwoPlaysStartEverythingOnce) {
  freshInstall();
  enterMenu();
  frames(2);
  ASSERT_TRUE(optInShows());
  EXPECT_TRUE(covered());
  EXPECT_EQ(push.messageReceivedHandlerCount(), 0u);
  EXPECT_EQ(DynamicLinkManager::instance().DynamicLinkReceived.handlerCount(), 0u);
  EXPECT_EQ(RealTimeDatabaseManager::instance().OnRealTimeDatabaseGoodieHandleDeeplinkEventHandlerCount(), 0u);
  EXPECT_TRUE(ads.calls().empty()) << "the ad manager was made";
  // A collection switch that was not set at all counts as off here.
  EXPECT_FALSE(analytics.collectionEnabled().value_or(false));
  // The component exists before the opt-in but is disabled. The pointer is kept to check that the
  // same one is enabled afterwards.
  AnalyticsComponent* analyticsComponent = manager().persistentObjects->analyticsComponent();
  ASSERT_NE(analyticsComponent, nullptr);
  EXPECT_FALSE(analyticsComponent->enabled());
  EXPECT_EQ(recordWrites(), 0u);
  EXPECT_FALSE(PlayerData::AcceptedPrivacyPolicy());

  // Two presses in one frame, before the panel has gone.
  optInPlay().onClick().Invoke();
  // The event is raised twice with no frame between, so the panel has had no chance to go away. If
  // the second press started things again, the counts below would be 2: handlers, record writes
  // and ad initialisations.
  optInPlay().onClick().Invoke();
  pump();
  EXPECT_TRUE(PlayerData::AcceptedPrivacyPolicy());
  EXPECT_FALSE(optInShows());
  EXPECT_EQ(push.messageReceivedHandlerCount(), 1u);
  EXPECT_EQ(recordWrites(), 1u);
  const auto calls = ads.calls();
  // The calls are recorded as text with their arguments, so the initialisation is found by how it
  // begins.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("init("); }), 1);
  EXPECT_TRUE(analyticsComponent->enabled());
  EXPECT_TRUE(analytics.collectionEnabled().value_or(false));
  frames(3);
  EXPECT_EQ(gameLoads, 1);
  // The frames that load the game add no further write to the one made at the opt-in.
  EXPECT_EQ(recordWrites(), 1u);
}

TEST_F(SlidingMenuStartUp, ANewPlayerGoesStraightIntoTheStoryQuestAndTheNextStartOpensHome) {
  freshInstall();
  enterMenu();
  frames(2);
  ASSERT_TRUE(optInShows());
  // Everything up to the next frames() call is checked inside the press: the tutorial is marked as
  // started before the game scene has loaded.
  optInPlay().Press();
  EXPECT_TRUE(covered()) << "the splash stays up while the game loads";
  EXPECT_TRUE(PlayerData::startedTutorial());
  frames(2);
  EXPECT_EQ(gameLoads, 1);
  // The choice of game travels to the game scene in static fields, so it can be read here although
  // "Game" is only a counter.
  EXPECT_EQ(GameSetup::gameMode, GameModeEnum::StoryQuest);
  EXPECT_EQ(GameSetup::difficulty, DifficultyEnum::Easy);
  EXPECT_EQ(GameSetup::zibboSet, ZibboSet::New);

  // The next start of the app: the same store, a new run.
  world.reset();
  // The old world is destroyed first, then the static state and the queued work are cleared, so
  // nothing of the first run acts in the second. The store is left alone, which is what makes this
  // a later start.
  ResetHooks::resetAll();
  queue.clear();
  world = std::make_unique<World>(&clock);
  world->input().screenWidth = 540;
  world->input().screenHeight = 960;
  world->registerScene(MainSlidingMenuScene::kName, &MainSlidingMenuScene::Build);
  // A new world knows no scenes, so they are registered again. gameLoads goes on from the first
  // run, and for that reason the check below expects 1 and not 0.
  world->registerScene("Game", [this](Scene&) { ++gameLoads; });
  enterMenu();
  EXPECT_FALSE(covered()) << "a later start uncovers the menu at once";
  // The persistent objects were made earlier in the same start callbacks.
  ASSERT_NE(manager().persistentObjects->analyticsComponent(), nullptr);
  EXPECT_TRUE(manager().persistentObjects->analyticsComponent()->enabled());
  EXPECT_FALSE(optInShows());
  frames(3);
  EXPECT_EQ(gameLoads, 1) << "the first game comes once";
  EXPECT_EQ(the<HorizontalScrollSnap>().CurrentPage(), 2);
}

TEST_F(SlidingMenuStartUp, ThePersistentObjectsAreMadeOnceAndEnabledOnlyByTheEntryThatMadeThem) {
  freshInstall();
  enterMenu();
  frames(2);
  ASSERT_TRUE(optInShows());
  AnalyticsComponent* analytics = manager().persistentObjects->analyticsComponent();
  ASSERT_NE(analytics, nullptr);
  EXPECT_FALSE(analytics->enabled());
  GameObject* playerData = world->Find(PlayerData::OBJECT_NAME, FindInactive::Include);
  ASSERT_NE(playerData, nullptr);
  // The analytics component sits on the same object as PlayerData, so whatever keeps that object
  // across scenes keeps both.
  EXPECT_EQ(&analytics->gameObject(), playerData);
  EXPECT_NE(playerData->GetComponent<PlayerData>(), nullptr);

  // Another scene before the opt-in: "Player Data" stays all the same.
  world->LoadScene(TitleScene::kName);
  frames(1);
  // Comparing the pointer shows that the object itself survived; one made anew under the same name
  // would not do.
  EXPECT_EQ(world->Find(PlayerData::OBJECT_NAME, FindInactive::Include), playerData);

  // A second entry in the run makes nothing, and so enables nothing.
  enterMenu();
  // This entry found the objects already there and made none, so it holds no analytics component,
  // and accepting the opt-in below has nothing to enable.
  EXPECT_EQ(manager().persistentObjects->analyticsComponent(), nullptr);
  EXPECT_EQ(count(PlayerData::OBJECT_NAME), 1u);
  EXPECT_EQ(count(AudioManager::kObjectName), 1u);
  optInPlay().Press();
  frames(1);
  EXPECT_FALSE(analytics->enabled()) << "the entry that made it is gone";
}

TEST_F(SlidingMenuStartUp, AFreshInstallPlaysItsMusicOnceTheProfileIsPrepared) {
  AudioClipRegistry clips;
  // The clips and the silent backend are put in place for the length of this test, before the
  // world that will use them is built again.
  ScopedService<AudioClipRegistry> clipsGuard(&clips);
  for (const char* track : {"music01", "music02"}) clips.add(AudioClip::tone(track, 220.0f, 4.0f));
  SilentAudioBackend sound;
  ScopedService<AudioBackend> soundGuard(&sound);
  freshInstall();
  // The audio manager of this run comes with the start scene.
  world.reset();
  // The world that the fixture set up is older than the clips and the backend, so a new one is
  // built for its audio manager to find them.
  ResetHooks::resetAll();
  world = std::make_unique<World>(&clock);
  world->input().screenWidth = 540;
  world->input().screenHeight = 960;
  world->registerScene(MainSlidingMenuScene::kName, &MainSlidingMenuScene::Build);
  enterMenu();
  // Counts the playing tracks over the whole list, so two playing at once would show as 2.
  const auto playing = [] {
    std::size_t n = 0;
    for (const Ref<AudioSource>& track : AudioManager::ins()->musicTracks) n += track->isPlaying() ? 1 : 0;
    return n;
  };
  ASSERT_NE(AudioManager::ins(), nullptr);
  // The menu is up, but the start values of the profile are not written yet. That happens within
  // the next three frames, and the music follows.
  EXPECT_FALSE(PlayerData::PrepareDataStoreCalledOnce);
  EXPECT_EQ(playing(), 0u) << "music reads off before the profile's start values";
  frames(3);
  EXPECT_TRUE(PlayerData::PrepareDataStoreCalledOnce);
  EXPECT_TRUE(PlayerData::musicActive());
  EXPECT_EQ(playing(), 1u);
  // The world belongs to the fixture and would outlive the clips and the backend, which are local.
  // It is taken down here while both still exist.
  world.reset();
}

// The title screen after a hand-over ---------------------------------------------------------

TEST_F(SlidingMenuStartUp, AfterAHandOverTheTitleScreenStartsTheFirstGameAndShowsThePrompts) {
  // The first three flags prepare the store. The last two tell what the title screen does: start
  // the first game, or show the rate-us prompt.
  struct Case {
    const char* what;
    bool accepted, knownPlayer, rateUsDue;
    bool tutorial, rateUs;
  };
  const std::vector<Case> cases = {
      {"an empty store", false, false, false, true, false},
      {"accepted, no player yet", true, false, false, true, false},
      {"a known player with a due prompt", true, true, true, false, true},
  };
  world->registerScene(TitleScene::kName, &TitleScene::Build);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHooks::resetAll();
    freshInstall();
    // The fixture's counter runs on from case to case, so it is set back to 0 for the check below.
    gameLoads = 0;
    // With the story quest switched off, each case is handed over to the title screen.
    remote.setActiveValue("StoryQuestEnabled", "false");
    if (c.accepted) PlayerData::setAcceptedPrivacyPolicy(true);
    if (c.knownPlayer) {
      // A known player needs an id, a version and a started tutorial. The second case has the
      // opt-in alone and still gets the first game.
      PlayerPrefsEx::SetString("userId", "6a1c0b1e-0000-4000-8000-000000000001");
      PlayerData::setVersion(DeviceInfo::appVersion());
      PlayerData::setStartedTutorial(true);
    }
    if (c.rateUsDue) {
      PlayerData::setActiveDaysCount(40);
      PlayerData::setLastRateUsFlowDate(DateTime::fromParts(2025, 1, 1, 0, 0, 0));
    }
    // The set-up above writes this date itself, so the count is taken after it.
    const int rateUsWrites = memory.writesOf("lastRateUsFlowDate");
    enterMenu();
    settle(12);
    // Accepted cases go straight on. The others stop at the opt-in until Play is pressed on the
    // title screen, and their first game comes after that.
    if (!c.accepted) {
      ASSERT_NE(world->findScene(TitleScene::kName), nullptr);
      ASSERT_TRUE(active(title().PrivacyPolicyAndEULAPanel)) << "the title screen asks again";
      title().OnPrivacyPolicyPlayButtonPressed();
      settle(3);
    }
    EXPECT_EQ(gameLoads, c.tutorial ? 1 : 0) << "one first game, the title screen's";
    if (c.tutorial) {
      // Tutorial with the Child difficulty is the title screen's first game; the sliding menu's
      // would be the story quest on Easy.
      EXPECT_EQ(GameSetup::gameMode, GameModeEnum::Tutorial);
      EXPECT_EQ(GameSetup::difficulty, DifficultyEnum::Child);
    } else {
      ASSERT_NE(world->findScene(TitleScene::kName), nullptr);
      EXPECT_EQ(active(title().rateUsMessagePanel), c.rateUs);
    }
    // The date is written once when the prompt shows, so the menu that handed over did not use the
    // prompt up before the title screen.
    EXPECT_EQ(memory.writesOf("lastRateUsFlowDate") - rateUsWrites, c.rateUs ? 1 : 0);
  }
}

}  // namespace
}  // namespace zibbo
