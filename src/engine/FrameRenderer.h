#pragma once
// Draws one frame of a world: every active camera in depth order clears its viewport and draws
// the active renderers on the layers it sees, sorted by sorting layer, order in the layer,
// distance (farther first) and creation. What a later drawing hides whole is not drawn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/RenderBackend.h"
#include "engine/RenderView.h"

namespace zibbo {

class Camera;
class RenderBackend;
class Renderer;
class World;

class FrameRenderer {
 public:
  // At the size of the world's screen.
  void render(World& world, RenderBackend& backend);
  // Renderer draws in the last frame, over all cameras.
  std::size_t drawCount() const { return drawCount_; }

 private:
  struct Item {
    int layer;
    int order;
    float z;
    std::uint64_t created;
    Renderer* renderer;
  };
  struct Pass {
    CameraPass pass;
    RenderView view;
  };
  // Reused frame to frame.
  std::vector<Pass> passes_;
  std::vector<std::vector<Item>> lists_;
  std::size_t drawCount_ = 0;
};

}  // namespace zibbo
