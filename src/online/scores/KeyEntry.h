#pragma once
// One key of the name entry's keyboard. Its object is named a one-character prefix and the
// key's value ("kA", "kSPACE", "kBACK"); a press, not a tap, types it, so fast typing never
// waits for a release.
#include <string>

#include "engine/Component.h"
#include "ui/UiEventHandler.h"

namespace zibbo {

class KeyEntry : public Component, public UiEventHandler {
 public:
  static constexpr char kPrefix = 'k';

  // The object's name without its first character.
  std::string value() const;

  unsigned handledEvents() const override { return PointerDown; }
  bool honoursInputBlock() const override { return true; }
  void OnPointerDown(PointerEventData& data) override;
};

}  // namespace zibbo
