#pragma once
// The per-set templates ("Sets/<n>/zibbo", "/gun", "/background", "/variables") and the values
// of each set. One instance lives in the play scene; the template paths need none.
#include <array>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/Services.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

struct SetValues {
  float energy0XPosition = 0;
  float energy100XPosition = 0;
};

class ZibboSetManager : public Component {
 public:
  static constexpr int MAX_SET = 2;
  static constexpr std::string_view TEMPLATE_PATH = "Sets/";

  static std::string GetZibboTemplate(ZibboSet set);
  static std::string GetGunTemplate(ZibboSet set);
  static std::string GetBackgroundTemplate(ZibboSet set);
  // The background of the set the game does not use; the same path as the background.
  static std::string GetEmptyBackgroundTemplate(ZibboSet set);
  static std::string GetVariablesTemplate(ZibboSet set);
  // The values the set's "variables" template carried when the play scene started; zero when
  // no manager or no template exists.
  static SetValues GetSetVariables(ZibboSet set);

  static ZibboSetManager* instance() { return instance_.get(); }

  // Becomes the instance and reads both sets' variables.
  void Awake() override;

  std::array<SetValues, MAX_SET> setVariables{};

 private:
  static Ref<ZibboSetManager> instance_;
  static const ResetHooks::Registrar resetHook_;
};

}  // namespace zibbo
