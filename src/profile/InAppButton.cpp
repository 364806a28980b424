/*
 * Stores the kind, tap callback and dismiss flag shared by both button kinds.
 */
#include "profile/InAppButton.h"

#include <utility>

namespace zibbo {

InAppButton::InAppButton(ButtonTypeEnum buttonType, Action methodTorun, bool dismissOnButtonclick)
    : buttonType_(buttonType), methodTorun_(std::move(methodTorun)), dismissOnButtonclick_(dismissOnButtonclick) {}

}  // namespace zibbo
