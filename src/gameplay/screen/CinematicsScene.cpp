/*
 * Assembles the scene in code: an event system, a camera, two comic pages, a film player with its
 * strip and buttons, an exit prompt, and last the manager, which receives references to them.
 * Nothing here depends on the chapter; the manager reads its statics when it wakes and shows the
 * parts it needs. Positions are in world units around the middle of a view 9.6 high, and the
 * sorting orders decide what covers what. The whole root goes on one layer, the only one this
 * camera draws.
 */
#include "gameplay/screen/CinematicsScene.h"

#include <array>
#include <functional>
#include <string>

#include "art/FilmScreen.h"
#include "art/StoryArt.h"
#include "art/StoryPainter.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/VideoPlayer.h"
#include "engine/World.h"
#include "frontend/UiArtSkins.h"
#include "gameplay/screen/CinematicManager.h"
#include "gameplay/screen/CinematicsCamera.h"
#include "ui/EventSystem.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

// The gaps leave room for labels, which go one above what they lie on. In the prompt the panel is
// 400, its texts 401, its buttons 402 and their labels 403, so all of it covers the film's buttons
// at 310.
constexpr int kOrderFrame = 300, kOrderButtons = 310, kOrderPrompt = 400;
const Color kInk = Color::fromRgba8(58, 40, 96);

// A missing picture gives null, so the scene is still built without it.
std::shared_ptr<const Sprite> sprite(std::string_view path) {
  return Resources::hasSprite(path) ? Resources::getSprite(path) : nullptr;
}

SpriteText& label(GameObject& parent, std::string name, std::string text, float size, Color color, Vec2 at, int order,
                  float wrap = 0) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& t = o.AddComponent<SpriteText>(std::move(text));
  t.setFontSize(size);
  t.setColor(color);
  t.setBold(true);
  t.setAlignment(TextAlignment::Center);
  t.setVerticalAlignment(VerticalAlignment::Middle);
  t.setSortingOrder(order);
  // A wrap of 0 leaves the text's wrapping as it is.
  if (wrap > 0) t.setWrapWidth(wrap);
  return t;
}

// A button of the retained-mode UI in the film's world: a picture or a skin, and a label.
UiButton& button(GameObject& parent, std::string name, Vec2 at, Vec2 size, int order,
                 std::shared_ptr<const Sprite> face, std::string_view skin = {}, std::string text = {}) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& image = o.AddComponent<UiImage>(std::move(face));
  if (!skin.empty()) image.setSkin(skin, SpriteButton::kBorderScale);
  image.setSize(size);
  // A picture keeps its proportions inside the size given, while a skin is stretched to fill it.
  image.setPreserveAspect(skin.empty());
  image.setRaycastTarget(true);
  image.setSortingOrder(order);
  // The label's size follows the button's height: a button 0.7 high gets text of 0.28, drawn one
  // order above its face.
  if (!text.empty()) label(o, "label", std::move(text), size.y * 0.4f, Color::white(), {0, 0.02f}, order + 1);
  return o.AddComponent<UiButton>();
}

// One of the two comic-page images, over a dark page, with its title and caption words placed
// where the picture leaves room for them.
UiImage& comicPage(GameObject& parent, std::string name, Color backdrop, CinematicManager::ComicWords& words) {
  GameObject& o = parent.CreateChild(std::move(name));
  auto& image = o.AddComponent<UiImage>();
  const float ppu = StoryPainter::kPagePixelsPerUnit;
  const Vec2 size{StoryPainter::kPageWidth / ppu, StoryPainter::kPageHeight / ppu};
  image.setSize(size);
  image.setPreserveAspect(true);
  image.setSortingOrder(0);
  GameObject& back = o.CreateChild("backdrop");
  auto& fill = back.AddComponent<UiImage>(nullptr, backdrop);
  // Reaches a full page width past the page on each side and half a page height above and below,
  // so the space around the page is filled as well.
  fill.setSize({size.x * 3, size.y * 2});
  fill.setSortingOrder(-10);
  // Turns a box in page pixels, measured from the top left with y downwards, into a centre in
  // units from the page's middle with y upwards. Taking 100 pixels per unit and a page of 600 by
  // 900, a box at (50, 40) of 500 by 80 has its centre at x = 3 - 3 = 0 and y = 4.5 - 0.8 = 3.7.
  const auto centre = [&](const StoryPainter::Box& b) {
    return Vec2{(b.x + b.width * 0.5f) / ppu - size.x * 0.5f, size.y * 0.5f - (b.y + b.height * 0.5f) / ppu};
  };
  const StoryPainter::Box title = StoryPainter::comicTitleBox();
  // The wrap is 0.3 narrower than the box, which leaves 0.15 free on each side of the centred
  // text. The title and captions start empty, and showComic fills them in.
  words.title = &label(o, "title", "", 0.26f, kInk, centre(title), 10, title.width / ppu - 0.3f);
  for (int i = 0; i < 3; ++i) {
    const StoryPainter::Box cap = StoryPainter::comicCaptionBox(i);
    words.captions[static_cast<std::size_t>(i)] =
        &label(o, "caption " + std::to_string(i + 1), "", 0.2f, kInk, centre(cap), 10, cap.width / ppu - 0.3f);
  }
  return image;
}

