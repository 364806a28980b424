#pragma once
// A label that shows the texts of a list in turn, each for an interval, back to the first
// after the last. One text never changes; an empty list shows nothing.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class TextRenderer;

class TextAnimator : public Component {
 public:
  float updateInterval = 0.5f;  // seconds
  std::vector<std::string> stringList;
  Ref<TextRenderer> textComponent;  // the label on this object unless set
  // Starts at the interval, so the first text shows a whole interval too.
  float currentIntervalValue = 0;
  int currentIndex = 0;

  void Awake() override;
  void Update() override;

 private:
  void show();
};

}  // namespace zibbo
