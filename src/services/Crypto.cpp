/*
 * Runs hashing, Base64 and AES through function pointers looked up in libcrypto, and draws random
 * bytes straight from the kernel. Encryption and decryption share one helper that takes the
 * direction as a flag, and key derivation is built on md5, so a failed digest fails the derivation
 * too. The table of library pointers is the only state kept between calls.
 */
#include "services/Crypto.h"

// Only libcrypto's types: its functions are looked up when first needed.
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <limits>
#include <memory>

#include "core/SharedLibrary.h"

namespace zibbo {

namespace {

// libcrypto, loaded by the first call that needs it: most runs of the game open no link and
// check no hash, and the library is over a megabyte resident once mapped.
struct LibCrypto {
  decltype(&EVP_CIPHER_CTX_new) cipherNew = nullptr;
  decltype(&EVP_CIPHER_CTX_free) cipherFree = nullptr;
  decltype(&EVP_CipherInit_ex) cipherInit = nullptr;
  decltype(&EVP_CipherUpdate) cipherUpdate = nullptr;
  decltype(&EVP_CipherFinal_ex) cipherFinal = nullptr;
  decltype(&EVP_aes_256_cbc) aes256Cbc = nullptr;
  decltype(&EVP_EncodeBlock) encodeBlock = nullptr;
  decltype(&EVP_DecodeBlock) decodeBlock = nullptr;
  decltype(&EVP_Digest) digest = nullptr;
  decltype(&EVP_md5) md5 = nullptr;
  decltype(&EVP_sha256) sha256 = nullptr;
  bool loaded = false;

  // Nothing when the library is not there: every operation then fails as an empty result.
  static const LibCrypto* get() {
    // Initialised once even when threads race here. A failed load is remembered as well, so later
    // calls do not try again.
    static const LibCrypto lib = load();
    return lib.loaded ? &lib : nullptr;
  }

