#pragma once
// The words under one of the title screen's animated setting labels: whatever animation the
// label plays, the caption names it ("Classic", "Medium", "Aim, then fire"...).
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class SpriteAnimator;
class TextRenderer;

class LabelCaption : public Component {
 public:
  // Animation name and the words shown for it; an animation not listed shows nothing.
  std::vector<std::pair<std::string, std::string>> captions;
  Ref<SpriteAnimator> label;
  Ref<TextRenderer> caption;

  void LateUpdate() override;

 private:
  int shown_ = -2;
};

}  // namespace zibbo
