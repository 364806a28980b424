#include "frontend/title/TitleManager.h"

#include "core/Log.h"
#include "core/Services.h"

namespace zibbo {

namespace {
const ResetHooks::Registrar reset("TitleManager", [] { TitleManager::silentFcmMessageParamsToRunAtStart = {}; });
}  // namespace

void TitleManager::SaveSilentPushForNextLoadOfScene(Messaging* sender, const PushMessage& e) {
  silentFcmMessageParamsToRunAtStart.push(fcmMessageParams{sender, e});
  log::info("title screen: a silent push message waits for the title screen (" +
            std::to_string(silentFcmMessageParamsToRunAtStart.size()) + " waiting)");
}

}  // namespace zibbo
