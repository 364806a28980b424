/*
 * Takes tokens and messages from the messaging service and passes each on by its kind and by what
 * is open. An ordinary message goes straight to its handler. A silent one is held during play;
 * otherwise its picture is fetched first, if it names one, and showOrHold then gives it to the
 * message panel, holds it or drops it. Both subscriptions live in one static, which start fills
 * and stop empties.
 */
#include "PushRouter.h"

#include <memory>
#include <string>

#include "OpenScene.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/Sprite.h"
#include "engine/Web.h"
#include "frontend/panels/RateUsMessage.h"
#include "frontend/title/TitleManager.h"
#include "gameplay/screen/GameScene.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/links/VRXUtils.h"
#include "online/push/PushTopicManager.h"
#include "profile/PlayerData.h"
#include "services/Messaging.h"

namespace zibbo {

namespace {

struct Subscriptions {
  Subscription tokens;
  Subscription messages;
};
Subscriptions& subscriptions() {
  static Subscriptions s;
  return s;
}

// A reset of the hooks also ends the subscriptions, so none outlives it.
const ResetHooks::Registrar reset("PushRouter", [] { PushRouter::stop(); });

// Only the exact text "1" counts; a missing key or another value makes the message ordinary.
bool isSilent(const PushMessage& message) {
  const std::string* silent = message.value("silent");
  return silent && *silent == "1";
}

bool inPlay() {
  const Scene* scene = openScene();
  return scene && scene->name() == GameScene::kName;
}

// During play a silent message waits for the title screen, unseen.
void holdForTitleScreen(Messaging* sender, const PushMessage& message) {
  TitleManager::SaveSilentPushForNextLoadOfScene(sender, message);
}

// Checks for play again because a game may have started while the picture loaded. Holding keeps
// the message alone and lets the loaded picture go.
void showOrHold(Messaging* sender, const PushMessage& message, std::shared_ptr<const Sprite> picture) {
  if (inPlay()) {
    holdForTitleScreen(sender, message);
    return;
  }
  RateUsMessage* panel = findInOpenScene<RateUsMessage>();
  if (!panel) {
    log::info("push: this scene has no message panel; a silent message is dropped");
    return;
  }
  // The message showing stays; the new one waits for the next time the menus are ready.
  if (panel->gameObject().activeSelf()) {
    holdForTitleScreen(sender, message);
    return;
  }
  VRXUtils::handleFCMSilentMessageReceived(sender, &message, &panel->gameObject(), std::move(picture));
}

}  // namespace

void PushRouter::start() {
  // Comes before the checks, so a start with push switched off also ends an earlier subscription.
  stop();
  if (!PlayerData::FcmActivated()) {
    log::info("push: switched off; messages and tokens are not taken in this run");
    return;
  }
  Messaging* service = Services::find<Messaging>();
  if (!service) {
    log::warning("push: no messaging service; messages are not received");
    return;
  }
  subscriptions().tokens = service->subscribeTokenReceived(&OnTokenReceived);
  subscriptions().messages = service->subscribeMessageReceived(&OnMessageReceived);
}

void PushRouter::stop() {
  subscriptions().tokens.unsubscribe();
  subscriptions().messages.unsubscribe();
}

bool PushRouter::running() { return subscriptions().messages.active(); }

void PushRouter::OnTokenReceived(Messaging& sender, const std::string& token) {
  // The count includes this handler: at 1 it is alone and acts, at 2 it leaves the token to the
  // other.
  if (sender.tokenReceivedHandlerCount() > 1) return;
  if (!PlayerData::FcmActivated()) return;
  PushTopicManager::instance().receivedFCMToken(token);
}

void PushRouter::OnMessageReceived(Messaging& sender, const PushMessage& message) {
  if (sender.messageReceivedHandlerCount() > 1) return;
  // Asked again for each message, since the setting can change after start.
  if (!PlayerData::FcmActivated()) return;
  if (!isSilent(message)) {
    VRXUtils::handleFCMMessageReceived(&sender, &message, findInOpenScene<bonusCongrats>());
    return;
  }
  // Checked before the download, so no picture is fetched for a message that will only be held.
  if (inPlay()) {
    holdForTitleScreen(&sender, message);
    return;
  }
  loadImageAndHandleSilentMessage(&sender, message);
}

void PushRouter::loadImageAndHandleSilentMessage(Messaging* sender, const PushMessage& message) {
  const std::string* url = message.value("imageURL");
  Web* web = Services::find<Web>();
  if (!url || url->empty() || !web) {
    showOrHold(sender, message, nullptr);
    return;
  }
  // The reply can come after this call has returned, so the message is copied into the callback.
  // The sender is kept as a plain pointer and has to live until then.
  web->getTexture(*url, [sender, message](WebResult result) {
    std::shared_ptr<const Sprite> picture;
    if (result.ok() && !result.texture.empty())
      picture = Sprite::whole(std::make_shared<Image>(std::move(result.texture)), 100.0f, {0, 0});
    else
      log::info("push: the picture of a silent message cannot be had (" + result.error + "); shown without one");
    showOrHold(sender, message, std::move(picture));
  });
}

}  // namespace zibbo
