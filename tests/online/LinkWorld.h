#pragma once
// A device that receives links: the cloud world, a signed-out player with a known id on
// 2026-01-15 (UTC), the link passphrase 'Test!Pass1', a scripted link service, a URL opener
// that only records, and a screen with a reward panel.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/UrlEscape.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/UrlOpener.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/CloudWorld.h"
#include "online/links/UrlCryptography.h"
#include "online/links/VRXUtils.h"
#include "services/Crypto.h"
#include "services/DynamicLinks.h"
#include "services/FakeDynamicLinks.h"
#include "ui/SpriteButton.h"

namespace zibbo::test {

// The salted layout of `text` under `passphrase` with the salt 0011223344556677, as `openssl
// enc` writes it; `head` stands for its first eight bytes.
inline std::string saltedLink(const std::string& text, const std::string& passphrase,
                              std::string_view head = "Salted__") {
  const Crypto::Bytes salt = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  Crypto::Bytes key, iv;
  UrlCryptography::DeriveKeyAndIV(passphrase, salt, key, iv);
  const auto cipher = Crypto::aes256CbcEncrypt(Crypto::toBytes(text), key, iv);
  std::string layout(head);
  layout.append(salt.begin(), salt.end());
  layout.append(cipher->begin(), cipher->end());
  return Crypto::base64Encode(Crypto::toBytes(layout));
}

class LinkWorld : public CloudWorld {
 protected:
  static constexpr const char* kPlayer = "3f2b8c1e-9a4d-4e7f-b6c5-0d1e2f3a4b5c";
  static constexpr const char* kPassphrase = "Test!Pass1";
  // 'url_type=coins&amount=10&userID=' and the player, as `openssl enc -aes-256-cbc -md md5
  // -salt -a -A` wrote it with the passphrase.
  static constexpr const char* kV1 =
      "U2FsdGVkX18ZH9x/kXMILNo8KsTfFv1vBBhX96XDiLwGezNIf63lusmvbgfysuazhqR7Fss1QCBRBoBuaEgSXBZD/fmWze1Qc0Zopah8RMK6hw8T"
      "t36QvNvJHi76SwY0";
  // 'url_type=bonuspack&bomb=3&promocode=SPRING26&expirationDate=20260131&showMessage=1&userID='
  // and the player.
  static constexpr const char* kV2 =
      "U2FsdGVkX1/9YBLT4xD8ksVYo6HWndXh4gVSCFHVSyQXBc5ekaaBzoqjDJA2b1HLK5xqOZgMCVI21MLGYM7AvJznwEWbxdSg8+RxiY9VMrSogCHB"
      "RSWvlQ25GcxXMCnqUcS8yqBiWFLb8Z+hi05MVxwL6IMvEPRPmVQttnk89gKfoe45bDAyqlNCNc689W0G";

  static DateTime today() { return DateTime::fromParts(2026, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc); }

  LinkWorld() {
    Services::provide<UrlOpener>(&opener);
    Services::provide<DynamicLinks>(&links);
    remote.setActiveValue("encryptionKey_string", kPassphrase);
    clock.setUtcNow(today());
    startRun();
  }

  ~LinkWorld() override {
    ResetHooks::resetAll();
    Services::provide<UrlOpener>(nullptr);
    Services::provide<DynamicLinks>(nullptr);
  }

  // The profile prepared for the player, and the screen with its panel.
  void startRun() {
    if (!store().hasKey("userId")) store().setString("userId", kPlayer);
    PlayerData::PrepareDataStore(false);
    GameObject& screen = world->CreateObject("screen");
    panel = &bonusCongrats::Create(screen, 0);
  }

  void restartRun() {
    restart();
    startRun();
  }

  // A dynamic link whose "v" is `v`, escaped as a URL carries it.
  void openDynamicLink(const std::string& v, bonusCongrats* to) {
    const ReceivedDynamicLink received{"https://links.zibbo.game/open?v=" + UrlEscape::percentEncode(v)};
    VRXUtils::handleDynamicLinkReceived(&links, &received, to);
  }
  void openDynamicLink(const std::string& v) { openDynamicLink(v, panel.get()); }

  void link(const std::string& text, bool checkIfPromoExpired = false, bool checkUserID = false,
            bool showErrorMessage = true) {
    VRXUtils::handleDeepLink(VRXUtils::KeyValueStringToDict(text), panel.get(), checkIfPromoExpired, checkUserID,
                             showErrorMessage);
  }

  bool showing() const { return panel && panel->isShowing(); }
  std::string title() const { return panel->congratsTitle->text(); }
  std::string description() const { return panel->congratsDescription->text(); }
  // The rows on show, by name, with their amount texts.
  std::map<std::string, std::string> rows() const {
    std::map<std::string, std::string> out;
    for (GameObject* row : panel->GoodieContainer->children())
      if (row->activeSelf()) out[row->name()] = row->Find("amount")->GetComponent<TextRenderer>()->text();
    return out;
  }
  void closePanel() { panel->closeCongratsPanelButton->onClick().Invoke(); }

  UrlOpener opener;
  FakeDynamicLinks links;
  Ref<bonusCongrats> panel;
};

}  // namespace zibbo::test
