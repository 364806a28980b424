#include "online/VRXUtils.h"

#include "core/Clock.h"
#include "core/DateIds.h"
#include "core/Services.h"

namespace zibbo {

std::int32_t VRXUtils::GetDateAsDateID(DateTime date) { return DateIds::getDateAsDateID(date); }

std::int32_t VRXUtils::GetTodaysDateAsDateID() { return DateIds::getTodaysDateAsDateID(Services::get<Clock>()); }

}  // namespace zibbo
