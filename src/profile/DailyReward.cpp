/*
 * Draws a weighted random reward and grants it through the bonus panel. Start builds two tables,
 * one with a refill of lives and one without, and wires the button; a press picks the table by
 * whether the lives are full, draws an item, records the grant's date and passes the item to
 * VRXUtils as a bonus pack. The saved date is what shouldShowDailyRewardButton later compares with
 * the present UTC day.
 */
#include "profile/DailyReward.h"

#include <array>
#include <optional>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "frontend/menu/MainController.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/VRXUtils.h"
#include "profile/GameInventory.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "ui/UiButton.h"

namespace zibbo {

namespace {

using GI = GameInventory;

// The rewards in table order with their weights; a goodie not introduced yet stays out.
struct Row {
  std::string_view item;
  std::int32_t weight;
  // Points to the count that tells whether the goodie is known yet; a negative count keeps the row
  // out, while 0 lets it in.
  std::int32_t (StoryQuest::*introduced)() const;  // none: always entered
};

constexpr std::array<Row, 10> kRows{{
    {GI::VIRTUAL_ITEM_STONE_BOOSTER, 100, nullptr},
    {GI::VIRTUAL_ITEM_ROWBUILDER_BOOSTER, 100, nullptr},
    {GI::VIRTUAL_ITEM_WILDCARD_BOOSTER, 100, nullptr},
    {GI::VIRTUAL_ITEM_TIMED_UNLIMITED_PLAY, 10, nullptr},
    {GI::VIRTUAL_CURRENCY_COIN, 10, nullptr},
    {GI::VIRTUAL_ITEM_STONE, 100, &StoryQuest::GetClassicStoneCount},
    {GI::VIRTUAL_ITEM_WILDCARD, 100, &StoryQuest::GetClassicWildcardCount},
    {GI::VIRTUAL_ITEM_ROWBUILDER, 100, &StoryQuest::GetClassicRowBuilderCount},
    {GI::VIRTUAL_ITEM_DANGERBAR, 50, &StoryQuest::GetDangerBarCount},
    {GI::VIRTUAL_ITEM_PUSHROOF, 50, &StoryQuest::GetPushRoofCount},
}};
// Kept apart from kRows because only one of the two tables has the refill.
constexpr std::int32_t kLivesWeight = 50;

// Item names to the bonus keys (storage names) they are granted under.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kBonusKeys{{
    {GI::VIRTUAL_CURRENCY_COIN, "coins"},
    {GI::VIRTUAL_LIVES, "lives"},
    {GI::VIRTUAL_ITEM_TIMED_UNLIMITED_PLAY, "unlimited_lives"},
    {GI::VIRTUAL_ITEM_STONE, "bomb"},
    {GI::VIRTUAL_ITEM_ROWBUILDER, "joker"},
    {GI::VIRTUAL_ITEM_WILDCARD, "wildcard"},
    {GI::VIRTUAL_ITEM_DANGERBAR, "danger_bar"},
    {GI::VIRTUAL_ITEM_PUSHROOF, "push_roof"},
    {GI::VIRTUAL_ITEM_STONE_BOOSTER, "bomb_booster"},
    {GI::VIRTUAL_ITEM_ROWBUILDER_BOOSTER, "joker_booster"},
    {GI::VIRTUAL_ITEM_WILDCARD_BOOSTER, "wildcard_booster"},
}};

std::int32_t total(const DailyReward::Table& table) {
  std::int32_t sum = 0;
  for (const auto& entry : table) sum += entry.Weight;
  return sum;
}

}  // namespace

// Can be called again, as it starts from an empty table. With all goodies introduced the weights
// sum to 720, and to 770 with the refill, which then comes up in 50 of 770 draws.
void DailyReward::buildTables() {
  StoryQuest& quest = StoryQuest::Instance();
  dailyBonusWeightsWithoutFillLives.clear();
  for (const Row& row : kRows)
    if (!row.introduced || (quest.*row.introduced)() >= 0)
      dailyBonusWeightsWithoutFillLives.emplace_back(std::string(row.item), row.weight);
  dailyBonusWeights = dailyBonusWeightsWithoutFillLives;
  dailyBonusWeights.emplace_back(std::string(GI::VIRTUAL_LIVES), kLivesWeight);
  // The totals must be renewed together with the tables, since they bound the random number that
  // Draw gets.
  weightTotal = total(dailyBonusWeights);
  weightTotalWithoutFillLives = total(dailyBonusWeightsWithoutFillLives);
}

