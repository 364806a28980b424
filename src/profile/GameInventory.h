#pragma once
// The single owner of the coin balance and the eight goodie balances, and of the built-in
// goods catalogue with its coin-priced packs. Every change of a balance comes through here:
// it applies the floors, saves and flushes, raises the balance event and reports analytics.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/Event.h"

namespace zibbo {

class GameInventory {
 public:
  // Item names, the daily reward's vocabulary; "stone", "row_builder" and the two booster
  // forms of them are not storage names.
  static constexpr std::string_view VIRTUAL_ITEM_STONE = "stone";
  static constexpr std::string_view VIRTUAL_ITEM_ROWBUILDER = "row_builder";
  static constexpr std::string_view VIRTUAL_ITEM_WILDCARD = "wildcard";
  static constexpr std::string_view VIRTUAL_ITEM_STONE_BOOSTER = "stone_booster";
  static constexpr std::string_view VIRTUAL_ITEM_ROWBUILDER_BOOSTER = "row_builder_booster";
  static constexpr std::string_view VIRTUAL_ITEM_WILDCARD_BOOSTER = "wildcard_booster";
  static constexpr std::string_view VIRTUAL_ITEM_DANGERBAR = "danger_bar";
  static constexpr std::string_view VIRTUAL_ITEM_PUSHROOF = "push_roof";
  static constexpr std::string_view VIRTUAL_CURRENCY_COIN = "coin";
  static constexpr std::string_view VIRTUAL_LIVES = "lives";
  static constexpr std::string_view VIRTUAL_ITEM_TIMED_UNLIMITED_PLAY = "unlimited_lives";

  // The built-in catalogue of data/.
  static constexpr std::string_view CATALOGUE_FILE = "goods.json";
  // The highest balance a change can make; the largest 32-bit value means unlimited in play.
  static constexpr std::int32_t kMaxBalance = 2147483646;

  // Raised after the new value has been saved: the coin balance; a storage name and its balance.
  static inline Event<std::int32_t> onCurrencyBalanceChangedEvent;
  static inline Event<std::string, std::int32_t> onGoodsBalanceChangedEvent;

  static std::int32_t currencyBalance();
  // Adds the amount (negative spends), never below 0.
  static void giveCurrency(std::int32_t amount);
  // Adds to a goodie of the catalogue, with no floor; false for any other name.
  static bool give(std::string_view productId, std::int32_t count);
  // false for a value outside the eight goodies.
  static bool give(GoodieTypes goodieTypes, std::int32_t count);
  // Subtracts, never below 0; nothing at all for a balance that was never saved.
  static void take(std::string_view productId, std::int32_t count);
  // 0 for a name outside the catalogue.
  static std::int32_t productBalance(std::string_view productId);
  static std::int32_t getGoodieBalanceFromPlayerData(std::string_view productId);
  static void updateGoodiesInPlayerData(std::string_view productId, std::int32_t count);

  // The catalogue -----------------------------------------------------------------------------
  // Parses the built-in catalogue again; the argument is not used.
  static void initialize(std::string_view jsonFileName);
  static const nlohmann::json& loadProductList();
  // 0 when the catalogue has no such pack.
  static std::int32_t getVirtualProductPackPrice(std::string_view productId);
  static bool canAfford(std::string_view productId);
  // Gives the pack's goodies, then takes its price, and flushes once at the end.
  static bool buyVirtualGoodPack(std::string_view productId);

  GameInventory() = delete;
};

}  // namespace zibbo