 private:
  static LibCrypto load() {
    LibCrypto l;
    SharedLibrary library("libcrypto.so.3");
    library.find(l.cipherNew, "EVP_CIPHER_CTX_new");
    library.find(l.cipherFree, "EVP_CIPHER_CTX_free");
    library.find(l.cipherInit, "EVP_CipherInit_ex");
    library.find(l.cipherUpdate, "EVP_CipherUpdate");
    library.find(l.cipherFinal, "EVP_CipherFinal_ex");
    library.find(l.aes256Cbc, "EVP_aes_256_cbc");
    library.find(l.encodeBlock, "EVP_EncodeBlock");
    library.find(l.decodeBlock, "EVP_DecodeBlock");
    library.find(l.digest, "EVP_Digest");
    library.find(l.md5, "EVP_md5");
    library.find(l.sha256, "EVP_sha256");
    l.loaded = library.usable();
    return l;
  }
};

bool isBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Frees the context on every return path of aes256Cbc. get() cannot be null here: a context exists
// only once the library has loaded.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { LibCrypto::get()->cipherFree(ctx); }
};

std::optional<Crypto::Bytes> aes256Cbc(const Crypto::Bytes& in, const Crypto::Bytes& key, const Crypto::Bytes& iv,
                                       bool encrypt) {
  if (key.size() != Crypto::kAesKeySize || iv.size() != Crypto::kAesBlockSize) return std::nullopt;
  // EVP_CipherUpdate takes an int length, and the output can be a block longer than the input, so
  // both must fit in an int.
  if (in.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - Crypto::kAesBlockSize)
    return std::nullopt;
  // Encryption takes an empty input too, which padding turns into one 16-byte block; decryption
  // therefore needs at least one block.
  if (!encrypt && (in.empty() || in.size() % Crypto::kAesBlockSize != 0)) return std::nullopt;
  const LibCrypto* lib = LibCrypto::get();
  if (!lib) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(lib->cipherNew());
  if (!ctx) return std::nullopt;
  if (lib->cipherInit(ctx.get(), lib->aes256Cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes get a 36-byte buffer and
  // give 32 of ciphertext.
  Crypto::Bytes out(in.size() + Crypto::kAesBlockSize);
  int written = 0;
  if (lib->cipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
    return std::nullopt;
  int last = 0;
  // When decrypting, this call checks the padding. A wrong key usually fails here but can pass by
  // chance, so success does not prove the key right.
  if (lib->cipherFinal(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace

std::string Crypto::base64Encode(const Bytes& bytes) {
  const LibCrypto* lib = LibCrypto::get();
  if (!lib) return {};
  // Four characters for each started group of three bytes: 4 bytes give 4 * (6 / 3) = 8.
  // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator and is
  // not counted in n.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  const int n =
      lib->encodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::optional<Crypto::Bytes> Crypto::base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  // EVP_DecodeBlock by itself skips white space at either end, so the alphabet is checked first.
  // In "A===" the padding count stops at 2 and the remaining '=' is refused here.
  for (std::size_t i = 0; i + padding < text.size(); ++i)
    if (!isBase64Char(text[i])) return std::nullopt;
  Bytes out(text.size() / 4 * 3);
  if (text.empty()) return out;
  const LibCrypto* lib = LibCrypto::get();
  if (!lib) return std::nullopt;
  const int n =
      lib->decodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // EVP_DecodeBlock counts '=' as zero bits and returns whole groups of three: "TQ==" gives n = 3,
  // and taking off the padding of 2 leaves the one real byte.
  if (n < 0 || static_cast<std::size_t>(n) < padding) return std::nullopt;
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

Crypto::Bytes Crypto::md5(const Bytes& bytes) {
  const LibCrypto* lib = LibCrypto::get();
  Bytes digest(kMd5Size);
  unsigned int size = 0;
  if (!lib || lib->digest(bytes.data(), bytes.size(), digest.data(), &size, lib->md5(), nullptr) != 1 ||
      size != kMd5Size)
    return {};
  return digest;
}

Crypto::Bytes Crypto::sha256(const Bytes& bytes) {
  const LibCrypto* lib = LibCrypto::get();
  Bytes digest(kSha256Size);
  unsigned int size = 0;
  if (!lib || lib->digest(bytes.data(), bytes.size(), digest.data(), &size, lib->sha256(), nullptr) != 1 ||
      size != kSha256Size)
    return {};
  return digest;
}

bool Crypto::bytesToKeyMd5(std::string_view passphrase, const Bytes& salt, std::size_t keySize, std::size_t ivSize,
                           Bytes& key, Bytes& iv) {
  const Bytes secret = [&] {
    Bytes b = toBytes(passphrase);
    b.insert(b.end(), salt.begin(), salt.end());
    return b;
  }();
  Bytes derived;
  Bytes block;
  // Each round adds 16 bytes, so a 32-byte key with a 16-byte IV takes three. In the first round
  // block is still empty, which leaves just passphrase and salt to digest.
  while (derived.size() < keySize + ivSize) {
    Bytes input = block;
    input.insert(input.end(), secret.begin(), secret.end());
    block = md5(input);
    if (block.empty()) {
      key.clear();
      iv.clear();
      return false;
    }
    derived.insert(derived.end(), block.begin(), block.end());
  }
  // Drops what the last digest gave too much: 24 + 16 = 40 bytes take three rounds, and 8 of the
  // 48 go.
  derived.resize(keySize + ivSize);
  key.assign(derived.begin(), derived.begin() + static_cast<std::ptrdiff_t>(keySize));
  iv.assign(derived.begin() + static_cast<std::ptrdiff_t>(keySize), derived.end());
  return true;
}

std::optional<Crypto::Bytes> Crypto::aes256CbcDecrypt(const Bytes& cipherText, const Bytes& key, const Bytes& iv) {
  return aes256Cbc(cipherText, key, iv, false);
}

std::optional<Crypto::Bytes> Crypto::aes256CbcEncrypt(const Bytes& plainText, const Bytes& key, const Bytes& iv) {
  return aes256Cbc(plainText, key, iv, true);
}

std::optional<Crypto::Bytes> Crypto::randomBytes(std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  Bytes bytes(count);
  // The kernel's generator, as libcrypto's own is seeded from: asking it directly spares
  // starting libcrypto's, a few megabytes, for the few ids a profile mints.
  for (std::size_t done = 0; done < count;) {
    // May return fewer bytes than asked for, hence the loop and the offset. With flags 0 it waits
    // until the kernel's generator has been seeded.
    const ssize_t got = getrandom(bytes.data() + done, count - done, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

}  // namespace zibbo
