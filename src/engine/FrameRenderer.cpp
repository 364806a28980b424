/*
 * Draws a world's frame in three steps. For each camera it keeps a pass with the viewport and, at
 * the same index, a list of the enabled renderers on its layers, sorted back to front. A backward
 * search then finds the last renderer that hides the whole target, and drawing starts from there.
 * The backend gets beginFrame first, beginCamera ahead of each camera's draws and endFrame last.
 */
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
  std::vector<Renderer*> renderers = world.FindObjectsOfTypeKept<Renderer>();
  std::erase_if(renderers, [](const Renderer* r) { return !r->enabled(); });

  passes_.clear();
  for (const Camera* camera : cameras) {
    const RenderView view(*camera, width, height);
    const Rect vp = view.viewport();
    CameraPass pass;
    pass.camera = camera;
    pass.x = static_cast<int>(std::lround(vp.x));
    pass.y = static_cast<int>(std::lround(vp.y));
    // Both edges are rounded and the width is their difference, so viewports that share an edge
    // stay flush: one ending at 100.5 stops at pixel 101 and the next starts there.
    pass.width = static_cast<int>(std::lround(vp.xMax())) - pass.x;
    pass.height = static_cast<int>(std::lround(vp.yMax())) - pass.y;
    pass.clear = camera->clears();
    pass.background = camera->backgroundColor();
    if (pass.width <= 0 || pass.height <= 0) continue;
    // lists_ only grows, so its vectors keep their storage. A camera skipped above takes no slot,
    // which keeps both indexes in step.
    if (passes_.size() == lists_.size()) lists_.emplace_back();
    std::vector<Item>& items = lists_[passes_.size()];
    passes_.push_back({pass, view});

    items.clear();
    for (Renderer* r : renderers)
      if (camera->seesLayer(r->gameObject().layer()))
        items.push_back({r->sortingLayer(), r->sortingOrder(), r->transform().position().z, r->creationOrder(), r});
    // The camera looks along -z, so a smaller z is farther away and draws first.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z < b.z;
      // std::sort does not keep the order of equals, so creation order settles ties.
      return a.created < b.created;
    });
  }

  // Under the last drawing that paints the whole target opaque (a splash over a screen still
  // being made), nothing shows: what comes before it is neither laid out nor drawn.
  std::size_t firstPass = 0, firstItem = 0;
  bool hidden = false;
  for (std::size_t p = passes_.size(); p-- > 0 && !hidden;) {
    const Pass& pass = passes_[p];
    // A pass that leaves part of the target uncovered cannot hide the passes before it.
    if (pass.pass.x > 0 || pass.pass.y > 0 || pass.pass.x + pass.pass.width < width ||
        pass.pass.y + pass.pass.height < height)
      continue;
    const std::vector<Item>& items = lists_[p];
    for (std::size_t i = items.size(); i-- > 0;)
      if (items[i].renderer->hidesViewport(pass.view)) {
        firstPass = p;
        firstItem = i;
        hidden = true;
        break;
      }
  }

  for (std::size_t p = firstPass; p < passes_.size(); ++p) {
    backend.beginCamera(passes_[p].pass);
    const std::vector<Item>& items = lists_[p];
    for (std::size_t i = p == firstPass ? firstItem : 0; i < items.size(); ++i) {
      try {
        items[i].renderer->render(passes_[p].view, backend);
        // Reached only when render returned: a renderer that threw is logged, not counted, and the
        // rest still draw.
        ++drawCount_;
      } catch (const std::exception& e) {
        log::error("drawing " + items[i].renderer->gameObject().name() + " failed: " + e.what());
      }
    }
  }
  backend.endFrame();
}

}  // namespace zibbo
