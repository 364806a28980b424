#pragma once
// The cloud backend's start: every cloud service hands its initialisation here, to run as
// soon as the backend is usable. The desktop backend is local and usable at once.
#include <functional>

namespace zibbo {

class CloudAppManager {
 public:
  // Runs the action now on the calling thread.
  static void InitializeCloudAsyncWorkaround(const std::function<void()>& action);

  CloudAppManager() = delete;
};

}  // namespace zibbo
