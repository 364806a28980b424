/*
 * Listens to four outside sources, holding one Subscription per source, and passes messages, links
 * and grants on to VRXUtils. Silent messages take a longer path: a coroutine on the owner fetches
 * the picture, then the message is shown or put on the shared stack. They land on that stack when
 * the owner is inactive or the panel is already up, and handleSilentFCMInappMessage sends the
 * newest one back through the same path.
 */
#include "frontend/startup/MenuEventIntake.h"

#include <cctype>
#include <optional>
#include <utility>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Web.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/cloud/RealTimeDatabaseManager.h"
#include "online/links/DynamicLinkManager.h"
#include "online/links/VRXUtils.h"
#include "online/push/PushTopicManager.h"
#include "profile/PlayerData.h"
#include "services/DynamicLinks.h"

namespace zibbo {

// Keeps references, not copies, so all the arguments must outlive this object. The panels are
// looked up afresh at each event.
MenuEventIntake::MenuEventIntake(Component& owner, SavedMessages& saved, const Ref<bonusCongrats>& bonusCongratsPanel,
                                 const Ref<GameObject>& rateUsMessagePanel)
    : owner_(owner), saved_(saved), bonusCongratsPanel_(bonusCongratsPanel), rateUsMessagePanel_(rateUsMessagePanel) {}

// Subscriptions ---------------------------------------------------------------------------------

void MenuEventIntake::subscribePush() {
  // The handlers test this again, because push can be switched off while the subscriptions stand.
  if (!PlayerData::FcmActivated()) return;
  Messaging* push = Services::find<Messaging>();
  if (!push) {
    log::info("menu: no messaging service; push messages are not received here");
    return;
  }
  tokens_ = push->subscribeTokenReceived(
      [this](Messaging& sender, const std::string& token) { OnTokenReceived(sender, token); });
  messages_ =
      push->subscribeMessageReceived([this](Messaging& sender, const PushMessage& e) { OnMessageReceived(sender, e); });
}

void MenuEventIntake::subscribeDynamicLinks() {
  links_ = DynamicLinkManager::instance().DynamicLinkReceived.subscribe(
      [this](DynamicLinks* sender, const ReceivedDynamicLink& link) { OnDynamicLink(sender, link); });
}

void MenuEventIntake::subscribeToRTDBEvents() {
  grants_ = RealTimeDatabaseManager::instance().subscribeOnRealTimeDatabaseGoodieHandleDeeplinkEvent(
      [this](const LinkParameters& parameters, bool checkIfPromoExpired, bool checkUserID, bool showErrorMessage) {
        OnRealTimeDatabaseGoodieHandleDeeplinkEventReceived(parameters, checkIfPromoExpired, checkUserID,
                                                            showErrorMessage);
      });
}

void MenuEventIntake::unsubscribeToRTDBEvents() { grants_.unsubscribe(); }

// Some tokens may be empty here: push is skipped when it is off or has no service, and a manager
// can be destroyed before it subscribed at all.
void MenuEventIntake::unSubscribe() {
  tokens_.unsubscribe();
  messages_.unsubscribe();
  links_.unsubscribe();
  unsubscribeToRTDBEvents();
}

// Handlers --------------------------------------------------------------------------------------

void MenuEventIntake::OnTokenReceived(Messaging& /*sender*/, const std::string& token) {
  if (PlayerData::FcmActivated()) PushTopicManager::instance().receivedFCMToken(token);
}

void MenuEventIntake::OnMessageReceived(Messaging& sender, const PushMessage& e) {
  if (!PlayerData::FcmActivated()) return;
  if (isSilent(e)) {
    loadImageAndHandleSilentMessage(&sender, e);
    return;
  }
  VRXUtils::handleFCMMessageReceived(&sender, &e, bonusCongratsPanel_.get());
}

void MenuEventIntake::OnDynamicLink(DynamicLinks* sender, const ReceivedDynamicLink& link) {
  VRXUtils::handleDynamicLinkReceived(sender, &link, bonusCongratsPanel_.get());
}

void MenuEventIntake::OnRealTimeDatabaseGoodieHandleDeeplinkEventReceived(const LinkParameters& parameters,
                                                                          bool checkIfPromoExpired, bool checkUserID,
                                                                          bool showErrorMessage) {
  VRXUtils::handleDeepLink(parameters, bonusCongratsPanel_.get(), checkIfPromoExpired, checkUserID, showErrorMessage);
}

// Silent messages -------------------------------------------------------------------------------

bool MenuEventIntake::isSilent(const PushMessage& e) {
  // Only the exact value "1" counts; a missing key or "true" makes it an ordinary message.
  const std::string* silent = e.value("silent");
  return silent && *silent == "1";
}

bool MenuEventIntake::pictureAddressAllowed(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || url.substr(colon, 3) != "://") return false;
  std::string scheme(url.substr(0, colon));
  // The cast to unsigned char is needed: std::tolower is undefined for negative values other than
  // EOF, and a plain char may hold them outside ASCII.
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https";
}

