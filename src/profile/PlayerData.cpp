/*
 * Reads and writes the player's saved values through PlayerPrefsEx. Simple properties go straight
 * to the store, while best scores, statistics, push topics and promo codes are worked on in memory
 * tables. PrepareDataStore loads those tables, settles the player id and fills in missing
 * defaults. Save copies the scores, statistics and id back to the store and flushes it; topic and
 * promo lists are written when they change. A SaveScope gathers the Save calls made during its
 * life into one. Some setters call Save themselves, and others leave their value for a later Save.
 */
#include "profile/PlayerData.h"

#include <algorithm>
#include <limits>
#include <random>
#include <stdexcept>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/World.h"
#include "gameplay/modes/StoryQuest.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/VRXUtils.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/GameStateManager.h"
#include "services/Crypto.h"
#include "store/KeyValueStore.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {

using P = PlayerPrefsEx;

// An empty optional means not loaded yet, which differs from loaded with no entries. Save skips
// the score and statistics tables while they are empty in this sense, so stored data is not
// overwritten with blanks.
struct PlayerData::Tables {
  std::optional<ScoreTable> bestScores;
  std::optional<NameTable> bestScoresNames;
  std::optional<std::map<std::string, Stat, std::less<>>> stats;
  // Both keep the order in which each entry was first recorded.
  std::optional<std::vector<std::pair<std::string, bool>>> pushTopicsSubscribedTo;
  std::optional<std::vector<std::pair<std::string, std::int32_t>>> promoCodeExpirations;
  // Counts the scopes now open, since they can nest; saveDeferred remembers that Save was called
  // while the count was above zero.
  int saveScopeDepth = 0;
  bool saveDeferred = false;
};

