#pragma once
// The key-value store held in memory only: what tests register, what the game falls back to
// when the store's file cannot be opened, and the cache the file-backed store serves from.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "store/KeyValueStore.h"

namespace zibbo {

class MemoryStore : public KeyValueStore {
 public:
  // The alternative's index is the Kind.
  using Value = std::variant<std::int32_t, float, std::string>;
  using Table = std::map<std::string, Value, std::less<>>;

  std::int32_t getInt(std::string_view key) const override;
  float getFloat(std::string_view key) const override;
  std::string getString(std::string_view key) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteAll() override;
  void flush() override {}
  bool waitForWrites() override { return true; }

  // The stored value of a key, or nullptr when absent.
  const Value* find(std::string_view key) const;
  void put(std::string_view key, Value value);
  const Table& table() const { return table_; }

  static Kind kindOf(const Value& value) { return static_cast<Kind>(value.index()); }
  static std::string_view kindName(Kind kind);

 private:
  // The value when the key holds `wanted`; nullptr when absent or (logged) of another kind.
  const Value* lookup(std::string_view key, Kind wanted) const;

  Table table_;
};

}  // namespace zibbo
