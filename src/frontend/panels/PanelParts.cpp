/*
 * Supplies the building blocks that menu dialogs are assembled from: dimmed cover, frame, texts,
 * icons and buttons. The functions keep no state; they add children to the object they are given
 * and return the new part for the caller to place and fill. Button proportions follow from the
 * height passed in.
 */
#include "frontend/panels/PanelParts.h"

#include "core/Log.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/UrlOpener.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

const Color PanelParts::kInk = Color::fromRgba8(58, 40, 96);

void PanelParts::openLink(std::string_view link) {
  if (auto* opener = Services::find<UrlOpener>())
    opener->openURL(link);
  else
    log::warning("panels: nothing opens links here; \"" + std::string(link) + "\" stays closed");
}

// A missing picture is logged and gives null, so callers must accept a null sprite.
std::shared_ptr<const Sprite> PanelParts::picture(std::string_view path) {
  if (Resources::hasSprite(path)) return Resources::getSprite(path);
  log::warning("panels: no picture " + std::string(path));
  return nullptr;
}

void PanelParts::cover(GameObject& panel) {
  UiBuilder::rectOf(panel).stretch();
  UiBuilder::ModalBlocker(panel, Color{0.04f, 0.02f, 0.1f, 0.6f});
}

UiImage& PanelParts::frame(GameObject& panel, std::string_view skin, Vec2 size) {
  UiImage& image = UiBuilder::Image(panel, "frame", skin);
  image.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  // Taps on the dialog itself go nowhere, as on the dimmer around it.
  image.setRaycastTarget(true);
  return image;
}

// The text may shrink to 60% of its size to fit: a heading of 56 goes down to 33.6 at the least.
UiText& PanelParts::heading(GameObject& parent, std::string name, float size) {
  UiText& t = UiBuilder::Text(parent, std::move(name), "", size, kInk);
  t.setBold(true);
  t.setShrinkToFit(size * 0.6f);
  return t;
}

UiText& PanelParts::body(GameObject& parent, std::string name, float size) {
  UiText& t = UiBuilder::Text(parent, std::move(name), "", size, kInk);
  t.setShrinkToFit(size * 0.65f);
  return t;
}

UiImage& PanelParts::icon(GameObject& parent, std::string name, std::string_view path) {
  UiImage& image = UiBuilder::Image(parent, std::move(name), "");
  // The image is created with an empty skin name, and its sprite, border and tint are then set
  // here, so the picture appears in its own colours and proportions.
  image.setSprite(picture(path));
  image.setBorder({});
  image.setColor(Color::white());
  image.setPreserveAspect(true);
  return image;
}

UiButton& PanelParts::button(GameObject& parent, std::string name, std::string_view skin, Vec2 size) {
  return buttonOn(parent.CreateChild(std::move(name)), skin, size);
}

// Font and margins scale with the height: 80 gives a font of 33.6, a shrink limit of 20 and side
// margins of 16. The label is kept on one line, so a long text shrinks instead of wrapping.
UiButton& PanelParts::buttonOn(GameObject& o, std::string_view skin, Vec2 size) {
  UiBuilder::rectOf(o).place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  UiImage& background = UiBuilder::Image(o, "button face", skin);
  background.setRaycastTarget(true);
  UiText& label = UiBuilder::Text(o, "label", "", size.y * 0.42f, Color::white());
  label.setBold(true);
  label.setWrap(false);
  label.setShrinkToFit(size.y * 0.25f);
  UiSkin::styleLabel(label, skin, size.y);
  label.gameObject().GetComponent<RectTransform>()->stretch(size.y * 0.2f, size.y * 0.1f, size.y * 0.2f, 0);
  auto& button = o.AddComponent<UiButton>();
  button.setTargetGraphic(&background);
  return button;
}

// Centred 20 units in from the frame's top right corner, the 78-unit button sticks out 19 beyond
// both edges. It has no label, unlike those from buttonOn.
UiButton& PanelParts::closeButton(GameObject& frame) {
  GameObject& o = frame.CreateChild("ButtonX");
  UiBuilder::rectOf(o).place({1, 1}, {0.5f, 0.5f}, {-20, -20}, {78, 78});
  UiImage& picture = UiBuilder::Image(o, "button face", "close");
  picture.setBorder({});
  picture.setPreserveAspect(true);
  picture.setRaycastTarget(true);
  auto& button = o.AddComponent<UiButton>();
  button.setTargetGraphic(&picture);
  return button;
}

// Inactive objects are included because dialogs are built while hidden and ask for their labels
// during that time.
UiText* PanelParts::labelOf(const UiButton& button) {
  return button.gameObject().GetComponentInChildren<UiText>(FindInactive::Include);
}

// An icon placed on a button is an image too; buttonOn creates the face first, ahead of icons
// added later.
UiImage* PanelParts::backgroundOf(const UiButton& button) {
  return button.gameObject().GetComponentInChildren<UiImage>(FindInactive::Include);
}

}  // namespace zibbo
