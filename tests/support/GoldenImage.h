#pragma once
// Picture tests against reference PNGs in tests/golden/. Header only, because it reads and
// writes PNGs through the SDL backend: include it from test folders that link
// zibbo_engine_sdl. ZIBBO_UPDATE_GOLDEN=1 rewrites the references after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/Image.h"
#include "engine/sdl/SdlImageIo.h"
#include "support/ImageCompare.h"

namespace zibbo::test {

struct GoldenTolerance {
  int channel = 8;               // per channel, 0..255
  double differingFraction = 0;  // of all pixels, beyond the channel tolerance
};

class GoldenImage {
 public:
  static std::filesystem::path referencePath(const std::string& name) {
    return std::filesystem::path(ZIBBO_SOURCE_DIR) / "tests" / "golden" / name;
  }

  static bool updating() {
    const char* v = std::getenv("ZIBBO_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
  }

  // On a mismatch the actual picture and a map of the differences go to the build tree.
  static ::testing::AssertionResult matches(const Image& actual, const std::string& name, GoldenTolerance tolerance) {
    const std::filesystem::path reference = referencePath(name);
    if (updating()) {
      if (!SdlImageIo::savePng(reference.string(), actual))
        return ::testing::AssertionFailure() << "cannot write " << reference;
      return ::testing::AssertionSuccess() << "rewrote " << reference;
    }
    Image expected;
    if (!std::filesystem::exists(reference) || !SdlImageIo::loadPng(reference.string(), expected)) {
      const auto out = writeOutputs(name, actual, nullptr, tolerance.channel);
      return ::testing::AssertionFailure() << "no reference picture " << reference << " (actual written to " << out
                                           << "; run with ZIBBO_UPDATE_GOLDEN=1 to accept it)";
    }
    const ImageDifference d = ImageCompare::compare(expected, actual, tolerance.channel);
    if (d.sameSize && d.fraction() <= tolerance.differingFraction) return ::testing::AssertionSuccess();
    const auto out = writeOutputs(name, actual, &expected, tolerance.channel);
    std::ostringstream why;
    if (!d.sameSize)
      why << "size " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
          << expected.height;
    else
      why << d.differing << " of " << d.total << " pixels differ by more than " << tolerance.channel << " (largest "
          << d.largestDelta << "), allowed fraction " << tolerance.differingFraction;
    return ::testing::AssertionFailure() << name << ": " << why.str() << "; see " << out;
  }

 private:
  static std::filesystem::path writeOutputs(const std::string& name, const Image& actual, const Image* expected,
                                            int channelTolerance) {
    const std::filesystem::path dir = std::filesystem::path(ZIBBO_BINARY_DIR) / "golden-out";
    std::filesystem::create_directories(dir);
    const std::filesystem::path stem = dir / std::filesystem::path(name).stem();
    SdlImageIo::savePng(stem.string() + ".actual.png", actual);
    if (expected)
      SdlImageIo::savePng(stem.string() + ".diff.png", ImageCompare::highlight(*expected, actual, channelTolerance));
    return dir;
  }
};

}  // namespace zibbo::test
