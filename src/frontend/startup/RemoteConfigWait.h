#pragma once
// The menus' bounded wait for the remote settings at every entry: the stored app version is
// compared with the running one and replaced, a fetch starts, and the menu waits for it only on
// the first entry after an install or an update, at most that many seconds of real time; then
// that first entry reports how the fetch ended.
#include <string>

namespace zibbo {

class World;

class RemoteConfigWait {
 public:
  // Compares and stores the version and starts the fetch.
  explicit RemoteConfigWait(const World& world);

  // True while the menu should wait another frame.
  bool waiting() const;
  // On the first entry after an install or an update: whether the fetch ended in time.
  void reportFirstFetch() const;

  // No app version was stored before this entry.
  bool isNewPlayer() const { return isNewPlayer_; }
  bool appUpdatedOrNewlyInstalled() const { return appUpdatedOrNewlyInstalled_; }

 private:
  const World& world_;
  bool isNewPlayer_ = false;
  bool appUpdatedOrNewlyInstalled_ = false;
  // Seconds of real time since the app started.
  double timeoutCompletion_ = 0;
};

}  // namespace zibbo
