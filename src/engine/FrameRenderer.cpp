#include "engine/FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/Log.h"
#include "engine/Camera.h"
#include "engine/RenderBackend.h"
#include "engine/RenderView.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace zibbo {

void FrameRenderer::render(World& world, RenderBackend& backend) {
  const int width = world.input().screenWidth, height = world.input().screenHeight;
  backend.beginFrame(width, height);
  drawCount_ = 0;
  const std::vector<Camera*> cameras = Camera::allCameras(world);
  std::vector<Renderer*> renderers = world.FindObjectsOfType<Renderer>();
  std::erase_if(renderers, [](const Renderer* r) { return !r->enabled(); });

  for (const Camera* camera : cameras) {
    const RenderView view(*camera, width, height);
    const Rect vp = view.viewport();
    CameraPass pass;
    pass.camera = camera;
    pass.x = static_cast<int>(std::lround(vp.x));
    pass.y = static_cast<int>(std::lround(vp.y));
    pass.width = static_cast<int>(std::lround(vp.xMax())) - pass.x;
    pass.height = static_cast<int>(std::lround(vp.yMax())) - pass.y;
    pass.clear = camera->clears();
    pass.background = camera->backgroundColor();
    if (pass.width <= 0 || pass.height <= 0) continue;
    backend.beginCamera(pass);

    items_.clear();
    for (Renderer* r : renderers)
      if (camera->seesLayer(r->gameObject().layer()))
        items_.push_back({r->sortingLayer(), r->sortingOrder(), r->transform().position().z, r->creationOrder(), r});
    // The camera looks along -z, so a smaller z is farther away and draws first.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z < b.z;
      return a.created < b.created;
    });
    for (const Item& item : items_) {
      try {
        item.renderer->render(view, backend);
        ++drawCount_;
      } catch (const std::exception& e) {
        log::error("drawing " + item.renderer->gameObject().name() + " failed: " + e.what());
      }
    }
  }
  backend.endFrame();
}

}  // namespace zibbo
