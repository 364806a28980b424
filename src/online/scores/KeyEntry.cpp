/*
 * Turns a press on an on-screen key into typed text, taking the key's value from its object's
 * name.
 */
#include "online/scores/KeyEntry.h"

#include "engine/GameObject.h"
#include "online/scores/HighscoreEntryManager.h"

namespace zibbo {

std::string KeyEntry::value() const {
  const std::string& name = gameObject().name();
  return name.empty() ? std::string() : name.substr(1);
}

void KeyEntry::OnPointerDown(PointerEventData& /*data*/) { HighscoreEntryManager::OnKeySelected(value()); }

}  // namespace zibbo
