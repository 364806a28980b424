// Typed saved values: any text under a key must decode with every encoding without a crash or
// a throw, and the list encodings must give back the text they were read from.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "core/Services.h"
#include "store/MemoryStore.h"
#include "store/PlayerPrefsEx.h"

namespace {

zibbo::MemoryStore& registeredStore() {
  static zibbo::MemoryStore store;
  // The initializer runs on the first call only; later inputs reuse the same store, which is
  // static so that the registered pointer stays valid.
  static const bool once = [] {
    zibbo::Services::provide<zibbo::KeyValueStore>(&store);
    zibbo::log::setSink([](zibbo::log::Level, std::string_view) {});
    return true;
  }();
  (void)once;
  return store;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zibbo::PlayerPrefsEx;
  auto& store = registeredStore();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    // The store is not emptied between inputs, so each key is written before it is read.
    PlayerPrefsEx::SetString("value", text);
    check(PlayerPrefsEx::GetString("value") == text);

    // The text need not be a number: whatever GetLong makes of it must survive being saved and
    // read again.
    const std::int64_t number = PlayerPrefsEx::GetLong("value");
    PlayerPrefsEx::SetLong("long", number);
    check(PlayerPrefsEx::GetLong("long") == number);

    const zibbo::DateTime date = PlayerPrefsEx::GetDateTime("value");
    check(zibbo::DateTime::isValidTicks(date.ticks()));
    check(date.kind() == zibbo::DateTimeKind::Unspecified);

    const auto ints = PlayerPrefsEx::GetIntArray("value");
    const auto strings = PlayerPrefsEx::GetStringArray("value");
    check(ints.size() == strings.size());
    PlayerPrefsEx::SetStringArray("strings", strings);
    // Strings must join back to the exact text, while the integers are compared only as numbers,
    // since their spelling may be lost.
    check(store.getString("strings") == text);
    PlayerPrefsEx::SetIntArray("ints", ints);
    check(PlayerPrefsEx::GetIntArray("ints") == ints);

    std::int32_t raw = 0;
    // Inputs under four bytes leave the other bytes of raw at zero. Four 0xFF bytes give -1, which
    // must read as false.
    if (size > 0) std::memcpy(&raw, data, size < sizeof raw ? size : sizeof raw);
    PlayerPrefsEx::SetInt("flag", raw);
    check(PlayerPrefsEx::GetBool("flag") == (raw > 0));
  } catch (...) {
    // An escaped exception ends the same way as a failed check, as a crash the fuzzer records.
    std::abort();
  }
  return 0;
}
