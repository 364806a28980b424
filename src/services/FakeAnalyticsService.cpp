/*
 * Turns each reported call into one Call record and appends it to a single ordered list, which is
 * the whole state. The queries work out their answers by scanning that list: the plural ones walk
 * it forwards and keep call order, while the "last value" ones walk it backwards so that a later
 * call overrides an earlier one. One mutex guards the list, and results are copies, so they stay
 * valid after more calls or clear().
 */
#include "services/FakeAnalyticsService.h"

#include <utility>

namespace zibbo {

void FakeAnalyticsService::setCollectionEnabled(bool enabled) {
  Call call;
  call.kind = CallKind::CollectionEnabled;
  call.enabled = enabled;
  record(std::move(call));
}

void FakeAnalyticsService::setUserId(std::string_view userId) {
  Call call;
  call.kind = CallKind::UserId;
  call.name = userId;
  record(std::move(call));
}

void FakeAnalyticsService::setUserProperty(std::string_view name, std::string_view value) {
  Call call;
  call.kind = CallKind::UserProperty;
  call.name = name;
  call.value = value;
  record(std::move(call));
}

// Name and parameters are copied into the record, so the caller's buffers may go away afterwards.
void FakeAnalyticsService::logEvent(std::string_view name, const AnalyticsParameters& parameters) {
  Call call;
  call.kind = CallKind::Event;
  call.name = name;
  call.parameters = parameters;
  record(std::move(call));
}

void FakeAnalyticsService::setCurrentScreen(std::string_view screenName, std::string_view screenClass) {
  Call call;
  call.kind = CallKind::Screen;
  call.name = screenName;
  call.value = screenClass;
  record(std::move(call));
}

std::vector<FakeAnalyticsService::Call> FakeAnalyticsService::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<FakeAnalyticsService::LoggedEvent> FakeAnalyticsService::events() const {
  std::lock_guard lock(mutex_);
  std::vector<LoggedEvent> out;
  for (const auto& c : calls_)
    if (c.kind == CallKind::Event) out.push_back({c.name, c.parameters});
  return out;
}

std::vector<std::string> FakeAnalyticsService::eventNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& c : calls_)
    if (c.kind == CallKind::Event) out.push_back(c.name);
  return out;
}

// Needs an exact match: unlike in lastEvent(), an empty name here counts just the events whose own
// name is empty.
std::size_t FakeAnalyticsService::eventCount(std::string_view name) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& c : calls_)
    if (c.kind == CallKind::Event && c.name == name) ++n;
  return n;
}

std::optional<FakeAnalyticsService::LoggedEvent> FakeAnalyticsService::lastEvent(std::string_view name) const {
  std::lock_guard lock(mutex_);
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->kind == CallKind::Event && (name.empty() || it->name == name)) return LoggedEvent{it->name, it->parameters};
  return std::nullopt;
}

std::vector<FakeAnalyticsService::Screen> FakeAnalyticsService::screens() const {
  std::lock_guard lock(mutex_);
  std::vector<Screen> out;
  for (const auto& c : calls_)
    if (c.kind == CallKind::Screen) out.push_back({c.name, c.value});
  return out;
}

// An id set to an empty string comes back as an empty string, not as nullopt.
std::optional<std::string> FakeAnalyticsService::userId() const {
  std::lock_guard lock(mutex_);
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->kind == CallKind::UserId) return it->name;
  return std::nullopt;
}

std::optional<std::string> FakeAnalyticsService::userProperty(std::string_view name) const {
  std::lock_guard lock(mutex_);
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->kind == CallKind::UserProperty && it->name == name) return it->value;
  return std::nullopt;
}

// Nullopt means the switch was not touched since the last clear(), which differs from a recorded
// false.
std::optional<bool> FakeAnalyticsService::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->kind == CallKind::CollectionEnabled) return it->enabled;
  return std::nullopt;
}

// Also forgets the user id, the properties and the collection switch, since those are read from
// the same list.
void FakeAnalyticsService::clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

// Takes the lock itself, and std::mutex is not recursive, so callers must not already hold mutex_.
void FakeAnalyticsService::record(Call call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

}  // namespace zibbo
