#include "Bootstrap.h"

#include <malloc.h>

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "AdPlaceholderPresenter.h"
#include "SocialAvatars.h"
#include "art/ArtLibrary.h"
#include "art/SoundMaker.h"
#include "art/StoryArt.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "engine/AudioClipRegistry.h"
#include "engine/World.h"
#include "engine/sdl/App.h"
#include "frontend/DemoScene.h"
#include "frontend/menu/MainSlidingMenuScene.h"
#include "frontend/startup/PersistentObjects.h"
#include "frontend/title/TitleScene.h"
#include "gameplay/board/ZibboSetVariables.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/CinematicsScene.h"
#include "gameplay/screen/GameScene.h"
#include "gameplay/screen/InstructionsScene.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/scores/HighscoresScene.h"
#include "profile/PlayerData.h"

namespace zibbo {

namespace {

std::optional<std::int64_t> wholeNumber(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<GameModeEnum> modeNamed(const std::string& name) {
  static const std::pair<const char*, GameModeEnum> kModes[] = {
      {"classic", GameModeEnum::Classic},   {"timeattack", GameModeEnum::TimeAttack},
      {"puzzle", GameModeEnum::Puzzle},     {"story", GameModeEnum::Story},
      {"tutorial", GameModeEnum::Tutorial}, {"storyquest", GameModeEnum::StoryQuest}};
  for (const auto& [text, mode] : kModes)
    if (name == text) return mode;
  return std::nullopt;
}

// --mode, --difficulty and --seed ask for a game at once, past the menus.
bool gameAsked(const AppOptions& options) {
  for (const char* key : {"mode", "difficulty", "seed"})
    if (options.gameOptions.contains(key)) return true;
  return false;
}

bool startsInAGame(const AppOptions& options) { return gameAsked(options) || options.scene == GameScene::kName; }

// The game of --mode, --difficulty and --seed (Classic, Medium, piece set New by default).
void setUpAskedGame(const AppOptions& options) {
  GameModeEnum mode = GameModeEnum::Classic;
  DifficultyEnum difficulty = DifficultyEnum::Medium;
  std::uint32_t seed = 0;
  const auto& game = options.gameOptions;
  if (auto it = game.find("mode"); it != game.end()) {
    const auto named = modeNamed(it->second);
    if (named)
      mode = *named;
    else
      log::warning("start: unknown --mode " + it->second + "; playing Classic");
  }
  if (auto it = game.find("difficulty"); it != game.end()) {
    const auto value = wholeNumber(it->second);
    if (value && *value >= 0 && *value <= 4)
      difficulty = static_cast<DifficultyEnum>(*value);
    else
      log::warning("start: --difficulty takes 0 to 4; playing Medium");
  }
  if (auto it = game.find("seed"); it != game.end()) {
    const auto value = wholeNumber(it->second);
    if (value && *value >= 0 && *value <= 0xFFFFFFFFll)
      seed = static_cast<std::uint32_t>(*value);
    else
      log::warning("start: --seed takes a whole number from 0 to 4294967295; the clock seeds the board");
  }
  GameSetup::SetupNewGame(mode, difficulty, ZibboSet::New, false, 0, 0, 0);
  GameSetup::seed = seed;
}

// A start past the menus (--scene, or a game asked for): the run's persistent objects come
// first, then what the menus' start-up would have done before the game: a fetch of the remote
// settings, the data store prepared, analytics started.
void startPastTheMenus(World& world) {
  AnalyticsComponent* analytics = PersistentObjects::CreateMissing(world);
  RemoteConfigSettings::instance().FetchDataWithTimeOut();
  PlayerData::PrepareDataStore(true);
  if (analytics) analytics->setEnabled(true);
}

std::unique_ptr<ArtLibrary::FirstScreen>& firstScreen() {
  static std::unique_ptr<ArtLibrary::FirstScreen> painting;
  return painting;
}

}  // namespace

void startEarly(const AppOptions& options) {
  firstScreen() =
      startsInAGame(options) ? ArtLibrary::startFirstScreen(ZibboSet::New) : ArtLibrary::startMenusFirstScreen();
}

void bootstrap(App& app) {
  World& world = app.world();
  const AppOptions& options = app.options();
  // Pictures and sounds are made, not read from files. The sounds come on a worker while the
  // game runs, each playable once it is made; the pictures of the first screen (the menus, or
  // a game of the set New when one is asked for) before the first frame (what needs none starts
  // meanwhile), the others when first asked for.
  if (auto* clips = Services::find<AudioClipRegistry>()) SoundMaker::start(world, *clips);
  // The story's pictures and films are made when a screen first asks for them.
  StoryArt::registerAll();
  if (!firstScreen()) startEarly(options);
  firstScreen()->finish();
  firstScreen().reset();
  ArtLibrary::registerTemplates(world, [](GameObject& object, ZibboSet, const SetArtValues& values) {
    auto& variables = object.AddComponent<ZibboSetVariables>();
    variables.energy0XPosition = values.energy0XPosition;
    variables.energy100XPosition = values.energy100XPosition;
  });
  // The painting's scratch canvases are gone; hand their pages back rather than keep them.
  malloc_trim(0);

  // The local ad service's placeholder adverts, over every scene.
  AdPlaceholderPresenter::Create(world);
  // The social stand-in's pictures are asked for later: they are written after the first frame.
  auto& queue = Services::get<MainThreadQueue>();
  queue.post([&queue, &app] { queue.post([&app] { SocialAvatars::writeMissing(app.dataFolder()); }); });

  world.registerScene(DemoScene::kName, &DemoScene::Build);
  world.registerScene(GameScene::kName, &GameScene::Build);
  world.registerScene(CinematicsScene::kName, &CinematicsScene::Build);
  world.registerScene(InstructionsScene::kName, &InstructionsScene::Build);
  world.registerScene(HighscoresScene::kName, &HighscoresScene::Build);
  world.registerScene(MainSlidingMenuScene::kName, &MainSlidingMenuScene::Build);
  world.registerScene(TitleScene::kName, &TitleScene::Build);
  if (!options.scene.empty()) {
    startPastTheMenus(world);
    world.LoadScene(options.scene);
    return;
  }
  if (gameAsked(options)) {
    startPastTheMenus(world);
    setUpAskedGame(options);
    world.LoadScene(GameScene::kName);
    return;
  }
  // The app's own start: the sliding menu runs it.
  world.LoadScene(MainSlidingMenuScene::kName);
}

}  // namespace zibbo
