#pragma once
// The scene "Game" as the app builds it, in a headless world, with the game's painted art
// (painted once for the suite); taps go to a screen point.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "art/ArtLibrary.h"
#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "gameplay/HeadlessPlayFixture.h"
#include "gameplay/board/ZibboSetVariables.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/GameManager.h"
#include "gameplay/screen/GameScene.h"
#include "profile/PlayerData.h"

namespace zibbo::testing {

class GameSceneTest : public HeadlessPlayTest {
 protected:
  static void SetUpTestSuite() {
    ResetHooks::resetAll();
    ArtLibrary::registerResources();
    for (const std::string& path : ArtLibrary::spritePaths()) sprites().emplace_back(path, Resources::getSprite(path));
    for (const std::string& path : ArtLibrary::sheetPaths()) sheets().emplace_back(path, Resources::getSheet(path));
  }
  static void TearDownTestSuite() {
    sprites().clear();
    sheets().clear();
    ResetHooks::resetAll();
  }

  void SetUp() override {
    HeadlessPlayTest::SetUp();
    // The pictures painted for the suite come back after every reset.
    for (const auto& [path, sprite] : sprites()) Resources::registerSprite(path, sprite);
    for (const auto& [path, sheet] : sheets()) Resources::registerSheet(path, sheet);
    ArtLibrary::registerTemplates(world, [](GameObject& o, ZibboSet, const SetArtValues& values) {
      auto& variables = o.AddComponent<ZibboSetVariables>();
      variables.energy0XPosition = values.energy0XPosition;
      variables.energy100XPosition = values.energy100XPosition;
    });
    world.registerScene(GameScene::kName, &GameScene::Build);
  }

  // A new game of that mode with the piece set New, started and stepped through a frame.
  GameManager& start(GameModeEnum mode = GameModeEnum::Classic, std::uint32_t seed = 1234) {
    return HeadlessPlayTest::start(mode, seed, false, ZibboSet::New);
  }

  GameObject* find(std::string_view name) { return world.Find(name, FindInactive::Include); }
  // Where an object's origin is on the screen (pixels from the bottom-left).
  Vec2 onScreen(const GameObject& o) {
    const Camera* camera = Camera::forLayer(world, o.layer());
    const Vec3 p = camera->WorldToScreenPoint(o.transform().position());
    return {p.x, p.y};
  }
  void pointerDown(Vec2 at) {
    world.input().pointerPosition = at;
    world.input().pointerDown = world.input().pointerHeld = true;
    step();
  }
  void pointerUp(Vec2 at) {
    world.input().pointerPosition = at;
    world.input().pointerHeld = false;
    world.input().pointerUp = true;
    step();
  }
  void tap(Vec2 at) {
    pointerDown(at);
    pointerUp(at);
  }
  void tap(const GameObject& o) { tap(onScreen(o)); }

  // Ways into a pause and out of it again.
  void pauseButtonThenResume() {
    tap(*find("button pause"));
    steps(200);  // the panel's buttons have grown in
    tap(*find("button resume"));
  }
  void pressHeldThroughAPause() {
    const Vec2 board{270, 520};
    pointerDown(board);
    steps(5);
    world.input().backPressed = true;
    step();
    steps(200);
    pointerUp(board);
    tap(*find("button resume"));
  }
  void storeThenBack() {
    tap(*find("button bomb"));  // none in stock: the store opens
    steps(10);
    tap(*GameManager::i()->storePanel->Find("button back"));
  }

 private:
  static std::vector<std::pair<std::string, std::shared_ptr<const Sprite>>>& sprites() {
    static std::vector<std::pair<std::string, std::shared_ptr<const Sprite>>> all;
    return all;
  }
  static std::vector<std::pair<std::string, std::shared_ptr<const SpriteSheet>>>& sheets() {
    static std::vector<std::pair<std::string, std::shared_ptr<const SpriteSheet>>> all;
    return all;
  }
};

}  // namespace zibbo::testing
