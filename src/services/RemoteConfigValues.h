#pragma once
// The values a remote-configuration service answers from: the registered defaults and the
// active remote values (kept as texts, as they arrive), with the typed conversions. Safe to
// use from several threads.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "services/RemoteConfigService.h"

namespace zibbo {

class RemoteConfigValues {
 public:
  using Texts = std::map<std::string, std::string, std::less<>>;

  void setDefaults(RemoteConfigDefaults defaults);
  void setActive(Texts values);
  Texts active() const;

  // The active text, else the default's; RemoteConfigError when there is neither or it does
  // not convert. Integers are decimal text; booleans true/false, 1/0, yes/no, on/off, t/f, y/n
  // in any case.
  std::int64_t getLong(std::string_view key) const;
  bool getBool(std::string_view key) const;
  std::string getString(std::string_view key) const;

  static std::string toText(const RemoteConfigValue& value);
  // A flat JSON object of remote values; nothing (with the reason) for anything else.
  static std::optional<Texts> parseJson(std::string_view text, std::string& error);
  static std::string toJson(const Texts& values);

 private:
  std::string lookup(std::string_view key) const;

  mutable std::mutex mutex_;
  RemoteConfigDefaults defaults_;
  Texts active_;
};

}  // namespace zibbo
