#pragma once
// The start scene's maker of the two objects that live for the whole run: "Player Data" (the
// profile component and the analytics reporter, which starts disabled) and "Audio Manager",
// each made from its template only when no object of that name exists yet. Both are kept
// across scene changes from the moment they are made.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "online/AnalyticsComponent.h"

namespace zibbo {

class World;

class PersistentObjects : public Component {
 public:
  static constexpr const char* kPlayerDataTemplate = "Persistent/Player Data";
  static constexpr const char* kAudioManagerTemplate = "Persistent/Audio Manager";

  // The two templates, when the world has them not yet.
  static void registerTemplates(World& world);
  // Makes what is missing; the analytics component of a "Player Data" made now, else none.
  static AnalyticsComponent* CreateMissing(World& world, const std::string& playerDataTemplate = kPlayerDataTemplate,
                                           const std::string& audioManagerTemplate = kAudioManagerTemplate);

  std::string playerDataTemplate = kPlayerDataTemplate;
  std::string audioManagerTemplate = kAudioManagerTemplate;

  // The analytics component of the "Player Data" this instance made; none when it existed.
  zibbo::AnalyticsComponent* analyticsComponent() const { return analytics_.get(); }

  void Start() override;

 private:
  Ref<zibbo::AnalyticsComponent> analytics_;
};

}  // namespace zibbo