// Sets the layer on an object and everything below it. Children added afterwards are not covered,
// so the call has to follow the building.
void onLayer(GameObject& o, int layer) {
  o.setLayer(layer);
  for (GameObject* child : o.children()) onLayer(*child, layer);
}

}  // namespace

void CinematicsScene::Build(Scene& scene) {
  // Comes ahead of the panel and buttons below, which ask for their skins by name.
  UiArtSkins::define();
  // Its own event system, first of all, so that the film's buttons are selected before the
  // manager reads the frame's taps.
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  GameObject& cam = scene.CreateObject("Cinematics Camera");
  cam.transform().setLocalPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  camera.setDepth(CinematicsCamera::kDepth);
  camera.setBackgroundColor(Color::fromRgba8(12, 10, 24));
  camera.setCullingMask(1u << CinematicsCamera::kLayer);
  cam.AddComponent<CinematicsCamera>();

  GameObject& root = scene.CreateObject("Cinematics");
  std::array<CinematicManager::ComicWords, 2> words;
  UiImage& page1 = comicPage(root, "cinematic1", Color::fromRgba8(40, 26, 20), words[0]);
  UiImage& page2 = comicPage(root, "cinematic2", Color::fromRgba8(24, 18, 46), words[1]);

  GameObject& player = root.CreateChild("Video Player");
  auto& video = player.AddComponent<VideoPlayer>();
  GameObject& film = player.CreateChild("film");
  auto& screen = film.AddComponent<FilmScreen>();
  // Stays off until VideoPrepareCompleted gives it a player to follow, so no empty picture shows
  // while the film loads.
  film.SetActive(false);

  // The film-only items: a strip along the top with the sound and exit buttons.
  GameObject& strip = root.CreateChild("film frame");
  // The view reaches 4.8 above the middle. A strip 0.84 high centred at 4.38 covers 3.96 to 4.8
  // and so ends exactly at the top edge.
  strip.transform().setLocalPosition({0, 4.38f, 0});
  auto& shade = strip.AddComponent<UiImage>(nullptr, Color{0.04f, 0.03f, 0.12f, 0.45f});
  shade.setSize({8, 0.84f});
  shade.setSortingOrder(kOrderFrame);
  const auto audioOn = sprite(StoryArt::kAudioOn), audioOff = sprite(StoryArt::kAudioOff);
  // The two buttons are children of the root and not of the strip, so hiding the strip does not
  // hide them; the manager switches each one itself.
  UiButton& audio = button(root, "audio button", {-2.25f, 4.38f}, {0.7f, 0.7f}, kOrderButtons, audioOn);
  UiButton& exit = button(root, "exit button", {2.25f, 4.38f}, {0.7f, 0.7f}, kOrderButtons, sprite("UI/close"));

  GameObject& prompt = root.CreateChild("exit prompt");
  auto& panel = prompt.AddComponent<UiImage>();
  panel.setSkin("panel", SpriteButton::kBorderScale * 1.4f);
  panel.setSize({4.7f, 2.9f});
  // The panel takes the pointer as well, so a tap between its buttons lands on the prompt.
  panel.setRaycastTarget(true);
  panel.setSortingOrder(kOrderPrompt);
  label(prompt, "title", "Skip the rest of this chapter?", 0.3f, kInk, {0, 0.72f}, kOrderPrompt + 1, 4.0f);
  label(prompt, "text", "It will not be shown again.", 0.22f, Color::fromRgba8(90, 80, 120), {0, 0.12f},
        kOrderPrompt + 1, 4.0f);
  // The buttons are 1.9 wide and centred 1.05 either side of the middle, so they span 0.1 to 2.0
  // on their sides. That leaves a gap of 0.2 between them and 0.35 to the panel's edges.
  UiButton& skip =
      button(prompt, "skip button", {-1.05f, -0.78f}, {1.9f, 0.7f}, kOrderPrompt + 2, nullptr, "button red", "Skip");
  UiButton& watch =
      button(prompt, "watch button", {1.05f, -0.78f}, {1.9f, 0.7f}, kOrderPrompt + 2, nullptr, "button green", "Watch");

  // The manager last, so that it wakes when everything it shows is there.
  auto& manager = root.CreateChild("Cinematic Manager").AddComponent<CinematicManager>();
  // These references are set after the component is added, so Build relies on Awake running later;
  // an Awake before this point would find them empty and bind no buttons.
  manager.cinematic1 = &page1;
  manager.cinematic2 = &page2;
  manager.comicWords = words;
  manager.cinematicVideoPlayerParent = &player;
  manager.cinematicVideoPlayer = &video;
  manager.rawImage = &screen;
  manager.screenImage = &strip;
  // The manager swaps these two on the button's image as the sound goes on and off, so it needs
  // the image below as well as the button.
  manager.AudioOnSprite = audioOn;
  manager.AudioOffSprite = audioOff;
  manager.AudioButtons.emplace_back(&audio);
  manager.AudioButtonImages.emplace_back(audio.gameObject().GetComponent<UiImage>());
  manager.exitButton = &exit;
  manager.exitVideoPromt = &prompt;
  // Skip ends the chapter, while Watch only closes the prompt and lets the film go on.
  manager.exitVideoPromtExitButton = &skip;
  manager.exitVideoPromtDismissButton = &watch;
  // Done last, when the tree is complete; an object left off this layer would not be drawn by the
  // scene's camera.
  onLayer(root, CinematicsCamera::kLayer);
}

}  // namespace zibbo
