#pragma once
// What both menu managers take in from outside while their menu is up: the push token and push
// messages, dynamic links and the realtime database's grants. Every subscription is a token held
// here, so it goes with the manager. A silent message is shown in the menu's message panel, or
// saved on its manager class's stack while the panel shows, and the newest saved one is shown
// when the menu is ready again.
#include <functional>
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <string_view>

#include "core/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "services/Messaging.h"

namespace zibbo {

class Component;
class DynamicLinks;
class GameObject;
class Sprite;
class bonusCongrats;
struct ReceivedDynamicLink;
using LinkParameters = std::map<std::string, std::string, std::less<>>;

class MenuEventIntake {
 public:
  // One saved push message: who sent it and what it is.
  struct fcmMessageParams {
    Messaging* sender = nullptr;
    PushMessage e;
  };
  // Newest on top; one per menu-manager class, kept for the run and never saved.
  using SavedMessages = std::stack<fcmMessageParams>;

  // `owner` runs the picture downloads and is the manager whose scene fields are given: the
  // bonus panel for links and grants, the message panel's object for silent messages.
  MenuEventIntake(Component& owner, SavedMessages& saved, const Ref<bonusCongrats>& bonusCongratsPanel,
                  const Ref<GameObject>& rateUsMessagePanel);
  MenuEventIntake(const MenuEventIntake&) = delete;
  MenuEventIntake& operator=(const MenuEventIntake&) = delete;

  // Only while push is on at this moment.
  void subscribePush();
  void subscribeDynamicLinks();
  void subscribeToRTDBEvents();
  void unsubscribeToRTDBEvents();
  void unSubscribe();

  void OnTokenReceived(Messaging& sender, const std::string& token);
  void OnMessageReceived(Messaging& sender, const PushMessage& e);
  void OnDynamicLink(DynamicLinks* sender, const ReceivedDynamicLink& link);
  void OnRealTimeDatabaseGoodieHandleDeeplinkEventReceived(const LinkParameters& parameters, bool checkIfPromoExpired,
                                                           bool checkUserID, bool showErrorMessage);

  // The message's picture first, then the message shown, or saved while the panel shows.
  void loadImageAndHandleSilentMessage(Messaging* sender, const PushMessage& e);
  // Menu-ready: while push is on, the newest saved message is handled and the older ones are
  // dropped; `beforeShowing` runs first when there is one. False when nothing was saved.
  bool handleSilentFCMInappMessage(const std::function<void()>& beforeShowing = {});

  // A silent message's picture is fetched only from the web.
  static bool pictureAddressAllowed(std::string_view url);
  static bool isSilent(const PushMessage& e);

 private:
  Routine loadImageAndHandle(Messaging* sender, PushMessage e);
  void showOrSave(Messaging* sender, const PushMessage& e, std::shared_ptr<const Sprite> picture);

  Component& owner_;
  SavedMessages& saved_;
  const Ref<bonusCongrats>& bonusCongratsPanel_;
  const Ref<GameObject>& rateUsMessagePanel_;
  Subscription tokens_, messages_, links_, grants_;
};

}  // namespace zibbo
