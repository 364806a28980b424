#pragma once
// The cipher of a dynamic link's parameter "v": Base64 of the salted layout of OpenSSL's `enc`
// tool ("Salted__", an 8-byte salt, then AES-256-CBC with PKCS#7 padding), key and IV derived
// from the passphrase and the salt with MD5 (EVP_BytesToKey, one round). Failures throw
// UrlCryptography::Error, whose message never holds the passphrase or any plaintext.
#include <stdexcept>
#include <string>
#include <string_view>

#include "services/Crypto.h"

namespace zibbo {

class UrlCryptography {
 public:
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr std::size_t kSaltOffset = 8;
  static constexpr std::size_t kSaltSize = 8;
  static constexpr std::size_t kCipherTextOffset = kSaltOffset + kSaltSize;

  // The link text; the first eight bytes may be anything.
  static std::string OpenSSLDecrypt(std::string_view encrypted, std::string_view passphrase);
  static void DeriveKeyAndIV(std::string_view passphrase, const Crypto::Bytes& salt, Crypto::Bytes& key,
                             Crypto::Bytes& iv);
  // UTF-8 text without a leading byte-order mark; refuses an empty ciphertext, key or IV.
  static std::string DecryptStringFromBytesAes(const Crypto::Bytes& cipherText, const Crypto::Bytes& key,
                                               const Crypto::Bytes& iv);

  UrlCryptography() = delete;
};

}  // namespace zibbo
