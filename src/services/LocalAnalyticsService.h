#pragma once
// Analytics on the desktop: one JSON object per line in "analytics.log" of a folder. When the
// file would pass the size limit it becomes "analytics.log.1" (replacing the older one) and a
// new file starts. A failed write is logged once and the report dropped.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "services/AnalyticsService.h"

namespace zibbo {

class Clock;

class LocalAnalyticsService final : public AnalyticsService {
 public:
  static constexpr std::string_view kFileName = "analytics.log";
  static constexpr std::string_view kRotatedFileName = "analytics.log.1";
  static constexpr std::uintmax_t kRotateBytes = 5u * 1024u * 1024u;

  // With a clock, each line starts with its UTC "time".
  explicit LocalAnalyticsService(std::filesystem::path folder, const Clock* clock = nullptr,
                                 std::uintmax_t rotateBytes = kRotateBytes);
  ~LocalAnalyticsService() override;
  LocalAnalyticsService(const LocalAnalyticsService&) = delete;
  LocalAnalyticsService& operator=(const LocalAnalyticsService&) = delete;

  void setCollectionEnabled(bool enabled) override;
  void setUserId(std::string_view userId) override;
  void setUserProperty(std::string_view name, std::string_view value) override;
  void logEvent(std::string_view name, const AnalyticsParameters& parameters = {}) override;
  void setCurrentScreen(std::string_view screenName, std::string_view screenClass) override;

  std::filesystem::path filePath() const { return folder_ / kFileName; }
  std::filesystem::path rotatedFilePath() const { return folder_ / kRotatedFileName; }

 private:
  template <typename Json>
  void append(Json& line, bool evenWhenOff);
  bool openFile();
  void rotate();
  void failed(const std::string& what);

  const std::filesystem::path folder_;
  const Clock* const clock_;
  const std::uintmax_t rotateBytes_;

  std::mutex mutex_;
  bool enabled_ = true;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
  bool failing_ = false;
  bool rotateFailing_ = false;
};

}  // namespace zibbo
