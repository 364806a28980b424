// The link action "migrateuser": a profile copied key by key, values checked where a wrong one
// would do harm, and an install date that is no date stopping the copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Log.h"
#include "online/LinkWorld.h"
#include "online/links/ProfileMigration.h"
#include "profile/GameInventory.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {
namespace {

class ProfileMigrationLink : public test::LinkWorld {
 protected:
  // Uses link()'s defaults: no expiry check, no user check, errors shown. `pairs` is raw pair
  // text, so a mark inside a value must come escaped, as in "me%26you".
  void migrate(const std::string& pairs) { link("url_type=migrateuser&" + pairs); }
};

TEST_F(ProfileMigrationLink, CopiesEachKeyThatReadsAndIsSane) {
  struct Case {
    std::string pairs;
    std::function<bool()> holds;
  };
  const std::string otherId = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
  // A refused value must leave what the loop set before the copy: level 304 leaves 2, six lives
  // leave 1, a roof balance of 1.5 leaves 4. Month 13, day 00 and the year 1899 leave the date
  // 20260101. A new row that expects a refusal needs its starting value set in the loop, because
  // keys not set there keep what earlier rows wrote.
  const Case cases[] = {
      {"CoinBalance=500", [] { return PlayerData::CoinBalance() == 500; }},
      {"BombBalance=-3", [] { return PlayerData::BombBalance() == 0; }},
      {"JokerBoosterBalance= 12 ", [] { return PlayerData::JokerBoosterBalance() == 12; }},
      {"PushRoofBalance=1.5", [] { return PlayerData::PushRoofBalance() == 4; }},
      {"LastActiveDateID=20260114", [] { return PlayerData::LastActiveDateID() == "20260114"; }},
      {"LastActiveDateID=20261305", [] { return PlayerData::LastActiveDateID() == "20260101"; }},
      {"LastActiveDateID=20260100", [] { return PlayerData::LastActiveDateID() == "20260101"; }},
      {"LastActiveDateID=18991231", [] { return PlayerData::LastActiveDateID() == "20260101"; }},
      {"StoryQuestLevel=303", [] { return PlayerData::StoryQuestLevel() == 303; }},
      {"StoryQuestLevel=304", [] { return PlayerData::StoryQuestLevel() == 2; }},
      {"StoryQuestLevel=-1", [] { return PlayerData::StoryQuestLevel() == 2; }},
      {"NumberOfLives=3", [] { return PlayerData::NumberOfLives() == 3; }},
      {"NumberOfLives=0", [] { return PlayerData::NumberOfLives() == 1; }},
      {"NumberOfLives=6", [] { return PlayerData::NumberOfLives() == 1; }},
      {"UserID=" + otherId, [otherId] { return PlayerData::userId == otherId; }},
      {"UserID=0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D", [] { return PlayerData::userId == kPlayer; }},
      {"UserID=me%26you", [] { return PlayerData::userId == kPlayer; }},
      {"AcceptedPrivacyPolicy=True", [] { return PlayerData::AcceptedPrivacyPolicy(); }},
      {"AcceptedPrivacyPolicy=1", [] { return !PlayerData::AcceptedPrivacyPolicy(); }},
      {"LastPrivacyPolicyAcceptedDate=2025-06-01T08:30:00Z",
       [] { return PlayerData::LastPrivacyPolicyAcceptedDate() == DateTime::fromParts(2025, 6, 1, 8, 30, 0); }},
      {"LastPrivacyPolicyAcceptedDate=someday", [] { return PlayerData::LastPrivacyPolicyAcceptedDate().isMin(); }},
      {"UsingStoryQuestMode=TRUE&ClassicIsUnlocked=true&GotdIsUnlocked=false",
       [] { return PlayerData::UsingStoryQuestMode() && PlayerData::ClassicIsUnlocked(); }},
      {"NumberOfSessions=41&ActiveDaysCount=9",
       [] { return PlayerData::NumberOfSessions() == 41 && PlayerData::ActiveDaysCount() == 9; }},
  };
  // Counts over the whole loop, so neither the copied balance nor the resets to 0 may raise the
  // event.
  int coinEvents = 0;
  const Subscription counting = GameInventory::onCurrencyBalanceChangedEvent.subscribe([&](int) { ++coinEvents; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairs);
    // PlayerData is shared by the rows, and the row with `otherId` replaces the player, so the id
    // is put back first.
    PlayerData::userId = kPlayer;
    PlayerData::setCoinBalance(0);
    PlayerData::setPushRoofBalance(4);
    PlayerData::setLastActiveDateID("20260101");
    PlayerData::setStoryQuestLevel(2);
    PlayerData::setNumberOfLives(1);
    PlayerData::setAcceptedPrivacyPolicy(false);
    PlayerData::setLastPrivacyPolicyAcceptedDate(DateTime());
    // Read after the resets, so that any save they cause is not counted as the copy's.
    const int flushes = memory.flushes;
    migrate(c.pairs);
    EXPECT_TRUE(c.holds());
    // Holds for refused values too, and for rows that copy several keys.
    EXPECT_EQ(memory.flushes - flushes, 1) << "the copy ends with one save";
  }
  EXPECT_EQ(coinEvents, 0);
  // None of the rows asks for a message, so the panel has stayed closed until here.
  EXPECT_FALSE(showing());
  // showMessage=1 opens the panel even though a migration gives no bonus.
  migrate("CoinBalance=5&showMessage=1");
  EXPECT_EQ(title(), "Congratulations");
  EXPECT_TRUE(rows().empty()) << "no bonus key, no row";
}

TEST_F(ProfileMigrationLink, AnInstallDateThatIsNoDateStopsTheCopy) {
  // The eight digits read as year, month and day: 20250301 is 1 March 2025. Both the value in
  // memory and the stored one must change.
  migrate("InstallDateID=20250301&CoinBalance=7");
  EXPECT_EQ(PlayerData::installDate, DateTime::fromParts(2025, 3, 1));
  EXPECT_EQ(PlayerPrefsEx::GetDateTime(PlayerData::KEY_INSTALL_DATE), DateTime::fromParts(2025, 3, 1));
  EXPECT_EQ(PlayerData::CoinBalance(), 7);

  log::Capture logged;
  // 30 February has the right eight digits but is no day. The coin balance beside it is valid and
  // still must not be copied, so it stays at 7.
  migrate("InstallDateID=20260230&CoinBalance=500");
  EXPECT_TRUE(logged.contains("\"InstallDateID\" is no date"));
  // link() asks for errors to be shown by default, yet on this road the refusal goes to the log
  // alone.
  EXPECT_FALSE(showing());
  EXPECT_EQ(PlayerData::CoinBalance(), 7);
  EXPECT_EQ(PlayerData::installDate, DateTime::fromParts(2025, 3, 1));

  // On the dynamic-link road the refusal is shown.
  openDynamicLink(test::saltedLink(
      std::string("url_type=migrateuser&InstallDateID=20260230&CoinBalance=500&userID=") + kPlayer, kPassphrase));
  // Still 7: the encrypted link carries the same bad date and stops the copy in the same way.
  EXPECT_EQ(PlayerData::CoinBalance(), 7);
  EXPECT_EQ(description(), "Sorry this bonus has expired");
  // A text that is no number is only skipped.
  migrate("InstallDateID=soon&CoinBalance=8");
  // "soon" leaves the install date out and lets the other keys through, unlike a number that is no
  // date.
  EXPECT_EQ(PlayerData::CoinBalance(), 8);
}

TEST_F(ProfileMigrationLink, APromoRefusalShowsOnlyWhereErrorsShow) {
  // The clock stands at 2026-01-15, two weeks after this code's last day. The flags are, in order,
  // the expiry check, the user check and the showing of errors.
  link("url_type=migrateuser&CoinBalance=9&promocode=MOVE&expirationDate=20260101", true, false, false);
  EXPECT_FALSE(showing());
  // With the message switched off the refusal still holds, and no coins arrive.
  EXPECT_EQ(PlayerData::CoinBalance(), 0);
  // Differs from the first call in the last flag alone, so the panel's text comes from that flag.
  link("url_type=migrateuser&CoinBalance=9&promocode=MOVE&expirationDate=20260101", true, false, true);
  EXPECT_EQ(description(), "Sorry this bonus has expired");
}

// Needs no fixture, since the parser is called directly on a text, without a profile or a link.
TEST(ProfileMigration, ReadsTheAcceptedDateInItsUsualForms) {
  struct Case {
    const char* text;
    std::optional<DateTime> date;
  };
  // An offset is taken off to reach UTC: 08:30 at +02:00 is 06:30, and 23:30 at -01:30 is 01:00 on
  // the next day. The fraction .5 is 500 milliseconds, and slashed dates put the month first, so
  // 6/1 is 1 June. Refused are a 29 February outside a leap year, hour 24, an offset of 15 hours,
  // a dashed date without leading zeros, and text after the "Z".
  const Case cases[] = {
      {"2025-06-01", DateTime::fromParts(2025, 6, 1)},
      {"2025-06-01T08:30", DateTime::fromParts(2025, 6, 1, 8, 30, 0)},
      {"2025-06-01 08:30:15", DateTime::fromParts(2025, 6, 1, 8, 30, 15)},
      {"2025-06-01T08:30:15.5Z", DateTime::fromParts(2025, 6, 1, 8, 30, 15, 500)},
      {"2025-06-01T08:30:00+02:00", DateTime::fromParts(2025, 6, 1, 6, 30, 0)},
      {"2025-06-01T23:30:00-0130", DateTime::fromParts(2025, 6, 2, 1, 0, 0)},
      {"6/1/2025 8:30:00 AM", DateTime::fromParts(2025, 6, 1, 8, 30, 0)},
      {"6/1/2025", DateTime::fromParts(2025, 6, 1)},
      {"2025-02-29", {}},
      {"2025-06-01T24:00", {}},
      {"2025-06-01T08:30:00+15:00", {}},
      {"2025-6-1", {}},
      {"2025-06-01T08:30:00Zulu", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // An empty optional on the expected side means the text must be refused, not read as some
    // default date.
    EXPECT_EQ(ProfileMigration::ParseAcceptedDate(c.text), c.date);
  }
}

}  // namespace
}  // namespace zibbo
