// The link action "load_game": a game described by a link is written whole and opened, or, when
// any rule is broken, nothing is written and the panel says "OOPS!!!".
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "gameplay/modes/GameSetup.h"
#include "online/LinkWorld.h"
#include "online/links/DescribedGame.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {
namespace {

using P = PlayerPrefsEx;

// Three rows of pieces under the ceiling, the rest empty.
const std::string kBoard =
    "123456789"
    "12;4:6712"
    "345671234" +
    std::string(117 - 27, '0');

// Sends "load_game" links through the same entry point as real links and checks the stored
// preferences, the panel and the number of times the game scene opens. Each link starts from one
// valid Classic game, and a case changes or removes single parameters, so that its outcome depends
// on that change alone. Refused links must leave the store untouched; accepted ones must store
// every value, given or filled in. The preferences and the load counter last for a whole test, so
// cases within one test see what earlier ones left.
class DescribedGameLink : public test::LinkWorld {
 protected:
  DescribedGameLink() {
    world->registerScene("Game", [this](Scene&) { ++gameLoads; });
  }

  // A valid link of the Classic mode, with `extra` pairs replacing or adding to it.
  LinkParameters game(const LinkParameters& extra = {}) const {
    LinkParameters p{{"url_type", "load_game"},
                     {"board", kBoard},
                     {"zibboInGun", "1"},
                     {"zibboOnDeck", "zibbo_type_krel"},
                     {"options.difficulty", "Medium"},
                     {"options.inGameDifficulty", "2"},
                     {"options.mode", "classic"},
                     {"boardRand", "11"},
                     {"zibboRand", "22"},
                     {"lobRand", "33"},
                     {"moodRand", "44"}};
    // Replaces a key that is already there, which a plain insert would leave alone: {"zibboInGun",
    // "0"} overrides the "1" above, while {"puzzleNumber", "19"} is added.
    for (const auto& [key, value] : extra) p.insert_or_assign(key, value);
    return p;
  }
  void load(const LinkParameters& p) {
    VRXUtils::handleDeepLink(p, panel.get(), false, false, true);
    // Runs one frame before the checks look at the scene and the panel.
    frames(1, 0.02f);
  }

