// zibbo-link: makes the dynamic links the game opens, and reads them back.
//
//   zibbo-link [--passphrase-file FILE] [--salt HEX] [--base URL] key=value...
//   zibbo-link [--passphrase-file FILE] --decrypt URL|V
//
// Each pair is one link parameter; keys and values are percent-encoded, so any text passes.
// The passphrase comes from FILE (its first line) or from ZIBBO_LINK_PASSPHRASE, never from the
// command line, where other users could read it. The salt is random unless --salt gives its 16
// hexadecimal digits; the output keeps OpenSSL's "Salted__" layout either way.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/UrlEscape.h"
#include "online/links/UrlCryptography.h"
#include "online/links/VRXUtils.h"
#include "services/Crypto.h"

namespace {

using zibbo::Crypto;

constexpr const char* kDefaultBase = "https://links.zibbo.game/open";
constexpr const char* kPassphraseVariable = "ZIBBO_LINK_PASSPHRASE";

// Returns the exit status, so that main can report and leave in one statement. 2 stands for wrong
// use and 1 for a failure in the work itself. Messages go to the error stream, which leaves
// standard output to the link or the decrypted text.
int usage(const std::string& problem) {
  std::cerr << "zibbo-link: " << problem << "\n"
            << "usage: zibbo-link [--passphrase-file FILE] [--salt HEX] [--base URL] key=value...\n"
            << "       zibbo-link [--passphrase-file FILE] --decrypt URL|V\n"
            << "The passphrase is read from FILE or from " << kPassphraseVariable << ".\n";
  return 2;
}

// A named file wins, and if it cannot be read there is no falling back to the environment. An
// empty first line or an empty variable counts as no passphrase.
std::optional<std::string> passphraseFrom(const std::string& file) {
  if (file.empty()) {
    const char* fromEnvironment = std::getenv(kPassphraseVariable);
    if (!fromEnvironment || !*fromEnvironment) return std::nullopt;
    return std::string(fromEnvironment);
  }
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  // getline leaves the carriage return of a Windows line ending, and as part of the passphrase it
  // would give another key. Spaces are kept, since they may belong to it.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return std::nullopt;
  return line;
}

// Reads two digits a byte, in either case: "a3" is 10 * 16 + 3 = 163. A wrong length or any other
// character refuses the whole salt.
std::optional<Crypto::Bytes> saltFrom(const std::string& hex) {
  if (hex.size() != 2 * zibbo::UrlCryptography::kSaltSize) return std::nullopt;
  Crypto::Bytes salt;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      const char c = hex[i + k];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    salt.push_back(static_cast<std::uint8_t>(value));
  }
  return salt;
}

