#pragma once
// The few pieces of cryptography the game needs: Base64, MD5, SHA-256, AES-256-CBC with PKCS#7
// padding and OpenSSL's passphrase-to-key derivation over libcrypto (loaded by the first call
// that needs it), random bytes from the kernel's generator. Every failure is an empty result,
// never an exception, and nothing here logs what it was given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zibbo {

class Crypto {
 public:
  using Bytes = std::vector<std::uint8_t>;

  static constexpr std::size_t kAesKeySize = 32;
  static constexpr std::size_t kAesBlockSize = 16;
  static constexpr std::size_t kMd5Size = 16;
  static constexpr std::size_t kSha256Size = 32;

  // Standard alphabet, '=' padding, no line breaks.
  static std::string base64Encode(const Bytes& bytes);
  // Nothing unless the text is whole standard Base64: a multiple of four characters of the
  // alphabet, with '=' padding only at its end. No white space is skipped.
  static std::optional<Bytes> base64Decode(std::string_view text);

  static Bytes md5(const Bytes& bytes);
  static Bytes sha256(const Bytes& bytes);

  // EVP_BytesToKey with MD5 and one round: D1 = MD5(pass ‖ salt), Dn = MD5(Dn-1 ‖ pass ‖ salt),
  // joined until there are keySize + ivSize bytes; the key is the first keySize of them. False
  // (key and IV empty) when the digest fails.
  static bool bytesToKeyMd5(std::string_view passphrase, const Bytes& salt, std::size_t keySize, std::size_t ivSize,
                            Bytes& key, Bytes& iv);

  // A 32-byte key and a 16-byte IV. Decryption gives nothing for a wrong size, a ciphertext that
  // is not whole blocks, or bad padding.
  static std::optional<Bytes> aes256CbcDecrypt(const Bytes& cipherText, const Bytes& key, const Bytes& iv);
  static std::optional<Bytes> aes256CbcEncrypt(const Bytes& plainText, const Bytes& key, const Bytes& iv);

  // From the system's secure source; nothing when it fails.
  static std::optional<Bytes> randomBytes(std::size_t count);

  static Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

  Crypto() = delete;
};

}  // namespace zibbo
