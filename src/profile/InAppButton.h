#pragma once
// The description of an offer button of the message panel: which kind the panel builds, what a
// tap runs and whether the tap also closes the panel. The two kinds add their looks.
#include <cstdint>
#include <functional>
#include <utility>

namespace zibbo {

class InAppButton {
 public:
  enum class ButtonTypeEnum : std::int32_t { PURCHASE_BUTTON = 0, REGULAR_BUTTON = 1 };
  using Action = std::function<void()>;

  InAppButton(ButtonTypeEnum buttonType, Action methodTorun, bool dismissOnButtonclick);
  virtual ~InAppButton() = default;
  InAppButton(const InAppButton&) = default;
  InAppButton& operator=(const InAppButton&) = default;

  ButtonTypeEnum ButtonType() const { return buttonType_; }
  void setButtonType(ButtonTypeEnum type) { buttonType_ = type; }
  const Action& MethodTorun() const { return methodTorun_; }
  void setMethodTorun(Action action) { methodTorun_ = std::move(action); }
  bool DismissOnButtonclick() const { return dismissOnButtonclick_; }
  void setDismissOnButtonclick(bool dismiss) { dismissOnButtonclick_ = dismiss; }

 private:
  ButtonTypeEnum buttonType_;
  Action methodTorun_;
  bool dismissOnButtonclick_;
};

}  // namespace zibbo
