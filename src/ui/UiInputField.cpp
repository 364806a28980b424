/*
 * Edits a UTF-8 string from the frame's input while focused and mirrors it into a text component
 * with a blinking caret. Selection and clicks lead to ActivateInputField(), while submission and
 * deselection lead to DeactivateInputField(). Changes from typing or code pass through setText(),
 * which applies the limit and notifies listeners.
 */
#include "ui/UiInputField.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/EventSystem.h"
#include "ui/UiText.h"

namespace zibbo {

std::size_t UiInputField::characters(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string UiInputField::cut(const std::string& utf8, std::size_t limit) {
  if (limit == 0) return utf8;
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so cuts fall only before a new one. "éa"
    // with limit 1 keeps both bytes of "é".
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (n == limit) return utf8.substr(0, i);
      ++n;
    }
  }
  return utf8;
}

void UiInputField::Awake() {
  UiSelectable::Awake();
  show();
}

void UiInputField::setText(std::string text) {
  text = cut(text, characterLimit_);
  // Unchanged text raises no event, so typing at the limit stays silent.
  if (text == text_) return;
  text_ = std::move(text);
  show();
  onValueChanged_.Invoke(text_);
}

void UiInputField::setCharacterLimit(std::size_t limit) {
  characterLimit_ = limit;
  setText(text_);
}

void UiInputField::setTextComponent(UiText* text) {
  textComponent_ = text;
  if (text) text->setRichText(false);
  show();
}

void UiInputField::setPlaceholder(UiText* placeholder) {
  placeholder_ = placeholder;
  show();
}

void UiInputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject())
    es->SetSelectedGameObject(&gameObject());
  // Selecting above may already have come back through OnSelect(); this check avoids starting
  // twice.
  if (focused_) return;
  focused_ = true;
  focusedAt_ = world().time().time;
  show();
}

void UiInputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before listeners run and the selection is dropped, so a nested OnDeselect() returns at
  // once and onEndEdit is not raised again.
  focused_ = false;
  show();
  onEndEdit_.Invoke(text_);
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
    es->SetSelectedGameObject(nullptr);
}

void UiInputField::OnSelect() { ActivateInputField(); }

void UiInputField::OnDeselect() { DeactivateInputField(); }

void UiInputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void UiInputField::Update() {
  if (!focused_) return;
  const InputSnapshot& in = world().input();
  std::string next = text_;
  if (in.erasePressed && !next.empty()) {
    // Steps back over continuation bytes to erase a whole character, not just its last byte.
    std::size_t i = next.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(next[i]) & 0xC0) == 0x80) --i;
    next.erase(i);
  }
  for (char c : in.textInput)
    if (static_cast<unsigned char>(c) >= 0x20 || (static_cast<unsigned char>(c) & 0x80)) next.push_back(c);
  if (next != text_) {
    setText(std::move(next));
    focusedAt_ = world().time().time;  // the caret shows while typing
  }
  // Handled after typing, so text arriving in the same frame is included in onEndEdit.
  if (in.submitPressed) {
    DeactivateInputField();
    return;
  }
  show();
}

void UiInputField::show() {
  // The phase restarts at focusedAt_: the caret shows at 0.3 s, hides at 0.7 s and shows again at
  // 1.2 s. It is added only to the displayed string, never to text_.
  const bool caret = focused_ && std::fmod(world().time().time - focusedAt_, 2 * kCaretBlink) < kCaretBlink;
  if (UiText* t = textComponent_.get()) t->setText(text_ + (caret ? "|" : ""));
  if (UiText* p = placeholder_.get()) p->gameObject().SetActive(text_.empty() && !focused_);
}

}  // namespace zibbo
