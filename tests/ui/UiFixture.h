#pragma once
// A world with a 500x1000 screen, a UI root one unit a pixel (its centre at the screen's
// centre) with its event system, and a pointer that presses, moves and lets go frame by frame.
#include <gtest/gtest.h>

#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "ui/EventSystem.h"
#include "ui/GlobalInputBlock.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiRoot.h"

namespace zibbo::test {

class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    ResetHooks::resetAll();
    world.input().screenWidth = 500;
    world.input().screenHeight = 1000;
    world.input().safeArea = {0, 0, 500, 1000};
    world.registerScene("ui test", [](Scene&) {});
    scene = &world.LoadSceneNow("ui test");
    root = &UiBuilder::Root(*scene, 1000);
  }
  void TearDown() override { ResetHooks::resetAll(); }

  GameObject& rootObject() { return root->gameObject(); }
  // A UI point (units from the root's centre) on the screen.
  static Vec2 screen(Vec2 ui) { return {ui.x + 250, ui.y + 500}; }

  void frame() {
    world.step(kDt);
    world.endOfFrame();
    world.input().beginFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void press(Vec2 p) {
    world.input().pointerDown = true;
    world.input().pointerHeld = true;
    world.input().pointerPosition = p;
    frame();
  }
  void moveTo(Vec2 p) {
    world.input().pointerHeld = true;
    world.input().pointerPosition = p;
    frame();
  }
  // Moves in even steps, one a frame.
  void dragTo(Vec2 from, Vec2 to, int steps) {
    for (int i = 1; i <= steps; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(steps);
      moveTo({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    }
  }
  void release(Vec2 p) {
    world.input().pointerUp = true;
    world.input().pointerHeld = false;
    world.input().pointerPosition = p;
    frame();
  }
  void tap(Vec2 p) {
    press(p);
    release(p);
  }
  void drag(Vec2 from, Vec2 to, int steps) {
    press(from);
    dragTo(from, to, steps);
    release(to);
  }

  World world;
  Scene* scene = nullptr;
  UiRoot* root = nullptr;
};

}  // namespace zibbo::test
