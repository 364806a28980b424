/*
 * Looks each run-long object up by name and instantiates its template only when the lookup finds
 * nothing. The templates are registered first so that the instantiation can find them. Start keeps
 * the analytics component it gets back, for the menu's start-up to enable later.
 */
#include "frontend/startup/PersistentObjects.h"

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "online/AnalyticsComponent.h"
#include "profile/PlayerData.h"

namespace zibbo {

void PersistentObjects::registerTemplates(World& world) {
  // A template already registered under this name is left alone, so a different one can be put in
  // beforehand.
  if (!world.hasTemplate(kPlayerDataTemplate))
    world.registerTemplate(kPlayerDataTemplate, [](GameObject& object) {
      object.AddComponent<PlayerData>();
      // Enabled by the start-up once the privacy opt-in is accepted.
      object.AddComponent<AnalyticsComponent>().setEnabled(false);
    });
  if (!world.hasTemplate(kAudioManagerTemplate))
    world.registerTemplate(kAudioManagerTemplate, [](GameObject& object) { object.AddComponent<AudioManager>(); });
}

AnalyticsComponent* PersistentObjects::CreateMissing(World& world, const std::string& playerDataTemplate,
                                                     const std::string& audioManagerTemplate) {
  registerTemplates(world);
  AnalyticsComponent* analytics = nullptr;
  // Inactive objects count too; overlooking one that is switched off would create a second
  // profile.
  if (!world.Find(PlayerData::OBJECT_NAME, FindInactive::Include)) {
    if (GameObject* data = world.Instantiate(playerDataTemplate, nullptr, std::string(PlayerData::OBJECT_NAME))) {
      // Kept from now on: a scene change before the opt-in must not take the profile with it.
      world.DontDestroyOnLoad(data);
      analytics = data->GetComponent<AnalyticsComponent>();
    }
  }
  if (!world.Find(AudioManager::kObjectName, FindInactive::Include)) {
    if (GameObject* audio = world.Instantiate(audioManagerTemplate, nullptr, AudioManager::kObjectName))
      world.DontDestroyOnLoad(audio);
  }
  return analytics;
}

void PersistentObjects::Start() { analytics_ = CreateMissing(world(), playerDataTemplate, audioManagerTemplate); }

}  // namespace zibbo
