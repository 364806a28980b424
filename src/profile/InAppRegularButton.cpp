/*
 * Builds the plain kind of button by passing REGULAR_BUTTON to the base; the label and both colour
 * texts are kept exactly as they were given.
 */
#include "profile/InAppRegularButton.h"

#include <utility>

namespace zibbo {

InAppRegularButton::InAppRegularButton(std::string buttonText, std::string textColorHex, std::string backgroundColor,
                                       Action methodToRun, bool dismissOnButtonclick)
    : InAppButton(ButtonTypeEnum::REGULAR_BUTTON, std::move(methodToRun), dismissOnButtonclick),
      buttonText_(std::move(buttonText)),
      textColorHex_(std::move(textColorHex)),
      backgroundColor_(std::move(backgroundColor)) {}

}  // namespace zibbo
