#include "engine/sdl/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/data/Data.h"
#include "engine/AudioBackend.h"
#include "engine/AudioClipRegistry.h"
#include "engine/DataFolder.h"
#include "engine/DeviceInfo.h"
#include "engine/RandomSource.h"
#include "engine/UrlOpener.h"
#include "engine/Web.h"
#include "engine/World.h"
#include "engine/sdl/RendererProbe.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlMixerAudioBackend.h"
#include "engine/sdl/SdlUrlLauncher.h"
#include "services/CurlHttpClient.h"
#include "services/LocalAdMediationService.h"
#include "services/LocalAnalyticsService.h"
#include "services/LocalCloudApp.h"
#include "services/LocalCloudAuth.h"
#include "services/LocalDynamicLinks.h"
#include "services/LocalMessaging.h"
#include "services/LocalRealtimeDatabase.h"
#include "services/LocalRemoteConfigService.h"
#include "services/LocalSocialNetwork.h"
#include "store/SqliteStore.h"

namespace zibbo {

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
  shutdown();
  dynamicLinks_.reset();  // its watcher reports into the queue
  messaging_.reset();     // so does its own
  web_.reset();           // before the queue and the data folder it uses
  world_.reset();
  remoteConfig_.reset();  // before the clock
  display_.reset();
  if (audio_) audio_->stopAll();
  audio_.reset();
  Services::clearAll();
  if (sdlStarted_) SDL_Quit();
}

