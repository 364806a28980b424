/*
 * Keeps one anonymous user in memory and in a JSON file. The constructor reads the file; after
 * that, sign-in and sign-out run as jobs on the serial worker and change user_ under mutex_, which
 * currentUser() takes too. Results and events go to the queue, and each posted action holds a weak
 * reference to alive_, so it does nothing once the object is gone.
 */
#include "services/LocalCloudAuth.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "services/Crypto.h"

namespace zibbo {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kMaxUserIdLength = 128;

// One write may take just part of the text, so the loop goes on from the bytes already done. An
// interrupted call is repeated; any other error returns false with errno left for the caller.
bool writeWhole(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

LocalCloudAuth::LocalCloudAuth(std::filesystem::path dataFolder, MainThreadQueue& queue)
    : folder_(std::move(dataFolder)), queue_(queue) {
  load();
}

// The order matters: the jobs use this object, so they finish first, and dropping alive_ then
// silences the actions they posted.
LocalCloudAuth::~LocalCloudAuth() {
  worker_.waitForIdle();
  alive_.reset();
}

std::optional<CloudUser> LocalCloudAuth::currentUser() const {
  std::lock_guard lock(mutex_);
  return user_;
}

void LocalCloudAuth::signInAnonymously(SignInDone done) {
  worker_.post([this, done = std::move(done)] {
    CloudSignInResult result;
    bool changed = false;
    {
      // Held through minting and saving, so currentUser() waits for the disk while a new user is
      // being kept.
      std::lock_guard lock(mutex_);
      // A second sign-in returns the same user and leaves changed false, so no events are raised.
      if (user_) {
        result = CloudSignInResult{CloudSignInStatus::Succeeded, *user_, {}};
      } else if (auto id = mintUserId()) {
        std::string error;
        if (save(*id, error)) {
          user_ = CloudUser{*id, true};
          result = CloudSignInResult::success(*id);
          changed = true;
        } else {
          // A user that would be gone at the next start is worse than no sign-in.
          log::error("cloud auth: cannot keep the new user id (" + error + "); sign-in failed");
          result = CloudSignInResult::failure("cannot keep the user id: " + error);
        }
      } else {
        log::error("cloud auth: no random bytes for a user id; sign-in failed");
        result = CloudSignInResult::failure("no random bytes for a user id");
      }
    }
    if (changed) postEvents();
    if (done) {
      std::weak_ptr<int> alive = alive_;
      queue_.post([alive, done, result] {
        if (alive.lock()) done(result);
      });
    }
  });
}

void LocalCloudAuth::signOut() {
  worker_.post([this] {
    {
      std::lock_guard lock(mutex_);
      // Signing out with no user touches no file and raises no events.
      if (!user_) return;
      user_.reset();
      std::error_code ec;
      std::filesystem::remove(filePath(), ec);
      // A file that is already missing is no error for remove, so this reports real failures only.
      if (ec) log::warning("cloud auth: cannot delete " + filePath().string() + " (" + ec.message() + ")");
    }
    postEvents();
  });
}

void LocalCloudAuth::postEvents() {
  std::weak_ptr<int> alive = alive_;
  queue_.post([this, alive] {
    if (alive.lock()) stateChanged_.raise();
  });
  queue_.post([this, alive] {
    if (alive.lock()) tokenChanged_.raise();
  });
}

std::optional<std::string> LocalCloudAuth::mintUserId() {
  // Bytes past the largest multiple of the alphabet's size are drawn again, so every letter is
  // equally likely.
  constexpr unsigned kLimit = 256 - 256 % kAlphabet.size();
  std::string id;
  while (id.size() < kUserIdLength) {
    const auto bytes = Crypto::randomBytes(64);
    if (!bytes) return std::nullopt;
    for (unsigned char b : *bytes) {
      // With 62 letters the limit is 248, four full rounds: byte 247 gives index 61, the '9',
      // while 248 would give 'A' a fifth chance.
      if (b >= kLimit) continue;
      id += kAlphabet[b % kAlphabet.size()];
      if (id.size() == kUserIdLength) break;
    }
  }
  return id;
}

bool LocalCloudAuth::isValidUserId(std::string_view id) {
  // Wider than what mintUserId() makes: up to 128 characters, with '-' and '_' allowed.
  if (id.empty() || id.size() > kMaxUserIdLength) return false;
  for (char c : id)
    if (kAlphabet.find(c) == std::string_view::npos && c != '-' && c != '_') return false;
  return true;
}

void LocalCloudAuth::load() {
  const std::filesystem::path path = filePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Parsing without exceptions turns broken or empty text into a discarded value, which is no
  // object and so ends in the move aside.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (in && json.is_object() && json.contains("userId") && json["userId"].is_string() &&
      isValidUserId(json["userId"].get<std::string>())) {
    // No lock is needed: this runs in the constructor, before a job is posted.
    user_ = CloudUser{json["userId"].get<std::string>(), true};
    return;
  }
  std::filesystem::path aside = path;
  aside += ".damaged";
  std::filesystem::rename(path, aside, ec);
  log::warning("cloud auth: " + path.string() + " holds no readable user id; starting signed out" +
               (ec ? " (could not move it aside: " + ec.message() + ")" : ", the file is kept as " + aside.string()));
}

// Writes and syncs a temporary file, then renames it over the real one, so a failed write leaves
// the previous file whole.
bool LocalCloudAuth::save(const std::string& userId, std::string& error) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::filesystem::path path = filePath();
  std::filesystem::path temp = path;
  temp += ".tmp";
  const std::string text = nlohmann::json{{"userId", userId}}.dump() + "\n";
  // Mode 0600 lets only the owner read the id.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  const bool written = writeWhole(fd, text) && ::fsync(fd) == 0;
  // Taken before close, which may change errno.
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    error = "cannot write " + temp.string() + ": " + std::strerror(savedErrno);
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace zibbo
