/*
 * Builds one booster button from nested UI objects, with the measures inside it taken as fractions
 * of the slot's size so that it scales as a whole. The socket carries the picture, and the count
 * and check badges come from one helper that puts them on the same spot. Check and lock start
 * hidden, and the returned references let a popup switch them and write the count.
 */
#include "gameplay/popups/BoosterSlot.h"

#include "frontend/panels/PanelParts.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

UiImage& picture(GameObject& parent, std::string name, std::string_view path, Vec2 anchor, Vec2 at, Vec2 size) {
  UiImage& image = PanelParts::icon(parent, std::move(name), path);
  image.gameObject().GetComponent<RectTransform>()->place(anchor, {0.5f, 0.5f}, at, size);
  return image;
}

// A disc in the socket's lower right corner.
UiImage& badge(GameObject& parent, std::string name, Color colour, float size) {
  UiImage& disc = UiBuilder::Fill(parent, std::move(name), colour);
  disc.setSprite(UiSkin::disc());
  // With a size of 100 the disc is 38 across and its centre lies 12 in from both edges, so it
  // overhangs the corner by 7.
  disc.gameObject().GetComponent<RectTransform>()->place({1, 0}, {0.5f, 0.5f}, {-size * 0.12f, size * 0.12f},
                                                         {size * 0.38f, size * 0.38f});
  return disc;
}

}  // namespace

BoosterSlot::Parts BoosterSlot::Create(GameObject& parent, std::string name, std::string_view path, Vec2 at,
                                       float size) {
  GameObject& o = parent.CreateChild(std::move(name));
  UiBuilder::rectOf(o).place({0.5f, 0.5f}, {0.5f, 0.5f}, at, {size, size});
  UiImage& socket = UiBuilder::Image(o, "socket", "slot");
  socket.setBorder({});
  socket.setRaycastTarget(true);
  picture(o, "picture", path, {0.5f, 0.5f}, {0, 0}, {size * 0.74f, size * 0.74f});
  auto& button = o.AddComponent<UiButton>();
  // The socket takes the pointer and is also the graphic the button works on, so the picture needs
  // no part in either.
  button.setTargetGraphic(&socket);

  UiImage& count = badge(o, "count", Color::fromRgba8(224, 72, 62), size);
  UiText& number = UiBuilder::Text(count.gameObject(), "number", "0", size * 0.2f, Color::white());
  number.setBold(true);
  // Without wrapping, a count of several digits stays on one line and shrinks to fit the badge.
  number.setWrap(false);
  number.setShrinkToFit(size * 0.11f);

  UiImage& check = badge(o, "check", Color::fromRgba8(60, 190, 90), size);
  picture(check.gameObject(), "mark", "Icons/check", {0.5f, 0.5f}, {0, 0}, {size * 0.28f, size * 0.28f});
  // It would cover the count badge, so whoever shows one has to hide the other.
  check.gameObject().SetActive(false);

  UiImage& lock = UiBuilder::Fill(o, "lock", Color{0.08f, 0.05f, 0.16f, 0.62f});
  lock.setSprite(UiSkin::disc());
  lock.gameObject().GetComponent<RectTransform>()->stretch(size * 0.06f, size * 0.06f, size * 0.06f, size * 0.06f);
  picture(lock.gameObject(), "padlock", "Icons/lock", {0.5f, 0.5f}, {0, 0}, {size * 0.46f, size * 0.46f});
  lock.gameObject().SetActive(false);

  return {&button, &check.gameObject(), &lock.gameObject(), &number};
}

}  // namespace zibbo