bool App::init(const std::function<void()>& starting) {
  // The data folder and the settings first: they say which renderer to look for, and the look
  // starts before SDL does.
  std::filesystem::path dir = options_.dataDir;
  if (dir.empty()) {
    if (char* pref = SDL_GetPrefPath("Zibbo", "Zibbo")) {
      dir = pref;
      SDL_free(pref);
    } else {
      dir = std::filesystem::current_path() / "zibbo-data";
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  dataFolder_ = std::make_unique<DataFolder>();
  if (!dataFolder_->setPath(dir)) {
    log::error("data folder " + dir.string() + " cannot be used");
    return false;
  }
  settings_ = std::make_unique<Settings>();
  settings_->loadFromFile(dir / Settings::kFileName);
  startRendererChoice();
  if (starting) starting();

  // The store reads its file while SDL starts: neither waits for the other.
  auto storeOpening = std::async(std::launch::async, [dir] { return SqliteStore::openInFolder(dir); });

  if (options_.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    log::warning(std::string("no display (") + SDL_GetError() + "), running on the dummy video driver");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    options_.headless = true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      log::error(std::string("SDL could not start: ") + SDL_GetError());
      return false;
    }
  }
  sdlStarted_ = true;
  if (const char* driver = SDL_GetCurrentVideoDriver()) log::info(std::string("video driver: ") + driver);

  // Time: a reproducible clock for tests, else the machine's.
  if (options_.clockStartUtc) {
    auto fake = std::make_unique<FakeClock>(*options_.clockStartUtc, options_.clockOffsetSeconds);
    fakeClock_ = fake.get();
    clock_ = std::move(fake);
  } else {
    clock_ = std::make_unique<SystemClock>();
  }
  queue_ = std::make_unique<MainThreadQueue>();

  store_ = storeOpening.get();

  http_ = std::make_unique<CurlHttpClient>();
  decoder_ = std::make_unique<SdlImageDecoder>();
  web_ = std::make_unique<Web>(*http_, *queue_, *dataFolder_);
  urlOpener_ = std::make_unique<UrlOpener>();
  if (!options_.headless) urlOpener_->setLauncher(&SdlUrlLauncher::open);
  device_ =
      std::make_unique<DeviceInfo>(options_.headless ? DeviceInfo::headless(*clock_) : DeviceInfo::fromSystem(*clock_));
  random_ = std::make_unique<RandomSource>(options_.randomSeed ? *options_.randomSeed
                                           : options_.headless ? RandomSource::kHeadlessSeed
                                                               : RandomSource::entropySeed());
  auto remoteOptions = LocalRemoteConfigService::optionsFromSettings(*settings_, dir);
  remoteOptions.published = std::string(data::get("remote_config.json"));
  remoteConfig_ = std::make_unique<LocalRemoteConfigService>(std::move(remoteOptions), http_.get(), *clock_);
  // The cloud backend on the desktop: analytics lines, sign-in and the database in the data folder.
  analytics_ = std::make_unique<LocalAnalyticsService>(dir, clock_.get());
  cloudApp_ = std::make_unique<LocalCloudApp>(*queue_);
  cloudAuth_ = std::make_unique<LocalCloudAuth>(dir, *queue_);
  auto database = std::make_unique<LocalRealtimeDatabase>(LocalRealtimeDatabase::fileFor(dir, *settings_), *queue_);
  database->followSignedInUser(*cloudAuth_);
  database_ = std::move(database);
  auto ads = std::make_unique<LocalAdMediationService>(
      LocalAdMediationService::optionsFromSettings(*settings_, options_.headless), *clock_, *queue_);
  localAds_ = ads.get();
  ads_ = std::move(ads);
  // Links opened on the command line and dropped into the data folder's inbox.
  auto links = std::make_unique<LocalDynamicLinks>(dir / "inbox");
  for (const std::string& url : options_.links) links->openAtStart(url);
  dynamicLinks_ = std::move(links);
  // Push messages: the one the app was opened from, and those dropped into the inbox.
  auto messaging = std::make_unique<LocalMessaging>(dir, *queue_);
  if (!options_.pushFile.empty()) messaging->openedFromNotification(options_.pushFile);
  messaging_ = std::move(messaging);
  social_ = std::make_unique<LocalSocialNetwork>(dir, *queue_);
  clips_ = std::make_unique<AudioClipRegistry>();
  audio_ = SdlMixerAudioBackend::open();
  if (!audio_->audible()) log::info("no sound device: running silent");

  world_ = std::make_unique<World>(clock_.get());
  registerServices();

  display_ = SdlDisplay::openWindow(drawInSoftware(), !options_.headless);
  if (!display_) {
    log::error("no window could be opened");
    return false;
  }
  display_->syncScreenSize(*world_);
  // A picture lives once: as a texture, after the upload.
  display_->backend().setReleaseUploadedPixels(true);
  SDL_StartTextInput();  // typed text reaches the input fields

  if (!options_.inputFile.empty()) {
    std::string error;
    script_ = InputScript::load(options_.inputFile, error);
    if (!script_) {
      log::error(error);
      return false;
    }
  }
  return true;
}

void App::startRendererChoice() {
  std::optional<RendererMode> setting;
  if (settings_->contains(Settings::kRenderer)) {
    setting = RendererChoice::parse(settings_->getString(Settings::kRenderer));
    if (!setting)
      log::warning("Settings: \"" + std::string(Settings::kRenderer) +
                   "\" is not auto, software or accelerated; the renderer is chosen for this machine");
  }
  rendererMode_ = RendererChoice::preferred(options_.renderer, setting);
  if (options_.headless || rendererMode_ != RendererMode::Auto) return;
  if (RendererProbe::graphicsDevicePresent())
    rendererProbe_ = RendererProbe::start();
  else
    noGraphicsDevice_ = true;
}

bool App::drawInSoftware() {
  if (options_.headless) return true;
  if (rendererMode_ != RendererMode::Auto) {
    log::info("renderer: " + std::string(RendererChoice::name(rendererMode_)) + ", as set");
    return rendererMode_ == RendererMode::Software;
  }
  if (noGraphicsDevice_) {
    log::info(
        "renderer: no graphics device, so OpenGL here could only be a software rasteriser; drawing with SDL's "
        "software renderer");
    return true;
  }
  const auto answer = rendererProbe_ ? rendererProbe_->wait(std::chrono::seconds(3)) : std::nullopt;
  if (!answer) {
    log::warning("renderer: no word on the accelerated renderer; drawing in software");
    return true;
  }
  if (answer->renderer.empty()) {
    log::info("renderer: no accelerated renderer; drawing in software");
    return true;
  }
  const bool software = RendererChoice::useSoftware(rendererMode_, answer->openGl);
  const std::string what = answer->renderer + (answer->openGl.empty() ? "" : " on " + answer->openGl);
  log::info(software ? "renderer: the accelerated renderer is " + what +
                           ", a software rasteriser; drawing with SDL's software renderer instead"
                     : "renderer: drawing with the accelerated renderer, " + what);
  return software;
}

void App::registerServices() {
  Services::provide<Clock>(clock_.get());
  Services::provide<MainThreadQueue>(queue_.get());
  Services::provide<Settings>(settings_.get());
  Services::provide<DataFolder>(dataFolder_.get());
  Services::provide<KeyValueStore>(store_.get());
  Services::provide<HttpClient>(http_.get());
  Services::provide<ImageDecoder>(decoder_.get());
  Services::provide<Web>(web_.get());
  Services::provide<UrlOpener>(urlOpener_.get());
  Services::provide<DeviceInfo>(device_.get());
  Services::provide<RandomSource>(random_.get());
  Services::provide<AudioClipRegistry>(clips_.get());
  Services::provide<AudioBackend>(audio_.get());
  Services::provide<RemoteConfigService>(remoteConfig_.get());
  Services::provide<AnalyticsService>(analytics_.get());
  Services::provide<CloudApp>(cloudApp_.get());
  Services::provide<CloudAuth>(cloudAuth_.get());
  Services::provide<RealtimeDatabase>(database_.get());
  Services::provide<AdMediationService>(ads_.get());
  Services::provide<DynamicLinks>(dynamicLinks_.get());
  Services::provide<Messaging>(messaging_.get());
  Services::provide<SocialNetwork>(social_.get());
  Services::provide<World>(world_.get());
}

void App::setPointer(float windowX, float windowY) {
  InputSnapshot& in = world_->input();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(display_->window(), &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(in.screenWidth) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(in.screenHeight) / static_cast<float>(wh) : 1.0f;
  // Screen pixels from the bottom-left corner.
  in.pointerPosition = {windowX * sx, static_cast<float>(in.screenHeight) - windowY * sy};
}

void App::enterBackground(bool background) {
  if (background == inBackground_) return;
  inBackground_ = background;
  world_->sendApplicationPause(background);
  if (background && store_) store_->flush();
}

void App::pollEvents() {
  // A release held back from the last frame comes first, in its place among the events.
  if (heldEvent_) {
    const SDL_Event held = *heldEvent_;
    heldEvent_.reset();
    if (!handleEvent(held)) return;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!handleEvent(e)) return;
}

bool App::handleEvent(const SDL_Event& e) {
  InputSnapshot& in = world_->input();
  // A quick click or tap presses and releases within one frame, and a quick second click
  // releases and presses again; the frame would show only one of the two. So a frame takes one
  // change of the pointer, and the next change with what follows it waits for the next frame.
  const auto holdForNextFrame = [this, &e] {
    heldEvent_ = std::make_unique<SDL_Event>(e);
    return false;
  };
  eventsThisFrame_ = true;
  switch (e.type) {
    case SDL_QUIT:
      quitRequested_ = true;
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) in.backPressed = true;
      if (e.key.keysym.sym == SDLK_BACKSPACE) in.erasePressed = true;
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) in.submitPressed = true;
      break;
    case SDL_TEXTINPUT:
      in.textInput += e.text.text;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (in.pointerUp) return holdForNextFrame();
        setPointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        in.pointerDown = in.pointerHeld = true;
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (in.pointerDown) return holdForNextFrame();
        setPointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        in.pointerUp = true;
        in.pointerHeld = false;
      }
      break;
    case SDL_MOUSEMOTION:
      setPointer(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Touch t;
      t.fingerId = static_cast<int>(e.tfinger.fingerId);
      if (e.type != SDL_FINGERMOTION && std::any_of(in.touches.begin(), in.touches.end(), [&t](const Touch& seen) {
            return seen.fingerId == t.fingerId && seen.phase != TouchPhase::Moved;
          }))
        return holdForNextFrame();
      t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                         : TouchPhase::Moved;
      t.position = {e.tfinger.x * static_cast<float>(in.screenWidth),
                    (1.0f - e.tfinger.y) * static_cast<float>(in.screenHeight)};
      t.deltaPosition = {e.tfinger.dx * static_cast<float>(in.screenWidth),
                         -e.tfinger.dy * static_cast<float>(in.screenHeight)};
      in.touches.push_back(t);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        enterBackground(true);
      else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        enterBackground(false);
      // The window lost its pixels (a new size), or was covered and must be shown them again.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        display_->invalidate();
      else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
               e.window.event == SDL_WINDOWEVENT_RESTORED)
        display_->invalidate(true);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      enterBackground(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      enterBackground(false);
      break;
    default:
      break;
  }
  return true;
}

