// Link parameters come from push messages, gift records and decrypted links: any bytes must
// parse, every pair kept must be one a link could have written, and a URL's pairs are those
// of the text after its first '?'.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/UrlEscape.h"
#include "online/links/VRXUtils.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_link_params: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zibbo::VRXUtils;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const zibbo::LinkParameters pairs = VRXUtils::KeyValueStringToDict(input);
  for (const auto& [key, value] : pairs) {
    check(!key.empty(), "an empty key was kept");
    // Written back escaped, a pair parses to itself.
    const std::string again = zibbo::UrlEscape::percentEncode(key) + "=" + zibbo::UrlEscape::percentEncode(value);
    const auto reparsed = VRXUtils::KeyValueStringToDict(again);
    check(reparsed.size() == 1 && reparsed.begin()->first == key && reparsed.begin()->second == value,
          "an escaped pair does not parse back");
  }
  const std::size_t query = input.find('?');
  const zibbo::LinkParameters fromUrl = VRXUtils::GetParams(input);
  check(query == std::string_view::npos ? fromUrl.empty()
                                        : fromUrl == VRXUtils::KeyValueStringToDict(input.substr(query + 1)),
        "a URL's pairs differ from its query's");

  std::int32_t number = 0;
  bool flag = false;
  for (const auto& [key, value] : pairs) {
    if (VRXUtils::UpdateIntPlayerDataFromDeeplink(pairs, key, number))
      check(VRXUtils::ReadInt(std::to_string(number)) == number, "a number does not read back");
    VRXUtils::UpdateBoolPlayerDataFromDeeplink(pairs, key, flag);
  }
  const std::string escaped = VRXUtils::MyEscapeURL(input);
  check(zibbo::UrlEscape::percentDecode(escaped) == input, "an escaped mail field does not decode back");
  check(escaped.find_first_of(" &?#=+") == std::string::npos, "an escaped mail field keeps a mark");
  return 0;
}
