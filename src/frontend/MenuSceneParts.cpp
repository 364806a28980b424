/*
 * Assembles the cameras, the bonus panel, the splash and the dialogs of a menu scene. The cameras
 * and the bonus panel are tied together by a layer number, which has to be the same in both calls.
 * The dialog pieces build on each other: dialog makes a hidden root with a frame and returns the
 * frame, the button and text helpers fill it, and place positions each piece by its middle.
 */
#include "frontend/MenuSceneParts.h"

#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "frontend/FixedCameraWidth.h"
#include "frontend/panels/PanelParts.h"
#include "frontend/startup/SplashCover.h"
#include "gameplay/screen/bonusCongrats.h"
#include "profile/PlayerData.h"
#include "ui/DrawOrder.h"
#include "ui/OpenHyperlinks.h"
#include "ui/RectTransform.h"
#include "ui/ScreenPlacement.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRoot.h"
#include "ui/UiText.h"

namespace zibbo {

// The layer is a bit index and must be from 0 to 31. Layer 5 gives the mask 32: the main camera
// loses that bit, and the panel camera has no other.
Camera& MenuSceneParts::cameras(Scene& scene, int panelLayer) {
  GameObject& main = scene.CreateObject("Main Camera");
  main.transform().setLocalPosition({0, 0, -10});
  auto& camera = main.AddComponent<Camera>();
  camera.setOrthographicSize(FixedCameraWidth::kBaseSize);
  camera.setBackgroundColor(Color::fromRgba8(24, 14, 48));
  camera.setCullingMask(camera.cullingMask() & ~(1u << panelLayer));
  // Follows the Camera, because the fitting looks for one on its own object and gives up with a
  // warning when there is none.
  main.AddComponent<FixedCameraWidth>();

  // Over the UI: the bonus panel reads over the pages and popups it answers.
  GameObject& top = scene.CreateObject("Panel Camera");
  top.transform().setLocalPosition({0, 0, -10});
  auto& panelCamera = top.AddComponent<Camera>();
  panelCamera.setOrthographicSize(FixedCameraWidth::kBaseSize);
  panelCamera.setDepth(UiRoot::kCameraDepth + 10);
  panelCamera.setCullingMask(1u << panelLayer);
  // Without clearing, the picture already drawn by the cameras below stays visible around the
  // panel.
  panelCamera.setClears(false);
  top.AddComponent<FixedCameraWidth>();
  return camera;
}

// The layer must be the one given to cameras, or the panel camera leaves the panel out.
bonusCongrats& MenuSceneParts::bonusPanel(Scene& scene, int panelLayer, int baseOrder) {
  GameObject& anchor = scene.CreateObject("bonus congrats anchor");
  anchor.setLayer(panelLayer);
  anchor.AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Center, ScreenPlacement::Vertical::Middle,
                                       Vec2{0, 0});
  bonusCongrats& panel = bonusCongrats::Create(anchor, baseOrder);
  // Everything of the panel on its layer, which only the panel camera draws.
  DrawOrder::assign(panel.gameObject(), baseOrder, panelLayer);
  return panel;
}

GameObject& MenuSceneParts::splash(GameObject& uiParent, Camera& world) {
  UiImage& cover = UiBuilder::Fill(uiParent, "splashLoadingImage", Color::fromRgba8(24, 14, 48));
  cover.setRaycastTarget(true);
  GameObject& o = cover.gameObject();
  UiText& logo = UiBuilder::Text(o, "logo", "<b>Zibbo</b>", 120, Color::fromRgba8(255, 214, 74));
  logo.setShadow(Color{0, 0, 0, 0.5f}, {0, -6});
  place(logo.gameObject(), {0.5f, 0.5f}, {0, 90}, {500, 160});
  UiImage& tobb = PanelParts::icon(o, "mascot", "Tobb/still");
  place(tobb.gameObject(), {0.5f, 0.5f}, {0, -110}, {200, 200});
  // The splash is handed the world camera to hold back, so the camera passed in must be the one
  // that draws the menu's world.
  o.AddComponent<SplashCover>().covered.emplace_back(&world);
  return o;
}

