#pragma once
// The Tutorial mode's script: three steps on the three tutorial boards, each with its tip and
// the pieces the launcher is made to hold. Its operations hide the Story ones of the same name;
// callers pick the object by the game mode.
#include <array>
#include <cstdint>
#include <string>

#include "core/Enums.h"
#include "gameplay/modes/Story.h"

namespace zibbo {

class Tutorial : public Story {
 public:
  static constexpr std::int32_t NUM_OF_TITLES = 3;

  // Leaves the titles alone (for fakes that have no profile).
  Tutorial() = default;
  // The play screen's: words the first tip for the saved control scheme.
  explicit Tutorial(GameManagerInterface* gameManager);

  std::int32_t getBoardType() const { return 0; }
  // Tutorial boards 1 to 3.
  std::int32_t getPuzzleNumber() const { return 1 + NUM_OF_STEPS_PER_PHASE * phase + step; }
  bool getMixMode() const { return false; }
  bool getMagicZibbosAvailable() const { return false; }

  // The step's tip title; empty past the last step.
  std::string GetTitle() const;

  // Pieces the launcher must hold on the first two steps.
  bool OverideInitialZibbo() const;
  ZibboTypeEnum GetOverideInitialZibbo() const;
  bool OverideZibboOnDeck() const;
  // Counts every call, whatever it returns.
  ZibboTypeEnum GetOverideZibboOnDeckAndIncrementZibboShot();
  void ResetNumOfZibbosShot() { numOfZibbosShot = 0; }

  static std::array<std::string, NUM_OF_TITLES>& titles();

  std::int32_t numOfZibbosShot = 0;

 private:
  // The step in phase 0, else no position with forced pieces.
  std::int32_t position() const { return phase == 0 ? step : -1; }
};

}  // namespace zibbo
