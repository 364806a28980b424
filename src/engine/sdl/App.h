#pragma once
// The game's process: SDL, the window, the services every facade reaches through the registry,
// and the frame loop. Per frame: events into the input snapshot, the main-thread queue, the
// world's update, drawing, the end of the frame, presenting.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/AppOptions.h"
#include "engine/InputScript.h"

union SDL_Event;

namespace zibbo {

class AdMediationService;
class AnalyticsService;
class AudioBackend;
class AudioClipRegistry;
class Clock;
class CloudApp;
class CloudAuth;
class DataFolder;
class DeviceInfo;
class DynamicLinks;
class FakeClock;
class HttpClient;
class ImageDecoder;
class KeyValueStore;
class LocalAdMediationService;
class MainThreadQueue;
class Messaging;
class RandomSource;
class RealtimeDatabase;
class RemoteConfigService;
class RendererProbe;
class SdlDisplay;
class Settings;
class SocialNetwork;
class UrlOpener;
class Web;
class World;

class App {
 public:
  static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Starts SDL and every service; false (logged) when the game cannot run at all.
  // `starting` runs early, before SDL starts: work to overlap with the start.
  bool init(const std::function<void()>& starting = {});
  // Frames until the window closes, --frames is reached, a scripted quit, or quit().
  int run();
  // One frame of run()'s loop; false once the app should stop. Lets a test play the app's own
  // loop frame by frame; run() is this in a loop, then the quit callbacks and the store's flush.
  bool runFrame();
  void quit() { quitRequested_ = true; }

  World& world() { return *world_; }
  const AppOptions& options() const { return options_; }
  KeyValueStore& store() { return *store_; }
  DataFolder& dataFolder() { return *dataFolder_; }
  const Clock& clock() const { return *clock_; }
  const SdlDisplay& display() const { return *display_; }

 private:
  void registerServices();
  // The renderer the settings and options ask for; for auto, the look at the accelerated one
  // starts here.
  void startRendererChoice();
  bool drawInSoftware();
  void pollEvents();
  // False when the event must wait for the next frame (it is kept, and what follows it too).
  bool handleEvent(const ::SDL_Event& event);
  void applyScripted(double now);
  void setPointer(float windowX, float windowY);
  void enterBackground(bool background);
  void waitForNextFrame();
  void shutdown();

  AppOptions options_;
  std::unique_ptr<Clock> clock_;
  FakeClock* fakeClock_ = nullptr;
  std::unique_ptr<MainThreadQueue> queue_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<DataFolder> dataFolder_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<ImageDecoder> decoder_;
  std::unique_ptr<Web> web_;
  std::unique_ptr<UrlOpener> urlOpener_;
  std::unique_ptr<DeviceInfo> device_;
  std::unique_ptr<RandomSource> random_;
  std::unique_ptr<AudioClipRegistry> clips_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<RemoteConfigService> remoteConfig_;
  std::unique_ptr<AnalyticsService> analytics_;
  std::unique_ptr<CloudApp> cloudApp_;
  std::unique_ptr<CloudAuth> cloudAuth_;
  std::unique_ptr<RealtimeDatabase> database_;
  std::unique_ptr<AdMediationService> ads_;
  LocalAdMediationService* localAds_ = nullptr;
  std::unique_ptr<DynamicLinks> dynamicLinks_;
  std::unique_ptr<Messaging> messaging_;
  std::unique_ptr<SocialNetwork> social_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SdlDisplay> display_;
  RendererMode rendererMode_ = RendererMode::Auto;
  std::unique_ptr<RendererProbe> rendererProbe_;
  bool noGraphicsDevice_ = false;
  std::optional<InputScript> script_;
  std::unique_ptr<::SDL_Event> heldEvent_;
  bool sdlStarted_ = false;
  bool quitRequested_ = false;
  bool inBackground_ = false;
  bool shutDown_ = false;
  long frame_ = 0;
  bool eventsThisFrame_ = false;
  long stillFrames_ = 0;  // frames in a row that drew nothing and had no input
  std::chrono::steady_clock::time_point frameStart_;
};

}  // namespace zibbo
