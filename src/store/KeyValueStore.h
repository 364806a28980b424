#pragma once
// The device's key-value store: one flat namespace of exact, case-sensitive text keys, each
// holding one kind (32-bit integer, 32-bit float or UTF-8 text). A set is visible at once to
// later gets; a flush makes every earlier set durable, all of them or none.
#include <cstdint>
#include <string>
#include <string_view>

namespace zibbo {

class KeyValueStore {
 public:
  enum class Kind { Int, Float, String };

  virtual ~KeyValueStore() = default;

  // An absent key reads 0, 0.0 or ""; a key holding another kind reads the same and is logged.
  virtual std::int32_t getInt(std::string_view key) const = 0;
  virtual float getFloat(std::string_view key) const = 0;
  virtual std::string getString(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  // Tests only: no part of the game deletes keys.
  virtual void deleteAll() = 0;

  // Hands the pending writes to durable storage without waiting; never throws. A failed
  // write keeps its changes pending for the next flush.
  virtual void flush() = 0;
  // Waits until every flush asked for so far has finished; true when all of them succeeded
  // and nothing is left pending.
  virtual bool waitForWrites() = 0;
};

}  // namespace zibbo
