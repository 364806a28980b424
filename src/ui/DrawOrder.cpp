#include "ui/DrawOrder.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"

namespace zibbo {

void DrawOrder::setBaseOrder(int order) {
  baseOrder_ = order;
  apply();
}

void DrawOrder::apply() { assign(gameObject(), baseOrder_); }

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
