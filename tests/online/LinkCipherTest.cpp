// The cipher of a dynamic link's parameter against texts made by `openssl enc`, its refusals,
// and the link maker in tools/, whose links open with the game's own code.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/UrlEscape.h"
#include "online/LinkWorld.h"
#include "online/links/UrlCryptography.h"
#include "online/links/VRXUtils.h"
#include "services/Crypto.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

// linkTool spells the same passphrase out in its default environment, and the fixed ciphertexts
// below were made under it, so a new value means new ciphertexts and a new default there.
constexpr const char* kPassphrase = "Test!Pass1";
constexpr const char* kPlayer = "3f2b8c1e-9a4d-4e7f-b6c5-0d1e2f3a4b5c";
// The player's id is part of the encrypted text, so changing kPlayer or these pairs makes the
// Base64 constants stale.
const std::string kV1Text = std::string("url_type=coins&amount=10&userID=") + kPlayer;
const std::string kV1 =
    "U2FsdGVkX18ZH9x/kXMILNo8KsTfFv1vBBhX96XDiLwGezNIf63lusmvbgfysuazhqR7Fss1QCBRBoBuaEgSXBZD/"
    "fmWze1Qc0Zopah8RMK6hw8Tt36"
    "QvNvJHi76SwY0";
const std::string kV2Text =
    std::string("url_type=bonuspack&bomb=3&promocode=SPRING26&expirationDate=20260131&showMessage=1&userID=") + kPlayer;
const std::string kV2 =
    "U2FsdGVkX1/"
    "9YBLT4xD8ksVYo6HWndXh4gVSCFHVSyQXBc5ekaaBzoqjDJA2b1HLK5xqOZgMCVI21MLGYM7AvJznwEWbxdSg8+RxiY9VMrSogCHBRSW"
    "vlQ25GcxXMCnqUcS8yqBiWFLb8Z+hi05MVxwL6IMvEPRPmVQttnk89gKfoe45bDAyqlNCNc689W0G";
// "Salted__", the salt 0011223344556677 and `openssl enc -aes-256-cbc -md md5 -S 0011223344556677`
// of V1's text with the passphrase, in Base64.
const std::string kV1WithSalt =
    "U2FsdGVkX18AESIzRFVmdzr3jrq1ZqwoW+bYbJ7YrfvATTyHdd8ALqw/XblIW0DSjV5XG5qobz/"
    "hysfxiw1mDzEaXISL7cAhfjq57lQ8Z05ggYT0YPz"
    "anQ2fPt2TO/AV";
// The same eight bytes that kV1WithSalt carries and that the tool is given as --salt; with an
// equal salt and passphrase the three share one key and IV.
const Crypto::Bytes kSalt = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};

