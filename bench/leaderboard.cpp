// The daily leaderboard with a date of 1,000 records: merging them into the run's table,
// drawing the panel's rows (made anew for every draw, the old ones destroyed), and one frame
// of the page drawn by the software renderer at 540x960 with all the rows in the scroll view.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "MedianFrame.h"
#include "art/AvatarPainter.h"
#include "core/Clock.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/sdl/SdlDisplay.h"
#include "frontend/menu/GameOfTheDayDateSelector.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/GameStateManager.h"
#include "online/scores/LeaderboardEntry.h"
#include "online/scores/Leaderboards.h"
#include "services/FakeRemoteConfigService.h"
#include "store/MemoryStore.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiRoot.h"

namespace zibbo {
namespace {

constexpr int kRecords = 1000;
// The same day as Page's clock. Noon UTC is morning in Eastern time, so the selector's today is
// this date too.
constexpr const char* kDate = "20260310";

// A device with the services the merge reads, and a page with the date selector and the panel.
struct Page {
  // These four are handed to Services by address, so they must outlive the world that uses them.
  // Members are destroyed in reverse order, and the world is declared after them.
  FakeClock clock{DateTime::fromParts(2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc), 0};
  MainThreadQueue queue;
  MemoryStore store;
  FakeRemoteConfigService remote;
  std::unique_ptr<World> world;
  // Owned by the scene, not by Page: null when built without a panel, and not to be used once the
  // world is gone.
  Leaderboards* panel = nullptr;
  DailyGameLeaderboard::Records records;

  // The order matters: state left by an earlier benchmark is reset first, then the services are
  // provided, and only then are the world and its scene made, as they may look the services up.
  explicit Page(bool withPanel) {
    ResetHooks::resetAll();
    Services::provide<Clock>(&clock);
    Services::provide<MainThreadQueue>(&queue);
    Services::provide<KeyValueStore>(&store);
    Services::provide<RemoteConfigService>(&remote);
    remote.SetDefaultsAsync(RemoteConfigSettings::getRemoteConfigDefaultsDict(), {});
    world = std::make_unique<World>(&clock);
    // Only registered here; the builder runs inside LoadSceneNow, which is when the panel pointer
    // gets its value. It captures this, so the Page must stay where it is.
    world->registerScene("page", [this, withPanel](Scene& scene) {
      UiRoot& root = UiBuilder::Root(scene, UiRoot::kDefaultDesignHeight);
      GameObject& page = UiBuilder::Rect(root.gameObject(), "page").gameObject();
      auto& selector =
          UiBuilder::Rect(page, Leaderboards::kDateSelectorName).gameObject().AddComponent<GameOfTheDayDateSelector>();
      selector.SetGameOfTheDayDate(DailyGameLeaderboard::GetTodaysEasternTimeDate());
      DailyGameLeaderboard::Create(scene, true);
      // Without the panel, a merge can be timed with no rows to draw.
      if (!withPanel) return;
      panel = &Leaderboards::Create(page, Leaderboards::kSlidingMenuPanelName, LeaderboardEntry::kSlidingMenuTemplate);
      panel->gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {500, 700});
    });
    world->LoadSceneNow("page");
    // Every row has its picture, as once the downloads are in; the player is one of them.
    std::vector<std::shared_ptr<const Image>> avatars;
    // Each picture is painted once and shared by many records, so 1,000 rows do not need 1,000
    // images.
    for (int i = 0; i < AvatarPainter::kCount; ++i)
      avatars.push_back(std::make_shared<const Image>(AvatarPainter::paint(i).toImage()));
    for (int i = 0; i < kRecords; ++i) {
      GameOfTheDayScores r;
      r.Date = kDate;
      // The number added has six digits for each i below 1,000, so the ids are equally long and
      // sort as text in the same order as i.
      r.SocialID = "1000000" + std::to_string(100000 + i);
      r.Name = "Player " + std::to_string(i);
      // Scatters the scores so the records do not arrive ranked: 0, 7919, 15838, and i = 7 wraps
      // to 5433. 7919 shares no factor with 50000, so no two of the 1,000 scores are equal.
      r.Score = (i * 7919) % 50000;
      GameStateManager::FriendImages[*r.SocialID] = avatars[static_cast<std::size_t>(i) % avatars.size()];
      records.emplace(*r.SocialID, std::move(r));
    }
    // Pairs with the name below: the first record is Player 0 as long as Records is kept in id
    // order.
    GameStateManager::SocialID = records.begin()->first;
    GameStateManager::Username = "Player 0";
  }

  // The world goes first, while its services still stand. Services is cleared last, before the
  // members it points to are destroyed.
  ~Page() {
    world.reset();
    ResetHooks::resetAll();
    Services::clearAll();
  }

  void frame() {
    world->step(1.0f / 60.0f);
    world->endOfFrame();
  }
};

void BM_MergeDate(benchmark::State& state) {
  Page page(false);
  // The same records are merged each time, so after the first pass the median is that of a merge
  // into a table that already knows them.
  const double median =
      bench::medianFrameMilliseconds(state, [&] { DailyGameLeaderboard::OnGotdScoresChanged(kDate, page.records); });
  std::printf("leaderboard merge of %d records: median %.3f ms\n", kRecords, median);
}
BENCHMARK(BM_MergeDate)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_DrawDate(benchmark::State& state) {
  Page page(true);
  DailyGameLeaderboard::OnGotdScoresChanged(kDate, page.records);
  // Finishes the first draw outside the timing, so the timed draws start with old rows to replace.
  page.frame();
  const double median = bench::medianFrameMilliseconds(state, [&] {
    page.panel->DrawSocialLeaderBoard(kDate);
    page.frame();  // the old rows go at the end of the frame
  });
  std::printf("leaderboard draw of %d rows (made, laid out, the old ones destroyed): median %.2f ms\n", kRecords,
              median);
}
BENCHMARK(BM_DrawDate)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_MergeAndDrawDate(benchmark::State& state) {
  Page page(true);
  const double median = bench::medianFrameMilliseconds(state, [&] {
    // No draw is asked for here, unlike in BM_DrawDate: the redraw in this figure is what the
    // merge itself sets off in the panel.
    DailyGameLeaderboard::OnGotdScoresChanged(kDate, page.records);
    page.frame();
  });
  std::printf("leaderboard merge and draw of %d records: median %.2f ms\n", kRecords, median);
}
BENCHMARK(BM_MergeAndDrawDate)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_PageFrame(benchmark::State& state) {
  Page page(true);
  auto display = SdlDisplay::offscreen(540, 960);
  if (!display) {
    state.SkipWithError("no software renderer");
    return;
  }
  // Done before the merge, so the rows are laid out for the 540x960 screen from the start.
  display->syncScreenSize(*page.world);
  DailyGameLeaderboard::OnGotdScoresChanged(kDate, page.records);
  // Ten untimed frames let first-time layout and uploads pass, so the median describes a settled
  // page.
  for (int i = 0; i < 10; ++i) {
    page.world->step(1.0f / 60.0f);
    display->renderFrame(*page.world);
    page.world->endOfFrame();
  }
  const double median = bench::medianFrameMilliseconds(state, [&] {
    page.world->step(1.0f / 60.0f);
    display->renderFrame(*page.world);
    page.world->endOfFrame();
  });
  state.counters["draws"] = static_cast<double>(display->frameRenderer().drawCount());
  std::printf("leaderboard page frame with %d rows (software 540x960): median %.2f ms, %zu draws\n", kRecords, median,
              display->frameRenderer().drawCount());
}
BENCHMARK(BM_PageFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zibbo

BENCHMARK_MAIN();
