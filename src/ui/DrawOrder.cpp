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
  for (Renderer* r : root.GetComponents<Renderer>()) r->setSortingOrder(first++);
  for (GameObject* child : root.children()) {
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
