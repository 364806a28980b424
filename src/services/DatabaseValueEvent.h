#pragma once
// One report of a read or a value listener: a database error, or a snapshot of the location.
// A report may in principle carry neither; the local backend always sends one of the two.
#include <functional>
#include <optional>

#include "services/DataSnapshot.h"
#include "services/DatabaseError.h"

namespace zibbo {

struct DatabaseValueEvent {
  std::optional<DatabaseError> error;
  std::optional<DataSnapshot> snapshot;
};

// Called once a write or removal has ended: nothing on success, else the error.
using DatabaseCompletion = std::function<void(const std::optional<DatabaseError>&)>;
using DatabaseValueCallback = std::function<void(const DatabaseValueEvent&)>;

}  // namespace zibbo
