#pragma once
// The Tutorial mode's script: the same position as a story, on the tutorial boards.
#include "gameplay/Story.h"

namespace zibbo {

class Tutorial : public Story {
 public:
  // Tutorial boards never mix art sets.
  bool getMixMode() const { return false; }
};

}  // namespace zibbo
