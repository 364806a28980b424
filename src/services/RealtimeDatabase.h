#pragma once
// The backend's realtime JSON database. Locations are paths of keys separated by "/". Every
// operation is asynchronous: its results, and every listener report, reach the caller on the
// main thread through the action queue, never inside the call. Errors come back through the
// callbacks; nothing throws.
#include <string_view>

#include "core/Event.h"
#include "services/DatabaseReference.h"
#include "services/DatabaseValueEvent.h"

namespace zibbo {

class RealtimeDatabase {
 public:
  virtual ~RealtimeDatabase() = default;

  // A reference to the location; the path is checked when the reference is used.
  DatabaseReference reference(std::string_view path = {}) { return DatabaseReference(this, std::string(path)); }

  // Replaces the value at `path` with the JSON text; null (or an empty object) removes it.
  virtual void setRawJson(std::string_view path, std::string_view json, DatabaseCompletion done = {}) = 0;
  virtual void remove(std::string_view path, DatabaseCompletion done = {}) = 0;
  // Reports the current value once.
  virtual void getValueOnce(std::string_view path, DatabaseValueCallback done) = 0;
  // Reports the current value at once, then again after every change at, above or below the
  // location that changes its value, until the subscription goes. A refused or failed attach
  // reports the error and nothing after it.
  [[nodiscard]] virtual Subscription addValueListener(std::string_view path, DatabaseValueCallback onValue) = 0;
};

}  // namespace zibbo
