#include "Bootstrap.h"

#include "art/ArtLibrary.h"
#include "art/SoundLibrary.h"
#include "engine/Camera.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "engine/sdl/App.h"
#include "frontend/DemoScene.h"
#include "online/CloudStartup.h"
#include "online/RemoteConfigSettings.h"
#include "profile/PlayerData.h"

namespace zibbo {

void bootstrap(App& app) {
  World& world = app.world();
  // Pictures and sounds are made at start-up; nothing is read from files.
  ArtLibrary::registerAll(world);
  SoundLibrary::registerAll();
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

  world.registerScene(DemoScene::kName, &DemoScene::Build);
  world.LoadScene(app.options().scene.empty() ? "Title" : app.options().scene);
}

}  // namespace zibbo
