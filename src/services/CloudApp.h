#pragma once
// The cloud backend's start: its default app, and the check that the device has what the
// backend needs. Completions reach the caller on the main thread, through the action queue,
// never inside the call that started them.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zibbo {

// What the dependency check reports; only Available lets the backend start.
enum class CloudDependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

std::string_view cloudDependencyStatusName(CloudDependencyStatus status);

// Raised when the backend cannot start on this device; the dependency check may repair that.
class CloudInitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The default app once obtained.
struct CloudAppHandle {
  std::string name;

  bool valid() const { return !name.empty(); }
};

class CloudApp {
 public:
  static constexpr std::string_view kDefaultAppName = "[DEFAULT]";

  virtual ~CloudApp() = default;

  // Throws CloudInitError when the backend cannot start here.
  virtual CloudAppHandle defaultApp() = 0;
  // Repairs what it can, then reports the status.
  virtual void checkAndFixDependenciesAsync(std::function<void(CloudDependencyStatus)> done) = 0;
};

}  // namespace zibbo
