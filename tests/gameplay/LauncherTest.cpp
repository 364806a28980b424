// The launcher's pieces, its danger bar and the boosters used in play.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "PlayDriver.h"
#include "engine/SpriteRenderer.h"
#include "frontend/AudioClipExtension.h"
#include "profile/GameInventory.h"

namespace zibbo::testing {
namespace {

using D = DifficultyEnum;
using G = GameModeEnum;
using S = ZibboStateEnum;
using T = ZibboTypeEnum;
using Rows = std::vector<std::string>;

// Digits 1 to 7 all occur here, so a type drawn from that range matches a piece on the board at
// the first try. Tests that count draws or want an unrestricted board rely on this.
const Rows kAllTypes = {"123456712", "234567123"};

// Base fixture for the launcher tests. The helpers act on the current round, so a test sets mode
// and script state first and then calls startRound, which creates the first two pieces under those
// settings.
class Launcher : public PlayTest {
 protected:
  // A new next piece, the old one discarded; its type.
  T nextOnDeck() {
    // The old piece is destroyed while zibboOnDeck still points to it, because the next call
    // refills that slot. The null check lets the helper run with an empty slot as well.
    if (Zibbo* old = gun().zibboOnDeck.get()) old->Destroy();
    gun().createNewOnDeckZibbo();
    return gun().zibboOnDeck->type;
  }
  // Both difficulty fields are kept equal, so a test gets the same rules whichever of the two the
  // launcher reads.
  void setMode(G mode, D difficulty) {
    gm->options().mode = mode;
    gm->options().difficulty = gm->options().inGameDifficulty = difficulty;
  }
  // The warning sound is a loop, so tests look it up by its clip and ask for its playing state and
  // volume instead of searching the history of played sounds.
  static auto warnClip() { return AudioManager::clip(&AudioManager::redPlasmaWarn); }
};

// New pieces ----------------------------------------------------------------------------------

TEST_F(Launcher, NewPiecesMatchATypeStillOnTheBoard) {
  // Puzzle rolls no magic pieces, as the MagicChance table shows, so all 50 pieces come from the
  // type draw. Tobb is the only type on this board, which means any other number drawn has to be
  // thrown away and drawn again.
  setMode(G::Puzzle, D::Easy);
  startRound(11u, {"333333333", "3.3.3.3.3"});
  EXPECT_EQ(gun().zibboNextToFire->type, T::ZIBBO_TYPE_TOBB);
  EXPECT_EQ(gun().zibboNextToFire->state, S::ZIBBO_STATE_IN_GUN);
  EXPECT_EQ(gun().zibboOnDeck->state, S::ZIBBO_STATE_ON_DECK);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(nextOnDeck(), T::ZIBBO_TYPE_TOBB);
}

// None of these pieces has a type in the drawn range, so no draw could match. The reference
// generator starts from the same seed and repeats the expected draws: the first is dropped and the
// second kept. Equal seeds at the end show that exactly two numbers were used, which matters
// because later pieces depend on the same sequence.
TEST_F(Launcher, ABoardOfOnlySkullsAndMagicTakesTheSecondDraw) {
  startRound(11u, {"888R88W88"});
  SeededRand reference(playfield->zibboRand.seed());
  reference.nextIntRange(1, 7);
  const auto expected = static_cast<T>(reference.nextIntRange(1, 7));
  EXPECT_EQ(gun().getValidNewZibboType(), expected);
  EXPECT_EQ(playfield->zibboRand.seed(), reference.seed());
}

// The retry loop has an upper limit, so flags that no draw can satisfy still end in a piece.
TEST_F(Launcher, AfterAThousandFailedDrawsTheLastIsKept) {
  // Nothing hangs, yet the presence flags still name a skull: no draw can match.
  startRound(11u, {});
  // The flags are written by hand after startRound to disagree with the empty board. A board
  // really holding only skulls would take the short path of the test above.
  board().typesPresentOnBoard.fill(false);
  board().typesPresentOnBoard[static_cast<std::size_t>(toInt(T::ZIBBO_TYPE_DULLBONE))] = true;
  SeededRand reference(playfield->zibboRand.seed());
  std::int32_t last = 0;
  // Replays the full limit and keeps only the last number, which is the type the launcher must
  // settle for.
  for (int i = 0; i < 1000; ++i) last = reference.nextIntRange(1, 7);
  EXPECT_EQ(gun().getValidNewZibboType(), static_cast<T>(last));
  EXPECT_EQ(playfield->zibboRand.seed(), reference.seed()) << "no draw after the 1000th";
}

struct MagicCase {
  const char* what;
  G mode;
  D difficulty;
  float lowest, highest;  // share of magic next pieces
  int floatsPerPiece;     // draws besides the type's one
};

class MagicChance : public Launcher, public ::testing::WithParamInterface<MagicCase> {};

// Checks two things for each mode: how often magic pieces come up, and how many random numbers an
// ordinary piece uses. The second keeps the piece sequence reproducible from a seed, since one
// extra draw would shift all the pieces after it.
TEST_P(MagicChance, ByModeAndDifficulty) {
  const MagicCase& c = GetParam();
  setMode(c.mode, c.difficulty);
  gm->tutorialObject().phase = 1;  // no scripted pieces
  startRound(2024u, kAllTypes);
  constexpr int kPieces = 3000;
  int magic = 0;
  for (int i = 0; i < kPieces; ++i) {
    // Copies the seed before the piece is made, so each piece is checked from its own starting
    // point and a wrong count cannot carry over into the next one.
    SeededRand reference(playfield->zibboRand.seed());
    const T type = nextOnDeck();
    EXPECT_FALSE(gun().zibboNextToFire->isMagic()) << "the starting piece is never magic";
    if (!Zibbo::IsMagic(type)) {
      // The order is part of the check: first the integer for the type, then the float of the
      // magic roll, if the mode makes one. Magic pieces are left out and only counted for the
      // share.
      reference.nextIntRange(1, 7);
      for (int k = 0; k < c.floatsPerPiece; ++k) reference.nextFloat();
      // An assertion rather than an expectation, so a wrong draw count stops the case at the first
      // piece instead of reporting thousands of failures.
      ASSERT_EQ(playfield->zibboRand.seed(), reference.seed()) << c.what << ": draws of piece " << i;
    }
    magic += Zibbo::IsMagic(type) ? 1 : 0;
  }
  const float share = static_cast<float>(magic) / kPieces;
  EXPECT_GE(share, c.lowest) << c.what;
  EXPECT_LE(share, c.highest) << c.what;
}

// The chance falls from Child to Medium and is gone on Hard and Evil, yet those still use up a
// float. Puzzle is the one row without a float, so its sequence differs from the others for the
// same seed.
INSTANTIATE_TEST_SUITE_P(
    Table, MagicChance,
    ::testing::Values(MagicCase{"Classic on Child: one in ten", G::Classic, D::Child, 0.08f, 0.12f, 1},
                      MagicCase{"Time Attack on Child", G::TimeAttack, D::Child, 0.08f, 0.12f, 1},
                      MagicCase{"Classic on Easy", G::Classic, D::Easy, 0.045f, 0.075f, 1},
                      MagicCase{"Classic on Medium", G::Classic, D::Medium, 0.02f, 0.04f, 1},
                      MagicCase{"Classic on Hard: none", G::Classic, D::Hard, 0.0f, 0.0f, 1},
                      MagicCase{"Classic on Evil: none", G::Classic, D::Evil, 0.0f, 0.0f, 1},
                      MagicCase{"Puzzle: none, and no float drawn", G::Puzzle, D::Child, 0.0f, 0.0f, 0},
                      MagicCase{"Tutorial: a float drawn, none magic", G::Tutorial, D::Child, 0.0f, 0.0f, 1}));

// The saved fields must be filled before startRound, which reads them in place of drawing. The two
// pieces get different types and different sets, so a mix-up between gun and deck would show.
TEST_F(Launcher, AResumedGameStartsWithTheSavedPieces) {
  gm->continuing = true;
  playfield->savedZibboTypeInGun = T::ZIBBO_TYPE_JOKER;
  playfield->savedZibboSetInGun = ZibboSet::New;
  playfield->savedZibboTypeOnDeck = T::ZIBBO_TYPE_WILDCARD;
  playfield->savedZibboSetOnDeck = ZibboSet::Classic;
  setMode(G::Classic, D::Hard);
  startRound(5u, {"555555555"});
  EXPECT_EQ(gun().zibboNextToFire->type, T::ZIBBO_TYPE_JOKER);
  EXPECT_EQ(gun().zibboNextToFire->zibboSet, ZibboSet::New);
  EXPECT_EQ(gun().zibboOnDeck->type, T::ZIBBO_TYPE_WILDCARD);
  EXPECT_EQ(gun().zibboOnDeck->zibboSet, ZibboSet::Classic);
  EXPECT_FALSE(gun().firstZibboGottenOnDeck);
  // Only Wumos are on the board and Hard rolls no magic, so the first piece after the saved two
  // can only be a Wumo.
  EXPECT_EQ(nextOnDeck(), T::ZIBBO_TYPE_WUMO) << "later pieces follow the rules";
}

// The flag works once: making the rock clears it, and the following piece is drawn from the board
// again.
TEST_F(Launcher, TheContinueOffersRockIsTheNextNewPiece) {
  setMode(G::Classic, D::Hard);
  startRound(5u, {"555555555"});
  gun().nextZibboOnDeckIsBomb = true;
  EXPECT_EQ(nextOnDeck(), T::ZIBBO_TYPE_ROCK);
  EXPECT_FALSE(gun().nextZibboOnDeckIsBomb);
  EXPECT_EQ(nextOnDeck(), T::ZIBBO_TYPE_WUMO);
}

TEST_F(Launcher, TheNextPieceMovesInOverSixStepsAfterAShot) {
  setMode(G::Classic, D::Hard);
  startRound(5u, {"555555555"});
  // Kept as a raw pointer to show that the same piece moves from deck to gun, not a copy of it.
  Zibbo* next = gun().zibboOnDeck.get();
  gun().fireZibbo();
  EXPECT_EQ(gun().deckToGunFrameCounter, Gun::DECK_TO_GUN_FRAMES);
  // The gun slot stays empty until the move ends, so code that runs in between must not expect a
  // piece there.
  EXPECT_FALSE(gun().zibboNextToFire);
  // At 10 frames a second every frame ends one step.
  for (int i = 0; i < 5; ++i) gun().UpdateGun(0.1f);
  // Five of the six steps are done. The piece is still on deck, because the handover happens as
  // the counter reaches 0 and not gradually.
  EXPECT_EQ(gun().deckToGunFrameCounter, 1);
  EXPECT_EQ(gun().zibboOnDeck.get(), next);
  gun().UpdateGun(0.1f);
  EXPECT_EQ(gun().deckToGunFrameCounter, 0);
  EXPECT_EQ(gun().zibboNextToFire.get(), next);
  EXPECT_EQ(next->state, S::ZIBBO_STATE_IN_GUN);
  EXPECT_FLOAT_EQ(next->xPos, Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION);
  // The handover also makes the following next piece, so the deck is filled again in the same
  // update.
  ASSERT_TRUE(gun().zibboOnDeck);
  EXPECT_NE(gun().zibboOnDeck.get(), next);
  // At 60 frames a second a step needs five frames: the move lasts half a second.
  board().zibboBeingFired = nullptr;
  // The first shot raised the target, and a bar that is still rising blocks firing. Setting the
  // shown level equal to it, and the last shot well into the past, lets the second shot go at
  // once.
  gun().energyAmount = gun().energyTarget;
  gun().timeLastFired = -10;
  gun().fireZibbo();
  ASSERT_EQ(gun().deckToGunFrameCounter, Gun::DECK_TO_GUN_FRAMES);
  int frames = 0;
  while (gun().deckToGunFrameCounter > 0) {
    gun().UpdateGun(kFrameTime);
    ++frames;
  }
  // Six steps of five frames each make 30 frames, half a second at 60 a second.
  EXPECT_EQ(frames, 30);
}

TEST_F(Launcher, TheScriptsForceTheirPieces) {
  // The tutorial's first step: Solvis only; its second starts with a Verdalie.
  setMode(G::Tutorial, D::Easy);
  // All seven types are on the board, so a run of nothing but Solvis can only come from the
  // script.
  startRound(5u, kAllTypes);
  EXPECT_EQ(gun().zibboNextToFire->type, T::ZIBBO_TYPE_SOLVI);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(nextOnDeck(), T::ZIBBO_TYPE_SOLVI);
  // The step is changed before the new playfield and round, because the starting pieces are chosen
  // while the round starts.
  gm->tutorialObject().step = 1;
  newPlayfield();
  startRound(5u, kAllTypes);
  EXPECT_EQ(gun().zibboNextToFire->type, T::ZIBBO_TYPE_VERDALIE);
  EXPECT_EQ(gm->tutorialObject().numOfZibbosShot, 1) << "counted by the first next piece";

  // The story quest's first level: classic Solvis, and goodies not introduced yet.
  setMode(G::StoryQuest, D::Easy);
  newPlayfield();
  startRound(5u, kAllTypes);
  EXPECT_EQ(gun().zibboNextToFire->type, T::ZIBBO_TYPE_SOLVI);
  EXPECT_EQ(gun().zibboNextToFire->zibboSet, ZibboSet::Classic);
  EXPECT_EQ(nextOnDeck(), T::ZIBBO_TYPE_SOLVI);
  using GC = FakeGameManager::GoodieCount;
  // The log also holds the reports of the earlier launchers in this test. Only the last five, one
  // for each goodie on the bar, belong to the quest's launcher.
  const std::vector<GC> last5(gm->goodieCounts.end() - 5, gm->goodieCounts.end());
  for (const GC& count : last5) EXPECT_EQ(count.count, -1) << toInt(count.goodie);
  gm->goodieCounts.clear();
  GameInventory::give("bomb", 2);
  EXPECT_EQ(gm->goodieCounts, (std::vector<GC>{{GoodieTypes::BOMB, 2, false}})) << "the quest's count, shown";
  GameInventory::take("bomb", 2);
  playfield->loadGunWithBomb();
  EXPECT_EQ(gm->storePanels, std::vector<GoodieTypes>{GoodieTypes::BOMB}) << "-1 is none";
}

// Danger bar ----------------------------------------------------------------------------------

struct FillCase {
  const char* what;
  G mode;
  T type;
  float fill;
};

class ShotFill : public Launcher, public ::testing::WithParamInterface<FillCase> {};

// The piece is put straight into the gun, so the result does not depend on what was drawn. The bar
// starts empty, which makes the target after one shot equal to that shot's fill. The shot counts
// as used even where the fill is 0.
TEST_P(ShotFill, EveryShotButARockOrJokerFillsTheBar) {
  const FillCase& c = GetParam();
  setMode(c.mode, D::Hard);
  startRound(5u, kAllTypes);
  gun().loadGunWithSpecialZibbo(c.type);
  gun().fireZibbo();
  EXPECT_EQ(stats().zibbosUsed, 1) << c.what;
  EXPECT_FLOAT_EQ(gun().energyTarget, c.fill) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, ShotFill,
                         ::testing::Values(FillCase{"an ordinary piece", G::Classic, T::ZIBBO_TYPE_KREL, 0.12f},
                                           FillCase{"a wildcard", G::Classic, T::ZIBBO_TYPE_WILDCARD, 0.12f},
                                           FillCase{"a rock", G::Classic, T::ZIBBO_TYPE_ROCK, 0.0f},
                                           FillCase{"a joker", G::Puzzle, T::ZIBBO_TYPE_JOKER, 0.0f},
                                           FillCase{"Time Attack", G::TimeAttack, T::ZIBBO_TYPE_KREL, 0.0f}));

// 0.2 less 0.3 would be negative and is held at exactly 0, while 0.5 less 0.3 leaves 0.2 and is
// not touched by the limit.
TEST_F(Launcher, ReliefNeverTakesTheBarBelowEmpty) {
  startRound(5u, kAllTypes);
  gun().energyTarget = 0.2f;
  gun().decrementEnergyPercent(0.3f);
  EXPECT_EQ(gun().energyTarget, 0.0f);
  gun().energyTarget = 0.5f;
  gun().decrementEnergyPercent(0.3f);
  EXPECT_FLOAT_EQ(gun().energyTarget, 0.2f);
}

struct StoryCase {
  std::int32_t phase, step;
  float fill, relief;  // of a shot; of a relief of 0.3 from 0.9
};

class StoryScaling : public Launcher, public ::testing::WithParamInterface<StoryCase> {};

// In phase 9 the first step halves the fill of 0.12 to 0.06 and doubles the relief of 0.3 to 0.6.
// The second uses factors of 0.75 and 1.5, and the third is back to normal. The phase 4 row shows
// that step 0 alone changes nothing.
TEST_P(StoryScaling, TheMixedPhaseScalesTheBarByStep) {
  const StoryCase& c = GetParam();
  setMode(G::Story, D::Easy);
  gm->storyObject().phase = c.phase;
  gm->storyObject().step = c.step;
  startRound(5u, kAllTypes);
  gun().incrementEnergyPercent(gun().ENERGY_INCREMENT_PER_SHOT);
  EXPECT_FLOAT_EQ(gun().energyTarget, c.fill);
  // Starting at 0.9 leaves room for the largest relief, 0.6, so the stop at empty cannot hide a
  // wrong factor.
  gun().energyTarget = 0.9f;
  gun().decrementEnergyPercent(0.3f);
  EXPECT_NEAR(gun().energyTarget, 0.9f - c.relief, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, StoryScaling,
                         ::testing::Values(StoryCase{9, 0, 0.06f, 0.6f}, StoryCase{9, 1, 0.09f, 0.45f},
                                           StoryCase{9, 2, 0.12f, 0.3f}, StoryCase{4, 0, 0.12f, 0.3f}));

// Supplies the mode through the fixture's hook, so it already applies when the fixture sets itself
// up and not only from the later setMode call.
class TimeAttackBar : public Launcher {
 protected:
  GameModeEnum mode() const override { return G::TimeAttack; }
};

TEST_F(TimeAttackBar, OnMediumTheBarFillsWithTimeInAThirdOfAMinute) {
  setMode(G::TimeAttack, D::Medium);
  startRound(5u, kAllTypes);
  gun().decrementEnergyPercent(0.3f);
  gun().energyTarget = 0;
  const float startTop = board().destYViseOffset;
  int frames = 0;
  // A full bar lowers the ceiling, so a changed ceiling target marks the end of the fill. The
  // limit of 3000 frames ends the loop if the bar does not fill.
  while (board().destYViseOffset == startTop && frames < 3000) {
    frame();
    ++frames;
    if (frames == 1000) {
      // 1000 of about 2000 frames is half the fill. The attempted relief of 0.4 right after it
      // must leave this value alone.
      EXPECT_NEAR(gun().energyTarget, 0.5f, 1e-3f);
      gun().decrementEnergyPercent(0.4f);
      EXPECT_NEAR(gun().energyTarget, 0.5f, 1e-3f) << "releases do not relieve it";
    }
  }
  EXPECT_NEAR(frames, 2000, 2) << "33 1/3 s at 60 frames a second";
  EXPECT_EQ(gun().energyTarget, 0.0f);
  // No shot was fired in the loop, so the ceiling came down through time alone.
  EXPECT_EQ(playfield->lastFiredType, T::ZIBBO_TYPE_INVALID);
  EXPECT_TRUE(board().boardChanged);
  EXPECT_GT(gun().energyAmount, 0.9f) << "the shown level drains at its own pace";

  // While the style bonus plays the bar waits.
  gm->styleBonus().playStyleBonusAnimation(25, 0, 0);
  // Half a second would otherwise add about 0.015, so exact equality is enough to show that the
  // bar stands still.
  const float before = gun().energyTarget;
  gun().UpdateGun(0.5f);
  EXPECT_EQ(gun().energyTarget, before);
}

// The target jumps while the shown level moves by 0.25 a second in either direction. One second
// gives 0.25, two more would give 0.75 but stop at 0.5, and 0.2 seconds towards 0.4 takes off
// 0.05. Firing is blocked only while the level is below its target.
TEST_F(Launcher, TheShownLevelFollowsTheTargetAtAQuarterPerSecond) {
  startRound(5u, kAllTypes);
  gun().energyTarget = 0.5f;
  gun().UpdateGun(1.0f);
  EXPECT_FLOAT_EQ(gun().energyAmount, 0.25f);
  EXPECT_FALSE(gun().isFiringEnabled()) << "no shot while the bar rises";
  gun().UpdateGun(2.0f);
  EXPECT_FLOAT_EQ(gun().energyAmount, 0.5f) << "never past the target";
  gun().energyTarget = 0.4f;
  gun().UpdateGun(0.2f);
  EXPECT_FLOAT_EQ(gun().energyAmount, 0.45f);
  EXPECT_TRUE(gun().isFiringEnabled()) << "a falling bar does not block";
}

TEST_F(Launcher, TheCannonTurnsWithTheAngle) {
  // The object has to exist before the new playfield is made, so that the launcher built with it
  // can find it.
  GameObject& cannon = world.CreateObject("cannon");
  newPlayfield();
  startRound(5u, kAllTypes);
  gun().gunAngleRad = 1.0f;
  gun().draw();
  // The angle is in radians and a quarter turn means no rotation: 1.0 less 1.5708 is -0.5708,
  // about -32.7 degrees.
  EXPECT_NEAR(cannon.transform().localRotation(), (1.0f - std::numbers::pi_v<float> / 2) * 57.29578f, 1e-4f);
}

TEST_F(Launcher, WarningAndFlashingBandsWithTheirSoundLoop) {
  GameObject& energy = world.CreateObject("energy");
  auto& indicator = energy.AddComponent<SpriteRenderer>();
  energy.transform().setLocalPosition({0, -4.2f, 0.5f});
  newPlayfield();
  startRound(5u, kAllTypes);
  // Level and target are set to the same value, so the update cannot move the level out of the
  // band under test and only the band logic and the flash timer advance.
  auto hold = [&](float level, float dt) {
    gun().energyTarget = gun().energyAmount = level;
    gun().UpdateGun(dt);
  };
  hold(0.5f, 0.1f);
  EXPECT_FALSE(AudioClipExtension::IsLoopPlaying(warnClip()));

  hold(0.8f, 0.1f);
  EXPECT_TRUE(gun().mEnergyWarning);
  EXPECT_TRUE(AudioClipExtension::IsLoopPlaying(warnClip()));
  // The warning band plays the loop at a quarter of the volume and the flashing band at full
  // volume. It is one loop whose volume changes, not two sounds.
  EXPECT_FLOAT_EQ(AudioClipExtension::LoopVolume(warnClip()), 0.25f);
  EXPECT_EQ(gm->dangerFlashes, 1);
  hold(0.8f, 0.1f);
  EXPECT_EQ(gm->dangerFlashes, 1) << "once on entry";

  // The flash timer adds up the frame times: 0.3 falls in the red half, 0.6 in the yellow half,
  // and 1.1 is past the end and sets it to 0 instead of carrying over 0.1.
  hold(0.9f, 0.3f);
  EXPECT_TRUE(gun().mEnergyFlashing);
  EXPECT_FLOAT_EQ(AudioClipExtension::LoopVolume(warnClip()), 1.0f);
  gun().draw();
  EXPECT_EQ(indicator.color().g, 0.0f) << "red in the first half of the cycle";
  hold(0.9f, 0.3f);
  gun().draw();
  EXPECT_GT(indicator.color().g, 0.9f) << "yellow in the second half";
  EXPECT_FLOAT_EQ(energy.transform().localPosition().y, -4.2f);
  hold(0.9f, 0.5f);
  EXPECT_EQ(gun().mEnergyFlashTimer, 0.0f) << "back to 0 past 1";

  // Coming down from the flashing band is not a new entry into the warning band, so the button
  // does not flash again.
  hold(0.8f, 0.1f);
  EXPECT_FALSE(gun().mEnergyFlashing);
  EXPECT_TRUE(AudioClipExtension::IsLoopPlaying(warnClip())) << "the loop keeps playing in the warning band";
  EXPECT_EQ(gm->dangerFlashes, 1);

  hold(0.5f, 0.1f);
  EXPECT_FALSE(AudioClipExtension::IsLoopPlaying(warnClip()));
  EXPECT_FALSE(gun().mEnergyWarning);
  hold(0.8f, 0.1f);
  EXPECT_EQ(gm->dangerFlashes, 2) << "a new entry flashes the button again";
}

// Boosters ------------------------------------------------------------------------------------

class Boosters : public Launcher {
 protected:
  // The base SetUp runs first because the mode and the round need the objects it creates. The type
  // in the gun is noted for the tests that expect it back.
  void SetUp() override {
    Launcher::SetUp();
    setMode(G::Classic, D::Hard);
    startRound(5u, kAllTypes);
    loaded = gun().zibboNextToFire->type;
  }
  T inGun() { return gun().zibboNextToFire->type; }
  T loaded{};
};

// Loading takes one from the balance at once, and cancelling or swapping gives it back. Bombs go
// 3, 2, 3, 2, 3 and wildcards 1, 0, 1. The last bomb is paid for when loaded, so firing it leaves
// 2 and takes nothing more.
TEST_F(Boosters, LoadingCancellingAndSwappingKeepTheBalancesRight) {
  GameInventory::give("bomb", 3);
  GameInventory::give("wildcard", 1);
  AudioManager::clearHistory();
  playfield->loadGunWithBomb();
  EXPECT_EQ(GameInventory::productBalance("bomb"), 2);
  EXPECT_EQ(inGun(), T::ZIBBO_TYPE_ROCK);
  EXPECT_EQ(gun().zibboNextToFire->zibboSet, ZibboSet::Classic);
  EXPECT_TRUE(gun().goodies[0].isActive);
  EXPECT_EQ(played(), std::vector<std::string>{"buttonClick"});

  playfield->loadGunWithBomb();  // cancel
  EXPECT_EQ(GameInventory::productBalance("bomb"), 3);
  EXPECT_EQ(inGun(), loaded);
  EXPECT_EQ(gun().zibboNextToFire->zibboSet, ZibboSet::Classic) << "a Classic game's piece comes back Classic";
  EXPECT_FALSE(gun().anyGoodieIsActive());

  // A swap without a cancel in between. The launcher must still remember the ordinary piece from
  // before the bomb, or the later cancel would put a rock back.
  playfield->loadGunWithBomb();
  playfield->loadGunWithWildcard();  // the bomb goes back
  EXPECT_EQ(GameInventory::productBalance("bomb"), 3);
  EXPECT_EQ(GameInventory::productBalance("wildcard"), 0);
  EXPECT_EQ(inGun(), T::ZIBBO_TYPE_WILDCARD);
  EXPECT_FALSE(gun().goodies[0].isActive);
  EXPECT_TRUE(gun().goodies[1].isActive);
  playfield->loadGunWithWildcard();  // cancel: the piece the bomb replaced
  EXPECT_EQ(GameInventory::productBalance("wildcard"), 1);
  EXPECT_EQ(inGun(), loaded);
  EXPECT_EQ(gun().zibboNextToFire->zibboSet, ZibboSet::Classic);

  // Fired, a booster is spent.
  playfield->loadGunWithBomb();
  gun().fireZibbo();
  EXPECT_EQ(GameInventory::productBalance("bomb"), 2);
  EXPECT_FALSE(gun().anyGoodieIsActive());
}

TEST_F(Boosters, WithNoneLeftTheStoreOpensAndNothingChanges) {
  playfield->loadGunWithJoker();
  EXPECT_EQ(gm->storePanels, std::vector<GoodieTypes>{GoodieTypes::JOKER});
  EXPECT_EQ(inGun(), loaded);
  EXPECT_FALSE(gun().anyGoodieIsActive());
  // The stock is looked at before the bar: with none left the store opens even though the bar is
  // empty.
  gun().emptyDangerBarGoodieUsed();
  EXPECT_EQ(gm->storePanels.back(), GoodieTypes::DANGERBAR);
}

TEST_F(Boosters, UnlimitedCountsAreNeverTakenOrGivenBack) {
  // This count is a marker, not a number to calculate with. Taking one off when loading would turn
  // it into an ordinary balance.
  PlayerData::setBombBalance(Gun::UNLIMITED_GOODIES);
  playfield->loadGunWithBomb();
  EXPECT_EQ(inGun(), T::ZIBBO_TYPE_ROCK);
  EXPECT_EQ(GameInventory::productBalance("bomb"), Gun::UNLIMITED_GOODIES);
  playfield->loadGunWithBomb();
  EXPECT_EQ(GameInventory::productBalance("bomb"), Gun::UNLIMITED_GOODIES);
}

TEST_F(Boosters, IgnoredWithoutAClickWhileTheLauncherCannotFire) {
  GameInventory::give("bomb", 3);
  // The shown level is still 0, so the bar counts as rising and firing is disabled. Boosters
  // follow the same condition as shots.
  gun().energyTarget = 0.5f;
  AudioManager::clearHistory();
  playfield->loadGunWithBomb();
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(GameInventory::productBalance("bomb"), 3);
  EXPECT_EQ(inGun(), loaded);
}

// Using the item empties only the target. The shown level drains at its usual pace, from 0.6 to
// 0.35 in one second.
TEST_F(Boosters, TheDangerBarEmptierTakesOneOnlyFromAFilledBar) {
  GameInventory::give("danger_bar", 2);
  gun().emptyDangerBarGoodieUsed();
  EXPECT_EQ(GameInventory::productBalance("danger_bar"), 2) << "an empty bar takes nothing";
  gun().energyTarget = gun().energyAmount = 0.6f;
  gun().emptyDangerBarGoodieUsed();
  EXPECT_EQ(gun().energyTarget, 0.0f);
  EXPECT_EQ(GameInventory::productBalance("danger_bar"), 1);
  gun().UpdateGun(1.0f);
  EXPECT_FLOAT_EQ(gun().energyAmount, 0.35f);
}

TEST_F(Boosters, TheGoodieBarFollowsTheBalancesWhileTheLauncherLives) {
  using GC = FakeGameManager::GoodieCount;
  // A new launcher reports each goodie on its bar once, in this order, before any balance changes.
  const std::vector<GC> atStart = {{GoodieTypes::BOMB, 0, true},
                                   {GoodieTypes::JOKER, 0, true},
                                   {GoodieTypes::WILDCARD, 0, true},
                                   {GoodieTypes::DANGERBAR, 0, true},
                                   {GoodieTypes::PUSHROOF, 0, true}};
  EXPECT_EQ(gm->goodieCounts, atStart);
  gm->goodieCounts.clear();
  GameInventory::give("joker", 4);
  GameInventory::give("bomb_booster", 4);  // not on the bar
  EXPECT_EQ(gm->goodieCounts, (std::vector<GC>{{GoodieTypes::JOKER, 4, true}}));

  // A new round's launcher replaces this one; only the new one listens.
  gm->goodieCounts.clear();
  newPlayfield();
  startRound(6u, kAllTypes);
  // Drops the five opening reports of the new launcher. If the old one were still listening, the
  // gift below would be logged twice and the comparison would fail.
  gm->goodieCounts.clear();
  GameInventory::give("push_roof", 1);
  EXPECT_EQ(gm->goodieCounts, (std::vector<GC>{{GoodieTypes::PUSHROOF, 1, true}}));
}

}  // namespace
}  // namespace zibbo::testing
