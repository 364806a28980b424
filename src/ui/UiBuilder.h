#pragma once
// Builds the retained-mode UI's usual widgets from their parts, so screens are written as a
// few calls: a root with its event system, plain rectangles, images, texts, buttons, toggles,
// toggle buttons, input fields, scroll views, pagers and modal blockers. Each widget's layout
// rectangle comes stretched over its parent, or centred at its size; place it afterwards.
#include <string>
#include <string_view>

#include "engine/TextLayout.h"
#include "engine/Vec.h"

namespace zibbo {

class GameObject;
class HorizontalScrollSnap;
class RectTransform;
class Scene;
class ScrollRectEx;
class UiButton;
class UiImage;
class UiInputField;
class UiRoot;
class UiText;
class UiToggle;
class UiToggleButton;

class UiBuilder {
 public:
  // UI units per skin pixel at the corners of skins.
  static constexpr float kBorderScale = 0.5f;

  // A UI root and, when the scene has none, an event system.
  static UiRoot& Root(Scene& scene, int designHeight, std::string name = "UI Root");
  static RectTransform& Rect(GameObject& parent, std::string name);
  static UiImage& Image(GameObject& parent, std::string name, std::string_view skin);
  static UiImage& Fill(GameObject& parent, std::string name, Color color);
  static UiText& Text(GameObject& parent, std::string name, std::string text, float size, Color color = Color::white(),
                      TextAlignment alignment = TextAlignment::Center);
  static UiButton& Button(GameObject& parent, std::string name, std::string label, std::string_view skin, Vec2 size);
  // A box with a check mark and a label on its right.
  static UiToggle& Toggle(GameObject& parent, std::string name, std::string label, bool on, Vec2 size);
  static UiToggleButton& ToggleButton(GameObject& parent, std::string name, Vec2 size);
  static UiInputField& InputField(GameObject& parent, std::string name, std::string placeholder, Vec2 size);
  // A masked viewport with a content rectangle at its top, as tall as asked, scrolling
  // vertically (or horizontally, with the content at its left, as wide as asked).
  static ScrollRectEx& ScrollView(GameObject& parent, std::string name, float contentLength, bool vertical = true);
  // A masked pager; its pages go under `content()`.
  static HorizontalScrollSnap& Pager(GameObject& parent, std::string name);
  // A page of a pager.
  static RectTransform& Page(HorizontalScrollSnap& pager, std::string name);
  // A dimmed layer over the whole parent that takes every tap: what lies under a modal panel.
  static UiImage& ModalBlocker(GameObject& parent, Color dim = Color{0, 0, 0, 0.55f});

  static RectTransform& rectOf(GameObject& object);
};

}  // namespace zibbo
