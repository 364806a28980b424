/*
 * Finds which objects lie under a screen point and returns them topmost first. Each enabled box
 * collider is tested against the cameras from last drawn to first, and the first camera that sees
 * its layer and maps the point inside it makes the hit. The hits carry the sorting values of the
 * object's renderer, and a final sort by those values gives the order.
 */
#include "engine/UiRaycaster.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace zibbo {

std::vector<RaycastHit> UiRaycaster::RaycastAll(const World& world, Vec2 screenPoint) {
  // A hit together with its sort keys, which are dropped once the order is settled.
  struct Found {
    RaycastHit hit;
    std::size_t cameraRank;  // position in drawing order
    int layer, order;
    float z;
    std::uint64_t created;
  };
  const std::vector<Camera*> cameras = Camera::allCameras(world);
  std::vector<Found> found;
  std::unordered_set<const GameObject*> seen;
  for (const BoxCollider2D* collider : world.FindObjectsOfType<BoxCollider2D>()) {
    if (!collider->enabled()) continue;
    GameObject& object = collider->gameObject();
    // An object with several box colliders is reported once, from the first one that hits.
    if (seen.count(&object)) continue;
    // Counts down without letting the unsigned rank pass zero: the test comes before the
    // decrement, so no cameras means no rounds.
    for (std::size_t rank = cameras.size(); rank-- > 0;) {
      Camera* camera = cameras[rank];
      if (!camera->seesLayer(object.layer()) || !camera->pixelRect().contains(screenPoint)) continue;
      const Vec3 p = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
      if (!collider->OverlapPoint(p.xy())) continue;
      const Renderer* r = object.GetComponent<Renderer>();
      if (!r) r = object.GetComponentInChildren<Renderer>();
      const float z = object.transform().position().z;
      // The hit point takes the object's own z, while the sort key below uses the renderer's z,
      // which may belong to a child.
      found.push_back({{&object, camera, {p.x, p.y, z}},
                       rank,
                       r ? r->sortingLayer() : 0,
                       r ? r->sortingOrder() : 0,
                       r ? r->transform().position().z : z,
                       r ? r->creationOrder() : 0});
      seen.insert(&object);
      break;
    }
  }
  // The reverse of drawing order: what draws last is on top.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    // Keys count in this order, larger on top: layer 2 with order 0 beats layer 1 with order 9
    // under the same camera. Full ties keep the order in which they were found.
    if (a.cameraRank != b.cameraRank) return a.cameraRank > b.cameraRank;
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.created > b.created;
  });
  std::vector<RaycastHit> out;
  out.reserve(found.size());
  for (const Found& f : found) out.push_back(f.hit);
  return out;
}

}  // namespace zibbo
