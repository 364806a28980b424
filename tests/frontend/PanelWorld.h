#pragma once
// A menu scene for the message panels: the cloud-faked device of the online tests, a link
// opener that records what opens, a seeded random source, a live audio manager that keeps its
// history, small stand-in pictures at every path the panels use, and a UI root holding the
// message panel and the cross-promotion prompt, both hidden.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/RandomSource.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/UrlOpener.h"
#include "frontend/AudioManager.h"
#include "frontend/UiArtSkins.h"
#include "frontend/panels/RateUsMessage.h"
#include "frontend/panels/ZibboOriginalCrossSellMessage.h"
#include "online/CloudWorld.h"
#include "profile/PlayerData.h"
#include "ui/UiBuilder.h"
#include "ui/UiRoot.h"
#include "ui/UiSkin.h"

namespace zibbo::test {

class PanelWorld : public CloudWorld {
 protected:
  static constexpr const char* kPictures[] = {
      "UI/panel grey",    "UI/panel yellow", "UI/button green", "UI/button red",    "UI/button grey",
      "UI/button yellow", "UI/ribbon free",  "UI/ribbon video", "Prompts/enjoying", "Prompts/sorry",
      "Prompts/rate",     "Icons/coin",      "Tobb/still",      "UI/close"};

  PanelWorld() : random(7) {
    Services::provide<UrlOpener>(&opener);
    Services::provide<RandomSource>(&random);
    for (const char* path : kPictures) Resources::registerSprite(path, picture());
    UiArtSkins::define();
    world->input().screenWidth = 540;
    world->input().screenHeight = 960;
    PlayerData::setSfxActive(true);
    PlayerData::setMusicActive(false);
    AudioManager::CreateIfMissing(*world);
    AudioManager::clearHistory();
    world->registerScene("menu", [](Scene& s) {
      GameObject& cam = s.CreateObject("Main Camera");
      cam.transform().setLocalPosition({0, 0, -10});
      cam.AddComponent<Camera>().setOrthographicSize(5.12f);
      UiRoot& root = UiBuilder::Root(s, UiRoot::kDefaultDesignHeight);
      RateUsMessage::Instantiate(root.gameObject());
      ZibboOriginalCrossSellMessage::Instantiate(root.gameObject());
    });
    world->LoadSceneNow("menu");
    panel = world->FindObjectOfType<RateUsMessage>(FindInactive::Include);
    crossSell = world->FindObjectOfType<ZibboOriginalCrossSellMessage>(FindInactive::Include);
  }

  ~PanelWorld() override {
    world.reset();
    Services::provide<UrlOpener>(nullptr);
    Services::provide<RandomSource>(nullptr);
    UiSkin::reset();
    Resources::clear();
  }

  // A picture of its own, so a test can tell which one an image shows.
  static std::shared_ptr<const Sprite> picture() {
    auto image = std::make_shared<Image>(4, 4);
    image->rgba.assign(4 * 4 * 4, 255);
    return Sprite::whole(std::move(image));
  }

  void step(int count = 1, float dt = 1.0f / 60) {
    for (int i = 0; i < count; ++i) {
      world->step(dt);
      world->endOfFrame();
      world->input().beginFrame();
    }
  }

  bool shown() const { return panel->gameObject().activeSelf(); }
  std::size_t plays(const std::string& clip) const {
    std::size_t n = 0;
    for (const auto& p : AudioManager::history()) n += p.clip == clip ? 1 : 0;
    return n;
  }

  UrlOpener opener;
  RandomSource random;
  RateUsMessage* panel = nullptr;
  ZibboOriginalCrossSellMessage* crossSell = nullptr;
};

}  // namespace zibbo::test
