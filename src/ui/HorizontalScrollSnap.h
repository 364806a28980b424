#pragma once
// A horizontal pager: the active children of its content are pages as wide as the pager,
// side by side. A drag moves them; on release they snap to the nearest page, or to the next
// one for a quick swipe. It opens on its starting page, can be sent to a page, and tells its
// listeners each time its current page changes.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "ui/RectTransform.h"
#include "ui/UiEventHandler.h"
#include "ui/UiListeners.h"

namespace zibbo {

class Camera;

class HorizontalScrollSnap : public Component, public UiEventHandler {
 public:
  static constexpr float kTransitionSpeed = 12.0f;  // share of the way left, per second
  static constexpr double kSwipeTime = 0.3;         // seconds: a quicker drag is a swipe
  static constexpr float kSwipeShare = 0.06f;       // of a page: the least a swipe moves

  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* content);

  int StartingScreen() const { return startingScreen_; }
  void setStartingScreen(int page) { startingScreen_ = page; }
  int CurrentPage() const { return currentPage_; }
  int pageCount() const;
  // Moves to the page (clamped to the pages there are); listeners hear a change at once.
  void GoToScreen(int page);
  void NextScreen() { GoToScreen(currentPage_ + 1); }
  void PreviousScreen() { GoToScreen(currentPage_ - 1); }
  // Still moving towards its page.
  bool moving() const { return moving_ || dragging_; }
  UiListeners<int>& OnSelectionPageChangedEvent() { return onPageChanged_; }

  unsigned handledEvents() const override { return InitializePotentialDrag | BeginDrag | Drag | EndDrag; }
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void Start() override;
  void LateUpdate() override;

 private:
  float pageWidth() const;
  float pageX(int page) const { return -static_cast<float>(page) * pageWidth(); }
  void layoutPages();
  void choose(int page);
  float pointerX(const PointerEventData& data) const;

  Ref<RectTransform> content_;
  UiListeners<int> onPageChanged_;
  int startingScreen_ = 0;
  int currentPage_ = 0;
  bool pageChosen_ = false;  // GoToScreen came before the start
  bool started_ = false;
  bool moving_ = false;
  bool dragging_ = false;
  float dragStartX_ = 0, pointerStartX_ = 0;
  double dragStartTime_ = 0;
  float laidOutWidth_ = -1;
  int laidOutCount_ = -1;
};

}  // namespace zibbo
