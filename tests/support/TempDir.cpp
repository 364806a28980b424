/*
 * Builds a folder path from the process id, a counter shared by all instances and the running
 * test's name, clears and creates it, and deletes it on destruction.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <system_error>

#include <unistd.h>

namespace zibbo::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "zibbo";
  // Names of parameterised tests contain slashes, which would otherwise nest folders.
  for (auto& c : name)
    if (c == '/') c = '_';
  path_ = std::filesystem::temp_directory_path() /
          ("zibbo-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace zibbo::test
