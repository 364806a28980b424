#pragma once
// The scene "MainSlidingMenu" on a device with the cloud, the social network and the ads
// faked: a link opener that records what opens, a seeded random source, a live audio manager
// that keeps its history, stand-in pictures for the menu's icons, and "Game" and "Top Level
// Menu" scenes that only count how often they are loaded. The player runs this version, has
// accepted the privacy policy, uses the story-quest menu and has had the first game, unless a
// test says otherwise. The clock stands at 2026-03-10 12:00 UTC.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Services.h"
#include "engine/DeviceInfo.h"
#include "engine/RandomSource.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"
#include "engine/UrlOpener.h"
#include "frontend/AudioManager.h"
#include "frontend/menu/MainSlidingMenuScene.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/CloudWorld.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "services/FakeAdMediationService.h"
#include "services/FakeSocialNetwork.h"
#include "ui/UiSkin.h"

namespace zibbo::test {

class MenuWorld : public CloudWorld {
 protected:
  static constexpr const char* kPictures[] = {"Icons/life",      "Icons/unlimited life", "Icons/music on",
                                              "Icons/music off", "Icons/sound on",       "Icons/sound off"};

  MenuWorld() : social(queue), random(7) {
    Services::provide<SocialNetwork>(&social);
    Services::provide<UrlOpener>(&opener);
    Services::provide<RandomSource>(&random);
    Services::provide<AdMediationService>(&ads);
    social.setInitialized(true);
    for (const char* path : kPictures) Resources::registerSprite(path, picture());
    world->input().screenWidth = 540;
    world->input().screenHeight = 960;
    PlayerData::setSfxActive(true);
    PlayerData::setMusicActive(false);
    PlayerData::setVersion(DeviceInfo::appVersion());
    PlayerData::setAcceptedPrivacyPolicy(true);
    PlayerData::setUsingStoryQuestMode(true);
    PlayerData::setStartedTutorial(true);
    world->registerScene(MainSlidingMenuScene::kName, &MainSlidingMenuScene::Build);
    world->registerScene("Game", [this](Scene&) { ++gameLoads; });
    world->registerScene("Top Level Menu", [this](Scene&) { ++titleLoads; });
  }

  ~MenuWorld() override {
    world.reset();
    ResetHooks::resetAll();
    queue.clear();
    Services::provide<SocialNetwork>(nullptr);
    Services::provide<UrlOpener>(nullptr);
    Services::provide<RandomSource>(nullptr);
    Services::provide<AdMediationService>(nullptr);
    UiSkin::reset();
    Resources::clear();
  }

  static std::shared_ptr<const Sprite> picture() {
    auto image = std::make_shared<Image>(4, 4);
    image->rgba.assign(4 * 4 * 4, 255);
    return Sprite::whole(std::move(image));
  }

  // Loads the menu and runs its first frame (every start callback).
  void enter() {
    world->LoadSceneNow(MainSlidingMenuScene::kName);
    AudioManager::clearHistory();
    frames(1);
  }

  // Frames of 1/60 s, the clock moving alike and the queue run after each.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.advance(1.0 / 60);
      world->step(1.0f / 60);
      world->endOfFrame();
      world->input().beginFrame();
      pump();
    }
  }

  template <typename T>
  T& the() {
    T* found = world->FindObjectOfType<T>(FindInactive::Include);
    EXPECT_NE(found, nullptr);
    return *found;
  }

  LifeMechanism& lives() { return *LifeMechanism::Instance(); }

  bonusCongrats& panel() { return the<bonusCongrats>(); }
  // The bonus panel's texts while it shows; empty when it is closed.
  std::string shownTitle() { return panel().isShowing() ? panel().congratsTitle->text() : std::string(); }
  std::string shownText() { return panel().isShowing() ? panel().congratsDescription->text() : std::string(); }
  void closePanel() { panel().closeCongratsPanel(); }

  std::size_t clicks() const {
    std::size_t n = 0;
    for (const auto& p : AudioManager::history()) n += p.clip == "buttonClick" ? 1 : 0;
    return n;
  }

  FakeSocialNetwork social;
  UrlOpener opener;
  RandomSource random;
  FakeAdMediationService ads;
  int gameLoads = 0;
  int titleLoads = 0;
};

}  // namespace zibbo::test
