/*
 * Builds the template paths of a piece set and hands out the per-set values read from the
 * "variables" templates. Awake publishes the component in instance_ and fills setVariables, so
 * GetSetVariables gives real values only after that. The path getters need no instance, since they
 * only join the prefix, the set number and a suffix.
 */
#include "gameplay/board/ZibboSetManager.h"

#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "gameplay/board/ZibboSetVariables.h"

namespace zibbo {

Ref<ZibboSetManager> ZibboSetManager::instance_;
const ResetHooks::Registrar ZibboSetManager::resetHook_("ZibboSetManager", [] { instance_.reset(); });

namespace {

std::string pathOf(ZibboSet set, std::string_view what) {
  std::string path(ZibboSetManager::TEMPLATE_PATH);
  path += TextFormat::integer(toInt(set));
  path += what;
  return path;
}

}  // namespace

std::string ZibboSetManager::GetZibboTemplate(ZibboSet set) { return pathOf(set, "/zibbo"); }
std::string ZibboSetManager::GetGunTemplate(ZibboSet set) { return pathOf(set, "/gun"); }
std::string ZibboSetManager::GetBackgroundTemplate(ZibboSet set) { return pathOf(set, "/background"); }
std::string ZibboSetManager::GetEmptyBackgroundTemplate(ZibboSet set) { return pathOf(set, "/background"); }
std::string ZibboSetManager::GetVariablesTemplate(ZibboSet set) { return pathOf(set, "/variables"); }

SetValues ZibboSetManager::GetSetVariables(ZibboSet set) {
  const int index = toInt(set);
  // The range test must come before the array access, because the enum is cast from an integer
  // without a check.
  if (!instance_ || index < 0 || index >= MAX_SET) return {};
  return instance_->setVariables[static_cast<std::size_t>(index)];
}

void ZibboSetManager::Awake() {
  instance_ = this;
  for (int index = 0; index < MAX_SET; ++index) {
    const auto set = static_cast<ZibboSet>(index);
    const std::string path = GetVariablesTemplate(set);
    // A set without a template, object or component is skipped and keeps its zero values.
    if (!world().hasTemplate(path)) continue;
    GameObject* object = world().Instantiate(path, &gameObject());
    if (!object) continue;
    if (auto* vars = object->GetComponent<ZibboSetVariables>())
      setVariables[static_cast<std::size_t>(index)] = {vars->energy0XPosition, vars->energy100XPosition};
  }
}

}  // namespace zibbo