MenuSceneParts::OptIn MenuSceneParts::privacyOptIn(GameObject& uiParent, std::function<void()> onPlay) {
  OptIn out;
  GameObject& frame = dialog(uiParent, "PrivacyPolicyAndEULAPanel", {548, 860}, "Before you play", 46);
  // The dialog call returns only the frame. Its parent is the root that also holds the dimmer and
  // was left inactive, so showing or hiding the opt-in has to act on this parent.
  GameObject& o = *frame.parent();
  out.panel = &o;
  out.frame = &frame;

  RectTransform& shortBox = UiBuilder::Rect(frame, "ShortPrivacyContainer");
  // The Play button reaches 126 units above the frame's lower edge (430 - 352 + 48) and the title
  // ends 90 below the upper one, so the insets of 160 and 110 clear both.
  shortBox.stretch(30, 160, 30, 110);
  UiImage& tobb = PanelParts::icon(shortBox.gameObject(), "mascot", "Tobb/still");
  place(tobb.gameObject(), {0.5f, 1}, {0, -110}, {200, 200});
  // The text starts empty; whoever receives the OptIn fills it through shortText.
  out.shortText = &linkText(shortBox.gameObject(), "ShortPrivacyContentText", 32, {0, -90}, {460, 260});
  out.shortContainer = &shortBox.gameObject();

  panelButton(frame, "play", "Play", "button green", {300, 96}, {0, -352},
              [onPlay = std::move(onPlay), panel = Ref<GameObject>(&o)] {
                // The acceptance is read straight after this call, so onPlay has to store it
                // before it returns for this press to close the dialog. The panel is held by a Ref
                // and looked up again, since onPlay may have destroyed it.
                if (onPlay) onPlay();
                // Accepted: the panel goes; otherwise it stays, with whatever the menu put over it.
                if (PlayerData::AcceptedPrivacyPolicy())
                  if (GameObject* p = panel.get()) p->SetActive(false);
              });
  return out;
}

// The pivot is the middle of the object, so the offset is that of its centre: anchor {0.5, 1},
// offset -58 and height 64 cover 26 to 90 units below the parent's top.
RectTransform& MenuSceneParts::place(GameObject& o, Vec2 anchor, Vec2 at, Vec2 size) {
  RectTransform& rect = UiBuilder::rectOf(o);
  rect.place(anchor, {0.5f, 0.5f}, at, size);
  return rect;
}

GameObject& MenuSceneParts::dialog(GameObject& parent, std::string name, Vec2 size, std::string heading,
                                   float headingSize) {
  GameObject& o = parent.CreateChild(std::move(name));
  PanelParts::cover(o);
  GameObject& frame = PanelParts::frame(o, "panel", size).gameObject();
  UiText& title = PanelParts::heading(frame, "title", headingSize);
  title.setText(std::move(heading));
  place(title.gameObject(), {0.5f, 1}, {0, -58}, {480, 64});
  // The root is hidden, not the frame, so that the dimmer goes and comes with it.
  o.SetActive(false);
  return frame;
}

UiButton& MenuSceneParts::panelButton(GameObject& parent, std::string name, std::string text, std::string_view skin,
                                      Vec2 size, Vec2 at, std::function<void()> onClick) {
  UiButton& b = PanelParts::button(parent, std::move(name), skin, size);
  place(b.gameObject(), {0.5f, 0.5f}, at, size);
  PanelParts::labelOf(b)->setText(std::move(text));
  b.onClick().AddListener(std::move(onClick));
  return b;
}

UiText& MenuSceneParts::bodyText(GameObject& parent, std::string name, std::string text, float size, Vec2 at,
                                 Vec2 box) {
  UiText& t = PanelParts::body(parent, std::move(name), size);
  t.setText(std::move(text));
  place(t.gameObject(), {0.5f, 0.5f}, at, box);
  return t;
}

UiText& MenuSceneParts::linkText(GameObject& parent, std::string name, float size, Vec2 at, Vec2 box) {
  UiText& t = bodyText(parent, std::move(name), "", size, at, box);
  // Long text may shrink to 60% of its size, so a size of 32 goes down to 19.2 at the least.
  t.setShrinkToFit(size * 0.6f);
  t.gameObject().AddComponent<OpenHyperlinks>();
  return t;
}

}  // namespace zibbo
