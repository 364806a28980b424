#pragma once
// Turns a set's painted pieces into its sprite sheet: one animation per piece type in type
// order (index = type - 1), then the explosion. Frames that repeat share one sprite.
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
  // Makes the sheet's picture; after schedule, before the jobs run.
  void allocate() { atlas_.allocate(); }
  // After the jobs have run.
  std::shared_ptr<const SpriteSheet> finish();

  // Everything at once.
  static std::shared_ptr<const SpriteSheet> build(ZibboSet set, unsigned threads = 0);
  // The name of the animation at `index` ("solvi" .. "joker", "explosion").
  static const char* animationName(int index);

 private:
  ZibboSet set_;
  Atlas atlas_;
  // For each animation, the atlas entry each frame shows.
  std::vector<std::vector<int>> frames_;
};

}  // namespace zibbo
