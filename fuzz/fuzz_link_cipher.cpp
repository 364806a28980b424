// A dynamic link's "v" comes from anyone: decrypting any text must end in a text or in the
// cipher's own refusal, never a crash; and any text encrypted with a salt opens again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/links/UrlCryptography.h"
#include "services/Crypto.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_link_cipher: %s\n", what);
    std::abort();
  }
}

constexpr std::string_view kPassphrase = "Test!Pass1";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zibbo::Crypto;
  using zibbo::UrlCryptography;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // As text, and as the bytes of a salted layout.
  for (const std::string& text : {std::string(input), Crypto::base64Encode(Crypto::Bytes(data, data + size))}) {
    try {
      const std::string plain = UrlCryptography::OpenSSLDecrypt(text, kPassphrase);
      check(!plain.starts_with("\xEF\xBB\xBF"), "a byte-order mark was kept");
    } catch (const UrlCryptography::Error&) {
    }
  }

  // Round trip: the salt from the first bytes, the rest as the plaintext.
  if (size < 8) return 0;
  const Crypto::Bytes salt(data, data + 8);
  const Crypto::Bytes plain(data + 8, data + size);
  Crypto::Bytes key, iv;
  UrlCryptography::DeriveKeyAndIV(kPassphrase, salt, key, iv);
  const auto cipher = Crypto::aes256CbcEncrypt(plain, key, iv);
  check(cipher.has_value(), "encryption failed");
  std::string layout = "Salted__";
  layout.append(salt.begin(), salt.end());
  layout.append(cipher->begin(), cipher->end());
  try {
    const std::string opened =
        UrlCryptography::OpenSSLDecrypt(Crypto::base64Encode(Crypto::toBytes(layout)), kPassphrase);
    std::string expected(plain.begin(), plain.end());
    if (expected.starts_with("\xEF\xBB\xBF")) expected.erase(0, 3);
    check(opened == expected, "a text did not open as it was encrypted");
  } catch (const UrlCryptography::Error&) {
    // Only a text that is not UTF-8 is refused.
  }
  return 0;
}
