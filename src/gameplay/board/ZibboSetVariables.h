#pragma once
// Values that differ between the two art sets, carried by each set's "variables" template.
#include "engine/Component.h"

namespace zibbo {

class ZibboSetVariables : public Component {
 public:
  // The danger-bar indicator's x at an empty and at a full bar.
  float energy0XPosition = 0;
  float energy100XPosition = 0;
};

}  // namespace zibbo