void App::applyScripted(double now) {
  if (!script_) return;
  InputSnapshot& in = world_->input();
  for (const ScriptedInput& e : script_->takeDue(now)) {
    switch (e.kind) {
      case ScriptedInput::Kind::PointerDown:
        setPointer(e.x, e.y);
        in.pointerDown = in.pointerHeld = true;
        break;
      case ScriptedInput::Kind::PointerMove:
        setPointer(e.x, e.y);
        break;
      case ScriptedInput::Kind::PointerUp:
        setPointer(e.x, e.y);
        in.pointerUp = true;
        in.pointerHeld = false;
        break;
      case ScriptedInput::Kind::Back:
        in.backPressed = true;
        break;
      case ScriptedInput::Kind::Quit:
        quitRequested_ = true;
        break;
    }
  }
}

int App::run() {
  while (runFrame()) {
  }
  shutdown();
  return 0;
}

bool App::runFrame() {
  using Steady = std::chrono::steady_clock;
  if (quitRequested_ || world_->quitRequested()) return false;
  if (frame_ == 0) frameStart_ = Steady::now();
  InputSnapshot& in = world_->input();
  in.beginFrame();
  display_->syncScreenSize(*world_);
  if (options_.safeAreaInsets) {
    const Rect& i = *options_.safeAreaInsets;  // left, top, right, bottom
    in.safeArea = {i.x, i.height, static_cast<float>(in.screenWidth) - i.x - i.width,
                   static_cast<float>(in.screenHeight) - i.y - i.height};
  } else {
    in.safeArea = {0, 0, static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)};
  }

  // Headless runs take a fixed step and never sleep, so they repeat exactly.
  float dt = kHeadlessFrameTime;
  if (!options_.headless) {
    const auto now = Steady::now();
    dt = std::min(0.1f, std::chrono::duration<float>(now - frameStart_).count());
    frameStart_ = now;
  }
  if (fakeClock_) fakeClock_->advance(dt);

  // On the frames' clock the adverts' timeline keeps step with the frames: what fell due by
  // this frame reaches the queue before it runs, so headless runs repeat.
  if (fakeClock_ && localAds_) localAds_->waitForIdle();

  eventsThisFrame_ = false;
  pollEvents();
  applyScripted(world_->time().time + dt);
  // The last frame of a run that takes a screenshot is drawn whole: an accelerated renderer
  // keeps no pixels of frames it did not draw.
  const bool lastByCount = options_.frames >= 0 && frame_ + 1 >= options_.frames;
  if (lastByCount && !options_.screenshot.empty()) display_->invalidate();
  try {
    queue_->drain();
    world_->step(dt);
    stillFrames_ = display_->draw(*world_) || eventsThisFrame_ ? 0 : stillFrames_ + 1;
    world_->endOfFrame();
  } catch (const std::exception& e) {
    log::error(std::string("frame failed: ") + e.what());
  }
  ++frame_;
  const bool last_frame =
      quitRequested_ || world_->quitRequested() || (options_.frames >= 0 && frame_ >= options_.frames);
  if (last_frame && !options_.screenshot.empty() && !display_->saveScreenshot(options_.screenshot))
    log::error("screenshot " + options_.screenshot + " could not be written");
  display_->present();
  // Start-up measurements read this line.
  if (frame_ == 1) log::info("first frame presented");
  if (last_frame) {
    quitRequested_ = true;  // later calls run no more frames
    return false;
  }
  if (!options_.headless) waitForNextFrame();
  return true;
}

void App::waitForNextFrame() {
  using Steady = std::chrono::steady_clock;
  // A frame a sixtieth of a second while anything changes, sooner when something happens, but
  // never more than twice as often. While nothing has changed for a while, frames come further
  // apart, up to three in one: what starts by itself (a blink, a timer) starts at most that
  // much later, quicker than a face's frame, and input is answered at once.
  const auto frame = std::chrono::microseconds(16667);
  const auto deadline = frameStart_ + frame * std::clamp(stillFrames_ / 10, 1L, 3L);
  for (auto now = Steady::now(); now < deadline; now = Steady::now()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) + std::chrono::milliseconds(1);
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count())) == 1) {
      std::this_thread::sleep_until(frameStart_ + frame / 2);
      return;
    }
  }
}

void App::shutdown() {
  if (shutDown_ || !world_) return;
  shutDown_ = true;
  world_->sendApplicationQuit();
  if (store_) {
    store_->flush();
    if (!store_->waitForWrites()) log::error("the store could not write everything at quit");
  }
}

}  // namespace zibbo
