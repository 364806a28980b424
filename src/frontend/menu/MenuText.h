#pragma once
// The sliding menu's page headings and captions: gold lettering with a dark outline over the
// sky, and light captions under them.
#include <string>

#include "engine/Vec.h"

namespace zibbo {

class GameObject;
class UiText;

class MenuText {
 public:
  // Placed by their centre, `y` down from the parent's top.
  static UiText& Heading(GameObject& parent, std::string name, std::string text, float size, float y);
  static UiText& Caption(GameObject& parent, std::string name, std::string text, float size, float y);

  MenuText() = delete;
};

}  // namespace zibbo
