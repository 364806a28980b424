/*
 * Each report becomes one line of JSON appended to a file and flushed straight away. The public
 * methods build their line first and take the mutex only for append(), which guards the on/off
 * state, the file handle and the tracked size. append() opens the file on first use, rotates it
 * when the next line would pass the limit, and drops the line on failure; the next report then
 * tries to open the file again.
 */
#include "services/LocalAnalyticsService.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "core/Clock.h"
#include "core/Log.h"

namespace zibbo {

namespace {

using Line = nlohmann::ordered_json;

Line start(const Clock* clock, std::string_view type) {
  Line line = Line::object();
  // The ordered JSON type keeps insertion order, so the time, when there is a clock, comes first
  // and the type next.
  if (clock) line["time"] = clock->utcNow().toIsoString() + "Z";
  line["type"] = type;
  return line;
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path folder, const Clock* clock,
                                             std::uintmax_t rotateBytes)
    : folder_(std::move(folder)), clock_(clock), rotateBytes_(rotateBytes) {}

LocalAnalyticsService::~LocalAnalyticsService() {
  if (file_) std::fclose(file_);
}

void LocalAnalyticsService::setCollectionEnabled(bool enabled) {
  Line line = start(clock_, "collection");
  line["enabled"] = enabled;
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
  // Written even when collection is being switched off, so the file shows where and why the
  // reports stop.
  append(line, true);
}

void LocalAnalyticsService::setUserId(std::string_view userId) {
  Line line = start(clock_, "user_id");
  line["user_id"] = userId;
  std::lock_guard lock(mutex_);
  append(line, false);
}

void LocalAnalyticsService::setUserProperty(std::string_view name, std::string_view value) {
  Line line = start(clock_, "user_property");
  line["name"] = name;
  line["value"] = value;
  std::lock_guard lock(mutex_);
  append(line, false);
}

void LocalAnalyticsService::logEvent(std::string_view name, const AnalyticsParameters& parameters) {
  Line line = start(clock_, "event");
  line["name"] = name;
  // Pairs rather than an object: the order counts and a name may repeat.
  Line params = Line::array();
  for (const auto& p : parameters) {
    Line pair = Line::array();
    pair.push_back(p.name);
    // The visit stores the value in its own type, so a number stays a number in the JSON.
    std::visit([&pair](const auto& v) { pair.push_back(v); }, p.value);
    params.push_back(std::move(pair));
  }
  line["params"] = std::move(params);
  std::lock_guard lock(mutex_);
  append(line, false);
}

void LocalAnalyticsService::setCurrentScreen(std::string_view screenName, std::string_view screenClass) {
  Line line = start(clock_, "screen");
  line["screen_name"] = screenName;
  line["screen_class"] = screenClass;
  std::lock_guard lock(mutex_);
  append(line, false);
}

template <typename Json>
void LocalAnalyticsService::append(Json& line, bool evenWhenOff) {
  // The caller must hold mutex_, since everything from here on reads or changes shared state.
  if (!enabled_ && !evenWhenOff) return;
  // Texts come from outside (ad networks, player names); broken UTF-8 must not throw.
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  if (!file_ && !openFile()) return;
  // With a limit of 1000 and 950 bytes written, a line of 50 still fits and one of 51 rotates
  // first. An empty file takes a line of any length, as rotating it would gain nothing.
  if (size_ > 0 && size_ + text.size() > rotateBytes_) {
    rotate();
    if (!file_ && !openFile()) return;
  }
  // Flushing each line keeps it from being lost in the stdio buffer if the program ends abruptly.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    failed("cannot write " + filePath().string());
    // The size is unknown after a short write; measure again on the next open.
    std::fclose(file_);
    file_ = nullptr;
    return;
  }
  size_ += text.size();
  // Reported once per outage, as the counterpart of the single warning in failed().
  if (failing_) {
    failing_ = false;
    log::info("analytics: writing " + filePath().string() + " again");
  }
}

bool LocalAnalyticsService::openFile() {
  std::error_code ec;
  // An error here is not examined, because a missing folder shows up as a failed open below.
  std::filesystem::create_directories(folder_, ec);
  const std::filesystem::path path = filePath();
  file_ = std::fopen(path.c_str(), "ab");
  if (!file_) {
    failed("cannot open " + path.string());
    return false;
  }
  // Opening appends to what earlier runs wrote, so the existing length must count towards the
  // limit. If it cannot be read, counting starts at 0 and rotation comes later.
  const auto size = std::filesystem::file_size(path, ec);
  size_ = ec ? 0 : size;
  return true;
}

void LocalAnalyticsService::rotate() {
  std::fclose(file_);
  // Left null so that append() opens the path again: a new file after a successful move, or the
  // same full one after a failed move.
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(filePath(), rotatedFilePath(), ec);
  // Going on in the full file beats losing reports.
  if (ec && !rotateFailing_)
    log::warning("analytics: cannot move " + filePath().string() + " aside (" + ec.message() +
                 "); the file grows past its limit");
  // Keeps the warning to one per series of failed moves; a successful move arms it again.
  rotateFailing_ = static_cast<bool>(ec);
}

void LocalAnalyticsService::failed(const std::string& what) {
  // Without this check, each report lost during an outage would add its own warning.
  if (failing_) return;
  failing_ = true;
  log::warning("analytics: " + what + "; reports are dropped until a write succeeds");
}

}  // namespace zibbo
