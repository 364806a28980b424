/*
 * Stores richer types in the three kinds of the key-value store: bools as integers, 64-bit
 * integers and dates as decimal text, lists as text joined by the delimiter. Readers don't throw
 * on damaged text; they log a warning and give a default. Long, date and integer-list reading
 * share parseInteger, and both list types share pack and unpackStringArray. Setters only hand the
 * value to the store and don't flush it.
 */
#include "store/PlayerPrefsEx.h"

#include <charconv>
#include <optional>

#include "core/Log.h"
#include "core/Services.h"
#include "store/KeyValueStore.h"

namespace zibbo {

namespace {

// Looked up on each call, so no reference to a replaced store is kept.
KeyValueStore& store() { return Services::get<KeyValueStore>(); }

// The range from tab to carriage return also covers newline, vertical tab and form feed, whatever
// the locale.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Decimal text with optional surrounding blanks and one leading sign; nothing else.
std::optional<std::int64_t> parseInteger(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  std::string_view digits = text;
  // Only the check runs on digits; text keeps its sign for from_chars. One sign is removed, so
  // "+-5" leaves "-5" and fails at the minus.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  // from_chars takes a minus but no plus; keeping the minus lets the minimum value parse.
  if (text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // All characters are digits by now, so what fails here is overflow, such as 9223372036854775808.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Makes stored text fit for one log line: control characters become '?' and only the first 40
// bytes are shown. A 50-byte value ends in "..." inside the quotes.
std::string shown(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string quoted(1, '"');
  for (char c : text.substr(0, kShown)) quoted += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  quoted.append(text.size() > kShown ? "...\"" : "\"");
  return quoted;
}

std::optional<std::int64_t> readInteger(std::string_view key, const std::string& text, const char* encoding) {
  // An absent key reads as empty text, which is normal and gets no warning.
  if (text.empty()) return std::nullopt;
  auto value = parseInteger(text);
  if (!value)
    log::warning("PlayerPrefsEx: key \"" + std::string(key) + "\" holds " + shown(text) + ", not " + encoding);
  return value;
}

std::string decimal(std::int64_t value) {
  // The longest result is the minimum value, a minus and 19 digits, so 20 characters fit. to_chars
  // writes no terminator; result.ptr gives the length.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

bool PlayerPrefsEx::HasKey(std::string_view key) { return store().hasKey(key); }

// Any positive integer reads true; zero and negative ones read false.
bool PlayerPrefsEx::GetBool(std::string_view key) { return store().getInt(key) > 0; }
void PlayerPrefsEx::SetBool(std::string_view key, bool value) { store().setInt(key, value ? 1 : 0); }

std::int32_t PlayerPrefsEx::GetInt(std::string_view key) { return store().getInt(key); }
void PlayerPrefsEx::SetInt(std::string_view key, std::int32_t value) { store().setInt(key, value); }

float PlayerPrefsEx::GetFloat(std::string_view key) { return store().getFloat(key); }
void PlayerPrefsEx::SetFloat(std::string_view key, float value) { store().setFloat(key, value); }

std::string PlayerPrefsEx::GetString(std::string_view key) { return store().getString(key); }
void PlayerPrefsEx::SetString(std::string_view key, std::string_view value) { store().setString(key, value); }

std::int64_t PlayerPrefsEx::GetLong(std::string_view key) {
  return readInteger(key, store().getString(key), "a 64-bit integer").value_or(0);
}

void PlayerPrefsEx::SetLong(std::string_view key, std::int64_t value) { store().setString(key, decimal(value)); }

DateTime PlayerPrefsEx::GetDateTime(std::string_view key) {
  const std::int64_t ticks = readInteger(key, store().getString(key), "a date").value_or(0);
  // Checked before fromTicks because any 64-bit number can be in the text, including negative
  // ones.
  if (!DateTime::isValidTicks(ticks)) {
    log::warning("PlayerPrefsEx: key \"" + std::string(key) + "\" holds ticks " + decimal(ticks) +
                 " outside the calendar; reading the minimum date");
    return DateTime::minValue();
  }
  return DateTime::fromTicks(ticks, DateTimeKind::Unspecified);
}

// Only the ticks are saved; the kind of the date is not.
void PlayerPrefsEx::SetDateTime(std::string_view key, DateTime value) { SetLong(key, value.ticks()); }

std::vector<std::int32_t> PlayerPrefsEx::GetIntArray(std::string_view key) {
  return unpackIntArray(key, store().getString(key));
}

void PlayerPrefsEx::SetIntArray(std::string_view key, const std::vector<std::int32_t>& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (std::int32_t v : values) texts.push_back(decimal(v));
  store().setString(key, pack(texts));
}

std::vector<std::string> PlayerPrefsEx::GetStringArray(std::string_view key) {
  return unpackStringArray(store().getString(key));
}

void PlayerPrefsEx::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
  store().setString(key, pack(values));
}

// The delimiter goes between elements only: 3, -1 and 8 become "3|-1|8". An element that contains
// the delimiter comes back as several.
std::string PlayerPrefsEx::pack(const std::vector<std::string>& texts) {
  std::string packed;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) packed += delimiter;
    packed += texts[i];
  }
  return packed;
}

std::vector<std::string> PlayerPrefsEx::unpackStringArray(std::string_view text) {
  std::vector<std::string> pieces;
  // Without this, empty text would give one empty element instead of an empty list.
  if (text.empty()) return pieces;
  for (;;) {
    const std::size_t at = text.find(delimiter);
    // With no delimiter left, substr takes the rest, so the last piece is added before returning.
    // "a||b" gives three pieces, the middle one empty.
    pieces.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

// "7|x|9" reads as 7, 0, 9 with one element counted as damaged. The count leads to a single
// warning for the whole list.
std::vector<std::int32_t> PlayerPrefsEx::unpackIntArray(std::string_view key, std::string_view text) {
  std::vector<std::int32_t> values;
  int damaged = 0;
  for (const auto& piece : unpackStringArray(text)) {
    const auto value = parseInteger(piece);
    // parseInteger accepts 64 bits, so 2147483648 parses but is refused here rather than wrapped.
    if (value && *value >= INT32_MIN && *value <= INT32_MAX) {
      values.push_back(static_cast<std::int32_t>(*value));
    } else {
      values.push_back(0);
      ++damaged;
    }
  }
  if (damaged > 0)
    log::warning("PlayerPrefsEx: key \"" + std::string(key) + "\" holds " + std::to_string(damaged) +
                 " unreadable list elements in " + shown(text) + "; reading them as 0");
  return values;
}

}  // namespace zibbo
