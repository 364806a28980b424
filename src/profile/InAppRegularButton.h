#pragma once
// An offer button of the plain kind: a label in a colour given as hex text, on a background
// named by colour ("green", "grey", "red", anything else yellow).
#include <string>

#include "profile/InAppButton.h"

namespace zibbo {

class InAppRegularButton : public InAppButton {
 public:
  InAppRegularButton(std::string buttonText, std::string textColorHex, std::string backgroundColor, Action methodToRun,
                     bool dismissOnButtonclick);

  const std::string& ButtonText() const { return buttonText_; }
  void setButtonText(std::string text) { buttonText_ = std::move(text); }
  const std::string& TextColorHex() const { return textColorHex_; }
  void setTextColorHex(std::string hex) { textColorHex_ = std::move(hex); }
  const std::string& BackgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::string name) { backgroundColor_ = std::move(name); }

 private:
  std::string buttonText_;
  std::string textColorHex_;
  std::string backgroundColor_;
};

}  // namespace zibbo
