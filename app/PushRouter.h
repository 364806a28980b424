#pragma once
// Until the screens route push messaging themselves: tokens to the push topics, ordinary
// messages to the open scene's reward panel, silent ones onto the title screen's stack during
// play and into the open scene's message panel elsewhere. Subscribed only while push is on; a
// screen that subscribes itself takes over (the events then have more than this one handler),
// so nothing is handled twice.
#include <string>

namespace zibbo {

class Messaging;
struct PushMessage;

class PushRouter {
 public:
  // Subscribes to the registered messaging service, replacing an earlier subscription.
  static void start();
  static void stop();
  static bool running();

  static void OnTokenReceived(Messaging& sender, const std::string& token);
  static void OnMessageReceived(Messaging& sender, const PushMessage& message);
  // The picture at "imageURL" first, then the message shown, or held while the panel shows.
  static void loadImageAndHandleSilentMessage(Messaging* sender, const PushMessage& message);
};

}  // namespace zibbo