namespace {

const Clock& clock() { return Services::get<Clock>(); }
DateTime utcNow() { return clock().utcNow(); }

const DateTime kUnknownInstallDate = DateTime::fromParts(1983, 5, 29, 0, 0, 0, 0, DateTimeKind::Utc);

// Texts joined by '|' must not hold it, or the list reads back longer than it was written.
bool isListSafe(std::string_view text) { return text.find(PlayerPrefsEx::delimiter) == std::string_view::npos; }

// Reading a missing key stores the default first, so the getters built on this also write. They do
// not call Save.
bool boolWrittenBack(std::string_view key, bool value) {
  if (!P::HasKey(key)) P::SetBool(key, value);
  return P::GetBool(key);
}

// A number outside the enum is logged and left in the store, and the empty result lets the getter
// choose its own fallback.
template <typename E>
std::optional<E> storedEnum(std::string_view key) {
  const std::int32_t raw = P::GetInt(key);
  auto value = enumFromInt<E>(raw);
  if (!value)
    log::warning("PlayerData: key \"" + std::string(key) + "\" holds " + std::to_string(raw) + ", not a known value");
  return value;
}

// Produces 36 characters: 32 hexadecimal digits from 16 random bytes and 4 dashes.
std::string randomIdentifier() {
  std::array<unsigned char, 16> bytes{};
  if (const auto random = Crypto::randomBytes(bytes.size())) {
    std::copy(random->begin(), random->end(), bytes.begin());
  } else {
    log::error("PlayerData: the system random source failed, using the device's entropy instead");
    std::random_device device;
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
  }
  // A version-4, variant-1 identifier.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  // The masks keep the remaining random bits: 0xFF in byte 6 becomes 0x4F, and 0xFF in byte 8
  // becomes 0xBF.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

// Brings a stored row to the fixed length the score functions index without checking. {900, 400}
// becomes {900, 400, 0}, and a fourth entry is cut off. The row is repaired in memory, and the
// next Save stores it.
template <typename T>
void normaliseRows(std::vector<T>& row, const T& filler, const std::string& key) {
  if (row.size() == PlayerData::kHighScoreRows) return;
  log::warning("PlayerData: \"" + key + "\" holds " + std::to_string(row.size()) + " entries instead of 3; repaired");
  row.resize(PlayerData::kHighScoreRows, filler);
}

// Gives the first index of the score tables, or -1 for a mode that has no table. Callers must test
// for -1 before indexing.
int highScoreMode(GameModeEnum mode) {
  const int m = toInt(mode);
  return m >= 0 && m < PlayerData::kHighScoreModes ? m : -1;
}

int highScoreDifficulty(DifficultyEnum difficulty) {
  const int d = toInt(difficulty);
  return d >= 0 && d < PlayerData::kHighScoreDifficulties ? d : -1;
}

}  // namespace

PlayerData::Tables& PlayerData::tables() {
  static Tables t;
  return t;
}

// Forgets what is in memory and leaves the store alone, so a later PrepareDataStore reads the
// saved values afresh. Assigning new Tables also sets the scope depth back to 0.
ResetHooks::Registrar PlayerData::resetHook_("PlayerData", [] {
  PrepareDataStoreCalledOnce = false;
  newPlayer = false;
  userId.clear();
  installDate = DateTime();
  tables() = Tables();
});

// Builds names such as the prefix plus 2_1 for mode 2 and difficulty 1. The underscore keeps mode
// 1 with difficulty 11 apart from mode 11 with difficulty 1. Changing the form would cut off the
// scores already saved.
std::string PlayerData::bestScoreKey(std::string_view prefix, int mode, int difficulty) {
  return std::string(prefix) + std::to_string(mode) + "_" + std::to_string(difficulty);
}

// Preparation -----------------------------------------------------------------------------------

void PlayerData::PrepareDataStore(bool dontRunIfAlreadyCalledOnce) {
  // With false the whole load runs again, and statistics changed in memory since the last Save are
  // replaced by the stored ones.
  if (dontRunIfAlreadyCalledOnce && PrepareDataStoreCalledOnce) return;
  PrepareDataStoreCalledOnce = true;
  newPlayer = false;
  Tables& t = tables();

  // A saved id marks a returning player, even if its text is empty; in that case a new id is made
  // but newPlayer stays false.
  if (P::HasKey(KEY_USER_ID)) {
    userId = P::GetString(KEY_USER_ID);
    if (userId.empty()) {
      log::warning("PlayerData: the saved player id is empty; a new one is made");
      P::SetString(KEY_USER_ID, GetUserID());
    }
    if (P::HasKey(KEY_INSTALL_DATE)) {
      installDate = P::GetDateTime(KEY_INSTALL_DATE);
    } else {
      installDate = kUnknownInstallDate;
      P::SetDateTime(KEY_INSTALL_DATE, installDate);
    }
  } else {
    // GetUserID keeps an id it already has, so an old one must be cleared for a new player to get
    // a fresh one.
    userId.clear();
    P::SetString(KEY_USER_ID, GetUserID());
    newPlayer = true;
    installDate = utcNow();
    P::SetDateTime(KEY_INSTALL_DATE, installDate);
  }

  AnalyticsComponent::SetUserID();

  if (!P::HasKey(KEY_LAST_TIME_PLAYED)) P::SetLong(KEY_LAST_TIME_PLAYED, clock().localNow().ticks());

  // ensureHighScoreTables returns early when both tables are loaded, so they are emptied to force
  // a fresh read.
  t.bestScores.reset();
  t.bestScoresNames.reset();
  ensureHighScoreTables();

  // Defaults are written for missing keys and do not touch what the player has chosen. The hints
  // start as not shown, and sound and music start switched on.
  for (auto key : {KEY_FIRST_TIME_INSTRUCTION, KEY_FIRST_TIME_TAP_TO_FIRE, KEY_FIRST_TIME_HOW_TO_PAUSE})
    if (!P::HasKey(key)) P::SetBool(key, false);
  for (auto key : {KEY_SFX_ACTIVE, KEY_MUSIC_ACTIVE})
    if (!P::HasKey(key)) P::SetBool(key, true);
  if (!P::HasKey(KEY_MUSIC_TRACK)) P::SetInt(KEY_MUSIC_TRACK, 0);
  // A player without a saved choice gets New here, while zibboSet falls back to Classic when the
  // stored number is unknown.
  if (!P::HasKey(KEY_ZIBBO_SET)) P::SetInt(KEY_ZIBBO_SET, toInt(ZibboSet::New));
  if (!P::HasKey(KEY_DIFICULTY)) P::SetInt(KEY_DIFICULTY, toInt(DifficultyEnum::Easy));

  // Stat::init supplies the set of statistics and their starting values, and the store then
  // overrides the totals. A statistic with no saved total has its starting value written.
  t.stats.emplace();
  Stat::init(*t.stats);
  for (auto& [name, stat] : *t.stats) {
    const std::string key = std::string(KEY_STAT_DATA) + name;
    if (P::HasKey(key))
      stat.totalValue = P::GetFloat(key);
    else
      P::SetFloat(key, stat.totalValue);
  }

  // Copied when the keys exist, so an absent key does not blank what GameStateManager holds.
  if (P::HasKey(KEY_SOCIAL_ID)) GameStateManager::SocialID = P::GetString(KEY_SOCIAL_ID);
  if (P::HasKey(KEY_USERNAME)) GameStateManager::Username = P::GetString(KEY_USERNAME);
  if (P::HasKey(KEY_GOD_HIGHSCORE) && P::HasKey(KEY_GOD_HIGHSCORE_DATE))
    GameStateManager::SetGODHighscore(P::GetString(KEY_GOD_HIGHSCORE_DATE), P::GetInt(KEY_GOD_HIGHSCORE));

  t.pushTopicsSubscribedTo.emplace();
  if (P::HasKey(KEY_PUSH_TOPICS_SUBSCRIBED))
    for (const auto& topic : P::GetStringArray(KEY_PUSH_TOPICS_SUBSCRIBED)) {
      auto& topics = *t.pushTopicsSubscribedTo;
      auto it = std::find_if(topics.begin(), topics.end(), [&](const auto& e) { return e.first == topic; });
      if (it == topics.end()) topics.emplace_back(topic, true);
    }

  t.promoCodeExpirations.emplace();
  if (P::HasKey(KEY_PROMO_CODE_EXPIRATIONS) && P::HasKey(KEY_PROMO_CODE_EXPIRATIONS_ID)) {
    // Two lists in the store describe one record: entry i of the dates belongs to entry i of the
    // codes. Different lengths would pair codes with the wrong dates, so the record is then
    // started afresh.
    const auto ids = P::GetIntArray(KEY_PROMO_CODE_EXPIRATIONS);
    const auto codes = P::GetStringArray(KEY_PROMO_CODE_EXPIRATIONS_ID);
    if (ids.size() == codes.size()) {
      const std::int32_t today = VRXUtils::GetTodaysDateAsDateID();
      bool dropped = false;
      auto& promo = *t.promoCodeExpirations;
      for (std::size_t i = 0; i < codes.size(); ++i) {
        // Entries dated before today are dropped, and one dated today is kept. The shortened lists
        // are written back after the loop.
        if (ids[i] < today) {
          dropped = true;
          continue;
        }
        auto it = std::find_if(promo.begin(), promo.end(), [&](const auto& e) { return e.first == codes[i]; });
        if (it == promo.end())
          promo.emplace_back(codes[i], ids[i]);
        else
          it->second = ids[i];
      }
      if (dropped) savePromoExpirationDatesDict();
    } else {
      log::warning("PlayerData: the promo-code lists differ in length; the record starts empty");
      savePromoExpirationDatesDict();
    }
  } else {
    savePromoExpirationDatesDict();
  }

  if (!P::HasKey(KEY_REWARD_VIDEO_COUNT)) P::SetInt(KEY_REWARD_VIDEO_COUNT, 0);
  if (!P::HasKey(KEY_LAST_REWARD_VIDEO_SUCCESS_DATE)) P::SetDateTime(KEY_LAST_REWARD_VIDEO_SUCCESS_DATE, DateTime());

  // One flush for the defaults and repairs written above; inside a SaveScope it waits for the
  // scope to end.
  Save();
}

void PlayerData::Save() {
  Tables& t = tables();
  // While a scope is open the call leaves a mark, and the scope's destructor does the work.
  if (t.saveScopeDepth > 0) {
    t.saveDeferred = true;
    return;
  }
  t.saveDeferred = false;
  if (t.bestScores && t.bestScoresNames)
    for (int m = 0; m < kHighScoreModes; ++m)
      for (int d = 0; d < kHighScoreDifficulties; ++d) {
        P::SetIntArray(bestScoreKey(KEY_BEST_SCORE, m, d), (*t.bestScores)[m][d]);
        P::SetStringArray(bestScoreKey(KEY_BEST_SCORE_NAME, m, d), (*t.bestScoresNames)[m][d]);
      }
  if (t.stats)
    for (const auto& [name, stat] : *t.stats) P::SetFloat(std::string(KEY_STAT_DATA) + name, stat.totalValue);
  // Before the preparation there is no id in memory, and the stored one must stay.
  if (!userId.empty()) P::SetString(KEY_USER_ID, userId);
  // This also carries the values of setters that store without calling Save, which is why those
  // can wait for a later one.
  Services::get<KeyValueStore>().flush();
}

// In buyVirtualGoodPack the depth goes to 1, the Save calls of give and giveCurrency set the mark,
// and the destructor saves once. In a nested scope the depth drops from 2 to 1 and nothing is
// saved yet.
PlayerData::SaveScope::SaveScope() { ++tables().saveScopeDepth; }

PlayerData::SaveScope::~SaveScope() {
  Tables& t = tables();
  // The test matters when the reset hook has set the depth back to 0 while a scope was open; the
  // count must not go negative, or saves inside a later scope would not be held back.
  if (t.saveScopeDepth > 0) --t.saveScopeDepth;
  if (t.saveScopeDepth == 0 && t.saveDeferred) {
    // A destructor that lets an exception out ends the program, so a failed save is logged here.
    // The code that opened the scope is not told.
    try {
      Save();
    } catch (const std::exception& e) {
      log::error(std::string("PlayerData: save failed: ") + e.what());
    }
  }
}

// Makes an id on first need and returns the same one while it stays in memory; storing it is left
// to the caller or to Save. PrepareDataStore should run first, since this function does not look
// in the store.
std::string PlayerData::GetUserID() {
  if (userId.empty()) userId = randomIdentifier();
  return userId;
}

// Best scores -----------------------------------------------------------------------------------

void PlayerData::ensureHighScoreTables() {
  Tables& t = tables();
  if (t.bestScores && t.bestScoresNames) return;
  // Filled as locals and moved in at the end, so an exception during loading does not leave half a
  // table behind.
  ScoreTable scores;
  NameTable names;
  for (int m = 0; m < kHighScoreModes; ++m)
    for (int d = 0; d < kHighScoreDifficulties; ++d) {
      const std::string scoreKey = bestScoreKey(KEY_BEST_SCORE, m, d);
      const std::string nameKey = bestScoreKey(KEY_BEST_SCORE_NAME, m, d);
      if (P::HasKey(scoreKey)) {
        scores[m][d] = P::GetIntArray(scoreKey);
        normaliseRows<std::int32_t>(scores[m][d], 0, scoreKey);
      } else {
        scores[m][d].assign(kHighScoreRows, 0);
      }
      if (P::HasKey(nameKey)) {
        names[m][d] = P::GetStringArray(nameKey);
        normaliseRows<std::string>(names[m][d], std::string(DEFAULT_HIGH_SCORE_NAME), nameKey);
      } else {
        names[m][d].assign(kHighScoreRows, std::string(DEFAULT_HIGH_SCORE_NAME));
      }
    }
  t.bestScores = std::move(scores);
  t.bestScoresNames = std::move(names);
}

// The last row holds the lowest score, so beating it is enough. A tie is not a high score, and
// neither is 0 on an empty board. A mode or difficulty without a table gives false, where
// SetHighScore throws.
bool PlayerData::IsHighScore(std::int32_t score, GameModeEnum mode, DifficultyEnum difficulty) {
  const int m = highScoreMode(mode);
  const int d = highScoreDifficulty(difficulty);
  if (m < 0 || d < 0) return false;
  ensureHighScoreTables();
  return score > (*tables().bestScores)[m][d][kHighScoreRows - 1];
}

void PlayerData::SetHighScore(std::int32_t score, std::string_view name, GameModeEnum mode, DifficultyEnum difficulty) {
  const int m = highScoreMode(mode);
  const int d = highScoreDifficulty(difficulty);
  if (m < 0 || d < 0) throw std::logic_error("PlayerData:SetHighScore");
  std::string entry(name);
  // A|B is kept as A/B; with the bar it would read back as two names and shift the rest of the
  // row.
  if (!isListSafe(entry)) {
    log::warning("PlayerData: a high-score name held '|', which the saved list cannot keep; replaced by '/'");
    std::replace(entry.begin(), entry.end(), PlayerPrefsEx::delimiter, '/');
  }
  ensureHighScoreTables();
  auto& scores = (*tables().bestScores)[m][d];
  auto& names = (*tables().bestScoresNames)[m][d];
  // Walks up from the last row, moving lower entries down until the place is found; the row must
  // be in descending order. 700 in {900, 500, 100} moves 500 down over 100 and gives {900, 700,
  // 500}. A tie goes below the older entry, but a tie with the last row replaces it. A score below
  // the last row changes nothing.
  for (int slot = kHighScoreRows - 1; slot >= 0; --slot) {
    if (scores[slot] > score) continue;
    if (slot == 0 || scores[slot - 1] >= score) {
      scores[slot] = score;
      names[slot] = entry;
      break;
    }
    scores[slot] = scores[slot - 1];
    names[slot] = names[slot - 1];
  }
  Save();
}

void PlayerData::ResetHighScores() {
  Tables& t = tables();
  // Loads first so that the optionals below hold tables to overwrite; the Save at the end then
  // replaces the stored rows.
  ensureHighScoreTables();
  for (auto& byDifficulty : *t.bestScores)
    for (auto& row : byDifficulty) row.assign(kHighScoreRows, 0);
  for (auto& byDifficulty : *t.bestScoresNames)
    for (auto& row : byDifficulty) row.assign(kHighScoreRows, std::string(DEFAULT_HIGH_SCORE_NAME));
  Save();
}

std::int32_t PlayerData::GetBestScore(GameModeEnum mode, DifficultyEnum difficulty, int row) {
  const int m = highScoreMode(mode);
  const int d = highScoreDifficulty(difficulty);
  if (m < 0 || d < 0 || row < 0 || row >= kHighScoreRows) throw std::logic_error("PlayerData:GetBestScore");
  ensureHighScoreTables();
  return (*tables().bestScores)[m][d][row];
}

std::string PlayerData::GetBestScoreName(GameModeEnum mode, DifficultyEnum difficulty, int row) {
  const int m = highScoreMode(mode);
  const int d = highScoreDifficulty(difficulty);
  if (m < 0 || d < 0 || row < 0 || row >= kHighScoreRows) throw std::logic_error("PlayerData:GetBestScoreName");
  ensureHighScoreTables();
  return (*tables().bestScoresNames)[m][d][row];
}

// Statistics --------------------------------------------------------------------------------------

void PlayerData::ensureStats() {
  Tables& t = tables();
  // Loads the totals for callers that come before PrepareDataStore. Unlike there, missing keys are
  // not written here; the next Save does that.
  if (t.stats) return;
  t.stats.emplace();
  Stat::init(*t.stats);
  for (auto& [name, stat] : *t.stats) {
    const std::string key = std::string(KEY_STAT_DATA) + name;
    if (P::HasKey(key)) stat.totalValue = P::GetFloat(key);
  }
}

// Returns the entry itself, so changing its total changes what the next Save writes. A later
// PrepareDataStore or reset rebuilds the map, and a reference kept from before is then invalid.
Stat& PlayerData::GetStat(StatType type) {
  ensureStats();
  auto it = tables().stats->find(enumName(type));
  if (it == tables().stats->end()) throw std::logic_error("PlayerData:GetStat");
  return it->second;
}

// Push topics ------------------------------------------------------------------------------------

bool PlayerData::IsSubscribedToPushTopic(std::string_view topic) {
  const auto& topics = tables().pushTopicsSubscribedTo;
  if (!topics) return false;
  for (const auto& [name, subscribed] : *topics)
    if (name == topic) return subscribed;
  return false;
}

void PlayerData::AddSubscribedToPushTopic(std::string_view topic) { addRemoveSubscribedToPushTopic(topic, true); }

void PlayerData::RemoveSubscribedToPushTopic(std::string_view topic) { addRemoveSubscribedToPushTopic(topic, false); }

// Updates the in-memory list, loading it first if needed, and writes it to the store without a
// flush. Unsubscribing marks the entry false instead of erasing it, so subscribing again keeps its
// position.
void PlayerData::addRemoveSubscribedToPushTopic(std::string_view topic, bool subscribed) {
  if (topic.empty() || !isListSafe(topic)) {
    log::warning("PlayerData: push topic \"" + std::string(topic) + "\" cannot be saved in the topic list; ignored");
    return;
  }
  auto& slot = tables().pushTopicsSubscribedTo;
  if (!slot) {
    // Not prepared yet: start from the saved list, so that rewriting it loses nothing.
    slot.emplace();
    for (const auto& saved : P::GetStringArray(KEY_PUSH_TOPICS_SUBSCRIBED))
      if (std::none_of(slot->begin(), slot->end(), [&](const auto& e) { return e.first == saved; }))
        slot->emplace_back(saved, true);
  }
  auto it = std::find_if(slot->begin(), slot->end(), [&](const auto& e) { return e.first == topic; });
  if (it == slot->end())
    slot->emplace_back(std::string(topic), subscribed);
  else
    it->second = subscribed;
  // The stored list has no place for the flag, so it holds the subscribed names alone and the
  // others are gone after the next load.
  std::vector<std::string> marked;
  for (const auto& [name, on] : *slot)
    if (on) marked.push_back(name);
  P::SetStringArray(KEY_PUSH_TOPICS_SUBSCRIBED, marked);
}

// Topics come back in the order they were recorded. An empty prefix matches every subscribed
// topic, and an unloaded list gives an empty result.
std::vector<std::string> PlayerData::GetSubscribedToPushTopicsWithPrefix(std::string_view prefix) {
  std::vector<std::string> out;
  const auto& topics = tables().pushTopicsSubscribedTo;
  if (!topics) return out;
  for (const auto& [name, subscribed] : *topics)
    if (subscribed && std::string_view(name).starts_with(prefix)) out.push_back(name);
  return out;
}

// Promo codes ------------------------------------------------------------------------------------

std::int32_t PlayerData::GetLastUsedExpirationDateIDForPromoCode(std::string_view code) {
  const auto& promo = tables().promoCodeExpirations;
  if (promo)
    for (const auto& [name, id] : *promo)
      if (name == code) return id;
  // No date id is lower than this, so an unknown code compares as older than or equal to whatever
  // date it is checked against.
  return std::numeric_limits<std::int32_t>::min();
}

void PlayerData::SaveLastUsedExpirationDateIDForPromoCode(std::string_view code, std::int32_t expirationDateId) {
  if (code.empty() || !isListSafe(code)) {
    log::warning("PlayerData: promo code \"" + std::string(code) + "\" cannot be saved in the promo lists; ignored");
    return;
  }
  auto& promo = tables().promoCodeExpirations;
  if (!promo) {
    // Not prepared yet: keep what is saved rather than rewrite the lists from nothing.
    promo.emplace();
    const auto ids = P::GetIntArray(KEY_PROMO_CODE_EXPIRATIONS);
    const auto codes = P::GetStringArray(KEY_PROMO_CODE_EXPIRATIONS_ID);
    // Lists of different length cannot be paired, so the record starts empty, as in the
    // preparation. Past dates are kept here until the next preparation drops them.
    if (ids.size() == codes.size())
      for (std::size_t i = 0; i < codes.size(); ++i) {
        auto it = std::find_if(promo->begin(), promo->end(), [&](const auto& e) { return e.first == codes[i]; });
        if (it == promo->end())
          promo->emplace_back(codes[i], ids[i]);
        else
          it->second = ids[i];
      }
  }
  auto it = std::find_if(promo->begin(), promo->end(), [&](const auto& e) { return e.first == code; });
  if (it == promo->end())
    promo->emplace_back(std::string(code), expirationDateId);
  else
    it->second = expirationDateId;
  savePromoExpirationDatesDict();
}

// Writes both lists in one pass so that their positions match. If nothing is loaded, two empty
// lists are stored, which is why callers load or create the record first. No flush happens here.
void PlayerData::savePromoExpirationDatesDict() {
  std::vector<std::string> codes;
  std::vector<std::int32_t> ids;
  if (const auto& promo = tables().promoCodeExpirations)
    for (const auto& [code, id] : *promo) {
      codes.push_back(code);
      ids.push_back(id);
    }
  P::SetStringArray(KEY_PROMO_CODE_EXPIRATIONS_ID, codes);
  P::SetIntArray(KEY_PROMO_CODE_EXPIRATIONS, ids);
}

// Toggles and the aim ----------------------------------------------------------------------------

ZibboSet PlayerData::ToggleZibboSet() {
  // Adds 1 and wraps at 2, so 0 goes to 1 and 1 goes back to 0. Reading the value back returns
  // what was really stored.
  std::int32_t next = toInt(zibboSet()) + 1;
  if (next >= 2) next = 0;
  setZibboSet(static_cast<ZibboSet>(next));
  return zibboSet();
}

DifficultyEnum PlayerData::ToggleDifficulty() {
  // Steps up by one: 4 plus 1 is 5, which wraps to Child, and the backwards version wraps from -1
  // to Evil. The limit is a plain number, so adding a difficulty means changing it here.
  std::int32_t next = toInt(difficulty()) + 1;
  if (next >= 5) next = toInt(DifficultyEnum::Child);
  setDifficulty(static_cast<DifficultyEnum>(next));
  return difficulty();
}

DifficultyEnum PlayerData::ToggleDifficultyBackwards() {
  std::int32_t next = toInt(difficulty()) - 1;
  if (next < 0) next = toInt(DifficultyEnum::Evil);
  setDifficulty(static_cast<DifficultyEnum>(next));
  return difficulty();
}

bool PlayerData::IsAimerOn(bool laserAimEnabled) { return laserAimEnabled && !LaserAimDisabledByUser(); }

// The object ------------------------------------------------------------------------------------

void PlayerData::Start() { PrepareDataStore(true); }

void PlayerData::OnApplicationPause(bool paused) {
  // A mobile system may end a paused app without telling it, so this can be the last chance to
  // save.
  if (paused) Save();
}

void PlayerData::OnApplicationQuit() { Save(); }

// Properties -------------------------------------------------------------------------------------

bool PlayerData::musicActive() { return P::GetBool(KEY_MUSIC_ACTIVE); }
void PlayerData::setMusicActive(bool value) {
  P::SetBool(KEY_MUSIC_ACTIVE, value);
  Save();
}
bool PlayerData::sfxActive() { return P::GetBool(KEY_SFX_ACTIVE); }
void PlayerData::setSfxActive(bool value) {
  P::SetBool(KEY_SFX_ACTIVE, value);
  Save();
}
std::int32_t PlayerData::musicTrack() { return P::GetInt(KEY_MUSIC_TRACK); }
void PlayerData::setMusicTrack(std::int32_t value) {
  P::SetInt(KEY_MUSIC_TRACK, value);
  Save();
}

ZibboSet PlayerData::zibboSet() { return storedEnum<ZibboSet>(KEY_ZIBBO_SET).value_or(ZibboSet::Classic); }
void PlayerData::setZibboSet(ZibboSet value) {
  P::SetInt(KEY_ZIBBO_SET, toInt(value));
  Save();
}

DifficultyEnum PlayerData::difficulty() {
  // A first read stores the default through the setter and so triggers a Save.
  if (!P::HasKey(KEY_DIFICULTY)) setDifficulty(DifficultyEnum::Easy);
  return storedEnum<DifficultyEnum>(KEY_DIFICULTY).value_or(DifficultyEnum::Easy);
}
void PlayerData::setDifficulty(DifficultyEnum value) {
  P::SetInt(KEY_DIFICULTY, toInt(value));
  Save();
}

// A first read stores the remote default and, through the setter, refreshes the tutorial title. A
// stored number that is not a known scheme is left in place, and the remote default is returned
// for that call.
Controls PlayerData::controlScheme() {
  auto remoteDefault = [] {
    return RemoteConfigSettings::DefaultAimThenTap() ? Controls::TAP_AND_DRAG : Controls::ONE_TAP;
  };
  if (!P::HasKey(KEY_CONTROLS)) setControlScheme(remoteDefault());
  if (const auto stored = storedEnum<Controls>(KEY_CONTROLS)) return *stored;
  return remoteDefault();
}
void PlayerData::setControlScheme(Controls value) {
  P::SetInt(KEY_CONTROLS, toInt(value));
  Save();
  StoryQuest::Instance().UpdateTutorialAimTitle();
}

bool PlayerData::LaserAimDisabledByUser() { return P::GetBool(KEY_LASER_AIM_DISABLED_BY_USER); }
// Stored without a Save; it reaches the disk with the next one, for example on pause.
void PlayerData::setLaserAimDisabledByUser(bool value) { P::SetBool(KEY_LASER_AIM_DISABLED_BY_USER, value); }
bool PlayerData::LaserAimAwarded() { return P::GetBool(KEY_LASER_AIM_AWARDED); }
void PlayerData::setLaserAimAwarded(bool value) { P::SetBool(KEY_LASER_AIM_AWARDED, value); }

ENavButtonType PlayerData::LastMenuPage() {
  if (!P::HasKey(KEY_LAST_MENU_PAGE)) return ENavButtonType::Home;
  return enumFromInt<ENavButtonType>(P::GetInt(KEY_LAST_MENU_PAGE)).value_or(ENavButtonType::Home);
}
void PlayerData::setLastMenuPage(ENavButtonType value) { P::SetInt(KEY_LAST_MENU_PAGE, toInt(value)); }

bool PlayerData::UsingStoryQuestMode() { return boolWrittenBack(KEY_STORY_QUEST_MODE, false); }
void PlayerData::setUsingStoryQuestMode(bool value) { P::SetBool(KEY_STORY_QUEST_MODE, value); }

std::int32_t PlayerData::StoryQuestLevel() { return P::GetInt(KEY_STORY_QUEST_LVL); }
void PlayerData::setStoryQuestLevel(std::int32_t value) {
  P::SetInt(KEY_STORY_QUEST_LVL, value);
  // A level won is progress the player must not lose to a crash.
  Save();
}

// A result of -2 means that no index is stored; the key is not created by reading.
std::int32_t PlayerData::LastCinematicIndexPlayed() {
  return P::HasKey(KEY_LAST_CINE_IDX_PLAYED) ? P::GetInt(KEY_LAST_CINE_IDX_PLAYED) : -2;
}
void PlayerData::setLastCinematicIndexPlayed(std::int32_t value) { P::SetInt(KEY_LAST_CINE_IDX_PLAYED, value); }

bool PlayerData::BoostersIsUnlocked() { return boolWrittenBack(KEY_BOOSTERS_IS_UNLOCKED, false); }
// Analytics is told on each call with true, even if the boosters were unlocked before, so callers
// should set it once, on the change. The three unlocks below work the same way.
void PlayerData::setBoostersIsUnlocked(bool value) {
  P::SetBool(KEY_BOOSTERS_IS_UNLOCKED, value);
  if (value) AnalyticsComponent::BoostersUnlocked();
}
bool PlayerData::ClassicIsUnlocked() { return boolWrittenBack(KEY_CLASSIC_IS_UNLOCKED, false); }
void PlayerData::setClassicIsUnlocked(bool value) {
  P::SetBool(KEY_CLASSIC_IS_UNLOCKED, value);
  if (value) AnalyticsComponent::ClassicUnlocked();
}
bool PlayerData::TimeAttackIsUnlocked() { return boolWrittenBack(KEY_TIME_ATTACK_IS_UNLOCKED, false); }
void PlayerData::setTimeAttackIsUnlocked(bool value) {
  P::SetBool(KEY_TIME_ATTACK_IS_UNLOCKED, value);
  if (value) AnalyticsComponent::TimeAttackUnlocked();
}
bool PlayerData::GotdIsUnlocked() { return boolWrittenBack(KEY_GOTD_ATTACK_IS_UNLOCKED, false); }
void PlayerData::setGotdIsUnlocked(bool value) {
  P::SetBool(KEY_GOTD_ATTACK_IS_UNLOCKED, value);
  if (value) AnalyticsComponent::GotdUnlocked();
}

bool PlayerData::startedTutorial() { return boolWrittenBack(KEY_STARTED_TUTORIAL, false); }
void PlayerData::setStartedTutorial(bool value) { P::SetBool(KEY_STARTED_TUTORIAL, value); }
bool PlayerData::noGameplayManagerArray() { return boolWrittenBack(KEY_NO_GAMEPLAY_MANAGER_ARRAY, false); }
void PlayerData::setNoGameplayManagerArray(bool value) { P::SetBool(KEY_NO_GAMEPLAY_MANAGER_ARRAY, value); }
bool PlayerData::ShowPopupSaveGameDialog() { return P::GetBool(KEY_SHOW_POPUP_SAVE_GAME_DIALOG); }
void PlayerData::setShowPopupSaveGameDialog(bool value) { P::SetBool(KEY_SHOW_POPUP_SAVE_GAME_DIALOG, value); }
std::string PlayerData::Version() { return P::GetString(KEY_ZIBBO_VERSION); }
void PlayerData::setVersion(std::string_view value) { P::SetString(KEY_ZIBBO_VERSION, value); }

bool PlayerData::firstTimeInstructionShown() { return P::GetBool(KEY_FIRST_TIME_INSTRUCTION); }
void PlayerData::setFirstTimeInstructionShown(bool value) {
  P::SetBool(KEY_FIRST_TIME_INSTRUCTION, value);
  Save();
}
bool PlayerData::firstTimeTapToFireShown() { return P::GetBool(KEY_FIRST_TIME_TAP_TO_FIRE); }
void PlayerData::setFirstTimeTapToFireShown(bool value) {
  P::SetBool(KEY_FIRST_TIME_TAP_TO_FIRE, value);
  Save();
}
bool PlayerData::firstTimeHowToPauseShown() { return P::GetBool(KEY_FIRST_TIME_HOW_TO_PAUSE); }
void PlayerData::setFirstTimeHowToPauseShown(bool value) {
  P::SetBool(KEY_FIRST_TIME_HOW_TO_PAUSE, value);
  Save();
}

// Until a count is stored the remote maximum is returned, so a new player is full and follows
// changes of that maximum.
std::int32_t PlayerData::NumberOfLives() {
  return P::HasKey(KEY_NUM_OF_LIVES) ? P::GetInt(KEY_NUM_OF_LIVES) : RemoteConfigSettings::MaxLives();
}
void PlayerData::setNumberOfLives(std::int32_t value) { P::SetInt(KEY_NUM_OF_LIVES, value); }
bool PlayerData::UnlimitedLifeForTimeEnabled() { return P::GetBool(KEY_UNLIMITED_LIFE_FOR_TIME_ENABLED); }
void PlayerData::setUnlimitedLifeForTimeEnabled(bool value) { P::SetBool(KEY_UNLIMITED_LIFE_FOR_TIME_ENABLED, value); }
// Without a stored end the period ends now, so LifeMechanism sees about zero time left.
DateTime PlayerData::EndOfUnlimitedLifeDateTime() {
  return P::HasKey(KEY_END_OF_UNLIMITED_LIFE_DATE) ? P::GetDateTime(KEY_END_OF_UNLIMITED_LIFE_DATE) : utcNow();
}
void PlayerData::setEndOfUnlimitedLifeDateTime(DateTime value) {
  P::SetDateTime(KEY_END_OF_UNLIMITED_LIFE_DATE, value);
}
// Without a stored start the wait begins now, so no lives are awarded for time before it.
DateTime PlayerData::StartWaitForLifeDateTime() {
  return P::HasKey(KEY_START_WAIT_FOR_LIFE_DATE) ? P::GetDateTime(KEY_START_WAIT_FOR_LIFE_DATE) : utcNow();
}
void PlayerData::setStartWaitForLifeDateTime(DateTime value) { P::SetDateTime(KEY_START_WAIT_FOR_LIFE_DATE, value); }

// This and the goodie balances below are plain reads and writes. The floor, the cap, the events
// and the Save belong to GameInventory, so changing a balance directly skips them.
std::int32_t PlayerData::CoinBalance() { return P::GetInt(KEY_VC_BALANCE); }
void PlayerData::setCoinBalance(std::int32_t value) { P::SetInt(KEY_VC_BALANCE, value); }
std::int32_t PlayerData::BombBalance() { return P::GetInt(KEY_BOMB); }
void PlayerData::setBombBalance(std::int32_t value) { P::SetInt(KEY_BOMB, value); }
std::int32_t PlayerData::WildcardBalance() { return P::GetInt(KEY_WILDCARD); }
void PlayerData::setWildcardBalance(std::int32_t value) { P::SetInt(KEY_WILDCARD, value); }
std::int32_t PlayerData::JokerBalance() { return P::GetInt(KEY_JOKER); }
void PlayerData::setJokerBalance(std::int32_t value) { P::SetInt(KEY_JOKER, value); }
std::int32_t PlayerData::DangerBarBalance() { return P::GetInt(KEY_DANGER_BAR); }
void PlayerData::setDangerBarBalance(std::int32_t value) { P::SetInt(KEY_DANGER_BAR, value); }
std::int32_t PlayerData::PushRoofBalance() { return P::GetInt(KEY_PUSH_ROOF); }
void PlayerData::setPushRoofBalance(std::int32_t value) { P::SetInt(KEY_PUSH_ROOF, value); }
std::int32_t PlayerData::BombBoosterBalance() { return P::GetInt(KEY_BOMB_BOOSTER); }
void PlayerData::setBombBoosterBalance(std::int32_t value) { P::SetInt(KEY_BOMB_BOOSTER, value); }
std::int32_t PlayerData::WildcardBoosterBalance() { return P::GetInt(KEY_WILDCARD_BOOSTER); }
void PlayerData::setWildcardBoosterBalance(std::int32_t value) { P::SetInt(KEY_WILDCARD_BOOSTER, value); }
std::int32_t PlayerData::JokerBoosterBalance() { return P::GetInt(KEY_JOKER_BOOSTER); }
void PlayerData::setJokerBoosterBalance(std::int32_t value) { P::SetInt(KEY_JOKER_BOOSTER, value); }

// Interstitial limits are held as dates and as game counts under separate keys, and setting one
// leaves the others unchanged.
DateTime PlayerData::interstitialTimeToResetConstraints() {
  return P::GetDateTime(KEY_INTERSTITIAL_TIME_TO_RESET_CONSTRAINTS_DATE);
}
void PlayerData::setInterstitialTimeToResetConstraints(DateTime value) {
  P::SetDateTime(KEY_INTERSTITIAL_TIME_TO_RESET_CONSTRAINTS_DATE, value);
}
DateTime PlayerData::interstitialDateToBlockUntil() {
  return P::GetDateTime(KEY_INTERSTITIAL_DATE_TO_BLOCK_UNTIL_DATE);
}
void PlayerData::setInterstitialDateToBlockUntil(DateTime value) {
  P::SetDateTime(KEY_INTERSTITIAL_DATE_TO_BLOCK_UNTIL_DATE, value);
}
std::int64_t PlayerData::interstitialNumberOfGamesToResetConstraints() {
  return P::GetLong(KEY_INTERSTITIAL_NUMBER_OF_GAMES_TO_RESET_CONSTRAINTS);
}
void PlayerData::setInterstitialNumberOfGamesToResetConstraints(std::int64_t value) {
  P::SetLong(KEY_INTERSTITIAL_NUMBER_OF_GAMES_TO_RESET_CONSTRAINTS, value);
}
std::int64_t PlayerData::interstitialNumberOfGamesToBlockUntil() {
  return P::GetLong(KEY_INTERSTITIAL_NUMBER_OF_GAMES_TO_BLOCK_UNTIL);
}
void PlayerData::setInterstitialNumberOfGamesToBlockUntil(std::int64_t value) {
  P::SetLong(KEY_INTERSTITIAL_NUMBER_OF_GAMES_TO_BLOCK_UNTIL, value);
}
bool PlayerData::interstitialEnabled() { return P::GetBool(KEY_INTERSTITIAL_ENABLED); }
void PlayerData::setInterstitialEnabled(bool value) { P::SetBool(KEY_INTERSTITIAL_ENABLED, value); }
DateTime PlayerData::rewardedVideoTimeToResetConstraints() {
  return P::GetDateTime(KEY_REWARDED_VIDEO_TIME_TO_RESET_CONSTRAINTS_DATE);
}
void PlayerData::setRewardedVideoTimeToResetConstraints(DateTime value) {
  P::SetDateTime(KEY_REWARDED_VIDEO_TIME_TO_RESET_CONSTRAINTS_DATE, value);
}
DateTime PlayerData::rewardedVideoDateToBlockUntil() {
  return P::GetDateTime(KEY_REWARDED_VIDEO_DATE_TO_BLOCK_UNTIL_DATE);
}
void PlayerData::setRewardedVideoDateToBlockUntil(DateTime value) {
  P::SetDateTime(KEY_REWARDED_VIDEO_DATE_TO_BLOCK_UNTIL_DATE, value);
}
std::int64_t PlayerData::rewardedVideoNumberOfGamesToResetConstraints() {
  return P::GetLong(KEY_REWARDED_VIDEO_NUMBER_OF_GAMES_TO_RESET_CONSTRAINTS);
}
void PlayerData::setRewardedVideoNumberOfGamesToResetConstraints(std::int64_t value) {
  P::SetLong(KEY_REWARDED_VIDEO_NUMBER_OF_GAMES_TO_RESET_CONSTRAINTS, value);
}
std::int64_t PlayerData::rewardedVideoNumberOfGamesToBlockUntil() {
  return P::GetLong(KEY_REWARDED_VIDEO_NUMBER_OF_GAMES_TO_BLOCK_UNTIL);
}
void PlayerData::setRewardedVideoNumberOfGamesToBlockUntil(std::int64_t value) {
  P::SetLong(KEY_REWARDED_VIDEO_NUMBER_OF_GAMES_TO_BLOCK_UNTIL, value);
}
bool PlayerData::rewardedVideoEnabled() { return P::GetBool(KEY_REWARDED_VIDEO_ENABLED); }
void PlayerData::setRewardedVideoEnabled(bool value) { P::SetBool(KEY_REWARDED_VIDEO_ENABLED, value); }
std::int32_t PlayerData::RewardVideoCount() { return P::GetInt(KEY_REWARD_VIDEO_COUNT); }
void PlayerData::setRewardVideoCount(std::int32_t value) { P::SetInt(KEY_REWARD_VIDEO_COUNT, value); }
DateTime PlayerData::LastRewardVideoSuccessDate() { return P::GetDateTime(KEY_LAST_REWARD_VIDEO_SUCCESS_DATE); }
void PlayerData::setLastRewardVideoSuccessDate(DateTime value) {
  P::SetDateTime(KEY_LAST_REWARD_VIDEO_SUCCESS_DATE, value);
}

std::int64_t PlayerData::ReviveOfferNumberOfGameLoseToBlockUntil() {
  return P::GetLong(KEY_REVIVE_OFFER_NUM_OF_GAME_LOSE_TO_BLOCK_UNTIL);
}
// Negative counts are stored as 0, so -3 reads back as 0.
void PlayerData::setReviveOfferNumberOfGameLoseToBlockUntil(std::int64_t value) {
  P::SetLong(KEY_REVIVE_OFFER_NUM_OF_GAME_LOSE_TO_BLOCK_UNTIL, std::max<std::int64_t>(0, value));
}
// The remote value is used until a count is stored and is not written back, so remote changes
// still take effect for such players.
std::int64_t PlayerData::ReviveNumberOfFreeB4Paid() {
  return P::HasKey(KEY_REVIVE_NUM_OF_FREE_B4_PAID) ? P::GetLong(KEY_REVIVE_NUM_OF_FREE_B4_PAID)
                                                   : RemoteConfigSettings::ReviveNumberOfFreeB4Paid();
}
void PlayerData::setReviveNumberOfFreeB4Paid(std::int64_t value) { P::SetLong(KEY_REVIVE_NUM_OF_FREE_B4_PAID, value); }
std::int64_t PlayerData::ReviveNumberOfPaidAfterFree() {
  return P::HasKey(KEY_REVIVE_NUM_OF_PAID_AFTER_FREE) ? P::GetLong(KEY_REVIVE_NUM_OF_PAID_AFTER_FREE)
                                                      : RemoteConfigSettings::ReviveNumberOfPaidAfterFree();
}
void PlayerData::setReviveNumberOfPaidAfterFree(std::int64_t value) {
  P::SetLong(KEY_REVIVE_NUM_OF_PAID_AFTER_FREE, value);
}

std::int64_t PlayerData::lastTimePlayed() { return P::GetLong(KEY_LAST_TIME_PLAYED); }
void PlayerData::setLastTimePlayed(std::int64_t value) { P::SetLong(KEY_LAST_TIME_PLAYED, value); }
// Without a stored count the answer is 1, which counts the current session as the first.
// ActiveDaysCount treats the current day likewise.
std::int32_t PlayerData::NumberOfSessions() {
  return P::HasKey(KEY_NUMBER_OF_SESSIONS) ? P::GetInt(KEY_NUMBER_OF_SESSIONS) : 1;
}
void PlayerData::setNumberOfSessions(std::int32_t value) { P::SetInt(KEY_NUMBER_OF_SESSIONS, value); }
std::int32_t PlayerData::ActiveDaysCount() {
  return P::HasKey(KEY_ACTIVE_DAYS_COUNT) ? P::GetInt(KEY_ACTIVE_DAYS_COUNT) : 1;
}
void PlayerData::setActiveDaysCount(std::int32_t value) { P::SetInt(KEY_ACTIVE_DAYS_COUNT, value); }
// Without a stored day, today's UTC date is returned, so a first run does not look like a change
// of day.
std::string PlayerData::LastActiveDateID() {
  return P::HasKey(KEY_LAST_ACTIVE_DATE_ID) ? P::GetString(KEY_LAST_ACTIVE_DATE_ID)
                                            : DailyGameLeaderboard::GetTodaysUTCDateAsString();
}
void PlayerData::setLastActiveDateID(std::string_view value) { P::SetString(KEY_LAST_ACTIVE_DATE_ID, value); }
std::string PlayerData::LastGameOfTheDayDateID() {
  return P::HasKey(KEY_LAST_GAME_OF_THE_DAY_DATE_ID) ? P::GetString(KEY_LAST_GAME_OF_THE_DAY_DATE_ID) : "00010101";
}
void PlayerData::setLastGameOfTheDayDateID(std::string_view value) {
  // Skips the write when nothing changes. Setting the fallback text while no id is stored is such
  // a case, so the key stays absent.
  if (value != LastGameOfTheDayDateID()) P::SetString(KEY_LAST_GAME_OF_THE_DAY_DATE_ID, value);
}
DateTime PlayerData::LastDailyRewardGranted() { return P::GetDateTime(KEY_LAST_DAILY_REWARD_GRANTED); }
void PlayerData::setLastDailyRewardGranted(DateTime value) { P::SetDateTime(KEY_LAST_DAILY_REWARD_GRANTED, value); }

std::string PlayerData::CloudAuthUserId() { return P::GetString(KEY_CLOUD_AUTH_USER_ID); }
void PlayerData::setCloudAuthUserId(std::string_view value) { P::SetString(KEY_CLOUD_AUTH_USER_ID, value); }
std::string PlayerData::SocialID() { return P::GetString(KEY_SOCIAL_ID); }
// Changes the store alone; the copy in GameStateManager was taken during preparation and has to be
// updated separately. The username below follows the same rule.
void PlayerData::setSocialID(std::string_view value) { P::SetString(KEY_SOCIAL_ID, value); }
std::string PlayerData::SocialUsername() { return P::GetString(KEY_USERNAME); }
void PlayerData::setSocialUsername(std::string_view value) { P::SetString(KEY_USERNAME, value); }

DateTime PlayerData::LastRateUsFlowDate() { return P::GetDateTime(KEY_LAST_RATE_US_FLOW_DATE); }
void PlayerData::setLastRateUsFlowDate(DateTime value) { P::SetDateTime(KEY_LAST_RATE_US_FLOW_DATE, value); }
DateTime PlayerData::LastCrossSellDate() { return P::GetDateTime(KEY_LAST_CROSS_SELL_DATE); }
void PlayerData::setLastCrossSellDate(DateTime value) { P::SetDateTime(KEY_LAST_CROSS_SELL_DATE, value); }
bool PlayerData::CrossSellClicked() { return P::GetBool(KEY_CROSS_SELL_CLICKED); }
void PlayerData::setCrossSellClicked(bool value) { P::SetBool(KEY_CROSS_SELL_CLICKED, value); }

bool PlayerData::AcceptedPrivacyPolicy() { return P::GetBool(KEY_ACCEPTED_PRIVACY_POLICY); }
// The acceptance and its date are separate keys, so both setters are needed to record a full
// acceptance.
void PlayerData::setAcceptedPrivacyPolicy(bool value) { P::SetBool(KEY_ACCEPTED_PRIVACY_POLICY, value); }
DateTime PlayerData::LastPrivacyPolicyAcceptedDate() { return P::GetDateTime(KEY_LAST_PRIVACY_POLICY_ACCEPTED_DATE); }
void PlayerData::setLastPrivacyPolicyAcceptedDate(DateTime value) {
  P::SetDateTime(KEY_LAST_PRIVACY_POLICY_ACCEPTED_DATE, value);
}

std::string PlayerData::fcmToken() { return P::GetString(KEY_FCM_TOKEN); }
void PlayerData::setFcmToken(std::string_view value) { P::SetString(KEY_FCM_TOKEN, value); }
// Messaging counts as activated until it is switched off, and the first read stores that default.
// The prompt flag below starts as false.
bool PlayerData::FcmActivated() { return boolWrittenBack(KEY_FCM_ACTIVED, true); }
void PlayerData::setFcmActivated(bool value) { P::SetBool(KEY_FCM_ACTIVED, value); }
bool PlayerData::UserPromptedToActivateFcm() { return boolWrittenBack(KEY_USR_PROMPTED_ABOUT_FCM, false); }
void PlayerData::setUserPromptedToActivateFcm(bool value) { P::SetBool(KEY_USR_PROMPTED_ABOUT_FCM, value); }

// A prediction and its opposite are stored as independent flags. Setting one does not clear the
// other, and both can be false, so callers must keep each pair consistent.
bool PlayerData::PredictChurn() { return P::GetBool(KEY_PREDICT_CHURN); }
void PlayerData::setPredictChurn(bool value) { P::SetBool(KEY_PREDICT_CHURN, value); }
bool PlayerData::PredictNotChurn() { return P::GetBool(KEY_PREDICT_NOT_CHURN); }
void PlayerData::setPredictNotChurn(bool value) { P::SetBool(KEY_PREDICT_NOT_CHURN, value); }
bool PlayerData::PredictSpend() { return P::GetBool(KEY_PREDICT_SPEND); }
void PlayerData::setPredictSpend(bool value) { P::SetBool(KEY_PREDICT_SPEND, value); }
bool PlayerData::PredictNotSpend() { return P::GetBool(KEY_PREDICT_NOT_SPEND); }
void PlayerData::setPredictNotSpend(bool value) { P::SetBool(KEY_PREDICT_NOT_SPEND, value); }
bool PlayerData::PredictWillMakeIAP() { return P::GetBool(KEY_PREDICT_WILL_MAKE_IAP); }
void PlayerData::setPredictWillMakeIAP(bool value) { P::SetBool(KEY_PREDICT_WILL_MAKE_IAP, value); }
bool PlayerData::PredictNotWillMakeIAP() { return P::GetBool(KEY_PREDICT_NOT_WILL_MAKE_IAP); }
void PlayerData::setPredictNotWillMakeIAP(bool value) { P::SetBool(KEY_PREDICT_NOT_WILL_MAKE_IAP, value); }
bool PlayerData::PredictWatchRVToEnd() { return P::GetBool(KEY_PREDICT_WATCH_RV_TO_END); }
void PlayerData::setPredictWatchRVToEnd(bool value) { P::SetBool(KEY_PREDICT_WATCH_RV_TO_END, value); }
bool PlayerData::PredictNotWatchRVToEnd() { return P::GetBool(KEY_PREDICT_NOT_WATCH_RV_TO_END); }
void PlayerData::setPredictNotWatchRVToEnd(bool value) { P::SetBool(KEY_PREDICT_NOT_WATCH_RV_TO_END, value); }

}  // namespace zibbo
