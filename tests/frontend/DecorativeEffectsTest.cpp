// The menus' decorative effects at a frame time of 0.25 s (exact in binary, so waits end on a
// known frame): the mascot in both forms, the scrolling tiles, the fog, the pulsing sprites, the
// breathing button and the cycling text.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/RandomSource.h"
#include "engine/Scene.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/panels/AppSettings.h"
#include "frontend/panels/BounceEffect.h"
#include "frontend/panels/FlashingAndRotatingSpriteScript.h"
#include "frontend/panels/Fog.h"
#include "frontend/panels/MainTitleBackground.h"
#include "frontend/panels/RepeatingBackground.h"
#include "frontend/panels/TextAnimator.h"
#include "frontend/panels/Tobb.h"
#include "frontend/panels/TobbUI.h"
#include "profile/PlayerData.h"
#include "store/MemoryStore.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRoot.h"

namespace zibbo {
namespace {

constexpr float kStep = 0.25f;

// A new opaque white square on every call. No two calls share a sprite, so comparing pointers is
// enough to tell one animation frame from another.
std::shared_ptr<const Sprite> frame(int size = 100) {
  auto image = std::make_shared<Image>(size, size);
  image->rgba.assign(static_cast<std::size_t>(size * size * 4), 255);
  return Sprite::whole(std::move(image));
}

// The mascot sheet's five animations by name, one frame each but the blinks.
std::shared_ptr<const SpriteSheet> mascotSheet() {
  auto sheet = std::make_shared<SpriteSheet>();
  // The order sets the animation indices. The blink test expects the first two, 0 and 1, so a name
  // added ahead of them would break it.
  for (const char* name : {"blink", "double_blink", "smile", "big_eye", "static"})
    sheet->add({name, {frame(), frame()}, 8.0f, std::string(name) == "static", "static"});
  return sheet;
}

class EffectsTest : public ::testing::Test {
 protected:
  // The members, with the store among them, exist before this body runs, so the switches are
  // written to this test's store.
  EffectsTest() {
    ResetHooks::resetAll();
    world.input().screenWidth = 540;
    world.input().screenHeight = 960;
    PlayerData::setSfxActive(true);
    PlayerData::setMusicActive(false);
  }
  // The body runs before the members are destroyed, so the static state is reset while the world
  // is still there.
  ~EffectsTest() override { ResetHooks::resetAll(); }

  // A scene with a main camera showing 10.24 units top to bottom, then what `build` adds.
  void load(const std::string& name, std::function<void(Scene&)> build) {
    // The builder is captured by value because the world keeps this function after load returns.
    // References inside a builder, such as a test's local pointers, are filled during
    // LoadSceneNow.
    world.registerScene(name, [build](Scene& s) {
      GameObject& cam = s.CreateObject("Main Camera");
      cam.transform().setLocalPosition({0, 0, -10});
      // The orthographic size is half the height of the view, so 5.12 shows 10.24 units. Over 960
      // pixels that makes 93.75 pixels to a unit.
      cam.AddComponent<Camera>().setOrthographicSize(5.12f);
      build(s);
    });
    world.LoadSceneNow(name);
    // No clip registry or backend is installed in this fixture. Plays still enter the manager's
    // history, and clearing it here lets the click counts start from zero.
    AudioManager::CreateIfMissing(world);
    AudioManager::clearHistory();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.step(kStep);
      world.endOfFrame();
      // Ends the frame's input after the world has used it, so a press set before a step lasts for
      // that one frame.
      world.input().beginFrame();
    }
  }
  void tapAt(Vec2 screen) {
    // Press and release fall in the same frame, which makes a complete tap in one step.
    world.input().pointerDown = world.input().pointerUp = true;
    world.input().pointerPosition = screen;
    step();
  }
  // Tobb on his animated sprite at the middle of the view.
  Tobb* loadTobb() {
    Tobb* tobb = nullptr;
    load("menu", [&](Scene& s) {
      // The renderer and the animator with its sheet are added before Tobb, so that they are there
      // when he looks for them.
      GameObject& o = s.CreateObject("tobb");
      o.AddComponent<SpriteRenderer>();
      o.AddComponent<SpriteAnimator>().setSheet(mascotSheet());
      tobb = &o.AddComponent<Tobb>();
    });
    return tobb;
  }
  std::size_t tobbClicks() const {
    std::size_t n = 0;
    for (const auto& p : AudioManager::history()) n += p.clip == "tobbClick" ? 1 : 0;
    return n;
  }

