/*
 * Steps CountDownAnimation frame by frame and checks what it does to its sprite, its body, the
 * sound history and the play screen's block. Show starts a count; after a short delay the sprite
 * is put at the centre and made kinematic, and when the count ends the body is released and thrown
 * upwards. The first fixture drives a bare world with a countdown built by hand, the second adds
 * the same object to the play screen to see input held and freed. The animation is reached through
 * static calls, so each test must have its countdown object made before Show runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/Rigidbody2D.h"
#include "engine/Scene.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteSheet.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "gameplay/PlayScreenFixture.h"
#include "gameplay/screen/CountDownAnimation.h"
#include "gameplay/screen/GameManager.h"
#include "profile/PlayerData.h"
#include "store/KeyValueStore.h"
#include "store/MemoryStore.h"

namespace zibbo::testing {
namespace {

// A power of two, so frame times add up exactly in a float and the frame numbers the tests count
// on do not drift.
constexpr float kFrame = 1.0f / 64.0f;
// Half the height the play camera sees (its orthographic size).
constexpr float kViewHalfHeight = 5.0f;

// Animation 0 is the count; 1 stands for whatever the sprite showed before.
std::shared_ptr<const SpriteSheet> countdownSheet() {
  auto frame = std::make_shared<const Sprite>();
  // Three frames at one a second fill the 3 s hold, so index 2 is the one showing just before the
  // throw.
  SpriteAnimation count{"countdown", {frame, frame, frame}, 1.0f, false, {}};
  SpriteAnimation other{"other", {frame, frame}, 1.0f, true, {}};
  return std::make_shared<const SpriteSheet>(std::vector<SpriteAnimation>{count, other});
}

// The countdown object as the layout makes it.
GameObject& makeCountdown(World& world, bool active = true) {
  GameObject& o = world.CreateObject("countdown");
  // Set before the components go on: a CountDownAnimation added to an active object is known to
  // ins() at once, and the inactive case needs ins() to be null still.
  o.SetActive(active);
  auto& body = o.AddComponent<Rigidbody2D>();
  body.setMass(CountDownAnimation::BODY_MASS);
  body.setGravityScale(CountDownAnimation::BODY_GRAVITY_SCALE);
  o.AddComponent<SpriteAnimator>(countdownSheet());
  o.AddComponent<CountDownAnimation>();
  return o;
}

// Counts over the whole recorded history, so a test that expects exact numbers clears the history
// first.
std::size_t countdownSounds() {
  std::size_t n = 0;
  for (const auto& played : AudioManager::history())
    if (played.clip == "countDown") ++n;
  return n;
}

class CountDownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHooks::resetAll();
    PlayerData::setSfxActive(true);
    AudioManager::CreateIfMissing(world);
  }
  void TearDown() override { ResetHooks::resetAll(); }
  void step(float dt = kFrame) {
    world.step(dt);
    world.endOfFrame();
    world.input().beginFrame();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  static Rigidbody2D& body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }

  // Order matters: members are destroyed from the last up, so the world and its objects go while
  // the store and the random source are still registered, and each guard goes before the object it
  // points to.
  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  RandomSource random{99};
  ScopedService<RandomSource> randomGuard{&random};
  World world;
};

TEST_F(CountDownTest, StartsHiddenAndIsKnownFromCreation) {
  GameObject& o = makeCountdown(world);
  EXPECT_EQ(CountDownAnimation::ins(), o.GetComponent<CountDownAnimation>());
  EXPECT_TRUE(o.activeSelf());
  step();
  // The first frame hides the object but must not unregister it, or a later Show could not find it
  // through ins().
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(CountDownAnimation::ins(), o.GetComponent<CountDownAnimation>());
}

// Shown at 1/64 s: placed on the first frame past 0.1 s later (frame 8), held still for 3 s,
// thrown on frame 200.
TEST_F(CountDownTest, PlacesTheSpriteHoldsItAndThrowsIt) {
  GameObject& o = makeCountdown(world);
  step();
  // Where the last countdown's throw left it.
  o.transform().setPosition({2.0f, 30.0f, 1.5f});
  o.transform().setRotation(40.0f);
  body(o).setVelocity({1.0f, 6.0f});
  auto& animator = *o.GetComponent<SpriteAnimator>();
  animator.Play(1);
  // Starts the sound count at zero, so the checks below see this countdown's sound alone.
  AudioManager::clearHistory();

  CountDownAnimation::Show(nullptr);
  EXPECT_TRUE(o.activeSelf());
  // Six frames are 0.094 s, still short of the 0.1 s delay; the seventh makes 0.109 s and places
  // the sprite.
  steps(6);
  EXPECT_GT(o.transform().position().y, 30.0f);  // still flying
  EXPECT_EQ(countdownSounds(), 0u);
  EXPECT_EQ(animator.animationIndex(), 1);

  step();
  EXPECT_EQ(o.transform().position(), (Vec3{0.0f, 0.0f, 1.5f}));
  EXPECT_EQ(o.transform().rotation(), 0.0f);
  EXPECT_TRUE(body(o).isKinematic());
  EXPECT_EQ(countdownSounds(), 1u);
  EXPECT_EQ(animator.animationIndex(), 0);
  EXPECT_EQ(animator.frameIndex(), 0);
  EXPECT_TRUE(animator.isPlaying());

  // 191 frames are 2.98 s of the 3 s hold, so this is the last frame before the throw.
  steps(191);  // frame 199
  EXPECT_EQ(o.transform().position(), (Vec3{0.0f, 0.0f, 1.5f}));
  EXPECT_TRUE(body(o).isKinematic());
  EXPECT_EQ(animator.frameIndex(), 2);

  // A second source with the fixture's seed foretells the throw. This holds only while the throw
  // makes the first draws from the fixture's source, the integer before the fraction; an extra or
  // reordered draw in the animation changes the expected values.
  RandomSource expected{99};
  const int r = expected.rangeInt(-10000, 10000);
  const float u = expected.value();
  step();
  EXPECT_FALSE(body(o).isKinematic());
  EXPECT_FLOAT_EQ(body(o).velocity().x, static_cast<float>(r) * 0.02f / CountDownAnimation::BODY_MASS);
  EXPECT_FLOAT_EQ(body(o).velocity().y, 6.25f);
  // The spin is drawn in radians and the body keeps degrees: u = 0.5 gives 5 radians, about 286.5
  // degrees a second.
  EXPECT_FLOAT_EQ(body(o).angularVelocity(), u * 10.0f * 57.29578f);
  EXPECT_EQ(countdownSounds(), 1u);

  // Seen flying, out of view after about a second, and it does not come back.
  steps(32);
  EXPECT_LT(o.transform().position().y, kViewHalfHeight);
  EXPECT_GT(o.transform().position().y, 2.0f);
  steps(48);
  EXPECT_GT(o.transform().position().y, kViewHalfHeight + 1.5f);
  EXPECT_NE(o.transform().rotation(), 0.0f);
  // Ten more seconds catch a gravity scale strong enough to bring the sprite back down into view.
  steps(64 * 10);
  EXPECT_GT(o.transform().position().y, kViewHalfHeight + 1.5f);
  EXPECT_TRUE(o.activeSelf());
}

// Only the upward speed is compared, because the sideways one comes from the shared random source,
// which has moved on by the second pass.
TEST_F(CountDownTest, ThrowsTheSameWhateverTheFrameRate) {
  for (const float dt : {1.0f / 32.0f, 1.0f / 128.0f}) {
    World w;
    GameObject& o = makeCountdown(w);
    w.step(dt);
    CountDownAnimation::Show(nullptr);
    // Waits for the placing, then for the release. The limit keeps a countdown that never starts
    // from hanging the test; the body then has no upward speed and the last check fails.
    for (int i = 0; i < 1000 && !body(o).isKinematic(); ++i) w.step(dt);
    for (int i = 0; i < 1000 && body(o).isKinematic(); ++i) w.step(dt);
    ASSERT_FALSE(body(o).isKinematic());
    EXPECT_FLOAT_EQ(body(o).velocity().y, 6.25f) << "frame time " << dt;
  }
}

TEST_F(CountDownTest, ANewCountdownPutsTheSpriteBack) {
  GameObject& o = makeCountdown(world);
  step();
  CountDownAnimation::Show(nullptr);
  // The throw comes on the 199th frame after Show, so the sprite has flown for about a second and
  // is still active when the second Show arrives.
  steps(200 + 64);
  ASSERT_TRUE(o.activeSelf());
  ASSERT_GT(o.transform().position().y, 1.0f);
  CountDownAnimation::Show(nullptr);
  steps(7);
  EXPECT_EQ(o.transform().position().x, 0.0f);
  EXPECT_EQ(o.transform().position().y, 0.0f);
  EXPECT_TRUE(body(o).isKinematic());
}

// Without the random source it still goes, straight up and without a spin.
TEST_F(CountDownTest, WithoutARandomSourceItFliesStraightUp) {
  // Hides the fixture's source until the end of this test.
  ScopedService<RandomSource> none{nullptr};
  GameObject& o = makeCountdown(world);
  step();
  log::Capture logs;
  CountDownAnimation::Show(nullptr);
  steps(200);
  EXPECT_TRUE(logs.contains("no random source"));
  EXPECT_EQ(body(o).velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(body(o).velocity().y, 6.25f);
  EXPECT_EQ(body(o).angularVelocity(), 0.0f);
}

// Art and physics the layout may not have given it.
TEST_F(CountDownTest, CountsWithoutBodyOrAnimation) {
  struct Case {
    const char* name;
    bool body;
    std::shared_ptr<const SpriteSheet> sheet;
    bool animator;
  };
  const auto emptySheet = std::make_shared<const SpriteSheet>();
  for (const Case& c : std::vector<Case>{{"nothing", false, nullptr, false},
                                         {"animator without a sheet", true, nullptr, true},
                                         {"an empty sheet", true, emptySheet, true}}) {
    SCOPED_TRACE(c.name);
    World w;
    GameObject& o = w.CreateObject("countdown");
    if (c.body) o.AddComponent<Rigidbody2D>();
    if (c.animator) o.AddComponent<SpriteAnimator>(c.sheet);
    o.AddComponent<CountDownAnimation>();
    w.step(kFrame);
    log::Capture logs;
    CountDownAnimation::Show(nullptr);
    // Moved away after Show, so finding it at the origin proves that the placing ran even with no
    // body or picture.
    o.transform().setPosition({3.0f, 4.0f, 0.0f});
    for (int i = 0; i < 7; ++i) w.step(kFrame);
    EXPECT_EQ(o.transform().position(), (Vec3{0.0f, 0.0f, 0.0f}));
    // Runs past the end of the count, where the throw must cope with a missing body.
    for (int i = 0; i < 200; ++i) w.step(kFrame);
    EXPECT_FALSE(logs.contains("failed"));
    EXPECT_TRUE(o.activeSelf());
  }
}

// A countdown asked for before its object's first frame, or on an object the layout left
// inactive, still counts.
TEST_F(CountDownTest, CountsWhenShownBeforeItsFirstFrame) {
  for (const bool inactive : {false, true}) {
    SCOPED_TRACE(inactive ? "made inactive" : "shown at once");
    World w;
    GameObject& o = makeCountdown(w, !inactive);
    if (inactive) {
      ASSERT_EQ(CountDownAnimation::ins(), nullptr);
    }
    CountDownAnimation::Show(nullptr);
    EXPECT_TRUE(o.activeSelf());
    o.transform().setPosition({3.0f, 4.0f, 0.0f});
    // Eight frames instead of seven, as the object's own first frame now falls after Show. That
    // frame normally hides the object and must not do so once a count has been asked for.
    for (int i = 0; i < 8; ++i) w.step(kFrame);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(o.transform().position(), (Vec3{0.0f, 0.0f, 0.0f}));
  }
}

// On the play screen ---------------------------------------------------------------------------

class CountDownInPlayTest : public PlayScreenTest {
 protected:
  void build(Scene& scene) override {
    PlayScreenTest::build(scene);
    countdown = &makeCountdown(scene.world());
  }
  GameObject* countdown = nullptr;
};

// Started on the round's first frame: blocked through frame 199, about 3.1 s, free on frame
// 200, even when something else blocked it again meanwhile.
TEST_F(CountDownInPlayTest, HoldsTheFrameStepForTheCountThenFreesIt) {
  GameManager& gm = start(GameModeEnum::TimeAttack);
  EXPECT_EQ(CountDownAnimation::gameManager(), &gm);
  EXPECT_TRUE(gm.blockUpdateAndInput);
  EXPECT_TRUE(countdown->activeSelf());
  steps(64);
  gm.BlockInput(false);
  // 198 frames after the start in all, the last one on which play is held.
  steps(198 - 64);
  EXPECT_TRUE(gm.blockUpdateAndInput);
  EXPECT_TRUE(countdown->GetComponent<Rigidbody2D>()->isKinematic());
  step();
  EXPECT_FALSE(gm.blockUpdateAndInput);
  EXPECT_FALSE(countdown->GetComponent<Rigidbody2D>()->isKinematic());
}

TEST_F(CountDownInPlayTest, AControllerGoneBeforeTheEndIsLeftAlone) {
  GameManager& gm = start(GameModeEnum::TimeAttack);
  // The controller goes in mid-count: gameManager() must then read null rather than dangle, and
  // the sprite is thrown all the same. The reference gm must not be used after this.
  world.Destroy(&gm.gameObject());
  steps(200);
  EXPECT_EQ(CountDownAnimation::gameManager(), nullptr);
  EXPECT_FALSE(countdown->GetComponent<Rigidbody2D>()->isKinematic());
  EXPECT_GT(countdown->transform().position().y, 0.0f);
}

// The play screen without a countdown object: the round must not stay frozen.
using CountDownMissingTest = PlayScreenTest;

TEST_F(CountDownMissingTest, TimeAttackStillPlays) {
  // Capturing begins before the start, because the missing countdown is logged while the round
  // starts.
  log::Capture logs;
  GameManager& gm = start(GameModeEnum::TimeAttack);
  EXPECT_TRUE(logs.contains("no countdown"));
  step();
  EXPECT_FALSE(gm.blockUpdateAndInput);
}

}  // namespace
}  // namespace zibbo::testing