void DailyReward::Start() {
  buildTables();
  // Both callbacks hold a handle instead of a bare pointer, so a component destroyed in the
  // meantime is simply passed over.
  MainController::RunAfterFirstFrames(mainController.get(), *this, [self = Ref<DailyReward>(this)] {
    DailyReward* reward = self.get();
    UiButton* button = reward ? reward->dailyRewardButton.get() : nullptr;
    if (!button) return;
    button->onClick().AddListener([self] {
      if (DailyReward* r = self.get()) r->ShowDailyReward();
    });
  });
}

bool DailyReward::shouldShowDailyRewardButton() const {
  if (!PlayerData::BoostersIsUnlocked()) return false;
  // The saved grant reads back without its kind; its ticks are UTC, so its date part is the
  // UTC day as it stands.
  const DateTime lastGrantDay = PlayerData::LastDailyRewardGranted().date();
  const DateTime today = Services::get<Clock>().utcNow().date();
  // Whole days are compared, not 24 hours: a grant at 23:50 UTC allows the next one at 00:00. If
  // the clock is set back before the saved day, the button stays away.
  return today.ticks() > lastGrantDay.ticks();
}

void DailyReward::ShowDailyRewardButton(bool show) {
  if (UiButton* button = dailyRewardButton.get()) button->gameObject().SetActive(show);
  // Counted at each call with true, even if the button was already visible or is not set.
  if (show) AnalyticsComponent::DailyRewardButtonImpresion();
}

std::int32_t DailyReward::RandomDraw(std::int32_t totalWeight) {
  return Services::get<RandomSource>().rangeInt(0, totalWeight);
}

// With the first weights 100, 100, 100 and 10, r = 299 gives the third entry (300 > 299) and r =
// 300 the fourth (310 > 300). The table must not be empty, and the returned reference lives only
// as long as the table stays unchanged.
const std::string& DailyReward::Draw(const Table& table, std::int32_t r) {
  std::int32_t running = 0;
  for (const auto& entry : table) {
    running += entry.Weight;
    if (running > r) return entry.Item;
  }
  return table.back().Item;
}

// The unit depends on the item: coins, lives up to the configured maximum, seconds of unlimited
// play, or one piece of anything else.
std::int32_t DailyReward::AmountOf(std::string_view item) {
  if (item == GI::VIRTUAL_CURRENCY_COIN) return kCoins;
  if (item == GI::VIRTUAL_LIVES) return RemoteConfigSettings::MaxLives();
  if (item == GI::VIRTUAL_ITEM_TIMED_UNLIMITED_PLAY) return kUnlimitedLivesSeconds;
  return 1;
}

std::string_view DailyReward::BonusKeyOf(std::string_view item) {
  for (const auto& [name, key] : kBonusKeys)
    if (name == item) return key;
  return {};
}

void DailyReward::ShowDailyReward() {
  auto* panel = bonusCongrats.get();
  // Checked before anything is recorded, so a missing panel does not use up the day's reward.
  if (!panel) {
    log::warning("DailyReward: no bonus panel in the scene; nothing is granted");
    return;
  }
  LifeMechanism* lives = LifeMechanism::Instance();
  // Without a LifeMechanism the lives count as not full, and the refill can be drawn.
  const bool full = lives && lives->IsLifeFull();
  const Table& table = full ? dailyBonusWeightsWithoutFillLives : dailyBonusWeights;
  const std::int32_t tableTotal = full ? weightTotalWithoutFillLives : weightTotal;
  // Guards Draw, which needs at least one entry, and also covers a press before the tables are
  // built.
  if (table.empty() || tableTotal <= 0) return;
  const std::string item = Draw(table, RandomDraw(tableTotal));
  const std::int32_t amount = AmountOf(item);
  // The day's grant and its date reach the disk together.
  PlayerData::SaveScope save;
  // This method does not check the day itself; recording the date and hiding the button are what
  // hold back a second grant.
  PlayerData::setLastDailyRewardGranted(Services::get<Clock>().utcNow());
  ShowDailyRewardButton(false);
  AnalyticsComponent::GrantDailyReward(item, amount);
  // The grant travels as link parameters, so the amount is written as text: 20 coins become
  // "coins" = "20".
  LinkParameters bonus{{std::string(VRXUtils::PARAM_SHOW_MESSAGE), "1"},
                       {std::string(VRXUtils::MESSAGE_TITLE_KEY), std::string(kTitle)},
                       {std::string(VRXUtils::MESSAGE_DESCRIPTION_KEY), std::string(kDescription)},
                       {std::string(BonusKeyOf(item)), std::to_string(amount)}};
  VRXUtils::GrantBonusPack(&bonus, panel, nullptr);
}

}  // namespace zibbo
