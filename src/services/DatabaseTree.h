#pragma once
// The realtime database's JSON tree and its value rules. Stored values hold no nulls, no empty
// objects and no arrays (an array is kept as an object keyed "0", "1", ...); a reader sees an
// object whose keys are mostly dense indexes as an array again.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/DatabasePath.h"

namespace zibbo {

class DatabaseTree {
 public:
  using Json = nlohmann::json;

  // The value as the database keeps it (null for nothing), or nothing when it cannot be kept:
  // a bad key, or deeper than `maxDepth` levels. `error` says why.
  static std::optional<Json> normalize(const Json& value, std::string& error,
                                       std::size_t maxDepth = DatabasePath::kMaxDepth);
  // A stored value as a reader sees it.
  static Json present(const Json& stored);
  // The leaves of a stored value placed at `at`: each scalar with its full path.
  static std::vector<std::pair<DatabasePath, Json>> leaves(const Json& stored, const DatabasePath& at);

  const Json& root() const { return root_; }
  // Null when nothing is there.
  Json get(const DatabasePath& path) const;
  // Places a stored value, replacing what was there; null removes. Scalars on the way down are
  // replaced by objects, and objects left empty by a removal go too.
  void set(const DatabasePath& path, Json stored);
  void remove(const DatabasePath& path) { set(path, nullptr); }

 private:
  Json root_;
};

}  // namespace zibbo
