/*
 * Assembles widgets as small trees of game objects, giving a widget's object its RectTransform
 * before its other parts. The shared step is rectOf, which finds or adds the rectangle and copies
 * the parent's layer, so an object must already hang under its parent. Rect and centred build on
 * it for stretched and fixed-size widgets, and the larger builders combine these with Image, Fill,
 * Text and label. Parts are handed to the controlling component once they exist.
 */
#include "ui/UiBuilder.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "ui/EventSystem.h"
#include "ui/HorizontalScrollSnap.h"
#include "ui/RectMask.h"
#include "ui/RectTransform.h"
#include "ui/ScrollRectEx.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiRoot.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"
#include "ui/UiToggleButton.h"

namespace zibbo {

namespace {

// Anchors and pivot sit at the parent's middle, so the size stays fixed when the parent resizes.
RectTransform& centred(GameObject& o, Vec2 size) {
  auto& rt = UiBuilder::rectOf(o);
  rt.place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
  return rt;
}

// Long text may shrink to 60% of the asked size: 20 goes down to 12.
UiText& label(GameObject& parent, std::string text, float size, Color color) {
  UiText& t = UiBuilder::Text(parent, "label", std::move(text), size, color);
  t.setBold(true);
  t.setShrinkToFit(size * 0.6f);
  return t;
}

}  // namespace

RectTransform& UiBuilder::rectOf(GameObject& object) {
  // An object that already has a rectangle keeps its layer and placement.
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  // On its parent's layer from the start, so it draws before the root's next refresh.
  if (GameObject* parent = object.parent()) object.setLayer(parent->layer());
  return object.AddComponent<RectTransform>();
}

UiRoot& UiBuilder::Root(Scene& scene, int designHeight, std::string name) {
  GameObject& o = scene.CreateObject(std::move(name));
  // Set on the root first, since widgets built under it copy their parent's layer.
  o.setLayer(UiRoot::kLayer);
  o.AddComponent<RectTransform>();
  auto& root = o.AddComponent<UiRoot>(designHeight);
  // Searching the whole world, inactive objects included, keeps a second root from adding a second
  // event system.
  if (!scene.world().FindObjectOfType<EventSystem>(FindInactive::Include))
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  return root;
}

RectTransform& UiBuilder::Rect(GameObject& parent, std::string name) {
  GameObject& o = parent.CreateChild(std::move(name));
  auto& rt = rectOf(o);
  rt.stretch();
  return rt;
}

UiImage& UiBuilder::Image(GameObject& parent, std::string name, std::string_view skin) {
  RectTransform& rt = Rect(parent, std::move(name));
  auto& image = rt.gameObject().AddComponent<UiImage>();
  image.setSkin(skin, kBorderScale);
  return image;
}

UiImage& UiBuilder::Fill(GameObject& parent, std::string name, Color color) {
  RectTransform& rt = Rect(parent, std::move(name));
  return rt.gameObject().AddComponent<UiImage>(nullptr, color);
}

UiText& UiBuilder::Text(GameObject& parent, std::string name, std::string text, float size, Color color,
                        TextAlignment alignment) {
  RectTransform& rt = Rect(parent, std::move(name));
  auto& t = rt.gameObject().AddComponent<UiText>(std::move(text));
  t.setFontSize(size);
  t.setColor(color);
  t.setAlignment(alignment);
  return t;
}

UiButton& UiBuilder::Button(GameObject& parent, std::string name, std::string text, std::string_view skin, Vec2 size) {
  GameObject& o = parent.CreateChild(std::move(name));
  centred(o, size);
  auto& image = o.AddComponent<UiImage>();
  image.setSkin(skin, kBorderScale);
  image.setRaycastTarget(true);
  UiText& t = label(o, std::move(text), size.y * 0.42f, Color::white());
  UiSkin::styleLabel(t, skin, size.y);
  // Insets follow the height: on a button 50 high the label starts 10 from the left edge.
  t.gameObject().GetComponent<RectTransform>()->stretch(size.y * 0.2f, size.y * 0.1f, size.y * 0.2f, 0);
  return o.AddComponent<UiButton>();
}

UiToggle& UiBuilder::Toggle(GameObject& parent, std::string name, std::string text, bool on, Vec2 size) {
  GameObject& o = parent.CreateChild(std::move(name));
  centred(o, size);
  // Invisible, it only catches the taps on the box and the label alike.
  auto& hit = o.AddComponent<UiImage>(nullptr, Color::clear());
  hit.setRaycastTarget(true);
  const float box = size.y;
  auto& toggle = o.AddComponent<UiToggle>();
  GameObject& b = o.CreateChild("box");
  // Both pictures are needed; with just one defined, the plain box and check mark serve instead.
  if (UiSkin::defined("toggle on") && UiSkin::defined("toggle off")) {
    // The art's switch: one picture for each state.
    rectOf(b).place({0, 0.5f}, {0, 0.5f}, {0, 0}, {box * 1.78f, box});
    // Each string is both child name and skin, which lets the Find calls below reach the two
    // faces.
    for (const char* state : {"toggle on", "toggle off"}) {
      UiImage& face = Image(b, state, state);
      face.setBorder({});
      face.setPreserveAspect(true);
    }
    toggle.setCheckMark(b.Find("toggle on"));
    toggle.setOffMark(b.Find("toggle off"));
  } else {
    rectOf(b).place({0, 0.5f}, {0, 0.5f}, {0, 0}, {box, box});
    auto& boxImage = b.AddComponent<UiImage>(UiSkin::roundedRect(), Color::fromRgba8(255, 252, 244));
    boxImage.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), box * 0.3f / UiSkin::kRoundedBorder);
    UiText& check = Text(b, "check", "\xE2\x9C\x94", box * 0.78f, Color::fromRgba8(60, 170, 70));
    check.setBold(true);
    toggle.setTargetGraphic(&boxImage);
    toggle.setCheckMark(&check.gameObject());
  }
  // Read after the box is placed, because the switch is wider: at height 40 the label starts at
  // 71.2 + 12 = 83.2, but at 40 + 12 = 52 beside the plain box.
  const float labelLeft = b.GetComponent<RectTransform>()->size().x + box * 0.3f;
  UiText& t = Text(o, "label", std::move(text), size.y * 0.55f, Color::white(), TextAlignment::Left);
  t.setShadow(Color{0, 0, 0, 0.45f}, {0, -size.y * 0.04f});
  t.gameObject().GetComponent<RectTransform>()->stretch(labelLeft, 0, 0, 0);
  // Set once the marks are attached, so the starting state has something to show.
  toggle.setIsOn(on, false);
  return toggle;
}

