#pragma once
// Runs a routine for callers without a component of their own, on an object that survives
// scene changes and goes away when the routine ends.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace zibbo {

class World;

class RoutinerInstance : public Component {
 public:
  void Awake() override;
  // Runs the routine on this object and destroys the object afterwards.
  RoutineId ProcessWork(Routine routine);
  Routine DestroyWhenComplete(Routine routine);
};

class Routiner {
 public:
  static RoutineId StartRoutine(World& world, Routine routine);
};

}  // namespace zibbo
