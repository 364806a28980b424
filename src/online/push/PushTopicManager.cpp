#include "online/push/PushTopicManager.h"

#include <string>

#include "core/Log.h"

namespace zibbo {

namespace {

void notYet(std::string_view what) { log::debug("push topics: " + std::string(what) + " (no messaging service yet)"); }

}  // namespace

PushTopicManager& PushTopicManager::instance() {
  // No state of its own yet, so nothing to reset between tests.
  static PushTopicManager manager;
  return manager;
}

void PushTopicManager::SubscribeNewInstall() { notYet("new install"); }
void PushTopicManager::SubscribeActivity() { notYet("activity"); }
void PushTopicManager::SubscribeHasGoodie(std::string_view name) { notYet("has goodie " + std::string(name)); }
void PushTopicManager::SubscribeNotHasGoodie(std::string_view name) { notYet("has no goodie " + std::string(name)); }
void PushTopicManager::SubscribeHasCoins() { notYet("has coins"); }
void PushTopicManager::SubscribeHasZeroCoins() { notYet("has no coins"); }
void PushTopicManager::ReceivedRewardFromRewardBasedVideoCallMainThread() { notYet("rewarded video"); }

}  // namespace zibbo
