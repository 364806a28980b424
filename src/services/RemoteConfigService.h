#pragma once
// The remote-configuration service: typed defaults registered by the game, remote values
// fetched and activated in the background, and typed reads of the active values. Completion
// callbacks may run on the service's own thread; the caller moves them to the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "core/DateTime.h"

namespace zibbo {

// A built-in default: the alternative says its kind (32-bit, 64-bit, bool, text).
using RemoteConfigValue = std::variant<std::int32_t, std::int64_t, bool, std::string>;
using RemoteConfigDefaults = std::map<std::string, RemoteConfigValue, std::less<>>;

// What a failed read raises. Its message never quotes the value, which may be a secret.
class RemoteConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class RemoteConfigFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class RemoteConfigFailureReason { None, Error, Throttled, Other };

struct RemoteConfigInfo {
  RemoteConfigFetchStatus lastFetchStatus = RemoteConfigFetchStatus::NoFetchYet;
  RemoteConfigFailureReason lastFetchFailureReason = RemoteConfigFailureReason::None;
  DateTime throttledEndTime;  // UTC; meaningful for a throttled failure
  DateTime fetchTime;         // UTC of the last successful fetch; the minimum date when none
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  // Replaces the registered defaults; `done` runs when they are in place.
  virtual void SetDefaultsAsync(RemoteConfigDefaults defaults, std::function<void()> done) = 0;
  // Fetches the remote values and, on success, makes them the active ones. `done` runs once
  // the attempt has ended, with whether new values were activated.
  virtual void FetchAndActivateAsync(std::function<void(bool activated)> done) = 0;

  // The active value of a key (the registered default when no remote value is active),
  // converted; RemoteConfigError when there is none or it does not convert.
  virtual std::int64_t GetLong(std::string_view key) const = 0;
  virtual bool GetBool(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key) const = 0;

  // How the last fetch ended; nothing when the service cannot tell.
  virtual std::optional<RemoteConfigInfo> Info() const = 0;
};

}  // namespace zibbo
