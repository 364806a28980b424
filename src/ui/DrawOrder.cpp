#include "ui/DrawOrder.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace zibbo {

void DrawOrder::setBaseOrder(int order) {
  baseOrder_ = order;
  numberedAt_ = 0;
  apply();
}

void DrawOrder::apply() {
  GameObject& self = gameObject();
  if (self.subtreeVersion() <= numberedAt_) return;
  assign(self, baseOrder_);
  numberedAt_ = self.world().structureVersion();
}

int DrawOrder::assign(GameObject& root, int first, int layer) {
  if (root.destroyRequested()) return first;
  if (layer >= 0) root.setLayer(layer);
  // Twice a frame over the whole interface: no lists are made.
  root.ForEachComponent<Renderer>([&first](Renderer& r) { r.setSortingOrder(first++); });
  for (std::size_t i = 0, n = root.childCount(); i < n; ++i) {
    GameObject* child = root.child(i);
    if (child->destroyRequested()) continue;
    // A nested numbering of its own stays as it is set.
    if (child->GetComponent<DrawOrder>()) {
      if (layer >= 0) child->setLayer(layer);
      continue;
    }
    first = assign(*child, first, layer);
  }
  return first;
}

}  // namespace zibbo
