#pragma once
// Turns a set's painted pieces into its sprite sheet: one animation per piece type in type
// order (index = type - 1), then the explosion. Frames that repeat share one sprite.
#include <array>
#include <memory>
#include <vector>

#include "art/Atlas.h"
#include "art/ParallelJobs.h"
#include "core/Enums.h"
#include "engine/SpriteSheet.h"

namespace zibbo {

class PieceSheetBuilder {
 public:
  static constexpr int kExplosionAnimation = 11;
  static constexpr int kAnimationCount = 12;

  explicit PieceSheetBuilder(ZibboSet set);
  // Reserves the frames and adds the jobs that paint them; the builder must outlive the run.
  void schedule(ParallelJobs& jobs);
  // Makes the sheet's pictures; after schedule, before the jobs run.
  void allocate();
  // After the jobs have run.
  std::shared_ptr<const SpriteSheet> finish();

  // Everything at once.
  static std::shared_ptr<const SpriteSheet> build(ZibboSet set, unsigned threads = 0);
  // The name of the animation at `index` ("solvi" .. "joker", "explosion").
  static const char* animationName(int index);

 private:
  // A frame's place: which atlas, which entry of it.
  struct Place {
    int atlas = 0;
    int entry = 0;
  };
  ZibboSet set_;
  // Three pictures, not one: the renderer makes a texture of a whole picture at once, and the
  // types a board does not show never become one.
  std::array<Atlas, 3> atlases_;
  // For each animation, the place each frame shows.
  std::vector<std::vector<Place>> frames_;
};

}  // namespace zibbo
