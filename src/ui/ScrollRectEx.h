#pragma once
// A scroll view that hands drags in the direction it cannot scroll to the views around it:
// a vertical list inside a horizontal pager lets sideways swipes turn the pager's pages.
#include "ui/ScrollRect.h"

namespace zibbo {

class ScrollRectEx : public ScrollRect {
 public:
  // The current drag goes to the ancestors.
  bool routeToParent() const { return routeToParent_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

 private:
  // Every handler of that kind on every ancestor, nearest first.
  void toParents(Kind kind, PointerEventData& data);

  bool routeToParent_ = false;
};

}  // namespace zibbo
