// Push message files come from outside (--push and the inbox): the reader must take any bytes,
// and what it accepts must hold only what a message may hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/LocalMessaging.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_push_file: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zibbo::LocalMessaging;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (bool openedByDefault : {false, true}) {
    std::string why;
    const auto file = LocalMessaging::readPushFile(input, openedByDefault, why);
    check(file.has_value() == why.empty(), "a refusal without a reason, or a reason with a message");
    if (!file) continue;
    check(size <= LocalMessaging::kMaxPushFileBytes, "a file over the size cap was read");
    check(file->topic.empty() || LocalMessaging::isValidTopic(file->topic), "a topic that is no topic name");
    std::size_t bytes = file->message.from.size() + file->message.collapseKey.size() + file->message.messageId.size();
    for (const auto& [key, value] : file->message.data) bytes += key.size() + value.size();
    check(bytes <= size, "the message holds more than the file");
  }
  return 0;
}
