#pragma once
// What the player did during one frame. Positions are screen pixels from the bottom-left
// corner; the mouse stands in for the primary touch.
#include <string>
#include <vector>

#include "engine/Vec.h"

namespace zibbo {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 deltaPosition;
};

struct InputSnapshot {
  bool pointerDown = false;  // pressed in this frame
  bool pointerHeld = false;  // held during this frame
  bool pointerUp = false;    // released in this frame
  Vec2 pointerPosition;
  std::vector<Touch> touches;
  bool backPressed = false;  // Escape or the platform back key, in this frame
  int screenWidth = 540;     // drawable pixels
  int screenHeight = 960;
  Rect safeArea{0, 0, 540, 960};
  // Typing, for the focused input field: text entered in this frame (UTF-8), and the erase
  // and submit keys.
  std::string textInput;
  bool erasePressed = false;
  bool submitPressed = false;

  // Keeps position, held state and screen facts; clears what happened only in the last frame.
  void beginFrame() {
    pointerDown = pointerUp = backPressed = erasePressed = submitPressed = false;
    touches.clear();
    textInput.clear();
  }
};

}  // namespace zibbo
