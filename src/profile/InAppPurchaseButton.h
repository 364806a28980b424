#pragma once
// An offer button of the price kind: what is offered, its price next to a coin, or a ribbon
// that marks the offer free (or free for watching a video).
#include <cstdint>
#include <string>

#include "profile/InAppButton.h"

namespace zibbo {

class InAppPurchaseButton : public InAppButton {
 public:
  enum class RibbonDisplay : std::int32_t { None = 0, ShowFreeRibbon = 1, ShowRewardedVideoFreeRibbon = 2 };

  InAppPurchaseButton(std::string productText, std::string priceText, RibbonDisplay showFreeRibbon, Action methodToRun,
                      bool dismissOnButtonclick);

  const std::string& ProductText() const { return productText_; }
  void setProductText(std::string text) { productText_ = std::move(text); }
  const std::string& PriceText() const { return priceText_; }
  void setPriceText(std::string text) { priceText_ = std::move(text); }
  RibbonDisplay ShowFreeRibbon() const { return showFreeRibbon_; }
  void setShowFreeRibbon(RibbonDisplay ribbon) { showFreeRibbon_ = ribbon; }

 private:
  std::string productText_;
  std::string priceText_;
  RibbonDisplay showFreeRibbon_;
};

}  // namespace zibbo
