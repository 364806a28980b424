#pragma once
// The classic title screen's manager. For now it holds only the stack of silent push messages
// that wait for the title screen to be ready: the play screen puts there those that arrive
// during play, unseen.
#include <stack>

#include "engine/Component.h"
#include "services/Messaging.h"

namespace zibbo {

class TitleManager : public Component {
 public:
  // One saved push message: who sent it and what it is.
  struct fcmMessageParams {
    Messaging* sender = nullptr;
    PushMessage e;
  };

  // Newest on top; kept for the run, never saved.
  static inline std::stack<fcmMessageParams> silentFcmMessageParamsToRunAtStart;

  static void SaveSilentPushForNextLoadOfScene(Messaging* sender, const PushMessage& e);
};

}  // namespace zibbo
