/*
 * Changes coin and goodie balances that are stored by PlayerData, and sells packs described in a
 * JSON catalogue. A change follows one path: the new value is computed in 64 bits and clamped,
 * written through a PlayerData setter, announced to the event handlers, reported to analytics and
 * then saved. Goodie names lead to their getter and setter through a table, while the catalogue,
 * parsed on first use and kept in memory, decides which names and packs exist. A purchase combines
 * both changes under one save scope.
 */
#include "profile/GameInventory.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "core/Log.h"
#include "core/Services.h"
#include "core/data/Data.h"
#include "online/AnalyticsComponent.h"
#include "profile/PlayerData.h"
#include "store/PlayerPrefsEx.h"

namespace zibbo {

namespace {

// Empty until the catalogue is first parsed; loadProductList relies on this to know when to call
// initialize.
std::optional<nlohmann::json>& root() {
  static std::optional<nlohmann::json> r;
  return r;
}

// After a reset the next lookup parses the catalogue again, so a reference obtained earlier from
// loadProductList must not be kept across it.
ResetHooks::Registrar resetGameInventory("GameInventory", [] {
  root().reset();
  GameInventory::onCurrencyBalanceChangedEvent.clear();
  GameInventory::onGoodsBalanceChangedEvent.clear();
});

// Ties a name, used both as the catalogue's product id and in the balance events, to the
// PlayerData functions behind it. The position in the table matters too, since give turns a
// GoodieTypes number into an index.
struct Balance {
  std::string_view storageName;
  std::int32_t (*get)();
  void (*set)(std::int32_t);
};

// In GoodieTypes order.
constexpr std::array<Balance, 8> kBalances = {{
    {"bomb", PlayerData::BombBalance, PlayerData::setBombBalance},
    {"wildcard", PlayerData::WildcardBalance, PlayerData::setWildcardBalance},
    {"joker", PlayerData::JokerBalance, PlayerData::setJokerBalance},
    {"danger_bar", PlayerData::DangerBarBalance, PlayerData::setDangerBarBalance},
    {"push_roof", PlayerData::PushRoofBalance, PlayerData::setPushRoofBalance},
    {"bomb_booster", PlayerData::BombBoosterBalance, PlayerData::setBombBoosterBalance},
    {"wildcard_booster", PlayerData::WildcardBoosterBalance, PlayerData::setWildcardBoosterBalance},
    {"joker_booster", PlayerData::JokerBoosterBalance, PlayerData::setJokerBoosterBalance},
}};

const Balance* findBalance(std::string_view storageName) {
  for (const auto& b : kBalances)
    if (b.storageName == storageName) return &b;
  return nullptr;
}

// A balance plus a change, kept inside what a balance can hold. A balance already above the
// cap (set by hand) is never lowered by a positive change.
std::int32_t addSaturated(std::int32_t balance, std::int64_t change) {
  // In 32 bits this could overflow. With a balance of 2147483640 and a change of 10 the sum is
  // 2147483650, above the cap, so 2147483646 is returned.
  const std::int64_t sum = static_cast<std::int64_t>(balance) + change;
  if (sum > GameInventory::kMaxBalance)
    return change >= 0 ? std::max(balance, GameInventory::kMaxBalance) : GameInventory::kMaxBalance;
  return static_cast<std::int32_t>(std::max<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min()));
}

const nlohmann::json* member(const nlohmann::json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

bool inCatalogue(std::string_view productId) {
  const auto* goods = member(GameInventory::loadProductList(), "virtualGoods");
  return goods && member(*goods, productId) != nullptr;
}

struct Pack {
  std::string productId;
  std::int32_t count = 0;
  std::int32_t price = 0;
};

std::optional<Pack> findPack(std::string_view packId) {
  const auto* packs = member(GameInventory::loadProductList(), "virtualGoodPacks");
  const auto* pack = packs ? member(*packs, packId) : nullptr;
  if (!pack) return std::nullopt;
  const auto* id = member(*pack, "virtualGoodProductId");
  const auto* count = member(*pack, "count");
  const auto* price = member(*pack, "price");
  // The range is tested in 64 bits before the narrowing below: 3000000000 is refused rather than
  // wrapped. Refusing negatives also lets buyVirtualGoodPack negate the price without overflow.
  auto isCount = [](const nlohmann::json* v) {
    return v && v->is_number_integer() && v->get<std::int64_t>() >= 0 &&
           v->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  };
  if (!id || !id->is_string() || !isCount(count) || !isCount(price)) {
    log::error("GameInventory: pack \"" + std::string(packId) + "\" of the catalogue is malformed");
    return std::nullopt;
  }
  return Pack{id->get<std::string>(), count->get<std::int32_t>(), price->get<std::int32_t>()};
}

}  // namespace

std::int32_t GameInventory::currencyBalance() { return PlayerData::CoinBalance(); }

void GameInventory::giveCurrency(std::int32_t amount) {
  // Spending 50 with 30 coins gives -20, stored as 0, while analytics still receives the requested
  // -50.
  const std::int32_t newBalance = std::max(0, addSaturated(PlayerData::CoinBalance(), amount));
  PlayerData::setCoinBalance(newBalance);
  if (onCurrencyBalanceChangedEvent.hasHandlers()) onCurrencyBalanceChangedEvent.raise(newBalance);
  AnalyticsComponent::CurencyChanged(amount, newBalance);
  PlayerData::Save();
}

bool GameInventory::give(std::string_view productId, std::int32_t count) {
  if (!inCatalogue(productId)) return false;
  const Balance* balance = findBalance(productId);
  if (!balance) {
    log::error("GameInventory: \"" + std::string(productId) + "\" is in the catalogue but has no balance");
    return false;
  }
  const std::int32_t newBalance = addSaturated(balance->get(), count);
  balance->set(newBalance);
  onGoodsBalanceChangedEvent.raise(std::string(productId), newBalance);
  AnalyticsComponent::GotVirtualGoodPack(productId, count, newBalance);
  PlayerData::Save();
  return true;
}

bool GameInventory::give(GoodieTypes goodieTypes, std::int32_t count) {
  const std::int32_t index = toInt(goodieTypes);
  if (index < 0 || index >= static_cast<std::int32_t>(kBalances.size())) return false;
  return give(kBalances[static_cast<std::size_t>(index)].storageName, count);
}

void GameInventory::take(std::string_view productId, std::int32_t count) {
  if (!PlayerPrefsEx::HasKey(productId)) return;
  const std::int32_t saved = getGoodieBalanceFromPlayerData(productId);
  // The count is widened before the minus sign because the lowest 32-bit value has no positive
  // counterpart. Taking 5 from 3 gives -2, stored as 0.
  const std::int32_t newBalance = std::max(0, addSaturated(saved, -static_cast<std::int64_t>(count)));
  updateGoodiesInPlayerData(productId, newBalance);
  onGoodsBalanceChangedEvent.raise(std::string(productId), newBalance);
  AnalyticsComponent::UsedGoodie(productId, count, newBalance);
  PlayerData::Save();
}

std::int32_t GameInventory::productBalance(std::string_view productId) {
  if (!inCatalogue(productId)) return 0;
  return getGoodieBalanceFromPlayerData(productId);
}

std::int32_t GameInventory::getGoodieBalanceFromPlayerData(std::string_view productId) {
  const Balance* balance = findBalance(productId);
  return balance ? balance->get() : 0;
}

// A bare write for known names, without clamping, event or save; take supplies those around it.
void GameInventory::updateGoodiesInPlayerData(std::string_view productId, std::int32_t count) {
  if (const Balance* balance = findBalance(productId)) balance->set(count);
}

// The catalogue ------------------------------------------------------------------------------------

void GameInventory::initialize(std::string_view) {
  const std::string_view text = data::get(CATALOGUE_FILE);
  nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    log::error("GameInventory: the built-in goods catalogue is missing or not a JSON object");
    // An empty object still counts as loaded, so lookups do not parse and log a broken catalogue
    // again; they simply find nothing.
    parsed = nlohmann::json::object();
  }
  root() = std::move(parsed);
}

const nlohmann::json& GameInventory::loadProductList() {
  if (!root()) initialize(CATALOGUE_FILE);
  return *root();
}

std::int32_t GameInventory::getVirtualProductPackPrice(std::string_view productId) {
  const auto pack = findPack(productId);
  return pack ? pack->price : 0;
}

// Exactly enough is enough: 100 coins buy a pack priced 100, 99 do not. An unknown or malformed
// pack is unaffordable, though its price reads as 0.
bool GameInventory::canAfford(std::string_view productId) {
  const auto pack = findPack(productId);
  return pack && static_cast<std::int64_t>(currencyBalance()) - pack->price >= 0;
}

bool GameInventory::buyVirtualGoodPack(std::string_view productId) {
  const auto pack = findPack(productId);
  if (!pack || !canAfford(productId)) return false;
  // Goodies and coins reach the disk together or not at all.
  PlayerData::SaveScope oneFlush;
  // Both calls ask for a save, but the scope above holds it back until the function returns.
  give(pack->productId, pack->count);
  giveCurrency(-pack->price);
  AnalyticsComponent::BuyVirtualGoodPack(pack->productId, pack->price);
  return true;
}

}  // namespace zibbo
