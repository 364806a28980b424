#pragma once
// Base of everything a camera draws. Within one camera, renderers draw by sorting layer, then
// order in the layer, then distance (farther first), then creation.
#include <cstdint>

#include "engine/Component.h"

namespace zibbo {

class RenderBackend;
class RenderView;

class Renderer : public Component {
 public:
  Renderer();

  int sortingLayer() const { return sortingLayer_; }
  void setSortingLayer(int layer) { sortingLayer_ = layer; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order);
  std::uint64_t creationOrder() const { return creationOrder_; }

  virtual void render(const RenderView& view, RenderBackend& backend) = 0;
  // True when its drawing leaves no pixel of the view's viewport as it was: every one painted,
  // opaque. What was drawn there before it cannot show.
  virtual bool hidesViewport(const RenderView&) const { return false; }

 private:
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  std::uint64_t creationOrder_;
};

}  // namespace zibbo
