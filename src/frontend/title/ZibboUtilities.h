#pragma once
// The title screen's picture cache: a download that reads a cached copy from the data folder
// while it is fresh, and otherwise fetches the address and keeps what arrived; and the date id
// of a moment. Files are named from their key so that each key has exactly one file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "engine/Web.h"

namespace zibbo {

class TitleManager;

class ZibboUtilities {
 public:
  // Names longer than this become "h-" and the key's SHA-256 in hexadecimal.
  static constexpr std::size_t kMaxCacheFileName = 200;

  // A download in progress; `result` holds its outcome once `isDone`.
  struct CachedWWW {
    bool isDone = false;
    bool fromWeb = true;
    WebResult result;
    std::string cacheFile;  // relative to the data folder
  };

  // Begins the download of `url` (or of its cached copy) and, on `titleManager`, a routine
  // that keeps a fresh download and deletes a cached copy that no longer reads. The copy is
  // used while it was written on a later UTC day than `absoluteDateIDToRefreshCache` and at
  // most `hoursUntilCacheRefresh` ago. Nothing, logged, when it cannot begin.
  static std::shared_ptr<CachedWWW> getCachedWWW(TitleManager& titleManager, std::string_view url,
                                                 std::string_view fileDirectory, std::string_view fileNameForEncoding,
                                                 double hoursUntilCacheRefresh,
                                                 std::int32_t absoluteDateIDToRefreshCache);

  // yyyyMMdd of the moment's own calendar fields.
  static std::int32_t GetDateAsDateID(DateTime targetTime);

  // The cache file's name for a key: its Base64 text with "/" as "_", or "h-" and its SHA-256
  // when that is too long for a file name.
  static std::string CacheFileName(std::string_view key);

  ZibboUtilities() = delete;
};

}  // namespace zibbo
