#pragma once
// A one-line text entry of the retained-mode UI. Selecting it (a tap) starts editing: typed
// text is added up to the character limit, the erase key takes the last character away, and
// submitting or selecting something else ends the edit. Its text is the player's own, so it
// is shown as typed, never read as rich text.
#include <cstddef>
#include <string>

#include "engine/Handle.h"
#include "ui/UiListeners.h"
#include "ui/UiSelectable.h"

namespace zibbo {

class UiText;

class UiInputField : public UiSelectable {
 public:
  static constexpr double kCaretBlink = 0.5;  // seconds on, then off

  const std::string& text() const { return text_; }
  // Cut to the character limit; listeners of a change hear it.
  void setText(std::string text);
  // Characters (not bytes); 0: no limit.
  std::size_t characterLimit() const { return characterLimit_; }
  void setCharacterLimit(std::size_t limit);

  // The text that shows the entry, and the one shown while it is empty.
  void setTextComponent(UiText* text);
  void setPlaceholder(UiText* placeholder);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  UiListeners<const std::string&>& onValueChanged() { return onValueChanged_; }
  UiListeners<const std::string&>& onEndEdit() { return onEndEdit_; }

  void OnSelect() override;
  void OnDeselect() override;
  void OnPointerClick(PointerEventData& data) override;
  void Awake() override;
  void Update() override;

 private:
  void show();
  static std::size_t characters(const std::string& utf8);
  static std::string cut(const std::string& utf8, std::size_t limit);

  std::string text_;
  std::size_t characterLimit_ = 0;
  bool focused_ = false;
  double focusedAt_ = 0;
  Ref<UiText> textComponent_, placeholder_;
  UiListeners<const std::string&> onValueChanged_, onEndEdit_;
};

}  // namespace zibbo
