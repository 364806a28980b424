/*
 * Hands start-up work straight back to the caller's thread; an empty function is skipped.
 */
#include "online/CloudAppManager.h"

namespace zibbo {

void CloudAppManager::InitializeCloudAsyncWorkaround(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace zibbo
