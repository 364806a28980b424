/*
 * Turns the encrypted text of a link back into readable parameters. OpenSSLDecrypt decodes the
 * Base64, cuts the bytes into salt and ciphertext, has DeriveKeyAndIV compute the key and IV, and
 * passes all three to DecryptStringFromBytesAes. Each step throws Error when it fails, so a
 * returned string has decrypted and is valid UTF-8.
 */
#include "online/links/UrlCryptography.h"

namespace zibbo {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t more = 0;
    std::uint32_t point = 0, least = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1, point = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, point = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, point = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // i + more is the index of the sequence's last byte, so a three-byte character at index 5
    // needs a text of at least 8 bytes.
    if (i + more >= text.size()) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // `least` is the smallest value that needs this many bytes: C0 80 decodes to 0, below 0x80,
    // and is refused.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

}  // namespace

std::string UrlCryptography::OpenSSLDecrypt(std::string_view encrypted, std::string_view passphrase) {
  const auto bytes = Crypto::base64Decode(encrypted);
  if (!bytes) throw Error("UrlCryptography:OpenSSLDecrypt: the text is not Base64");
  // Exactly 16 bytes pass here but leave no ciphertext, which DecryptStringFromBytesAes then
  // refuses.
  if (bytes->size() < kCipherTextOffset) throw Error("UrlCryptography:OpenSSLDecrypt: too short for a salted text");
  const auto salt = bytes->begin() + static_cast<std::ptrdiff_t>(kSaltOffset);
  const auto cipher = bytes->begin() + static_cast<std::ptrdiff_t>(kCipherTextOffset);
  Crypto::Bytes key, iv;
  DeriveKeyAndIV(passphrase, Crypto::Bytes(salt, cipher), key, iv);
  return DecryptStringFromBytesAes(Crypto::Bytes(cipher, bytes->end()), key, iv);
}

void UrlCryptography::DeriveKeyAndIV(std::string_view passphrase, const Crypto::Bytes& salt, Crypto::Bytes& key,
                                     Crypto::Bytes& iv) {
  if (!Crypto::bytesToKeyMd5(passphrase, salt, Crypto::kAesKeySize, Crypto::kAesBlockSize, key, iv))
    throw Error("UrlCryptography:DeriveKeyAndIV: the digest failed");
}

std::string UrlCryptography::DecryptStringFromBytesAes(const Crypto::Bytes& cipherText, const Crypto::Bytes& key,
                                                       const Crypto::Bytes& iv) {
  if (cipherText.empty()) throw Error("UrlCryptography:DecryptStringFromBytesAes: no ciphertext");
  if (key.empty()) throw Error("UrlCryptography:DecryptStringFromBytesAes: no key");
  if (iv.empty()) throw Error("UrlCryptography:DecryptStringFromBytesAes: no IV");
  const auto plain = Crypto::aes256CbcDecrypt(cipherText, key, iv);
  if (!plain) throw Error("UrlCryptography:DecryptStringFromBytesAes: the text does not decrypt with this passphrase");
  std::string text(plain->begin(), plain->end());
  // A wrong key usually shows up as broken padding, but the padding can look right by chance; this
  // check can still stop the garbage that results.
  if (!isUtf8(text)) throw Error("UrlCryptography:DecryptStringFromBytesAes: the text is not UTF-8");
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

}  // namespace zibbo
