/*
 * Fills a map with named counters and adds gains to them, telling listeners after each accepted
 * one.
 */
#include "profile/Stat.h"

namespace zibbo {

void Stat::init(std::map<std::string, Stat, std::less<>>& stats) {
#define ZIBBO_STAT_ADD(name, value) stats[std::string(enumName(StatType::name))] = Stat();
  STAT_TYPE_LIST(ZIBBO_STAT_ADD)
#undef ZIBBO_STAT_ADD
}

void Stat::increase(float amount) {
  // Written as a negated test so that NaN is refused too; once added, it would stay in both sums.
  if (!(amount >= 0.0f)) return;
  totalValue += amount;
  currentGameValue += amount;
  onIncreased.raise(totalValue);
}

}  // namespace zibbo
