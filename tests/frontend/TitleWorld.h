#pragma once
// The scene "Top Level Menu" on the faked device of the sliding menu's tests, with a data
// folder of its own, web requests answered by a scripted HTTP client (pictures are the bytes
// "WxH"), the run's audio manager as the start scene leaves it, and a player in the classic menu
// mode who has seen the opt-in and the tutorial and runs this version, unless a test says
// otherwise.
#include <gtest/gtest.h>

#include <string>

#include "core/Services.h"
#include "engine/DataFolder.h"
#include "engine/DeviceInfo.h"
#include "engine/Web.h"
#include "frontend/MenuWorld.h"
#include "frontend/title/TitleManager.h"
#include "frontend/title/TitleScene.h"
#include "services/FakeHttpClient.h"
#include "support/TempDir.h"
#include "support/TextImageDecoder.h"
#include "ui/GlobalInputBlock.h"
#include "ui/SpriteButton.h"

namespace zibbo::test {

class TitleWorld : public MenuWorld {
 protected:
  TitleWorld() : folder(dir.path()), web(http, queue, folder, 1) {
    Services::provide<DataFolder>(&folder);
    Services::provide<Web>(&web);
    Services::provide<ImageDecoder>(&decoder);
    world->registerScene(TitleScene::kName, &TitleScene::Build);
    PlayerData::setUsingStoryQuestMode(false);
    AudioManager::CreateIfMissing(*world);
    remote.setActiveValue("StoreItems", R"({"ItemAttributesArray":[]})");
  }

  ~TitleWorld() override {
    web.waitIdle();
    world.reset();
    Services::provide<DataFolder>(nullptr);
    Services::provide<Web>(nullptr);
    Services::provide<ImageDecoder>(nullptr);
    GlobalInputBlock::setBlocked(false);
  }

  // Loads the title screen and runs its first frame.
  void enterTitle() {
    world->LoadSceneNow(TitleScene::kName);
    AudioManager::clearHistory();
    frames(1);
  }
  // Frames until the web requests have answered and their results have been taken in.
  void settle(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) {
      web.waitIdle();
      frames(1);
    }
  }
  TitleManager& title() { return the<TitleManager>(); }
  // How far a sliding button is below its resting place (0 at rest, 10 away).
  float below(TitleManager::Btn which) {
    const TitleManager::BtnVal& record = title().btnVal(which);
    return record.oPos.y - record.btn->gameObject().transform().localPosition().y;
  }
  static bool active(const Ref<GameObject>& o) { return o && o->activeSelf(); }

  TempDir dir;
  DataFolder folder;
  FakeHttpClient http;
  TextImageDecoder decoder;
  Web web;
};

}  // namespace zibbo::test
