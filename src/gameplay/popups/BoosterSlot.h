#pragma once
// One booster button of a pre-game popup as the popups lay it out: the socket with the
// booster's picture, a check mark and a count badge in its corner (one of the two shows), and a
// lock over it all.
#include <string>
#include <string_view>

#include "engine/Handle.h"
#include "engine/Vec.h"

namespace zibbo {

class GameObject;
class TextRenderer;
class UiButton;

class BoosterSlot {
 public:
  struct Parts {
    Ref<UiButton> button;
    Ref<GameObject> check;
    Ref<GameObject> lock;
    Ref<TextRenderer> count;
  };

  // `picture` is a resource path; the slot is placed by its centre from the parent's middle.
  static Parts Create(GameObject& parent, std::string name, std::string_view picture, Vec2 at, float size);

  BoosterSlot() = delete;
};

}  // namespace zibbo
