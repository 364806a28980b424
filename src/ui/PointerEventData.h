#pragma once
// What the UI event system tells a handler about one pointer gesture. Positions are screen
// pixels from the bottom-left corner.
#include "engine/Vec.h"

namespace zibbo {

class Camera;
class GameObject;

struct PointerEventData {
  Vec2 position;       // now
  Vec2 delta;          // since the last frame
  Vec2 pressPosition;  // where the pointer went down
  // The topmost object taking pointer events under the press, and the camera that saw it.
  GameObject* pointerCurrentRaycast = nullptr;
  Camera* pressEventCamera = nullptr;
  GameObject* pointerPress = nullptr;  // receives up and click
  GameObject* pointerDrag = nullptr;   // receives the drag events
  bool dragging = false;
  bool eligibleForClick = false;
  // A handler of the potential-drag notice may clear it to start dragging at once.
  bool useDragThreshold = true;
};

}  // namespace zibbo
