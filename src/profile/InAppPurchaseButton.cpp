/*
 * Builds the price kind of button by passing PURCHASE_BUTTON to the base, so callers supply just
 * the texts, the ribbon and the tap behaviour.
 */
#include "profile/InAppPurchaseButton.h"

#include <utility>

namespace zibbo {

InAppPurchaseButton::InAppPurchaseButton(std::string productText, std::string priceText, RibbonDisplay showFreeRibbon,
                                         Action methodToRun, bool dismissOnButtonclick)
    : InAppButton(ButtonTypeEnum::PURCHASE_BUTTON, std::move(methodToRun), dismissOnButtonclick),
      productText_(std::move(productText)),
      priceText_(std::move(priceText)),
      showFreeRibbon_(showFreeRibbon) {}

}  // namespace zibbo