UiToggleButton& UiBuilder::ToggleButton(GameObject& parent, std::string name, Vec2 size) {
  GameObject& o = parent.CreateChild(std::move(name));
  centred(o, size);
  auto& image = o.AddComponent<UiImage>();
  // No skin is given here, just the border scale.
  image.setBorder({}, kBorderScale);
  image.setRaycastTarget(true);
  UiText& t = label(o, "", size.y * 0.4f, Color::white());
  t.setShadow(Color{0, 0, 0, 0.45f}, {0, -size.y * 0.035f});
  auto& button = o.AddComponent<UiToggleButton>();
  button.setLabel(&t);
  return button;
}

UiInputField& UiBuilder::InputField(GameObject& parent, std::string name, std::string placeholder, Vec2 size) {
  GameObject& o = parent.CreateChild(std::move(name));
  centred(o, size);
  auto& image = o.AddComponent<UiImage>(UiSkin::roundedRect(), Color::fromRgba8(255, 253, 248));
  // Corners measure 0.3 of the height whatever kRoundedBorder is: a field 60 high gets corners of
  // 18.
  image.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), size.y * 0.3f / UiSkin::kRoundedBorder);
  image.setRaycastTarget(true);
  const float pad = size.y * 0.3f;
  // Uses the same font size, insets and alignment as the typed text below, so the two line up.
  UiText& hint = Text(o, "placeholder", std::move(placeholder), size.y * 0.45f, Color::fromRgba8(150, 150, 165),
                      TextAlignment::Left);
  hint.gameObject().GetComponent<RectTransform>()->stretch(pad, 0, pad, 0);
  hint.setWrap(false);
  UiText& text = Text(o, "text", "", size.y * 0.45f, Color::fromRgba8(40, 40, 60), TextAlignment::Left);
  text.gameObject().GetComponent<RectTransform>()->stretch(pad, 0, pad, 0);
  text.setWrap(false);
  auto& field = o.AddComponent<UiInputField>();
  field.setTextComponent(&text);
  field.setPlaceholder(&hint);
  return field;
}

ScrollRectEx& UiBuilder::ScrollView(GameObject& parent, std::string name, float contentLength, bool vertical) {
  RectTransform& view = Rect(parent, std::move(name));
  GameObject& o = view.gameObject();
  auto& back = o.AddComponent<UiImage>(nullptr, Color{0, 0, 0, 0.18f});
  // Lets drags start in the gaps between items, not just on the items.
  back.setRaycastTarget(true);
  o.AddComponent<RectMask>();
  GameObject& c = o.CreateChild("Content");
  auto& content = rectOf(c);
  if (vertical)
    content.place({0.5f, 1}, {0.5f, 1}, {}, {0, contentLength});
  else
    content.place({0, 0.5f}, {0, 0.5f}, {}, {contentLength, 0});
  // The placement above fixes the length along the scroll axis; these anchors then span the other
  // axis, whose size was given as 0, so the content follows the view's width when vertical and its
  // height when horizontal.
  content.setAnchors(vertical ? Vec2{0, 1} : Vec2{0, 0}, vertical ? Vec2{1, 1} : Vec2{0, 1});
  auto& scroll = o.AddComponent<ScrollRectEx>();
  scroll.setContent(&content);
  scroll.setVertical(vertical);
  scroll.setHorizontal(!vertical);
  return scroll;
}

HorizontalScrollSnap& UiBuilder::Pager(GameObject& parent, std::string name) {
  RectTransform& view = Rect(parent, std::move(name));
  GameObject& o = view.gameObject();
  auto& back = o.AddComponent<UiImage>(nullptr, Color::clear());
  // Though clear, the background is a pointer target, so swipes beside a page's own widgets still
  // land on the pager.
  back.setRaycastTarget(true);
  o.AddComponent<RectMask>();
  GameObject& c = o.CreateChild("Content");
  auto& content = rectOf(c);
  content.place({0, 0.5f}, {0, 0.5f}, {}, {0, 0});
  auto& pager = o.AddComponent<HorizontalScrollSnap>();
  pager.setContent(&content);
  return pager;
}

// The pager must already have its content set, as Pager does, because it is used unchecked. The
// page starts with zero size.
RectTransform& UiBuilder::Page(HorizontalScrollSnap& pager, std::string name) {
  GameObject& page = pager.content()->gameObject().CreateChild(std::move(name));
  auto& rt = rectOf(page);
  rt.place({0, 0}, {0, 0.5f}, {}, {0, 0});
  return rt;
}

// Fill stretches over `parent` alone, so pass the object whose whole area is to be blocked.
UiImage& UiBuilder::ModalBlocker(GameObject& parent, Color dim) {
  UiImage& image = Fill(parent, "modal blocker", dim);
  image.setRaycastTarget(true);
  return image;
}

}  // namespace zibbo
