/*
 * Follows a single piece through its life: built, fired or falling, settled in a cell, blinking,
 * drawn and removed. The tests set up a piece and its state, then call UpdateZibbo() and draw() by
 * hand, so a piece moves only by the step it is given. Board, gun and statistics come from the
 * fixture and are changed by the pieces, which is why many checks look there and not at the piece.
 * Where a piece may be destroyed, a Ref is taken beforehand, because it turns empty when its
 * object goes and a plain pointer would not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "gameplay/board/ZibboSetManager.h"
#include "gameplay/board/ZibboSetVariables.h"

namespace zibbo::testing {
namespace {

using M = ZibboMoodEnum;
using S = ZibboStateEnum;
using T = ZibboTypeEnum;

using Piece = RulesTest;

TEST_F(Piece, IsAComponentOnItsOwnObjectWithASpriteChild) {
  Zibbo* z = make(T::ZIBBO_TYPE_TOBB, 2, 3, ZibboSet::New);
  EXPECT_EQ(z->gameObject().name(), "zibbo");
  ASSERT_TRUE(z->sprite);
  EXPECT_EQ(z->sprite->name(), "sprite");
  EXPECT_EQ(z->sprite->parent(), &z->gameObject());
  EXPECT_EQ(z->sprite->transform().localPosition(), (Vec3{0, 0, 0}));

  int built = 0;
  // Once a template is registered, the piece takes its art from it, under the child still named
  // "sprite". Without one, as above, the child exists all the same, so code that moves the sprite
  // needs no special case.
  world.registerTemplate(ZibboSetManager::GetZibboTemplate(ZibboSet::New), [&](GameObject& o) {
    ++built;
    o.CreateChild("art");
  });
  Zibbo* fromTemplate = make(T::ZIBBO_TYPE_TOBB, 2, 3, ZibboSet::New);
  EXPECT_EQ(built, 1);
  ASSERT_TRUE(fromTemplate->sprite);
  EXPECT_EQ(fromTemplate->sprite->name(), "sprite");
  EXPECT_NE(fromTemplate->sprite->Find("art"), nullptr);
  EXPECT_EQ(ZibboSetManager::GetZibboTemplate(ZibboSet::Classic), "Sets/0/zibbo");
}

TEST_F(Piece, NewMoodNeverRepeatsAndNeverSleeps) {
  Zibbo* z = put(T::ZIBBO_TYPE_SOLVI, 0, 0);
  std::set<M> seen;
  for (int i = 0; i < 300; ++i) {
    // Set back to neutral before each draw, so a repeat would show at once. That leaves five moods
    // up to ZIBBO_MOOD_SPECIAL, and 300 draws are plenty to meet them all.
    z->mood = M::ZIBBO_MOOD_NEUTRAL;
    z->setRandomNewMood();
    EXPECT_NE(z->mood, M::ZIBBO_MOOD_NEUTRAL);
    EXPECT_LE(toInt(z->mood), toInt(M::ZIBBO_MOOD_SPECIAL));
    seen.insert(z->mood);
  }
  EXPECT_EQ(seen.size(), 5u);
  // A locked mood stays even when a new one is asked for.
  z->moodLocked = true;
  z->mood = M::ZIBBO_MOOD_WORRIED;
  z->setRandomNewMood();
  EXPECT_EQ(z->mood, M::ZIBBO_MOOD_WORRIED);
}

TEST_F(Piece, StateChangesAndTheirEffects) {
  Zibbo* z = put(T::ZIBBO_TYPE_SOLVI, 0, 0);
  const float z0 = z->transform().localPosition().z;
  // Given a sideways speed first, to show that the fall keeps it while setting the vertical speed
  // and acceleration itself.
  z->xVel = 0.25f;
  z->setState(S::ZIBBO_STATE_FALLING);
  EXPECT_FLOAT_EQ(z->yVel, Zibbo::ZIBBO_FALL_VELOCITY);
  EXPECT_FLOAT_EQ(z->yAcc, Zibbo::ZIBBO_FALL_ACCELERATION);
  EXPECT_FLOAT_EQ(z->xVel, 0.25f);
  EXPECT_FLOAT_EQ(z->transform().localPosition().z, z0 + 1.0f) << "behind the hanging pieces";
  EXPECT_GE(std::fabs(z->rotVel), 10.0f);
  EXPECT_LE(std::fabs(z->rotVel), 20.0f);
  // Entering a state has one-time effects. Without the check for the same state, a second call
  // would push the piback another 1.0.
  z->setState(S::ZIBBO_STATE_FALLING);
  EXPECT_FLOAT_EQ(z->transform().localPosition().z, z0 + 1.0f) << "the same state again does nothing";

  z->setState(S::ZIBBO_STATE_IN_BOARD);
  EXPECT_EQ(z->xVel, 0.0f);
  EXPECT_EQ(z->yAcc, 0.0f);

  Zibbo* skull = put(T::ZIBBO_TYPE_DULLBONE, 1, 0);
  // Two pieces explode but the count rises by one, since the Dullbone is left out.
  z->setState(S::ZIBBO_STATE_EXPLODING);
  skull->setState(S::ZIBBO_STATE_EXPLODING);
  EXPECT_EQ(z->rotVel, 30.0f);
  EXPECT_EQ(stats().zibbosTeleported, 1) << "Dullbones are not counted";
}

TEST_F(Piece, SpreadPieceSettlesAtTheFirstStepBelow400FramesASecond) {
  // The limit is a step of 1/400 s, or 0.0025 s. At 399 frames a second the step is just longer
  // and the piece settles; at 1000 it is 0.001 s and the piece keeps spreading.
  for (float fps : {30.0f, 60.0f, 120.0f, 399.0f, 1000.0f}) {
    // A fresh playfield each time, so the piece settled in the round before does not occupy the
    // cell.
    newPlayfield();
    Zibbo* spread = make(T::ZIBBO_TYPE_KREL, 3, 4, ZibboSet::Classic, S::ZIBBO_STATE_SPREADING);
    spread->spreadingID = 1;
    board().spreadingZibbos[2] = spread;
    spread->UpdateZibbo(1.0f / fps);
    const bool settled = fps < 400.0f;
    EXPECT_EQ(spread->state == S::ZIBBO_STATE_IN_BOARD, settled) << fps << " fps";
    EXPECT_EQ(board().getZibbo(3, 4) == spread, settled) << fps << " fps";
    // Settling moves the piece from the spreading slot to its cell. It must not stay in both.
    EXPECT_EQ(!board().spreadingZibbos[2], settled) << fps << " fps";
  }
}

TEST_F(Piece, FallingOffTheBottomLeavesTheBoard) {
  Zibbo* z = put(T::ZIBBO_TYPE_SOLVI, 4, 6);
  Ref<Zibbo> ref(z);
  z->setState(S::ZIBBO_STATE_FALLING);
  z->UpdateZibbo(1.0f / 60.0f);
  EXPECT_LT(z->yPos, board().getYPosition(4, 6)) << "falls";
  EXPECT_EQ(z->xPos, board().getXPosition(4, 6)) << "straight down";
  EXPECT_EQ(board().getZibbo(4, 6), z) << "keeps its cell while on screen";
  // Just above the edge, so a single further step takes the falling piece past it. The piece is
  // then destroyed and its cell emptied.
  z->yPos = Zibbo::bottomEdge + 0.01f;
  z->UpdateZibbo(1.0f / 60.0f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(board().getZibbo(4, 6), nullptr);
}

TEST_F(Piece, AMagicPieceFallingOffBecomesTheNextShot) {
  // The waiting shot is of the Classic set and the rock below of the New set. The difference
  // decides whether the shot is replaced or only changes its type.
  Zibbo* next = make(T::ZIBBO_TYPE_SOLVI, 0, 0, ZibboSet::Classic, S::ZIBBO_STATE_IN_GUN);
  next->xPos = Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION;
  next->yPos = Gun::ZIBBO_NEXT_TO_FIRE_Y_POSITION;
  Ref<Zibbo> oldNext(next);
  gun().zibboNextToFire = next;
  Zibbo* rock = put(T::ZIBBO_TYPE_ROCK, 3, 5, ZibboSet::New);
  Ref<Zibbo> rockRef(rock);
  rock->setState(S::ZIBBO_STATE_FALLING);
  rock->yPos = Zibbo::bottomEdge - 0.5f;

  // A counter above zero means the deck piece is still moving into the gun. Handing over the rock
  // now would disturb that move, so it stays in its cell although it is already below the edge.
  gun().deckToGunFrameCounter = 3;
  rock->UpdateZibbo(1.0f / 60.0f);
  EXPECT_TRUE(rockRef) << "waits while the deck piece moves in";
  EXPECT_EQ(board().getZibbo(3, 5), rock);

  gun().deckToGunFrameCounter = 0;
  rock->UpdateZibbo(1.0f / 60.0f);
  EXPECT_FALSE(rockRef);
  EXPECT_EQ(board().getZibbo(3, 5), nullptr);
  EXPECT_FALSE(oldNext) << "the shot of the other set is replaced";
  Zibbo* shot = gun().zibboNextToFire.get();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->type, T::ZIBBO_TYPE_ROCK);
  EXPECT_EQ(shot->zibboSet, ZibboSet::New);
  EXPECT_EQ(shot->state, S::ZIBBO_STATE_IN_GUN);
  EXPECT_EQ(shot->xPos, Gun::ZIBBO_NEXT_TO_FIRE_X_POSITION);

  // Same set: the shot only changes type.
  Zibbo* wild = put(T::ZIBBO_TYPE_WILDCARD, 2, 5, ZibboSet::New);
  wild->setState(S::ZIBBO_STATE_FALLING);
  wild->yPos = Zibbo::bottomEdge - 0.5f;
  wild->UpdateZibbo(1.0f / 60.0f);
  // Both are of the New set now, so the same object stays in the gun.
  EXPECT_EQ(gun().zibboNextToFire.get(), shot);
  EXPECT_EQ(shot->type, T::ZIBBO_TYPE_WILDCARD);
}

TEST_F(Piece, FollowsTheFiringPathAndAttachesAtItsEnd) {
  Gun& g = gun();
  // Entry 1 of the path is a corner and entry 2 its end. From y 0.9 a step of 1.0 would overshoot
  // the corner at 1.0, so the shot is put exactly on (0.5, 1.0) and takes the sideways speed -0.2
  // stored there.
  g.targetx = {0.0f, 0.5f, 0.7f};
  g.targety = {0.0f, 1.0f, 1.2f};
  g.targetdx = {0.0f, -0.2f, 0.0f};
  g.targetstep = 0;
  g.maxsteps = 2;
  g.stopx = 4;
  g.stopy = 0;
  Zibbo* shot = make(T::ZIBBO_TYPE_TOBB, 0, 0, ZibboSet::Classic, S::ZIBBO_STATE_BEING_FIRED);
  shot->xPos = 0;
  shot->yPos = 0.9f;
  shot->setVelocity(0, 1.0f);
  board().zibboBeingFired = shot;

  shot->UpdateZibbo(1.0f / 60.0f);
  EXPECT_EQ(g.targetstep, 1);
  EXPECT_EQ(shot->xPos, 0.5f) << "jumps to the corner";
  EXPECT_EQ(shot->yPos, 1.0f);
  EXPECT_EQ(shot->xVel, -0.2f);
  EXPECT_EQ(played(), (std::vector<std::string>{"zibboBounce"}));

  // The second step reaches maxsteps. The shot then goes to the cell in stopx and stopy and takes
  // that cell's position, not the last point of the path.
  shot->UpdateZibbo(1.0f / 60.0f);
  EXPECT_EQ(shot->state, S::ZIBBO_STATE_IN_BOARD);
  EXPECT_EQ(board().getZibbo(4, 0), shot);
  EXPECT_FALSE(board().zibboBeingFired);
  EXPECT_EQ(shot->xPos, board().getXPosition(4, 0));
}

TEST_F(Piece, OldAimingBouncesOffTheWalls) {
  gm->oldAim = true;
  Zibbo* shot = make(T::ZIBBO_TYPE_TOBB, 0, 0, ZibboSet::Classic, S::ZIBBO_STATE_BEING_FIRED);
  shot->xPos = 2.9f;
  // At 60 frames a second the step adds the whole 0.2, giving 3.1. Mirrored at a wall at 3.0 that
  // is 2.9 again, with the speed reversed and one bank counted.
  shot->setVelocity(0.2f, 0);
  shot->UpdateZibbo(1.0f / 60.0f);
  EXPECT_NEAR(shot->xPos, 2.9f, 1e-5f) << "3.1 mirrored at the wall";
  EXPECT_EQ(shot->xVel, -0.2f);
  EXPECT_EQ(shot->numBanks, 1);
}

TEST_F(Piece, BlinksOnItsFirstStepAndSchedulesTheNext) {
  // Moves the clock past 0, where the blink schedule starts, so that the first blink is already
  // due.
  world.step(0.05f);
  Zibbo* z = put(T::ZIBBO_TYPE_SOLVI, 0, 0);
  EXPECT_TRUE(z->blinking) << "its schedule starts at 0";
  EXPECT_GE(z->blinkTimeToStop - z->timer, 0.15f - 1e-6f);
  EXPECT_LE(z->blinkTimeToStop - z->timer, 0.25f + 1e-6f);
  z->draw();
  EXPECT_EQ(z->animationFrame(), 1) << "neutral face, eyes closed";
  // Longer than the longest blink of 0.25 s, so the eyes must be open again.
  world.step(0.3f);
  z->UpdateZibbo(0.3f);
  EXPECT_FALSE(z->blinking);
  const float wait = z->timeOfNextBlink - z->timer;
  // The next blink either follows quickly after 0.15 s, as a double blink, or comes after a pause
  // of 4 to 20 s.
  EXPECT_TRUE(std::fabs(wait - 0.15f) < 1e-5f || (wait >= 4.0f && wait <= 20.0f)) << wait;

  z->blinking = true;
  z->mood = M::ZIBBO_MOOD_HAPPY;
  z->UpdateZibbo(0.01f);
  EXPECT_FALSE(z->blinking) << "a happy face does not blink";
}

TEST_F(Piece, DrawWritesWhatTheRendererReads) {
  struct MoodFrame {
    M mood;
    std::int32_t open, closed;
  };
  Zibbo* z = put(T::ZIBBO_TYPE_WUMO, 4, 2);
  // The closed-eyes frame is the one after the open frame for each mood. Some numbers serve two
  // moods, such as 3 for happy with closed eyes and angry with open ones.
  for (const MoodFrame& m : {MoodFrame{M::ZIBBO_MOOD_NEUTRAL, 0, 1}, MoodFrame{M::ZIBBO_MOOD_HAPPY, 2, 3},
                             MoodFrame{M::ZIBBO_MOOD_ANGRY, 3, 4}, MoodFrame{M::ZIBBO_MOOD_WORRIED, 5, 6},
                             MoodFrame{M::ZIBBO_MOOD_SAD, 7, 8}, MoodFrame{M::ZIBBO_MOOD_SPECIAL, 11, 12},
                             MoodFrame{M::ZIBBO_MOOD_ASLEEP, 9, 10}, MoodFrame{M::ZIBBO_MOOD_VISE_ALERT, 10, 11},
                             MoodFrame{M::ZIBBO_MOOD_DYING, 12, 13}}) {
    z->mood = m.mood;
    z->blinking = false;
    z->draw();
    EXPECT_EQ(z->animationIndex(), 4) << "type - 1";
    EXPECT_EQ(z->animationFrame(), m.open) << enumName(m.mood);
    z->blinking = true;
    z->draw();
    EXPECT_EQ(z->animationFrame(), m.closed) << enumName(m.mood);
  }

  z->rotAngle = 90.0f;
  z->draw();
  // The sprite turns by half of rotAngle.
  EXPECT_EQ(z->transform().localRotation(), 45.0f);
  EXPECT_EQ(z->transform().localPosition().x, board().getXPosition(4, 2));
  EXPECT_EQ(z->transform().localScale(), 1.0f);

  board().explosionTimer = 0.3f;
  // Assigned directly, which skips the effects that setState() has on entering the state.
  z->state = S::ZIBBO_STATE_EXPLODING;
  z->draw();
  EXPECT_EQ(z->animationIndex(), Zibbo::EXPLOSION_ANIMATION);
  EXPECT_EQ(z->animationFrame(), 2);
  // Equals the share of the 0.5 s explosion that is left: 1 - 0.3 / 0.5 = 0.4.
  EXPECT_NEAR(z->transform().localScale(), 0.4f, 1e-6f);

  z->state = S::ZIBBO_STATE_IN_GUN;
  z->draw();
  EXPECT_EQ(z->transform().localScale(), Zibbo::NEXT_TO_FIRE_SCALE);
  z->state = S::ZIBBO_STATE_ON_DECK;
  z->draw();
  EXPECT_EQ(z->transform().localScale(), Zibbo::ON_DECK_SCALE);
  EXPECT_EQ(z->animationFrame(), 3);
  // Drawing a piece on deck also moves it to the deck's place.
  EXPECT_EQ(z->xPos, gun().ZIBBO_ON_DECK_X_POSITION);

  Zibbo* rock = put(T::ZIBBO_TYPE_ROCK, 0, 0);
  rock->setState(S::ZIBBO_STATE_DISINTEGRATING);
  rock->disintegratingTime = 0.25f;
  rock->draw();
  EXPECT_EQ(rock->transform().localScale(), 2.0f);
  EXPECT_EQ(rock->animationFrame(), 2);
}

TEST_F(Piece, BurstingSkipsDestroyedMembersButCountsTheGroupsSize) {
  load({"111......"});
  playfield->buildBoardZibboGroupLists();
  ASSERT_EQ(playfield->zibboGroupManager.size(), 1u);
  const auto group = playfield->zibboGroupManager[0];
  // Destroyed after the group was listed, so the list still names it. Bursting must pass over the
  // dead entry: two pieces explode and two are counted.
  board().getZibbo(1, 0)->Destroy();
  board().createExplodingGroup(group);
  EXPECT_EQ(board().explodingZibboGroup.size(), 2u);
  EXPECT_EQ(stats().score, 10);
  EXPECT_EQ(stats().zibbosTeleported, 2);
}

TEST_F(Piece, ExplodedPiecesLeaveTheBoardWhenTheExplosionEnds) {
  load({"111......", "2........"});
  // The shot bursts the row of 1s, which leaves the 2 below without support, so it falls instead
  // of exploding.
  fire(T::ZIBBO_TYPE_SOLVI, 3, 0);
  Ref<Zibbo> first(board().getZibbo(0, 0));
  board().explosionTimer = 0.49f;
  board().draw();
  EXPECT_TRUE(first) << "drawn and kept for the explosion's 0.5 s";
  // At exactly 0.5 s the explosion is over: draw() destroys the pieces, clears their cells and the
  // list, and sets the timer back to 0 for the next burst.
  board().explosionTimer = 0.5f;
  board().draw();
  EXPECT_FALSE(first);
  EXPECT_EQ(board().getZibbo(0, 0), nullptr);
  EXPECT_TRUE(board().explodingZibboGroup.empty());
  EXPECT_EQ(board().explosionTimer, 0.0f);
  EXPECT_NE(board().getZibbo(0, 1), nullptr) << "the falling piece stays until it leaves the screen";
}

TEST_F(Piece, DrawingAPieceInFlightThatIsNotFlyingIsAnError) {
  Zibbo* z = put(T::ZIBBO_TYPE_SOLVI, 0, 0);
  // The piece is still in its cell and not in the fired state, which the board treats as a broken
  // rule and not as something to draw.
  board().zibboBeingFired = z;
  try {
    board().draw();
    ADD_FAILURE() << "no throw";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "ZibboBoard:Draw zibboBeingFired");
  }
}

TEST_F(Piece, PiecesOutlivingTheirRoundNoLongerReachIt) {
  Zibbo* z = put(T::ZIBBO_TYPE_SOLVI, 0, 0);
  z->setState(S::ZIBBO_STATE_FALLING);
  // The piece lives in the world and not in the playfield, so it outlasts the round. Its link to
  // the round must turn null, and the calls below have to cope with that.
  playfield.reset();
  gm->playfield = nullptr;
  EXPECT_EQ(z->gameplayManager, nullptr);
  z->UpdateZibbo(1.0f / 60.0f);
  z->draw();
  z->setRandomNewMood();
  SUCCEED();
}

TEST_F(Piece, EachSetsValuesComeFromItsVariablesTemplate) {
  world.registerTemplate(ZibboSetManager::GetVariablesTemplate(ZibboSet::New), [](GameObject& o) {
    auto& vars = o.AddComponent<ZibboSetVariables>();
    vars.energy0XPosition = -1.5f;
    vars.energy100XPosition = 1.25f;
  });
  // The template is registered already, but without a manager nothing reads it and the values stay
  // at zero. A set without a template gets the same zeros.
  EXPECT_EQ(ZibboSetManager::GetSetVariables(ZibboSet::New).energy100XPosition, 0.0f) << "no manager yet";
  world.CreateObject("set manager").AddComponent<ZibboSetManager>();
  EXPECT_EQ(ZibboSetManager::GetSetVariables(ZibboSet::New).energy0XPosition, -1.5f);
  EXPECT_EQ(ZibboSetManager::GetSetVariables(ZibboSet::New).energy100XPosition, 1.25f);
  EXPECT_EQ(ZibboSetManager::GetSetVariables(ZibboSet::Classic).energy100XPosition, 0.0f) << "no template";
  EXPECT_EQ(ZibboSetManager::GetGunTemplate(ZibboSet::New), "Sets/1/gun");
  EXPECT_EQ(ZibboSetManager::GetEmptyBackgroundTemplate(ZibboSet::Classic), "Sets/0/background");
}

}  // namespace
}  // namespace zibbo::testing
