#include "ui/DrawOrder.h"

#include <array>
#include <cstdint>

#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace zibbo {

namespace {

// The last numberings made. Several are asked for every frame, mostly of subtrees that have not
// changed since: those come out as they were, with no walk.
struct Numbering {
  Handle root;
  int first = 0;
  int layer = 0;
  std::uint64_t version = 0;  // the world's structure version once it was made
  int next = 0;
};
std::array<Numbering, 32> numberings;
std::size_t nextNumbering = 0;
const ResetHooks::Registrar reset("DrawOrder", [] {
  numberings = {};
  nextNumbering = 0;
});

int number(GameObject& root, int first, int layer) {
  if (layer >= 0) root.setLayer(layer);
  // No lists are made: this runs over the whole interface.
  root.ForEachComponent<Renderer>([&first](Renderer& r) { r.setSortingOrder(first++); });
  for (std::size_t i = 0, n = root.childCount(); i < n; ++i) {
    GameObject* child = root.child(i);
    if (child->destroyRequested()) continue;
    // A nested numbering of its own stays as it is set.
    if (child->GetComponent<DrawOrder>()) {
      if (layer >= 0) child->setLayer(layer);
      continue;
    }
    first = number(*child, first, layer);
  }
  return first;
}

}  // namespace

void DrawOrder::setBaseOrder(int order) {
  baseOrder_ = order;
  apply();
}

void DrawOrder::apply() { assign(gameObject(), baseOrder_); }

int DrawOrder::assign(GameObject& root, int first, int layer) {
  if (root.destroyRequested()) return first;
  Numbering* slot = nullptr;
  for (Numbering& n : numberings)
    if (n.root == root.handle()) {
      if (n.first == first && n.layer == layer && root.subtreeVersion() <= n.version) return n.next;
      slot = &n;
      break;
    }
  const int next = number(root, first, layer);
  if (!slot) {
    slot = &numberings[nextNumbering];
    nextNumbering = (nextNumbering + 1) % numberings.size();
  }
  *slot = {root.handle(), first, layer, root.world().structureVersion(), next};
  return next;
}

}  // namespace zibbo
