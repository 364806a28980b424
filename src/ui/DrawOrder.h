#pragma once
// Keeps the renderers below its object drawing in hierarchy order (a parent before its
// children, siblings in order), from a base order on, so a panel's contents draw over the
// panel and a later sibling over an earlier one. The UI roots and sliding panels use it.
#include "engine/Component.h"

namespace zibbo {

class GameObject;

class DrawOrder : public Component {
 public:
  explicit DrawOrder(int baseOrder = 0) : baseOrder_(baseOrder) {}

  int baseOrder() const { return baseOrder_; }
  void setBaseOrder(int order);

  void Awake() override { apply(); }
  void LateUpdate() override { apply(); }
  void apply();

  // Numbers the renderers below `root` (inactive ones too, so orders stay put) from `first`;
  // gives every object `layer` when it is 0 or more. Returns the next free order. Asked again
  // with nothing changed below `root` (see GameObject::subtreeVersion), it walks nothing.
  static int assign(GameObject& root, int first, int layer = -1);

 private:
  int baseOrder_;
};

}  // namespace zibbo
