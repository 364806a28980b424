#pragma once
// The sliding menu with its start-up on the faked device of the title screen's tests (web
// requests, both menu scenes), with push messaging faked too, and a player in the story-quest
// menu mode unless a test says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frontend/TitleWorld.h"
#include "frontend/startup/MainSlidingMenuManager.h"
#include "services/FakeMessaging.h"
#include "ui/UiButton.h"

namespace zibbo::test {

class SlidingMenuWorld : public TitleWorld {
 protected:
  SlidingMenuWorld() : push(queue) {
    Services::provide<Messaging>(&push);
    PlayerData::setUsingStoryQuestMode(true);
  }
  ~SlidingMenuWorld() override {
    world.reset();
    ResetHooks::resetAll();
    queue.clear();
    Services::provide<Messaging>(nullptr);
  }

  // A device the game has never run on: nothing stored but the sound switches the test sets.
  void freshInstall() {
    memory.deleteAll();
    PlayerData::setSfxActive(true);
  }

  // The menu's first frame: its start callbacks, every one.
  void enterMenu() {
    world->LoadSceneNow(MainSlidingMenuScene::kName);
    frames(1);
  }

  MainSlidingMenuManager& manager() { return the<MainSlidingMenuManager>(); }
  bool covered() { return active(manager().splashLoadingImage); }
  bool optInShows() { return active(manager().PrivacyPolicyAndEULAPanel); }
  UiButton& optInPlay() {
    std::vector<UiButton*> buttons;
    manager().PrivacyPolicyAndEULAPanel->GetComponentsInChildren<UiButton>(buttons, FindInactive::Include);
    for (UiButton* b : buttons)
      if (b->gameObject().name() == "play") return *b;
    ADD_FAILURE() << "the opt-in has no Play button";
    return *buttons.at(0);
  }
  std::size_t recordWrites() const {
    std::size_t n = 0;
    for (const auto& write : db.sets()) n += write.path.starts_with("users/") ? 1 : 0;
    return n;
  }
  std::size_t count(std::string_view name) {
    std::size_t n = 0;
    world->forEachRoot([&](GameObject& root) { n += root.name() == name ? 1 : 0; });
    return n;
  }

  FakeMessaging push;
};

}  // namespace zibbo::test
