#pragma once
// The daily reward of the Home page: once per UTC day, for a player whose boosters are
// unlocked, its button draws one reward from a weighted table (boosters, goodies, coins, an
// unlimited-lives period or a refill of lives) and grants it on the congratulation panel.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/WeightedItem.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class MainController;
class UiButton;
class bonusCongrats;

class DailyReward : public Component {
 public:
  using Table = std::vector<WeightedItem<std::string>>;

  static constexpr std::string_view kTitle = "Daily Reward";
  static constexpr std::string_view kDescription = "Come back every day to get a reward!";
  static constexpr std::int32_t kUnlimitedLivesSeconds = 7200;
  static constexpr std::int32_t kCoins = 20;

  bool shouldShowDailyRewardButton() const;
  void ShowDailyRewardButton(bool show);
  void ShowDailyReward();

  // Builds the tables, then wires the button a few frames later.
  void Start() override;
  // The two tables as the story quest's goodies stand now.
  void buildTables();

  // The entry whose running weight first exceeds r (0 <= r < the table's total).
  static const std::string& Draw(const Table& table, std::int32_t r);
  // What the item grants, and under which key of the bonus.
  static std::int32_t AmountOf(std::string_view item);
  static std::string_view BonusKeyOf(std::string_view item);

  Ref<UiButton> dailyRewardButton;
  Ref<zibbo::bonusCongrats> bonusCongrats;
  Ref<MainController> mainController;

  Table dailyBonusWeights;
  std::int32_t weightTotal = 0;
  Table dailyBonusWeightsWithoutFillLives;
  std::int32_t weightTotalWithoutFillLives = 0;

 protected:
  // A draw from the engine's unseeded source: 0 <= r < total.
  virtual std::int32_t RandomDraw(std::int32_t total);
};

}  // namespace zibbo
