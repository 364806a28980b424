/*
 * Lays the active children of the content side by side as pages as wide as this object, and slides
 * the content to show one. A drag moves the content directly, its end picks a page through choose,
 * and LateUpdate eases towards that page while moving_ is set. Layout is checked every LateUpdate
 * but redone only when the page width or count changes.
 */
#include "ui/HorizontalScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/RectTransform.h"
#include "ui/UiRoot.h"

namespace zibbo {

void HorizontalScrollSnap::setContent(RectTransform* content) {
  content_ = content;
  // No real count equals -1, so the next layoutPages cannot return early and lays out the new
  // content.
  laidOutCount_ = -1;
}

int HorizontalScrollSnap::pageCount() const {
  const RectTransform* c = content_.get();
  if (!c) return 0;
  int n = 0;
  for (GameObject* child : c->gameObject().children())
    if (child->activeSelf() && !child->destroyRequested() && child->GetComponent<RectTransform>()) ++n;
  return n;
}

float HorizontalScrollSnap::pageWidth() const {
  const auto* rt = GetComponent<RectTransform>();
  return rt ? rt->size().x : 0.0f;
}

void HorizontalScrollSnap::layoutPages() {
  RectTransform* c = content_.get();
  if (!c) return;
  const float w = pageWidth();
  const int n = pageCount();
  if (w == laidOutWidth_ && n == laidOutCount_) return;
  laidOutWidth_ = w;
  laidOutCount_ = n;
  const float x = c->anchoredPosition().x;
  c->setPivot({0, 0.5f});
  c->setAnchors({0, 0}, {0, 1});
  c->setSizeDelta({w * static_cast<float>(n), 0});
  c->setAnchoredPosition({x, 0});
  int i = 0;
  for (GameObject* child : c->gameObject().children()) {
    auto* page = child->GetComponent<RectTransform>();
    if (!page || !child->activeSelf() || child->destroyRequested()) continue;
    page->setPivot({0, 0.5f});
    page->setAnchors({0, 0}, {0, 1});
    page->setSizeDelta({w, 0});
    page->setAnchoredPosition({w * static_cast<float>(i++), 0});
  }
  // At rest the content is put back on its page for the new width; a drag or a running slide keeps
  // its position.
  if (!dragging_ && !moving_ && started_) c->setAnchoredPosition({pageX(currentPage_), 0});
}

void HorizontalScrollSnap::Start() {
  started_ = true;
  // A page picked through GoToScreen before Start wins over the starting screen.
  if (!pageChosen_) currentPage_ = std::clamp(startingScreen_, 0, std::max(0, pageCount() - 1));
  layoutPages();
  if (RectTransform* c = content_.get()) c->setAnchoredPosition({pageX(currentPage_), 0});
  moving_ = false;
}

void HorizontalScrollSnap::choose(int page) {
  page = std::clamp(page, 0, std::max(0, pageCount() - 1));
  // Set ahead of the early return, so choosing the current page still slides the content back to
  // it, without an event. Before Start nothing slides, as Start places the content at once.
  moving_ = started_;
  if (page == currentPage_) return;
  currentPage_ = page;
  onPageChanged_.Invoke(page);
}

void HorizontalScrollSnap::GoToScreen(int page) {
  if (!started_) pageChosen_ = true;
  choose(page);
}

// Measured in this object's own rect and not in the content's, so moving the content does not
// shift the reading that moves it.
float HorizontalScrollSnap::pointerX(const PointerEventData& data) const {
  const auto* rt = GetComponent<RectTransform>();
  const Camera* cam = data.pressEventCamera;
  if (!cam)
    if (const UiRoot* root = UiRoot::of(gameObject())) cam = root->camera();
  if (!cam) cam = Camera::forLayer(world(), gameObject().layer());
  return rt && cam ? rt->screenToLocal(data.position, *cam).x : 0.0f;
}

void HorizontalScrollSnap::OnBeginDrag(PointerEventData& data) {
  if (!content_) return;
  dragging_ = true;
  moving_ = false;
  dragStartX_ = content_->anchoredPosition().x;
  pointerStartX_ = pointerX(data);
  dragStartTime_ = world().time().time;
}

void HorizontalScrollSnap::OnDrag(PointerEventData& data) {
  RectTransform* c = content_.get();
  if (!dragging_ || !c) return;
  float x = dragStartX_ + (pointerX(data) - pointerStartX_);
  // Beyond the first and the last page it gives only a little.
  const float first = 0, last = pageX(std::max(0, pageCount() - 1));
  // Only 0.3 of the overshoot counts: pulled to 50 past a first page at 0, the content stands at
  // 15.
  if (x > first) x = first + (x - first) * 0.3f;
  if (x < last) x = last + (x - last) * 0.3f;
  c->setAnchoredPosition({x, c->anchoredPosition().y});
}

void HorizontalScrollSnap::OnEndDrag(PointerEventData&) {
  RectTransform* c = content_.get();
  if (!dragging_ || !c) return;
  dragging_ = false;
  const float w = pageWidth();
  // Without a width there is no page to work out, and the division below would fail.
  if (w <= 0) return;
  const float x = c->anchoredPosition().x;
  // Nearest page: with a width of 400, an x of -650 gives 1.625 and so page 2.
  int page = static_cast<int>(std::lround(-x / w));
  const float moved = x - dragStartX_;
  const bool swipe = world().time().time - dragStartTime_ < kSwipeTime && std::fabs(moved) > w * kSwipeShare;
  // A quick swipe too short to round to another page still turns one, to the next when the content
  // moved left. Going past either end is clamped in choose.
  if (swipe && page == currentPage_) page += moved < 0 ? 1 : -1;
  choose(page);
  moving_ = true;
}

void HorizontalScrollSnap::LateUpdate() {
  layoutPages();
  RectTransform* c = content_.get();
  if (!c || dragging_ || !moving_) return;
  const float target = pageX(currentPage_);
  const float x = c->anchoredPosition().x;
  // The exponential makes the slide independent of frame rate: two half-length frames cover the
  // same share of the way as one full frame.
  const float k = 1.0f - std::exp(-kTransitionSpeed * world().time().deltaTime);
  float next = x + (target - x) * k;
  // Easing alone only creeps closer, so the last half unit is jumped and the slide ends.
  if (std::fabs(target - next) < 0.5f) {
    next = target;
    moving_ = false;
  }
  c->setAnchoredPosition({next, c->anchoredPosition().y});
}

}  // namespace zibbo
