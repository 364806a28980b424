/*
 * Gives each started routine an object of its own and wraps it in a second routine, which awaits
 * the first and then destroys that object. The returned id is that of the wrapper.
 */
#include "engine/Routiner.h"

#include "engine/World.h"

namespace zibbo {

void RoutinerInstance::Awake() { world().DontDestroyOnLoad(&gameObject()); }

RoutineId RoutinerInstance::ProcessWork(Routine routine) { return StartCoroutine(DestroyWhenComplete(std::move(routine))); }

Routine RoutinerInstance::DestroyWhenComplete(Routine routine) {
  co_await std::move(routine);
  world().Destroy(&gameObject());
}

RoutineId Routiner::StartRoutine(World& world, Routine routine) {
  GameObject& o = world.CreateObject("Routiner");
  auto& runner = o.AddComponent<RoutinerInstance>();
  return runner.ProcessWork(std::move(routine));
}

}  // namespace zibbo
