#pragma once
// A device with the cloud and the social network faked, and a small menu scene as the daily
// game's page has it: the active "DailyGameLeaderboard" with its login button, the date
// selector showing a day, and the sliding menu's leaderboard panel. The clock stands at
// 2026-03-10 12:00 UTC, so today's Eastern date id is "20260310".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudWorld.h"
#include "engine/Scene.h"
#include "frontend/menu/GameOfTheDayDateSelector.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/GameOfTheDayScores.h"
#include "online/scores/LeaderboardEntry.h"
#include "online/scores/Leaderboards.h"
#include "services/FakeSocialNetwork.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRoot.h"
#include "ui/UiText.h"

namespace zibbo::test {

// One drawn row, as the player sees it.
struct Row {
  std::string name;
  std::string score;
  Color background;
  bool picture = false;
};

class LeaderboardWorld : public CloudWorld {
 protected:
  static constexpr const char* kToday = "20260310";
  static constexpr const char* kSceneName = "leaderboard test";

  LeaderboardWorld() : social(queue) {
    Services::provide<SocialNetwork>(&social);
    social.setInitialized(true);
    world->registerScene(kSceneName, [this](Scene& scene) { build(scene); });
  }

  ~LeaderboardWorld() override {
    world.reset();
    Services::provide<SocialNetwork>(nullptr);
  }

  // Loads the page anew (a second time: the menu entered again).
  void enterPage() {
    world->LoadSceneNow(kSceneName);
    world->step(1.0f / 60);
    world->endOfFrame();
  }

  // Runs the queue and a frame, until both settle.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      pump();
      world->step(1.0f / 60);
      world->endOfFrame();
      if (queue.pending() == 0) return;
    }
  }

  void asPlayer(const std::string& id, const std::string& name) {
    GameStateManager::SocialID = id;
    GameStateManager::Username = name;
  }

  static std::string record(const std::string& id, const std::string& name, int score,
                            const std::string& date = kToday) {
    GameOfTheDayScores r;
    r.Date = date;
    r.SocialID = id;
    r.Name = name;
    r.Score = score;
    return r.ToJson();
  }
  void seedScore(const std::string& id, const std::string& name, int score, const std::string& date = kToday) {
    ASSERT_TRUE(db.seed("GOTDScores/" + date + "/" + id, record(id, name, score, date)));
  }

  std::vector<Row> rows() const {
    std::vector<Row> out;
    RectTransform* grid = panel ? panel->leaderboardGrid.get() : nullptr;
    if (!grid) return out;
    for (GameObject* child : grid->gameObject().children()) {
      if (child->destroyRequested()) continue;
      auto* entry = child->GetComponent<LeaderboardEntry>();
      if (!entry) continue;
      out.push_back({entry->Name->text(), entry->Score->text(), entry->Background->color(),
                     entry->ProfilePicture->sprite() && entry->ProfilePicture->color() == Color::white()});
    }
    return out;
  }
  std::vector<std::string> scores() const {
    std::vector<std::string> out;
    for (const Row& row : rows()) out.push_back(row.score);
    return out;
  }

  FakeSocialNetwork social;
  Ref<DailyGameLeaderboard> board;
  Ref<Leaderboards> panel;
  Ref<GameOfTheDayDateSelector> selector;
  Ref<UiButton> loginButton;

 private:
  void build(Scene& scene) {
    UiRoot& root = UiBuilder::Root(scene, UiRoot::kDefaultDesignHeight);
    GameObject& page = UiBuilder::Rect(root.gameObject(), "page").gameObject();
    GameObject& dates = UiBuilder::Rect(page, Leaderboards::kDateSelectorName).gameObject();
    auto& dateSelector = dates.AddComponent<GameOfTheDayDateSelector>();
    dateSelector.SetGameOfTheDayDate(DailyGameLeaderboard::GetTodaysEasternTimeDate());
    selector = &dateSelector;
    UiButton& login = UiBuilder::Button(page, "login", "Log in", "button blue", {300, 80});
    login.gameObject().SetActive(false);
    loginButton = &login;
    Leaderboards& leaderboards =
        Leaderboards::Create(page, Leaderboards::kSlidingMenuPanelName, LeaderboardEntry::kSlidingMenuTemplate);
    leaderboards.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {500, 400});
    panel = &leaderboards;
    DailyGameLeaderboard& daily = DailyGameLeaderboard::Create(scene, false);
    daily.LoginButton = &login;
    daily.gameObject().SetActive(true);
    board = &daily;
  }
};

}  // namespace zibbo::test