  int gameLoads = 0;
};

TEST_F(DescribedGameLink, ALinkThatBreaksARuleWritesNothing) {
  // One broken rule. A key given an empty value in `changes` is still present in the link, whereas
  // `dropped` removes it altogether.
  struct Case {
    std::string name;
    LinkParameters changes;
    std::string dropped;  // a key taken out of the link
  };
  // Each row breaks one rule and keeps the rest intact. The stray code, for example, replaces the
  // first cell, so the board still has 117 characters and cannot be refused for its length.
  // Puzzles 18 and 37 lie just outside the range for Easy, whose ends, 19 and 36, are accepted in
  // the next test.
  const Case cases[] = {
      {"a board of 116 cells", {{"board", kBoard.substr(1)}}, ""},
      {"a board with a stray code", {{"board", "x" + kBoard.substr(1)}}, ""},
      {"no board", {}, "board"},
      {"sets other than 0 and 1", {{"boardZibboSet", "2" + std::string(116, '0')}}, ""},
      {"moods that are not digits", {{"boardZibboMood", ":" + std::string(116, '5')}}, ""},
      {"starters of the wrong length", {{"boardStarterZibbo", std::string(118, '1')}}, ""},
      {"no piece in the launcher", {{"zibboInGun", "0"}}, ""},
      {"the end marker in the launcher", {{"zibboOnDeck", "ZIBBO_TYPE_MAX"}}, ""},
      {"a piece that does not exist", {{"zibboInGun", "13"}}, ""},
      {"no next piece", {}, "zibboOnDeck"},
      {"no difficulty", {{"options.difficulty", ""}}, ""},
      {"an unknown difficulty", {{"options.inGameDifficulty", "Impossible"}}, ""},
      {"the mode Max", {{"options.mode", "max"}}, ""},
      {"the mode by a number past the modes", {{"options.mode", "6"}}, ""},
      {"no generator state", {}, "lobRand"},
      {"puzzle 18 on Easy",
       {{"options.mode", "puzzle"}, {"options.inGameDifficulty", "Easy"}, {"puzzleNumber", "18"}},
       ""},
      {"puzzle 37 on Easy",
       {{"options.mode", "puzzle"}, {"options.inGameDifficulty", "Easy"}, {"puzzleNumber", "37"}},
       ""},
      {"a puzzle without its number", {{"options.mode", "Puzzle"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkParameters p = game(c.changes);
    if (!c.dropped.empty()) p.erase(c.dropped);
    // The row before left the panel open; without closing it, showing() could be true without this
    // link having done anything.
    panel->closeCongratsPanel();
    load(p);
    EXPECT_TRUE(showing());
    EXPECT_EQ(title(), "OOPS!!!");
    EXPECT_EQ(description(), "Something went wrong.");
    EXPECT_FALSE(P::HasKey("saveGameValid"));
    // The rows share one store, so a board written by any earlier row would be noticed here as
    // well.
    EXPECT_FALSE(P::HasKey("board"));
    EXPECT_EQ(gameLoads, 0);
  }
}

TEST_F(DescribedGameLink, AValidLinkWritesTheWholeGameAndOpensIt) {
  // Set to the opposite of what is expected, so that the check below proves that the load clears
  // it.
  PlayerData::setNoGameplayManagerArray(true);
  const int flushes = memory.flushes;
  load(game({{"energy", "0.25"}, {"zibboSetInGun", "classic"}, {"boardStarterZibbo", std::string(117, '0')}}));
  EXPECT_FALSE(showing());
  EXPECT_EQ(gameLoads, 1);
  // All values of the game go out in a single flush.
  EXPECT_EQ(memory.flushes - flushes, 1);
  EXPECT_TRUE(P::GetBool("saveGameValid"));
  EXPECT_FALSE(PlayerData::noGameplayManagerArray());
  EXPECT_EQ(P::GetString("board"), kBoard);
  // The link names no sets, so every cell gets set 1. The launcher's piece shows the difference:
  // "classic" is stored as 0, while the next piece, whose set is not given, gets 1.
  EXPECT_EQ(P::GetString("boardZibboSet"), std::string(117, '1'));
  EXPECT_EQ(P::GetString("boardStarterZibbo"), std::string(117, '0'));
  EXPECT_EQ(P::GetString("boardZibboMood").size(), 117u);
  EXPECT_EQ(P::GetInt("zibboInGun"), 1);
  // The link gave this piece by name, in small letters, and the launcher's piece by number; both
  // are stored as numbers.
  EXPECT_EQ(P::GetInt("zibboOnDeck"), 6);
  EXPECT_EQ(P::GetInt("zibboSetInGun"), 0);
  EXPECT_EQ(P::GetInt("zibboSetOnDeck"), 1);
  EXPECT_FLOAT_EQ(P::GetFloat("energy"), 0.25f);
  EXPECT_EQ(P::GetInt("options.difficulty"), 2);
  EXPECT_EQ(P::GetInt("options.mode"), 0);
  // A Classic link carries no puzzle number, and 1 is stored in its place.
  EXPECT_EQ(P::GetInt("puzzleNumber"), 1);
  EXPECT_EQ(P::GetInt("boardRand"), 11);
  EXPECT_EQ(P::GetInt("moodRand"), 44);
  EXPECT_EQ(P::GetInt("statScore"), 0);
  EXPECT_FALSE(P::GetBool("GameSetup.isGameOfTheday"));
  EXPECT_EQ(GameSetup::gameMode, GameModeEnum::Classic);
  // Comes from "options.inGameDifficulty", given as "2", which is the number that "Medium" was
  // stored as above.
  EXPECT_EQ(GameSetup::difficulty, DifficultyEnum::Medium);
  EXPECT_TRUE(GameSetup::resume);

  struct Case {
    std::string name;
    LinkParameters changes;
    std::string key;
    std::int32_t stored;
  };
  // Names are read in any case and with spaces around them, and a number serves as well: "1" means
  // Easy in the second row. An unreadable set does not refuse the link but falls back to 1.
  const Case accepted[] = {
      {"puzzle 19 on Easy",
       {{"options.mode", "puzzle"}, {"options.inGameDifficulty", "Easy"}, {"puzzleNumber", "19"}},
       "puzzleNumber",
       19},
      {"puzzle 36 on Easy",
       {{"options.mode", "PUZZLE"}, {"options.inGameDifficulty", "1"}, {"puzzleNumber", "36"}},
       "puzzleNumber",
       36},
      {"Classic in capitals", {{"options.mode", "CLASSIC"}}, "options.mode", 0},
      {"a piece by its name", {{"zibboInGun", " ZIBBO_TYPE_JOKER "}}, "zibboInGun", 11},
      {"an unreadable set falls back", {{"zibboSetOnDeck", "golden"}}, "zibboSetOnDeck", 1},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.name);
    // The valid link above already counted one load.
    gameLoads = 0;
    load(game(c.changes));
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(P::GetInt(c.key), c.stored);
  }
  // Energy outside 0 to 1, or not in plain decimal form, is stored as 0 and not moved to the
  // nearest limit: "1.5" gives 0, not 1. "1e-2" would be within range, but its exponent form is
  // not accepted.
  for (const char* energy : {"1.5", "nan", "inf", "-0.5", "1e-2", "0,5", ""}) {
    SCOPED_TRACE(energy);
    load(game({{"energy", energy}}));
    EXPECT_EQ(P::GetFloat("energy"), 0.0f);
  }
  // The upper limit itself is allowed.
  load(game({{"energy", "1"}}));
  EXPECT_EQ(P::GetFloat("energy"), 1.0f);
}

TEST_F(DescribedGameLink, MissingStatesAndMoodsComeFromTheLocalClock) {
  // 09:30 local time, five hours behind UTC.
  clock.setUtcNow(DateTime::fromParts(2026, 1, 15, 14, 30, 0, 0, DateTimeKind::Utc));
  // 14:30 UTC less five hours gives the local 09:30. The clock must be set before the link is
  // loaded, since the seed is taken from it.
  clock.setUtcOffsetSeconds(-5 * 3600);
  EXPECT_EQ(DescribedGame::ClockSeed(clock.localNow()), 2359934976u);
  // An empty state and an unreadable one are treated alike. A key that is missing altogether
  // refuses the link, as the row "no generator state" shows.
  load(game({{"lobRand", ""}, {"zibboRand", "twelve"}}));
  // The seed above, stored as a signed 32-bit number: 2359934976 - 4294967296 = -1935032320. Both
  // replaced states get the same value.
  EXPECT_EQ(P::GetInt("lobRand"), -1935032320);
  EXPECT_EQ(P::GetInt("zibboRand"), -1935032320);
  // The link gives no moods, so they are generated. With the clock fixed the sequence is too, and
  // a change in the seed or in the order of the draws would show here.
  EXPECT_EQ(P::GetString("boardZibboMood").substr(0, 20), "66935966676067330550");
  EXPECT_EQ(P::GetString("boardZibboMood").find_first_not_of("035679"), std::string::npos);
}

}  // namespace
}  // namespace zibbo
