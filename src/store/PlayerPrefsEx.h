#pragma once
// The encodings of the game's saved values (bool, 64-bit integer, date-time, lists) on top of
// the three kinds of the key-value store. Static and stateless; every call looks up the store
// registered with Services, on the main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"

namespace zibbo {

class PlayerPrefsEx {
 public:
  // Separates the elements of both list encodings; lists are not escaped.
  static constexpr char delimiter = '|';

  static bool HasKey(std::string_view key);

  static bool GetBool(std::string_view key);
  static void SetBool(std::string_view key, bool value);
  static std::int32_t GetInt(std::string_view key);
  static void SetInt(std::string_view key, std::int32_t value);
  static float GetFloat(std::string_view key);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key);
  static void SetString(std::string_view key, std::string_view value);

  // Decimal text; unreadable or out-of-range text reads 0.
  static std::int64_t GetLong(std::string_view key);
  static void SetLong(std::string_view key, std::int64_t value);
  // The tick count as decimal text; reads back with the unspecified kind, and as the minimum
  // date when the text is unreadable or the ticks are out of range.
  static DateTime GetDateTime(std::string_view key);
  static void SetDateTime(std::string_view key, DateTime value);

  // A damaged element reads 0 in its place, so the list keeps its length.
  static std::vector<std::int32_t> GetIntArray(std::string_view key);
  static void SetIntArray(std::string_view key, const std::vector<std::int32_t>& values);
  static std::vector<std::string> GetStringArray(std::string_view key);
  static void SetStringArray(std::string_view key, const std::vector<std::string>& values);

  PlayerPrefsEx() = delete;

 private:
  static std::string pack(const std::vector<std::string>& texts);
  static std::vector<std::int32_t> unpackIntArray(std::string_view key, std::string_view text);
  static std::vector<std::string> unpackStringArray(std::string_view text);
};

}  // namespace zibbo
