/*
 * Keeps a UI tree matched to the screen through refresh(), run from Awake(), LateUpdate(), height
 * changes and RefreshAll(). Size is recomputed only when its inputs change, while layer, draw
 * order, colliders and camera masks are renewed on each call.
 */
#include "ui/UiRoot.h"

#include <stdexcept>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/DrawOrder.h"
#include "ui/RectTransform.h"
#include "ui/UiImage.h"

namespace zibbo {

void UiRoot::setDesignHeight(int height) {
  // Rejects zero before storing it, since pixelsPerUnit() divides by this height.
  if (height <= 0) throw std::logic_error("UiRoot:setDesignHeight");
  designHeight_ = height;
  refresh();
}

Camera* UiRoot::camera() const { return camera_.get(); }

RectTransform* UiRoot::rectTransform() const { return GetComponent<RectTransform>(); }

float UiRoot::pixelsPerUnit() const {
  return static_cast<float>(world().input().screenHeight) / static_cast<float>(designHeight_);
}

void UiRoot::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  if (!camera_) {
    GameObject& o = gameObject().CreateChild("UI Camera");
    o.transform().setLocalPosition({0, 0, -10});
    Camera& c = o.AddComponent<Camera>();
    c.setDepth(kCameraDepth);
    // Without clearing, what the world's cameras drew stays visible beneath the UI.
    c.setClears(false);
    c.setCullingMask(1u << kLayer);
    camera_ = &c;
  }
  refresh();
}

void UiRoot::refresh() {
  const InputSnapshot& in = world().input();
  if (in.screenWidth != laidOutWidth_ || in.screenHeight != laidOutHeight_ || designHeight_ != laidOutDesign_) {
    laidOutWidth_ = in.screenWidth;
    laidOutHeight_ = in.screenHeight;
    laidOutDesign_ = designHeight_;
    const float h = static_cast<float>(designHeight_);
    // A 1920x1080 screen with design height 1024 gives a width of about 1820. A screen height of
    // zero falls back to a square, avoiding the division.
    const float w =
        in.screenHeight > 0 ? h * static_cast<float>(in.screenWidth) / static_cast<float>(in.screenHeight) : h;
    if (RectTransform* rt = rectTransform()) rt->setSizeDelta({w, h});
  }
  // Orthographic size is half the visible height, so 1024 units need 512.
  if (Camera* c = camera()) c->setOrthographicSize(static_cast<float>(designHeight_) * 0.5f);
  GameObject& self = gameObject();
  DrawOrder::assign(self, 0, kLayer);
  // The image list is gathered again only after the subtree has changed; the raw pointers in it
  // rely on that.
  if (self.subtreeVersion() > imagesAt_) {
    images_.clear();
    self.GetComponentsInChildren<UiImage>(images_);
    imagesAt_ = world().structureVersion();
  }
  // Destruction waits for the frame's end, so none of these is freed while the loop runs.
  for (UiImage* image : images_) image->syncCollider();
  // World cameras leave the UI to this one.
  for (Camera* c : Camera::allCameras(world()))
    if (!UiRoot::of(c->gameObject())) c->setCullingMask(c->cullingMask() & ~(1u << kLayer));
}

void UiRoot::RecomputeLayout() {
  if (RectTransform* rt = rectTransform()) rt->apply(true);
}

// Starts at the object itself, so the nearest root wins and null means there is none.
UiRoot* UiRoot::of(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* r = o->GetComponent<UiRoot>()) return r;
  return nullptr;
}

void UiRoot::RefreshAll(const World& world) {
  for (UiRoot* r : world.FindObjectsOfTypeKept<UiRoot>()) r->refresh();
}

}  // namespace zibbo
