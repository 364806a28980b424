#pragma once
// What both menu scenes set up alike: the main camera, which leaves out the bonus panel's
// layer, the camera over the UI that draws only that layer, and the bonus panel on it; the
// splash picture, the privacy opt-in's dialog, and the retained-mode pieces their dialogs are
// made of.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Vec.h"

namespace zibbo {

class Camera;
class GameObject;
class RectTransform;
class Scene;
class UiButton;
class UiText;
class bonusCongrats;

class MenuSceneParts {
 public:
  // The main camera, which draws the menu's world: its sky and sprites.
  static Camera& cameras(Scene& scene, int panelLayer);
  // The bonus panel in the middle of the screen, drawn from `baseOrder` on `panelLayer`.
  static bonusCongrats& bonusPanel(Scene& scene, int panelLayer, int baseOrder);

  // The picture that covers a menu until its start-up uncovers it; it takes every tap, and the
  // world under it is not drawn meanwhile.
  static GameObject& splash(GameObject& uiParent, Camera& world);
  // The opt-in's dialog, hidden, with its short variant (a text whose links open) and its Play
  // button, which runs `onPlay` and closes the dialog once the acceptance is stored.
  struct OptIn {
    GameObject* panel = nullptr;
    GameObject* frame = nullptr;
    GameObject* shortContainer = nullptr;
    UiText* shortText = nullptr;
  };
  static OptIn privacyOptIn(GameObject& uiParent, std::function<void()> onPlay);

  // Retained-mode pieces ----------------------------------------------------------------------
  // Placed at `at` from the anchor, centred on it.
  static RectTransform& place(GameObject& o, Vec2 anchor, Vec2 at, Vec2 size);
  // A hidden dialog over a dimmer: its frame of that size with the heading at its top.
  static GameObject& dialog(GameObject& parent, std::string name, Vec2 size, std::string heading, float headingSize);
  static UiButton& panelButton(GameObject& parent, std::string name, std::string text, std::string_view skin, Vec2 size,
                               Vec2 at, std::function<void()> onClick);
  static UiText& bodyText(GameObject& parent, std::string name, std::string text, float size, Vec2 at, Vec2 box);
  // Rich text whose links open when tapped.
  static UiText& linkText(GameObject& parent, std::string name, float size, Vec2 at, Vec2 box);

  MenuSceneParts() = delete;
};

}  // namespace zibbo