void MenuEventIntake::loadImageAndHandleSilentMessage(Messaging* sender, const PushMessage& e) {
  // The download coroutine runs on the owner, so with an inactive owner the message is saved
  // instead of started.
  if (!owner_.gameObject().activeInHierarchy()) {
    log::warning("menu: the menu is not up; a silent push message is saved for its next start");
    saved_.push({sender, e});
    return;
  }
  owner_.StartCoroutine(loadImageAndHandle(sender, e));
}

// Takes the message by value, since the caller's may be gone when the routine resumes:
// handleSilentFCMInappMessage passes a local.
Routine MenuEventIntake::loadImageAndHandle(Messaging* sender, PushMessage e) {
  std::shared_ptr<const Sprite> picture;
  const std::string* url = e.value("imageURL");
  Web* web = Services::find<Web>();
  if (url && !url->empty()) {
    if (!pictureAddressAllowed(*url)) {
      log::warning("menu: a silent push message's picture is not a web address; it shows without one");
    } else if (!web) {
      log::warning("menu: no web requests; a silent push message shows without its picture");
    } else {
      // The download answers through the queue, maybe after this routine has ended.
      auto arrived = std::make_shared<std::optional<WebResult>>();
      web->getTexture(*url, [arrived](WebResult result) { *arrived = std::move(result); });
      // A raw pointer is enough here, because `arrived` stays in the routine's frame for the whole
      // wait.
      auto done = [answer = arrived.get()] { return answer->has_value(); };
      co_await WaitUntil(done);
      WebResult& result = **arrived;
      // A failed request or an empty texture leaves `picture` null, and the message still goes on
      // to showOrSave.
      if (result.ok() && !result.texture.empty())
        picture = Sprite::whole(std::make_shared<Image>(std::move(result.texture)), 100.0f, {0, 0});
      else
        log::info("menu: a silent push message's picture did not arrive (" + result.error + "); it shows without one");
    }
  }
  showOrSave(sender, e, std::move(picture));
}

void MenuEventIntake::showOrSave(Messaging* sender, const PushMessage& e, std::shared_ptr<const Sprite> picture) {
  // Checked only now, after any download, because the panel may have opened in the meantime.
  GameObject* panel = rateUsMessagePanel_.get();
  // The message showing stays; this one waits for the menu's next ready point.
  if (panel && panel->activeSelf()) {
    // The picture is not saved with the message, so it is fetched again when the message is next
    // handled.
    saved_.push({sender, e});
    log::info("menu: the message panel shows; a silent push message waits (" + std::to_string(saved_.size()) +
              " waiting)");
    return;
  }
  VRXUtils::handleFCMSilentMessageReceived(sender, &e, panel, std::move(picture));
}

bool MenuEventIntake::handleSilentFCMInappMessage(const std::function<void()>& beforeShowing) {
  if (!PlayerData::FcmActivated() || saved_.empty()) return false;
  if (beforeShowing) beforeShowing();
  // Copied out before the stack is emptied, and emptied before the handling, which may push this
  // same message back; clearing afterwards would lose it. With three saved, the last one in is
  // handled and the first two are dropped.
  fcmMessageParams newest = saved_.top();
  saved_ = {};
  loadImageAndHandleSilentMessage(newest.sender, newest.e);
  // True means a message was taken up, not that it is on screen: it may still be downloading or
  // have been saved again.
  return true;
}

}  // namespace zibbo
