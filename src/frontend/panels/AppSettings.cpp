/*
 * Holds the storage for the fog angles and tile positions that menu scenes share, and registers a
 * reset hook that restores them.
 */
#include "frontend/panels/AppSettings.h"

#include "core/Services.h"

namespace zibbo {

float AppSettings::blueFogAngle = 0.0f;
float AppSettings::redFogAngle = 0.0f;
float AppSettings::bgStar1 = AppSettings::kBgStar1Start;
float AppSettings::bgStar2 = AppSettings::kBgStar2Start;

namespace {
// The hook repeats the initial values above, so a change to one list must be made in the other.
const ResetHooks::Registrar reset("AppSettings", [] {
  AppSettings::blueFogAngle = 0.0f;
  AppSettings::redFogAngle = 0.0f;
  AppSettings::bgStar1 = AppSettings::kBgStar1Start;
  AppSettings::bgStar2 = AppSettings::kBgStar2Start;
});
}  // namespace

}  // namespace zibbo
