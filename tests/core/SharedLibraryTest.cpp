#include <gtest/gtest.h>
#include <unistd.h>

#include "core/SharedLibrary.h"

namespace zibbo {
namespace {

// A library there, one not there, a function it lacks: only the first is usable, and the
// error says which of the others went wrong.
TEST(SharedLibrary, LoadsByNameAndSaysWhatIsMissing) {
  SharedLibrary libc("libc.so.6");
  decltype(&getpid) pid = nullptr;
  libc.find(pid, "getpid");
  ASSERT_TRUE(libc.usable()) << libc.error();
  ASSERT_NE(pid, nullptr);
  EXPECT_EQ(pid(), getpid());

  decltype(&getpid) none = &getpid;
  libc.find(none, "no_such_function_here");
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(libc.usable());
  EXPECT_NE(libc.error().find("lacks no_such_function_here"), std::string::npos) << libc.error();

  SharedLibrary missing("libno-such-library.so.9");
  decltype(&getpid) fromMissing = &getpid;
  missing.find(fromMissing, "getpid");
  EXPECT_EQ(fromMissing, nullptr);
  EXPECT_FALSE(missing.usable());
  EXPECT_NE(missing.error().find("cannot be loaded"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace zibbo
