/*
 * Picks a picture's cache file, chooses between that copy and the web, and starts the load.
 * getCachedWWW returns at once with a CachedWWW that the web callback fills later, while the
 * keepCache routine waits on its isDone. The routine then stores a picture that came from the web,
 * or deletes a cached file that failed, so that the next call for its key goes to the web.
 * DataFolder, Web and Clock must be in Services before the call.
 */
#include "frontend/title/ZibboUtilities.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/Clock.h"
#include "core/DateIds.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/DataFolder.h"
#include "engine/Routine.h"
#include "frontend/title/TitleManager.h"
#include "services/Crypto.h"

namespace zibbo {

namespace {

std::string hex(const Crypto::Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Waits for the download and keeps the cache in line with what it gave.
Routine keepCache(std::shared_ptr<ZibboUtilities::CachedWWW> download) {
  // A plain pointer in the condition: the shared one stays in this frame.
  const ZibboUtilities::CachedWWW* watched = download.get();
  auto done = [watched] { return watched->isDone; };
  co_await WaitUntil(done);
  const DataFolder* folder = Services::find<DataFolder>();
  if (!folder) co_return;
  if (!download->result.ok()) {
    // A failed web fetch leaves an older cached copy where it is; only a cached file that was
    // itself read and failed is removed.
    if (!download->fromWeb) {
      log::warning("merchandise: the cached picture " + download->cacheFile + " does not read; it is deleted");
      folder->deleteFile(download->cacheFile);
    }
    co_return;
  }
  if (download->fromWeb && !folder->writeAllBytes(download->cacheFile, download->result.bytes))
    log::warning("merchandise: the picture could not be cached in " + download->cacheFile);
}

}  // namespace

std::int32_t ZibboUtilities::GetDateAsDateID(DateTime targetTime) { return DateIds::getDateAsDateID(targetTime); }

std::string ZibboUtilities::CacheFileName(std::string_view key) {
  std::string name = Crypto::base64Encode(Crypto::toBytes(key));
  std::replace(name.begin(), name.end(), '/', '_');
  // Base64 turns 3 bytes into 4 characters, so a 150-byte key gives exactly 200 and is kept, while
  // 151 bytes give 204 and fall to the hash, 66 characters with its prefix.
  if (name.size() <= kMaxCacheFileName) return name;
  return "h-" + hex(Crypto::sha256(Crypto::toBytes(key)));
}

std::shared_ptr<ZibboUtilities::CachedWWW> ZibboUtilities::getCachedWWW(
    TitleManager& titleManager, std::string_view url, std::string_view fileDirectory,
    std::string_view fileNameForEncoding, double hoursUntilCacheRefresh, std::int32_t absoluteDateIDToRefreshCache) {
  const DataFolder* folder = Services::find<DataFolder>();
  Web* web = Services::find<Web>();
  const Clock* clock = Services::find<Clock>();
  if (!folder || !web || !clock) {
    log::warning("merchandise: no data folder, web or clock here; " + std::string(url) + " is not loaded");
    return nullptr;
  }
  if (!folder->createFolder(fileDirectory)) {
    log::warning("merchandise: the cache folder " + std::string(fileDirectory) + " cannot be made");
    return nullptr;
  }
  const std::string_view key = fileNameForEncoding.empty() ? url : fileNameForEncoding;
  auto download = std::make_shared<CachedWWW>();
  download->cacheFile = std::string(fileDirectory) + "/" + CacheFileName(key);

  std::string address(url);
  if (folder->fileExists(download->cacheFile)) {
    const auto written = folder->lastWriteTimeUtc(download->cacheFile);
    const auto path = folder->resolve(download->cacheFile);
    if (written && path) {
      const double hours = static_cast<double>(clock->utcNow().ticks() - written->ticks()) /
                           static_cast<double>(DateTime::kTicksPerHour);
      // Both tests must pass: a copy written on the cutoff day itself is fetched again, and with a
      // limit of 24 so is one 24.5 hours old.
      if (GetDateAsDateID(*written) > absoluteDateIDToRefreshCache && hours <= hoursUntilCacheRefresh) {
        address = "file://" + path->string();
        download->fromWeb = false;
      }
    }
  }
  // Held weakly, so an answer that comes after the caller and the routine have let go is dropped.
  std::weak_ptr<CachedWWW> pending = download;
  web->getTexture(address, [pending](WebResult result) {
    if (auto d = pending.lock()) {
      // The result goes in before the flag, since isDone tells readers that it is ready.
      d->result = std::move(result);
      d->isDone = true;
    }
  });
  titleManager.StartCoroutine(keepCache(download));
  return download;
}

}  // namespace zibbo
