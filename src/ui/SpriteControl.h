#pragma once
// The base of the 2D toolkit's controls: a pointer area (a box collider), a switch that turns
// the control off, and obedience to the global input block.
#include "engine/Component.h"
#include "engine/Vec.h"
#include "ui/UiEventHandler.h"

namespace zibbo {

class SpriteControl : public Component, public UiEventHandler {
 public:
  bool honoursInputBlock() const override { return true; }

  bool controlIsEnabled() const { return controlIsEnabled_; }
  void setControlIsEnabled(bool on);
  // Enabled, and no global input block.
  bool takesInput() const;

  // The pointer area in local units, centred on `offset`.
  void setHitArea(Vec2 size, Vec2 offset = {});

  bool playsClickSound() const { return playsClickSound_; }
  void setPlaysClickSound(bool on) { playsClickSound_ = on; }

 protected:
  void playClick() const;
  // Controls show themselves greyed while turned off.
  virtual void showEnabled(bool /*on*/) {}

 private:
  bool controlIsEnabled_ = true;
  bool playsClickSound_ = false;
};

}  // namespace zibbo
