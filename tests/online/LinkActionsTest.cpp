// Links as the player meets them: dynamic links that pay or are refused, promo codes honoured
// once, the actions and their switches, the reward panel's rows, and the mended refusals.
#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"
#include "engine/Scene.h"
#include "online/LinkWorld.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/GameInventory.h"
#include "profile/LifeMechanism.h"
#include "store/PlayerPrefsEx.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

using Rows = std::map<std::string, std::string>;

// Follows links from their text to what the player gets. openDynamicLink() takes an encrypted
// value and so covers decryption and the check of the player; link() takes plain key and value
// text with its switches; some tests call VRXUtils directly. Each road ends in PlayerData's
// balances and in the reward panel's title, description and rows, which the tests read back.
// Balances and the open panel outlast a single link, so the loops set them afresh before each
// case.
class LinkActions : public test::LinkWorld {};

TEST_F(LinkActions, DynamicLinksPayTheirPlayerAndRefuseEverythingElse) {
  struct Case {
    std::string name;
    std::string v;
    std::string passphrase = kPassphrase;
    std::string playerId = kPlayer;
    int coins;
    std::string description;  // empty: no panel
  };
  // The plain text for the last case, which is encrypted here under another head and must pay the
  // same 10 coins.
  const std::string v1Text = std::string("url_type=coins&amount=10&userID=") + kPlayer;
  // Decoded so that one byte can be dropped and the rest encoded again. That text is still proper
  // Base64, so the refusal has to come from the decryption.
  const auto bytes = *Crypto::base64Decode(kV1);
  // A link that decrypts but names another player is called invalid; one that cannot be read is
  // called expired. The eight bytes at the head are not compared with "Salted__", so the last case
  // pays.
  const Case cases[] = {
      {"the player's link", kV1, kPassphrase, kPlayer, 10, ""},
      {"another player", kV1, kPassphrase, "0a1b2c3d-0000-4000-8000-000000000000", 0, "Sorry this bonus is invalid"},
      {"another passphrase", kV1, "Test!Pass2", kPlayer, 0, "Sorry this bonus has expired"},
      {"a byte cut off", Crypto::base64Encode(Crypto::Bytes(bytes.begin(), bytes.end() - 1)), kPassphrase, kPlayer, 0,
       "Sorry this bonus has expired"},
      {"not Base64", "no*base64*here", kPassphrase, kPlayer, 0, "Sorry this bonus has expired"},
      {"another head than Salted__", test::saltedLink(v1Text, kPassphrase, "NotSalt!"), kPassphrase, kPlayer, 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::setCoinBalance(0);
    PlayerData::userId = c.playerId;
    // The passphrase comes from the remote config, so it has to be in place before the link is
    // opened.
    remote.setActiveValue("encryptionKey_string", c.passphrase);
    panel->closeCongratsPanel();
    log::Capture logged;
    openDynamicLink(c.v);
    EXPECT_EQ(PlayerData::CoinBalance(), c.coins);
    // A coins link that pays does so without a panel; only the refusals show one.
    EXPECT_EQ(showing(), !c.description.empty());
    if (!c.description.empty()) {
      EXPECT_EQ(title(), "Invalid Bonus");
      EXPECT_EQ(description(), c.description);
      EXPECT_EQ(rows(), Rows{});
    }
    // Neither the passphrase nor the decrypted text may reach the log, whether the link paid or
    // was refused.
    for (const std::string& line : logged.lines()) {
      EXPECT_EQ(line.find("Test!Pass"), std::string::npos) << line;
      EXPECT_EQ(line.find("url_type"), std::string::npos) << line;
    }
  }
}

TEST_F(LinkActions, APromoCodeIsHonouredOnceAlsoAfterARestart) {
  test::TempDir dir;
  // Keeps the profile in a file, so that the record of used codes is still there after
  // restartRun().
  useFile(dir / "prefs.sqlite");
  startRun();
  openDynamicLink(kV2);
  EXPECT_EQ(PlayerData::BombBalance(), 3);
  EXPECT_TRUE(showing());
  EXPECT_EQ(title(), "Congratulations");
  EXPECT_EQ(description(), "Your bonus has been added to your account.");
  // Counts are padded with blanks to four characters, so 3 becomes "x3" and two blanks.
  EXPECT_EQ(rows(), (Rows{{"bomb", "x3  "}}));

  closePanel();
  openDynamicLink(kV2);
  // Still 3 and not 6: the second opening is refused before anything is granted.
  EXPECT_EQ(PlayerData::BombBalance(), 3);
  EXPECT_EQ(description(), "Sorry this bonus can only be used once");

  restartRun();
  openDynamicLink(kV2);
  EXPECT_EQ(PlayerData::BombBalance(), 3);
  EXPECT_EQ(description(), "Sorry this bonus can only be used once");
  EXPECT_EQ(rows(), Rows{});

  // The cloud's gift road hides errors, but a used code is still said so.
  closePanel();
  // The same code in plain text and by another road is refused as well, so the record goes by the
  // code and not by the link that carried it.
  link("url_type=bonuspack&bomb=3&promocode=SPRING26&expirationDate=20260131", true, false, false);
  EXPECT_EQ(description(), "Sorry this bonus can only be used once");
}

TEST_F(LinkActions, ActionsAndTheirSwitches) {
  int menuLoads = 0;
  // Closing a panel that restarts the game loads this scene, so the counter tells a restart from a
  // plain close.
  world->registerScene("MainSlidingMenu", [&menuLoads](Scene&) { ++menuLoads; });
  struct Case {
    std::string name;
    std::string link;
    bool checkIfPromoExpired;
    int coins;  // the balance after the link, from 20
    int bombs;
    bool panelShows;
    std::string description;
    bool restartsOnClose;
  };
  // The clock stands at 2026-01-15, and a code is good through its last day: dated the 15th it
  // pays, 20 + 5 = 25, dated the 14th it is refused. Taking 50 from 20 stops at 0. The two
  // switches read differently: showMessage takes "1" and not "true", while restartOnClose takes
  // "TRUE" and not "1".
  const Case cases[] = {
      {"a blank-wrapped GOODIES", "url_type= GOODIES &productid= bomb &productcount=2", false, 20, 2, false, "", false},
      {"coins", "url_type=coins&amount=15", false, 35, 0, false, "", false},
      {"coins below zero stop at zero", "url_type=coins&amount=-50", false, 0, 0, false, "", false},
      {"showMessage true is not 1", "url_type=bonuspack&bomb=1&showMessage=true", false, 20, 1, false, "", false},
      {"showMessage 1", "url_type=bonuspack&bomb=1&showMessage=1", false, 20, 1, true,
       "Your bonus has been added to your account.", false},
      {"expiring today", "url_type=bonuspack&coins=5&promocode=TODAY&expirationDate=20260115&showMessage=1", true, 25,
       0, true, "Your bonus has been added to your account.", false},
      {"expired yesterday", "url_type=bonuspack&coins=5&promocode=OLD&expirationDate=20260114&showMessage=1", true, 20,
       0, true, "Sorry this bonus has expired", false},
      {"no promo code on a checked road", "url_type=bonuspack&coins=5&showMessage=1", true, 20, 0, true,
       "Sorry this bonus has expired", false},
      {"a bonus message grants nothing", "url_type=bonusmessage&coins=5&bomb=2", false, 20, 0, true, "kept", false},
      {"restartOnClose 1 does not restart", "url_type=bonusmessage&coins=5&restartOnClose=1", false, 20, 0, true,
       "kept", false},
      {"restartOnClose TRUE restarts", "url_type=bonusmessage&coins=5&restartOnClose=TRUE", false, 20, 0, true, "kept",
       true},
      {"an unknown action", "url_type=jackpot&coins=5", false, 20, 0, true, "Sorry this bonus has expired", false},
      {"no action", "coins=5&showMessage=1", false, 20, 0, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::setCoinBalance(20);
    PlayerData::setBombBalance(0);
    panel->closeCongratsPanel();
    // A marker: a bonus message without a description of its own must leave this text standing.
    panel->setMessageDescription("kept");
    menuLoads = 0;
    link(c.link, c.checkIfPromoExpired, false, false);
    EXPECT_EQ(PlayerData::CoinBalance(), c.coins);
    EXPECT_EQ(PlayerData::BombBalance(), c.bombs);
    EXPECT_EQ(showing(), c.panelShows);
    if (!c.panelShows) continue;
    EXPECT_EQ(description(), c.description);
    closePanel();
    // The restart's scene load happens in the frame after the close, so one frame has to run
    // before counting.
    frames(1, 0.02f);
    EXPECT_EQ(menuLoads, c.restartsOnClose ? 1 : 0);
    // The restart replaced the scene the panel lived in, so the next case needs a new run.
    if (c.restartsOnClose) startRun();
  }
  // A bonus message shows the values as they came.
  link("url_type=bonusmessage&coins=5&wildcard_booster=two");
  // Values appear just as written, without the "x" and the padding of granted rows, and "two" is
  // not taken for a number. Underscores in the key become blanks.
  EXPECT_EQ(rows(), (Rows{{"coins", "5"}, {"wildcard booster", "two"}}));
}

TEST_F(LinkActions, TheRewardRowsShowWhatTheGrantGave) {
  struct Case {
    std::string bonus;
    Rows rows;
  };
  // Durations are in seconds and rounded down to one unit: 3599 is 59M, 3600 is 1H, 215999 is 59H.
  // From 60 hours on, at 216000, the plain count shows instead. Zero and negative amounts get no
  // row, and neither does "revive". "coins=abc" shows its text but adds nothing to the balance.
  const Case cases[] = {
      {"coins=abc", {{"coins", "xabc"}}},
      {"lives=9", {{"lives", "x5  "}}},
      {"lives=0&bomb=12&joker_booster=1000", {{"bomb", "x12 "}, {"joker booster", "x1000"}}},
      {"unlimited_lives=59", {{"unlimited lives", "59S"}}},
      {"unlimited_lives=60", {{"unlimited lives", "1M "}}},
      {"unlimited_lives=3599", {{"unlimited lives", "59M"}}},
      {"unlimited_lives=3600", {{"unlimited lives", "1H "}}},
      {"unlimited_lives=215999", {{"unlimited lives", "59H"}}},
      {"unlimited_lives=216000", {{"unlimited lives", "x216000"}}},
      {"unlimited_lives=-5&revive=1", {}},
  };
  // The rows rest on this cap: "lives=9" shows x5 because no more than 5 can be held.
  ASSERT_EQ(RemoteConfigSettings::MaxLives(), 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bonus);
    PlayerData::setCoinBalance(7);
    PlayerData::setNumberOfLives(1);
    const LinkParameters bonus = VRXUtils::KeyValueStringToDict(c.bonus + "&showMessage=1");
    VRXUtils::GrantBonusPack(&bonus, panel.get(), nullptr);
    EXPECT_EQ(rows(), c.rows);
    EXPECT_EQ(PlayerData::CoinBalance(), 7);
  }
  EXPECT_EQ(PlayerData::NumberOfLives(), 1);
  const LinkParameters nine = VRXUtils::KeyValueStringToDict("lives=9");
  VRXUtils::GrantBonusPack(&nine, panel.get(), nullptr);
  // One life plus nine would be ten; the cap holds it at 5.
  EXPECT_EQ(PlayerData::NumberOfLives(), 5);

  // The daily reward's form builds the same dictionary.
  VRXUtils::GrantBonusPack(std::string("Daily"), std::string("Day two"), true, std::string("25"), {}, std::string("1"),
                           {}, {}, {}, {}, {}, {}, {}, {}, panel.get());
  // The 7 coins left from the loop plus the 25 given here.
  EXPECT_EQ(PlayerData::CoinBalance(), 32);
  EXPECT_EQ(title(), "Daily");
  EXPECT_EQ(description(), "Day two");
  EXPECT_EQ(rows(), (Rows{{"bomb", "x1  "}, {"coins", "x25 "}}));
  // A missing pack is passed over without an exception.
  EXPECT_NO_THROW(VRXUtils::GrantBonusPack(nullptr, panel.get(), nullptr));
}

TEST_F(LinkActions, MendedRefusals) {
  // A code the profile cannot record would pay every time: it counts as missing.
  for (const char* code : {"", "A|B"}) {
    SCOPED_TRACE(code);
    PlayerData::setCoinBalance(0);
    link(std::string("url_type=bonuspack&coins=5&expirationDate=20260131&promocode=") + code, true);
    EXPECT_EQ(PlayerData::CoinBalance(), 0);
    EXPECT_EQ(description(), "Sorry this bonus has expired");
    // The refused code leaves no trace in the saved record either.
    EXPECT_EQ(PlayerPrefsEx::GetString(PlayerData::KEY_PROMO_CODE_EXPIRATIONS_ID), "");
  }

  // Mail: one plain address only; subject and body are escaped.
  for (const char* email : {"a@b.example?cc=c@d.example", "a b@c.example", "a@b.example&x", "a@b#c", "a%40b@c.example",
                            "", "a@b.example\nBcc: x@y"}) {
    SCOPED_TRACE(email);
    // The address is encoded so that its odd characters arrive as part of the value. Unencoded,
    // the "&x" would end the address and start a new parameter.
    link(std::string("url_type=zibbo:email&email=") + UrlEscape::percentEncode(email));
  }
  EXPECT_TRUE(opener.opened().empty());
  link("url_type=zibbo:email&email=help@zibbo.example&subject=Hi%20%26%20bye&body=a%3Db%0Ac");
  ASSERT_EQ(opener.opened().size(), 1u);
  // Subject and body are decoded from the link and escaped again, so the ampersand and the line
  // break cannot add fields to the mail.
  EXPECT_EQ(opener.opened()[0], "mailto:help@zibbo.example?subject=Hi%20%26%20bye&body=a%3Db%0Ac");

  // A link without "userID", or with an empty one, is for nobody, also with no cloud id saved.
  ASSERT_EQ(PlayerData::CloudAuthUserId(), "");
  PlayerData::setCoinBalance(0);
  for (const char* text : {"url_type=coins&amount=10", "url_type=coins&amount=10&userID="}) {
    SCOPED_TRACE(text);
    panel->closeCongratsPanel();
    openDynamicLink(test::saltedLink(text, kPassphrase));
    EXPECT_EQ(PlayerData::CoinBalance(), 0);
    EXPECT_EQ(description(), "Sorry this bonus is invalid");
  }
  // The saved cloud id counts as the player's too.
  signedInAs("cloud-user-1");
  openDynamicLink(test::saltedLink("url_type=coins&amount=10&userID=cloud-user-1", kPassphrase));
  EXPECT_EQ(PlayerData::CoinBalance(), 10);
}

TEST_F(LinkActions, WithoutAPanelTheLinkStillGrantsAndSaysWhatItSkipped) {
  log::Capture logged;
  VRXUtils::handleDeepLink(VRXUtils::KeyValueStringToDict("url_type=bonuspack&coins=4&showMessage=1"), nullptr, false,
                           false, true);
  // A link that cannot be read has no panel to say so on either, and must still return quietly.
  openDynamicLink("not-base64", nullptr);
  VRXUtils::DrawInfoMessage(nullptr, "Oops", "Something went wrong. Please try again");
  // The grant does not depend on the panel: the 4 coins arrive though the message could not be
  // shown.
  EXPECT_EQ(PlayerData::CoinBalance(), 4);
  EXPECT_TRUE(logged.contains("no reward panel"));
  // The scene does hold a panel, but passing null must not make the code go and find it.
  EXPECT_FALSE(showing());
}

TEST_F(LinkActions, ALinkFlushesItsRecordAndGrantsOnce) {
  // Flushes are counted from here, because setting up the run may already have made some.
  const int before = memory.flushes;
  openDynamicLink(kV2);
  EXPECT_EQ(PlayerData::BombBalance(), 3);
  // One flush covers both the used code and the bombs, so the two reach the store together.
  EXPECT_EQ(memory.flushes - before, 1);
}

}  // namespace
}  // namespace zibbo