  MemoryStore store;
  ScopedService<KeyValueStore> storeGuard{&store};
  // A fixed seed, so the draws of waits and blinks repeat from run to run.
  RandomSource random{11};
  ScopedService<RandomSource> randomGuard{&random};
  World world;
};

// A wait is drawn as a whole number and then loses 0.25 each frame. A whole value in the right
// range therefore means that the timer was set in the frame just stepped.
bool whole(float t) { return t == std::floor(t); }

TEST_F(EffectsTest, TappingTobbCyclesSmileWideEyesAndStillWithHisSound) {
  Tobb* tobb = loadTobb();
  EXPECT_TRUE(tobb->timer >= 2 && tobb->timer <= 9 && whole(tobb->timer)) << tobb->timer;
  SpriteAnimator* animator = tobb->sprite.get();
  ASSERT_NE(animator, nullptr);
  // Tobb stands at the world's origin, so this is his middle in screen pixels.
  const Vec3 centre = Camera::main(world)->WorldToScreenPoint({0, 0, 0});

  // A tap beside him does nothing.
  animator->Play(Tobb::kStillAnimation);
  const float before = tobb->timer;
  tapAt({centre.x + 200, centre.y});
  EXPECT_EQ(animator->animationIndex(), Tobb::kStillAnimation);
  // The timer has lost just the one frame, so the missed tap did not draw a new wait.
  EXPECT_FLOAT_EQ(tobb->timer, before - kStep);
  EXPECT_EQ(tobbClicks(), 0u);

  std::set<int> waits;
  // Four taps for a cycle of three, so the last one shows the return to the smile.
  const int expected[] = {Tobb::kSmileAnimation, Tobb::kBigEyeAnimation, Tobb::kStillAnimation, Tobb::kSmileAnimation};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    tapAt({centre.x + 20, centre.y - 30});
    EXPECT_EQ(animator->animationIndex(), expected[i]) << "tap " << i + 1;
    EXPECT_EQ(tobbClicks(), i + 1);
    EXPECT_TRUE(tobb->timer >= 10 && tobb->timer <= 19 && whole(tobb->timer)) << tobb->timer;
  }
  // Every wait from 10 to 19 comes up, and nothing outside.
  for (int i = 0; i < 300; ++i) {
    // Comparing the set of 300 draws with all ten values catches both a wait that never comes up
    // and one outside the range.
    tapAt({centre.x, centre.y});
    waits.insert(static_cast<int>(tobb->timer));
  }
  EXPECT_EQ(waits, (std::set<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
}

TEST_F(EffectsTest, TobbBlinksWhenHisTimerRunsOut) {
  Tobb* tobb = loadTobb();
  SpriteAnimator* animator = tobb->sprite.get();
  animator->Play(Tobb::kStillAnimation);
  std::set<int> idles;
  for (int blink = 0; blink < 40; ++blink) {
    while (tobb->timer > kStep) step();
    // The inner loop stops with no more than one frame left on the timer, so this step is the one
    // that makes him blink and draws the next wait from 4 to 9.
    step();
    idles.insert(animator->animationIndex());
    EXPECT_TRUE(tobb->timer >= 4 && tobb->timer <= 9 && whole(tobb->timer)) << tobb->timer;
  }
  // Over forty rounds both kinds of blink have to come up, and no other animation may.
  EXPECT_EQ(idles, (std::set<int>{0, 1}));
  EXPECT_EQ(tobbClicks(), 0u);
}

TEST_F(EffectsTest, TheUiTobbSetsSmileWideEyesAndStaticAndShowsItsAnimatorsFrame) {
  TobbUI* tobb = nullptr;
  load("menu", [&](Scene& s) {
    UiRoot& root = UiBuilder::Root(s, 1024);
    UiImage& image = UiBuilder::Image(root.gameObject(), "tobb", "");
    image.setRaycastTarget(true);
    GameObject& o = image.gameObject();
    o.AddComponent<SpriteAnimator>().setSheet(mascotSheet());
    auto& button = o.AddComponent<UiButton>();
    tobb = &o.AddComponent<TobbUI>();
    // The listener is kept by the button after this builder has ended, so it holds its own
    // reference to the component and not the builder's variable.
    Ref<TobbUI> self(tobb);
    button.onClick().AddListener([self] { self->OnClick(); });
  });
  std::vector<std::string> set;
  auto subscription = tobb->animator->triggered().subscribe([&](const std::string& t) { set.push_back(t); });
  for (int i = 0; i < 3; ++i) {
    // Presses the button directly, so neither pointer position nor hit testing plays a part.
    tobb->gameObject().GetComponent<UiButton>()->Press();
    EXPECT_TRUE(tobb->timer >= 10 && tobb->timer <= 19 && whole(tobb->timer)) << tobb->timer;
    step();
  }
  EXPECT_EQ(set, (std::vector<std::string>{"smile", "big_eye", "static"}));
  EXPECT_EQ(tobbClicks(), 3u);
  const SpriteAnimator* a = tobb->animator.get();
  // The image has to show the very sprite the animator is on, whichever frame that is after the
  // last step.
  EXPECT_EQ(tobb->gameObject().GetComponent<UiImage>()->sprite(),
            a->currentAnimation()->frames[static_cast<std::size_t>(a->frameIndex())]);
}

TEST_F(EffectsTest, TitleTilesScrollWrapAndGoOnInTheNextScene) {
  MainTitleBackground* tile1 = nullptr;
  MainTitleBackground* tile2 = nullptr;
  // Used for both loads. The second run points tile1 and tile2 at the new scene's objects, since
  // the first ones belong to the scene that was left.
  const auto tiles = [&](Scene& s) {
    for (bool first : {true, false}) {
      auto& t = s.CreateObject(first ? "bg1" : "bg2").AddComponent<MainTitleBackground>();
      t.isBg1 = first;
      t.speed = 4;
      (first ? tile1 : tile2) = &t;
    }
  };
  load("title", tiles);
  EXPECT_FLOAT_EQ(tile1->transform().localPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(tile2->transform().localPosition().y, 10.24f);
  // Speed 4 at 0.25 s moves a tile one unit a frame, so ten frames bring it to 10.0, still below
  // the limit of 10.24. The next reaches 11.0 and drops by two tile heights: 11.0 - 20.48 = -9.48.
  step(10);
  EXPECT_FLOAT_EQ(tile1->transform().localPosition().y, 10.0f);
  step();
  EXPECT_NEAR(tile1->transform().localPosition().y, -9.48f, 1e-5f);
  EXPECT_NEAR(AppSettings::bgStar1, -9.48f, 1e-5f);

  // No frame is stepped after this load, so the positions come straight from the shared values the
  // old tiles left in AppSettings.
  load("title again", tiles);
  EXPECT_NEAR(tile1->transform().localPosition().y, -9.48f, 1e-5f);
  EXPECT_FLOAT_EQ(tile2->transform().localPosition().y, AppSettings::bgStar2);
}

TEST_F(EffectsTest, RepeatingTilesFollowTheCameraAndStartAfreshInEachScene) {
  RepeatingBackground* tile = nullptr;
  load("scores", [&](Scene& s) {
    tile = &s.CreateObject("bg2").AddComponent<RepeatingBackground>();
    tile->speed = 8;
  });
  EXPECT_FLOAT_EQ(tile->top, 10.24f);
  EXPECT_FLOAT_EQ(tile->bottom, -20.48f);
  EXPECT_FLOAT_EQ(tile->transform().localPosition().y, 10.24f);
  // Speed 8 gives two units a frame. The tile starts at its top limit of 10.24, so the first step
  // takes it past and it wraps at once, to 12.24 - 20.48 = -8.24.
  step();
  EXPECT_NEAR(tile->transform().localPosition().y, 12.24f - 20.48f, 1e-5f);
}

TEST_F(EffectsTest, FogTurnsAndGoesOnFromTheSharedAngle) {
  Fog* blue = nullptr;
  Fog* red = nullptr;
  const auto fogs = [&](Scene& s) {
    blue = &s.CreateObject("fog blue").AddComponent<Fog>();
    blue->speed = 10;
    red = &s.CreateObject("fog red").AddComponent<Fog>();
    red->isRed = true;
    red->speed = -4;
  };
  load("title", fogs);
  // Four frames make one second, so the speeds are also the angles turned: 10 for blue, and -4 for
  // red, which is kept as 360 - 4 = 356.
  step(4);
  EXPECT_FLOAT_EQ(blue->transform().localRotation(), 10.0f);
  EXPECT_FLOAT_EQ(red->transform().localRotation(), 356.0f) << "kept within one turn";
  EXPECT_FLOAT_EQ(AppSettings::blueFogAngle, 10.0f);
  load("title again", fogs);
  EXPECT_FLOAT_EQ(blue->transform().localRotation(), 10.0f);
  EXPECT_FLOAT_EQ(red->transform().localRotation(), 356.0f);
}

TEST_F(EffectsTest, ABouncingButtonBreathesBetweenSevenAndThirteenTenths) {
  BounceEffect* bounce = nullptr;
  load("menu", [&](Scene& s) {
    UiRoot& root = UiBuilder::Root(s, 1024);
    UiButton& button = UiBuilder::Button(root.gameObject(), "play", "Play", "button green", {100, 40});
    bounce = &button.gameObject().AddComponent<BounceEffect>();
  });
  // The button is 100 by 40 and the factor moves by 0.25 a frame: 1.25, then 1.5 held at 1.3, then
  // 1.05 and 0.8, then 0.55 held at 0.7, then 0.95. The direction turns at each limit, and the
  // step after it starts from the limit itself.
  const Vec2 sizes[] = {{125, 50}, {130, 52}, {105, 42}, {80, 32}, {70, 28}, {95, 38}};
  for (const Vec2& expected : sizes) {
    step();
    const Vec2 size = bounce->gameObject().GetComponent<RectTransform>()->size();
    EXPECT_NEAR(size.x, expected.x, 1e-3f);
    EXPECT_NEAR(size.y, expected.y, 1e-3f);
  }
  // A long frame clamps at the top and turns back on the next.
  bounce->factor = 1.0f;
  bounce->speed = 1.0f;
  // Two seconds at speed 1 would take the factor to 3.0. It is held at 1.3, and the normal frame
  // after it goes down by 0.25 to 1.05.
  world.step(2.0f);
  EXPECT_NEAR(bounce->factor, 1.3f, 1e-6f);
  step();
  EXPECT_NEAR(bounce->factor, 1.05f, 1e-6f);
}

TEST_F(EffectsTest, AWigglingSpritePulsesInStepAndNeverRunsTwice) {
  FlashingAndRotatingSpriteScript* wiggle = nullptr;
  load("menu", [&](Scene& s) { wiggle = &s.CreateObject("badge").AddComponent<FlashingAndRotatingSpriteScript>(); });
  const Transform& t = wiggle->transform();
  // One step every three frames.
  const auto nextSteps = [&](int steps) {
    std::vector<float> angles{t.localRotation()};
    for (int i = 1; i < steps; ++i) {
      step(2);
      EXPECT_FLOAT_EQ(t.localRotation(), angles.back()) << "between steps";
      step();
      angles.push_back(t.localRotation());
    }
    return angles;
  };
  EXPECT_FLOAT_EQ(t.localScale(), 1.02f);
  EXPECT_EQ(nextSteps(5), (std::vector<float>{2, 0, -2, 0, 2}));
  // One more step after the five angles brings the sprite back to 0 degrees. Its scale is 1.0
  // there and 1.02 at the tilted steps.
  step(3);
  EXPECT_FLOAT_EQ(t.localScale(), 1.0f);

  // Two ways of switching off and on. Either must end the old pulse before starting a new one, or
  // the two would run side by side and turn the sprite between steps.
  for (bool objectToo : {true, false}) {
    SCOPED_TRACE(objectToo ? "object hidden and shown" : "component switched off and on");
    if (objectToo) {
      wiggle->gameObject().SetActive(false);
      wiggle->gameObject().SetActive(true);
    } else {
      wiggle->setEnabled(false);
      wiggle->setEnabled(true);
    }
    // From 0, one turn of the enlarged step at once, then one step every 0.75 s.
    const std::vector<float> angles = nextSteps(3);
    // The first tilt may go to either side after a restart, so only its size is fixed. The third
    // angle is then its opposite.
    EXPECT_FLOAT_EQ(std::abs(angles[0]), 2.0f);
    EXPECT_FLOAT_EQ(angles[1], 0.0f);
    EXPECT_FLOAT_EQ(angles[2], -angles[0]);
  }
}

TEST_F(EffectsTest, TextAnimatorCyclesItsList) {
  TextAnimator* one = nullptr;
  TextAnimator* two = nullptr;
  TextAnimator* none = nullptr;
  load("menu", [&](Scene& s) {
    // Goes over the addresses of the three pointers, so that each pass can store the component it
    // makes in the test's own variable.
    for (TextAnimator** a : {&one, &two, &none}) {
      GameObject& o = s.CreateObject("text");
      o.AddComponent<TextRenderer>("before");
      *a = &o.AddComponent<TextAnimator>();
    }
    // The lists are set after the components are added and still count for the first text, which
    // is on show as soon as load returns. The third animator gets no list and leaves its text
    // alone.
    one->stringList = {"Tap to play"};
    two->stringList = {"A", "B"};
  });
  const auto text = [](TextAnimator* a) { return a->textComponent->text(); };
  EXPECT_EQ(text(one), "Tap to play");
  EXPECT_EQ(text(none), "before");
  std::string seen;
  for (int i = 0; i < 9; ++i) {
    // The first A is already up before this loop begins. It is replaced on the third step, and
    // from then on each entry stays for three frames.
    step();
    EXPECT_EQ(text(one), "Tap to play");
    seen += text(two);
  }
  // Each text keeps the interval, and one frame more on which the interval has run out.
  EXPECT_EQ(seen, "AABBBAAAB");
  EXPECT_EQ(text(none), "before");
}

}  // namespace
}  // namespace zibbo
