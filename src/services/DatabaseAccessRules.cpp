/*
 * Judges a request by the leading steps of its path and refuses whatever no rule matches. Only a
 * score write looks at data too: the caller works out the whole record as it would stand after the
 * write and passes it in. Nothing is stored between calls.
 */
#include "services/DatabaseAccessRules.h"

namespace zibbo {

namespace {

// `path` is "<top>/<userId>" or below it.
bool ownNode(const DatabasePath& path, std::string_view top, std::string_view userId) {
  const auto& s = path.segments();
  return s.size() >= 2 && s[0] == top && s[1] == userId;
}

}  // namespace

bool DatabaseAccessRules::canRead(const DatabasePath& path, std::string_view userId) {
  if (userId.empty()) return false;
  const auto& s = path.segments();
  // Two steps are required, so the bare "GOTDScores" node with all its dates is refused.
  if (s.size() >= 2 && s[0] == kGotdScores) return true;
  return ownNode(path, kGoodiesToGrant, userId);
}

bool DatabaseAccessRules::canSet(const DatabasePath& path, std::string_view userId, const nlohmann::json& recordAfter) {
  if (userId.empty()) return false;
  if (ownNode(path, kUsers, userId)) return true;
  // A write to "GOTDScores/d/7/x" is judged on the record at "GOTDScores/d/7": its "SocialID" must
  // be the text "7", and the number 7 is refused.
  const auto record = scoreRecordOf(path);
  if (!record || !recordAfter.is_object()) return false;
  const auto it = recordAfter.find(std::string(kSocialIdField));
  return it != recordAfter.end() && it->is_string() && it->get_ref<const std::string&>() == record->key();
}

bool DatabaseAccessRules::canRemove(const DatabasePath& path, std::string_view userId) {
  if (userId.empty()) return false;
  return ownNode(path, kUsers, userId) || ownNode(path, kGoodiesToGrant, userId);
}

std::optional<DatabasePath> DatabaseAccessRules::scoreRecordOf(const DatabasePath& path) {
  if (path.depth() < 3 || path.segments()[0] != kGotdScores) return std::nullopt;
  return path.prefix(3);
}

}  // namespace zibbo