// Returns the base64 of "Salted__", the salt and the cipher text, in that order. The salt travels
// in the clear because the reader needs it, with the passphrase, to derive the same key and IV.
std::optional<std::string> encrypt(const std::string& text, const std::string& passphrase, const Crypto::Bytes& salt) {
  Crypto::Bytes key, iv;
  zibbo::UrlCryptography::DeriveKeyAndIV(passphrase, salt, key, iv);
  const auto cipher = Crypto::aes256CbcEncrypt(Crypto::toBytes(text), key, iv);
  if (!cipher) return std::nullopt;
  Crypto::Bytes layout = Crypto::toBytes("Salted__");
  layout.insert(layout.end(), salt.begin(), salt.end());
  layout.insert(layout.end(), cipher->begin(), cipher->end());
  return Crypto::base64Encode(layout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string passphraseFile, saltHex, base = kDefaultBase, toDecrypt;
  bool decrypt = false;
  std::vector<std::string> pairs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and steps i past it, so the loop does not read
    // it again as an option or a pair. It fails when the option comes last.
    auto next = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "--passphrase-file") {
      if (!next(passphraseFile)) return usage("--passphrase-file needs a file");
    } else if (a == "--salt") {
      if (!next(saltHex)) return usage("--salt needs 16 hexadecimal digits");
    } else if (a == "--base") {
      if (!next(base)) return usage("--base needs a URL");
    } else if (a == "--decrypt") {
      if (!next(toDecrypt)) return usage("--decrypt needs a URL or a value of \"v\"");
      decrypt = true;
    } else if (a == "--passphrase" || a.starts_with("--passphrase=")) {
      // Has its own branch before the general one for unknown options, so that the message can say
      // where the passphrase belongs.
      return usage("the passphrase is never given on the command line; use --passphrase-file or " +
                   std::string(kPassphraseVariable));
    } else if (a.starts_with("--")) {
      // Values are separate arguments, so "--salt=..." written as one word ends here too.
      return usage("unknown option " + a);
    } else {
      const auto equals = a.find('=');
      // The first equals sign divides the pair: "a=b=c" is key "a" with value "b=c". The value may
      // be empty, the key may not.
      if (equals == std::string::npos || equals == 0) return usage("\"" + a + "\" is no key=value pair");
      pairs.push_back(a);
    }
  }
  // Waits until all arguments are read, so the options may come in any order.
  const auto passphrase = passphraseFrom(passphraseFile);
  if (!passphrase)
    return usage("no passphrase: the file is missing or empty, or " + std::string(kPassphraseVariable) + " is not set");

  if (decrypt) {
    if (!pairs.empty()) return usage("--decrypt takes no pairs");
    std::string v = toDecrypt;
    // A question mark tells a whole URL from a bare value of "v", which is used as given.
    if (toDecrypt.find('?') != std::string::npos) {
      const auto parameters = zibbo::VRXUtils::GetParams(toDecrypt);
      const auto it = parameters.find(zibbo::VRXUtils::PARAM_ENCRYPTED);
      if (it == parameters.end()) return usage("the URL has no parameter \"v\"");
      v = it->second;
    }
    // An exception from decoding or decrypting ends in one message and status 1.
    try {
      std::cout << zibbo::UrlCryptography::OpenSSLDecrypt(zibbo::UrlEscape::percentDecode(v), *passphrase) << "\n";
    } catch (const std::exception& e) {
      std::cerr << "zibbo-link: " << e.what() << "\n";
      return 1;
    }
    return 0;
  }

  if (pairs.empty()) return usage("no pairs to put in the link");
  std::string text;
  // Encoding each side by itself keeps the dividing signs unambiguous: the pairs room=7 and
  // name=A&B become room=7&name=A%26B.
  for (const std::string& pair : pairs) {
    // Certain to be found, since the argument loop refused anything without it.
    const auto equals = pair.find('=');
    if (!text.empty()) text += '&';
    text += zibbo::UrlEscape::percentEncode(pair.substr(0, equals)) + "=" +
            zibbo::UrlEscape::percentEncode(pair.substr(equals + 1));
  }
  std::optional<Crypto::Bytes> salt;
  // An empty --salt counts as none given and gets a random one.
  if (saltHex.empty()) {
    salt = Crypto::randomBytes(zibbo::UrlCryptography::kSaltSize);
    if (!salt) {
      std::cerr << "zibbo-link: the system gave no random salt\n";
      return 1;
    }
  } else {
    salt = saltFrom(saltHex);
    if (!salt) return usage("--salt needs 16 hexadecimal digits");
  }
  const auto v = encrypt(text, *passphrase, *salt);
  if (!v) {
    std::cerr << "zibbo-link: the text could not be encrypted\n";
    return 1;
  }
  // A base that already has a query is continued with "&". Base64 can contain "+", "/" and "=",
  // which have meanings of their own in a URL, so the value is percent-encoded.
  std::cout << base << (base.find('?') == std::string::npos ? "?" : "&") << zibbo::VRXUtils::PARAM_ENCRYPTED << "="
            << zibbo::UrlEscape::percentEncode(*v) << "\n";
  return 0;
}