// Writes two upper-case digits a byte, high half first, so 0x5A becomes "5A". The expected key and
// IV are upper-case too and are compared as plain text.
std::string hex(const Crypto::Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (auto b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

// Encrypts afresh under the fixed salt. Another `head` replaces just the eight-byte mark in front
// of the salt, and key and ciphertext stay the same.
std::string salted(const std::string& text, const std::string& passphrase, std::string_view head = "Salted__") {
  return test::saltedLink(text, passphrase, head);
}

TEST(LinkCipher, DerivesOpenSSLsKeyAndOpensItsTexts) {
  Crypto::Bytes key, iv;
  // Fills key and iv through its last two arguments. AES-256-CBC takes a 32-byte key and a 16-byte
  // IV, hence 64 and 32 hex digits below.
  UrlCryptography::DeriveKeyAndIV(kPassphrase, kSalt, key, iv);
  EXPECT_EQ(hex(key), "54AB2FB94737780312CDA941DA3A0F78028D715D8BEF791F338B9F9CC6249051");
  EXPECT_EQ(hex(iv), "EFFD0D82913BFA6A0BDA04705F28EED1");

  // The first two texts bring their own salts, so they open only if the salt is read out of the
  // text; the third has the salt whose key was checked above.
  EXPECT_EQ(UrlCryptography::OpenSSLDecrypt(kV1, kPassphrase), kV1Text);
  EXPECT_EQ(UrlCryptography::OpenSSLDecrypt(kV2, kPassphrase), kV2Text);
  EXPECT_EQ(UrlCryptography::OpenSSLDecrypt(kV1WithSalt, kPassphrase), kV1Text);
  // Any eight bytes may stand before the salt, and a byte-order mark is dropped.
  EXPECT_EQ(UrlCryptography::OpenSSLDecrypt(salted(kV1Text, kPassphrase, "NotSalt!"), kPassphrase), kV1Text);
  // The escape \xBF ends at "x", which is no hex digit. A text starting with a to f would be
  // swallowed into the escape and needs a split literal.
  EXPECT_EQ(UrlCryptography::OpenSSLDecrypt(salted("\xEF\xBB\xBFx=1", kPassphrase), kPassphrase), "x=1");
}

TEST(LinkCipher, EveryMalformedTextIsRefusedWithoutSayingWhatItHeld) {
  // The decoded layout is the 8-byte mark, the 8-byte salt, then whole 16-byte cipher blocks. The
  // three cuts below each break a different part of it.
  const auto bytes = *Crypto::base64Decode(kV1);
  // One byte less leaves a last block of 15 bytes, which CBC cannot decrypt.
  const auto cut = Crypto::base64Encode(Crypto::Bytes(bytes.begin(), bytes.end() - 1));
  // Mark and salt are complete, but no cipher block follows.
  const auto headerOnly = Crypto::base64Encode(Crypto::Bytes(bytes.begin(), bytes.begin() + 16));
  // Twelve bytes end in the middle of the salt.
  const auto tooShort = Crypto::base64Encode(Crypto::Bytes(bytes.begin(), bytes.begin() + 12));
  struct Case {
    std::string name;
    std::string text;
    std::string passphrase;
  };
  // The last two rows decrypt properly and must fail on the text itself: FF and FE occur nowhere
  // in UTF-8, and ED A0 80 would encode the surrogate U+D800.
  const Case cases[] = {
      {"wrong passphrase", kV1, "Test!Pass2"},
      {"a byte cut off", cut, kPassphrase},
      {"not Base64", "this is not base64!", kPassphrase},
      {"Base64 without its padding", kV1.substr(0, kV1.size() - 2), kPassphrase},
      {"no ciphertext", headerOnly, kPassphrase},
      {"shorter than the header", tooShort, kPassphrase},
      {"empty", "", kPassphrase},
      {"not UTF-8", salted("url_type=coins&amount=\xFF\xFE", kPassphrase), kPassphrase},
      {"an encoded surrogate", salted("a=\xED\xA0\x80", kPassphrase), kPassphrase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      UrlCryptography::OpenSSLDecrypt(c.text, c.passphrase);
      // A non-fatal failure, so the remaining rows still run. An exception of another type is not
      // caught below and fails the test as well.
      ADD_FAILURE() << "decrypted";
    } catch (const UrlCryptography::Error& e) {
      const std::string what = e.what();
      // "Test!Pass" is the common start of the right and the wrong passphrase, so one search
      // covers both.
      EXPECT_EQ(what.find("Test!Pass"), std::string::npos) << what;
      EXPECT_EQ(what.find("url_type"), std::string::npos) << what;
    }
  }
  // Both have the right sizes, so in each call below the one empty argument is the reason for the
  // throw.
  Crypto::Bytes key(32), iv(16);
  EXPECT_THROW(UrlCryptography::DecryptStringFromBytesAes({}, key, iv), UrlCryptography::Error);
  EXPECT_THROW(UrlCryptography::DecryptStringFromBytesAes(Crypto::Bytes(16), {}, iv), UrlCryptography::Error);
  EXPECT_THROW(UrlCryptography::DecryptStringFromBytesAes(Crypto::Bytes(16), key, {}), UrlCryptography::Error);
}

// The tool's standard output and exit code, the passphrase given through its environment.
struct ToolRun {
  std::string out;
  // Stays -1 if the pipe cannot be opened, a value no exit code can have.
  int status = -1;
};
// The command goes through a shell: callers quote arguments that hold blanks or marks, and a
// non-empty `environment` must end in a blank. An empty one leaves the variable as the test
// process has it. Error output is dropped, so `out` is standard output alone.
ToolRun linkTool(const std::string& arguments, const std::string& environment = "ZIBBO_LINK_PASSPHRASE='Test!Pass1' ") {
  const std::string command = environment + ZIBBO_LINK_TOOL + " " + arguments + " 2>/dev/null";
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) run.out += chunk.data();
  // pclose waits for the command and returns a wait status, from which the exit code has to be
  // unpacked.
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Drops the line end, so that a made link can be compared or put into the next command as it is.
  if (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
  return run;
}

TEST(LinkMaker, WritesOpenSSLsSaltedLayoutThatTheGameOpens) {
  const std::string pairs = std::string("url_type=coins amount=10 userID=") + kPlayer;
  const ToolRun made = linkTool("--salt 0011223344556677 " + pairs);
  ASSERT_EQ(made.status, 0);
  const LinkParameters query = VRXUtils::GetParams(made.out);
  ASSERT_TRUE(query.contains("v")) << made.out;
  // GetParams has already decoded the value once. Base64 has no percent sign, so decoding it again
  // changes nothing.
  EXPECT_EQ(UrlEscape::percentDecode(query.at("v")), kV1WithSalt);
  // The quotes keep the shell from reading the link's "?" as a pattern.
  EXPECT_EQ(linkTool("--decrypt '" + made.out + "'").out, kV1Text);

  // A random salt each time; values with marks survive; the passphrase may come from a file.
  test::TempDir dir;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // tool starts. Its line end must not count as part of the passphrase, or the text below would
  // not open.
  std::ofstream(dir / "pass") << kPassphrase << "\n";
  const std::string fromFile = "--passphrase-file " + (dir / "pass").string();
  // The inner quotes keep the pair with its blanks and "&" one argument.
  const ToolRun first = linkTool(fromFile + " 'messageTitleKey=Tom & Jerry = 100%' url_type=bonusmessage", "");
  const ToolRun second = linkTool(fromFile + " 'messageTitleKey=Tom & Jerry = 100%' url_type=bonusmessage", "");
  ASSERT_EQ(first.status, 0);
  EXPECT_NE(first.out, second.out);
  // "Tom & Jerry = 100%" would split at its own "&" and "=" unless the tool escapes the value
  // inside the pair text, before encrypting it.
  const std::string text =
      UrlCryptography::OpenSSLDecrypt(UrlEscape::percentDecode(VRXUtils::GetParams(second.out).at("v")), kPassphrase);
  EXPECT_EQ(VRXUtils::KeyValueStringToDict(text),
            (LinkParameters{{"messageTitleKey", "Tom & Jerry = 100%"}, {"url_type", "bonusmessage"}}));
}

TEST(LinkMaker, TakesThePassphraseNeverFromTheCommandLine) {
  // A command line can be read in the system's process list. The option is refused with status 2
  // and nothing is printed.
  const ToolRun given = linkTool("--passphrase 'Test!Pass1' url_type=coins amount=1", "");
  EXPECT_EQ(given.status, 2);
  EXPECT_EQ(given.out, "");
  // A variable that is set but empty counts as no passphrase.
  EXPECT_EQ(linkTool("url_type=coins", "ZIBBO_LINK_PASSPHRASE= ").status, 2);
  // A salt is eight bytes, 16 hex digits; these eight digits make only four bytes.
  EXPECT_EQ(linkTool("--salt 00112233 url_type=coins").status, 2);
  // Status 1 tells a text that did not open from the refused arguments above, which give 2.
  EXPECT_EQ(linkTool("--decrypt '" + kV1 + "'", "ZIBBO_LINK_PASSPHRASE='Test!Pass2' ").status, 1);
}

}  // namespace
}  // namespace zibbo
