#pragma once
// AnalyticsService for tests: records every call in order, whatever the collection switch
// says, so a test sees exactly what the game reported. Safe to call from several threads.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/AnalyticsService.h"

namespace zibbo {

class FakeAnalyticsService final : public AnalyticsService {
 public:
  enum class CallKind { CollectionEnabled, UserId, UserProperty, Event, Screen };
  // `name` is the event, property or screen name (or the user id); `value` the property's
  // value or the screen class.
  struct Call {
    CallKind kind = CallKind::Event;
    std::string name;
    std::string value;
    AnalyticsParameters parameters;
    bool enabled = false;
  };
  struct LoggedEvent {
    std::string name;
    AnalyticsParameters parameters;
  };
  struct Screen {
    std::string name;
    std::string screenClass;
  };

  void setCollectionEnabled(bool enabled) override;
  void setUserId(std::string_view userId) override;
  void setUserProperty(std::string_view name, std::string_view value) override;
  void logEvent(std::string_view name, const AnalyticsParameters& parameters = {}) override;
  void setCurrentScreen(std::string_view screenName, std::string_view screenClass) override;

  std::vector<Call> calls() const;
  std::vector<LoggedEvent> events() const;
  std::vector<std::string> eventNames() const;
  std::size_t eventCount(std::string_view name) const;
  // The last event of that name (of any name when empty).
  std::optional<LoggedEvent> lastEvent(std::string_view name = {}) const;
  std::vector<Screen> screens() const;
  // The last values set; nothing when never set.
  std::optional<std::string> userId() const;
  std::optional<std::string> userProperty(std::string_view name) const;
  std::optional<bool> collectionEnabled() const;
  void clear();

 private:
  void record(Call call);

  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

}  // namespace zibbo
