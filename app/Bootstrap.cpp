#include "Bootstrap.h"

#include <malloc.h>

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "AdPlaceholderPresenter.h"
#include "OpenScene.h"
#include "PushRouter.h"
#include "SocialAvatars.h"
#include "art/ArtLibrary.h"
#include "art/SoundMaker.h"
#include "art/StoryArt.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "engine/AudioClipRegistry.h"
#include "engine/Camera.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "engine/sdl/App.h"
#include "frontend/DemoScene.h"
#include "frontend/menu/MainSlidingMenuScene.h"
#include "frontend/title/TitleScene.h"
#include "gameplay/board/ZibboSetVariables.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/CinematicsScene.h"
#include "gameplay/screen/GameManager.h"
#include "gameplay/screen/GameScene.h"
#include "gameplay/screen/InstructionsScene.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/cloud/CloudStartup.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/DynamicLinkManager.h"
#include "online/links/VRXUtils.h"
#include "online/scores/HighscoresScene.h"
#include "profile/PlayerData.h"
#include "store/PlayerPrefsEx.h"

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

// The game the app starts with, and the one a return to the menus starts: a saved game to
// resume (at start only), or a new one of --mode, --difficulty and --seed (Classic, Medium,
// piece set New by default).
void setUpFirstGame(const AppOptions& options, bool resumeSavedGame) {
  if (resumeSavedGame && GameManager::HasValidSave()) {
    const auto mode = enumFromInt<GameModeEnum>(PlayerPrefsEx::GetInt("options.mode"));
    const auto difficulty = enumFromInt<DifficultyEnum>(PlayerPrefsEx::GetInt("options.difficulty"));
    const auto set = enumFromInt<ZibboSet>(PlayerPrefsEx::GetInt("options.zibboSet"));
    if (mode && difficulty && set) {
      log::info("start: resuming the saved " + std::string(enumName(*mode)) + " game");
      GameSetup::SetupNewGame(*mode, *difficulty, *set, true, 0, 0, 0);
      return;
    }
    log::warning("start: the saved game names no valid mode, difficulty or set; a new game starts");
  }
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

// Until the screens take links themselves: dynamic links and the cloud's gift links go to the
// reward panel of the scene that is open. A screen that subscribes itself takes over in its
// scene (the events then have more than this one handler), so nothing runs twice.
struct LinkForwarder {
  Subscription dynamicLinks;
  Subscription grants;
};
LinkForwarder& linkForwarder() {
  static LinkForwarder forwarder;
  return forwarder;
}

bonusCongrats* openScenePanel() { return findInOpenScene<bonusCongrats>(); }

void forwardLinks() {
  DynamicLinkManager& links = DynamicLinkManager::instance();
  linkForwarder().dynamicLinks =
      links.DynamicLinkReceived.subscribe([](DynamicLinks* sender, const ReceivedDynamicLink& received) {
        if (DynamicLinkManager::instance().DynamicLinkReceived.handlerCount() > 1) return;
        VRXUtils::handleDynamicLinkReceived(sender, &received, openScenePanel());
      });
  RealTimeDatabaseManager& database = RealTimeDatabaseManager::instance();
  linkForwarder().grants = database.subscribeOnRealTimeDatabaseGoodieHandleDeeplinkEvent(
      [](const LinkParameters& parameters, bool checkIfPromoExpired, bool checkUserID, bool showErrorMessage) {
        if (RealTimeDatabaseManager::instance().OnRealTimeDatabaseGoodieHandleDeeplinkEventHandlerCount() > 1) return;
        VRXUtils::handleDeepLink(parameters, openScenePanel(), checkIfPromoExpired, checkUserID, showErrorMessage);
      });
}

std::unique_ptr<ArtLibrary::FirstScreen>& firstScreen() {
  static std::unique_ptr<ArtLibrary::FirstScreen> painting;
  return painting;
}

}  // namespace

void startEarly() { firstScreen() = ArtLibrary::startFirstScreen(ZibboSet::New); }

void bootstrap(App& app) {
  World& world = app.world();
  // Pictures and sounds are made, not read from files. The sounds come on a worker while the
  // game runs, each playable once it is made; the pictures of the first screen (a game of the
  // set New) before the first frame (what needs none starts meanwhile), the others when first
  // asked for.
  if (auto* clips = Services::find<AudioClipRegistry>()) SoundMaker::start(world, *clips);
  // The story's pictures and films are made when a screen first asks for them.
  StoryArt::registerAll();
  world.registerScene("Title", [](Scene& scene) {
    GameObject& cam = scene.CreateObject("Main Camera");
    auto& camera = cam.AddComponent<Camera>();
    camera.setOrthographicSize(5.12f);
    camera.setBackgroundColor(Color::fromRgba8(40, 60, 120));
    cam.transform().setLocalPosition({0, 0, -10});

    GameObject& title = scene.CreateObject("title");
    auto& text = title.AddComponent<TextRenderer>("Zibbo");
    text.setFontSize(1.2f);
    text.setBold(true);
    text.setColor(Color::fromRgba8(255, 230, 90));
    text.setAlignment(TextAlignment::Center);
    title.transform().setLocalPosition({0, 3.2f, 0});
  });
  // Until the menus run the start-up, the app keeps the profile object and prepares the store.
  PlayerData::EnsurePlayerDataObject(world);
  PlayerData::PrepareDataStore(true);
  RemoteConfigSettings::instance().FetchDataWithTimeOut();
  CloudStartup::runUntilMenusExist(world);
  if (firstScreen())
    firstScreen()->finish();
  else
    ArtLibrary::registerFirstScreen(ZibboSet::New);
  firstScreen().reset();
  ArtLibrary::registerTemplates(world, [](GameObject& object, ZibboSet, const SetArtValues& values) {
    auto& variables = object.AddComponent<ZibboSetVariables>();
    variables.energy0XPosition = values.energy0XPosition;
    variables.energy100XPosition = values.energy100XPosition;
  });
  // The painting's scratch canvases are gone; hand their pages back rather than keep them.
  malloc_trim(0);

  // From the first frame's queue on, after the first scene is built: the links the app was
  // opened with then find its panel.
  Services::get<MainThreadQueue>().post(&forwardLinks);
  Services::get<MainThreadQueue>().post(&PushRouter::start);

  // The local ad service's placeholder adverts, over every scene.
  AdPlaceholderPresenter::Create(world);
  SocialAvatars::writeMissing(app.dataFolder());

  world.registerScene(DemoScene::kName, &DemoScene::Build);
  world.registerScene(GameScene::kName, &GameScene::Build);
  world.registerScene(CinematicsScene::kName, &CinematicsScene::Build);
  world.registerScene(InstructionsScene::kName, &InstructionsScene::Build);
  world.registerScene(HighscoresScene::kName, &HighscoresScene::Build);
  world.registerScene(MainSlidingMenuScene::kName, &MainSlidingMenuScene::Build);
  world.registerScene(TitleScene::kName, &TitleScene::Build);
  if (!app.options().scene.empty()) {
    world.LoadScene(app.options().scene);
    return;
  }
  setUpFirstGame(app.options(), true);
  world.LoadScene(GameScene::kName);
}

}  // namespace zibbo
