#pragma once
// Anonymous sign-in on the desktop: the first sign-in mints a random 28-character user id and
// keeps it in "cloud_auth.json" of the data folder, so the same user is signed in after a
// restart. The work runs on a worker thread; results and events go through the action queue.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "services/CloudAuth.h"
#include "services/SerialWorker.h"

namespace zibbo {

class MainThreadQueue;

class LocalCloudAuth final : public CloudAuth {
 public:
  static constexpr std::string_view kFileName = "cloud_auth.json";
  static constexpr std::size_t kUserIdLength = 28;

  // Reads the kept user, if any; a damaged file is logged, moved aside and read as signed out.
  LocalCloudAuth(std::filesystem::path dataFolder, MainThreadQueue& queue);
  // Finishes the work already asked for; results it posts after that are dropped.
  ~LocalCloudAuth() override;

  std::optional<CloudUser> currentUser() const override;
  void signInAnonymously(SignInDone done) override;
  // Forgets the user for good, as the backend does with an anonymous one.
  void signOut() override;

  // Blocks until the work asked for so far has posted its results (tests, quit).
  void waitForIdle() { worker_.waitForIdle(); }

  // A fresh id of kUserIdLength letters and digits, or nothing when no randomness is to be had.
  static std::optional<std::string> mintUserId();
  static bool isValidUserId(std::string_view id);

 private:
  std::filesystem::path filePath() const { return folder_ / kFileName; }
  void load();
  bool save(const std::string& userId, std::string& error) const;
  // Posts the state and token events to the main thread.
  void postEvents();

  const std::filesystem::path folder_;
  MainThreadQueue& queue_;
  // Lets posted events see whether this object is still there (both run on the main thread).
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  mutable std::mutex mutex_;
  std::optional<CloudUser> user_;

  SerialWorker worker_{"cloud auth"};
};

}  // namespace zibbo
