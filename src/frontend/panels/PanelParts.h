#pragma once
// The pieces the message panels are built from, in the retained-mode UI: the dimmed layer
// that takes every tap under a panel, the framed dialog, its heading and text, the round
// close button, and buttons whose background is a picture child and whose label a text
// child, as the panels look them up.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Sprite.h"
#include "engine/Vec.h"

namespace zibbo {

class GameObject;
class UiButton;
class UiImage;
class UiText;

class PanelParts {
 public:
  static const Color kInk;

  // Opens a link for the player through the app's opener (a log line when there is none).
  static void openLink(std::string_view link);
  // The picture at a resource path, or none with a log line.
  static std::shared_ptr<const Sprite> picture(std::string_view path);

  // The panel's own object: stretched over its parent, over a dimmer that takes every tap.
  static void cover(GameObject& panel);
  // A framed dialog of that skin and size in the middle of the panel.
  static UiImage& frame(GameObject& panel, std::string_view skin, Vec2 size);
  static UiText& heading(GameObject& parent, std::string name, float size);
  static UiText& body(GameObject& parent, std::string name, float size);
  // The picture at a resource path, whole and in its own proportions, stretched over the
  // parent until placed.
  static UiImage& icon(GameObject& parent, std::string name, std::string_view path);
  // A button of that size: a "button face" picture child of the skin and a "label" child.
  static UiButton& button(GameObject& parent, std::string name, std::string_view skin, Vec2 size);
  // The same on an object of its own (a template's root).
  static UiButton& buttonOn(GameObject& object, std::string_view skin, Vec2 size);
  // The round close button at the frame's top-right corner.
  static UiButton& closeButton(GameObject& frame);
  // The button's label and background picture (its first text and picture below it).
  static UiText* labelOf(const UiButton& button);
  static UiImage* backgroundOf(const UiButton& button);
};

}  // namespace zibbo
