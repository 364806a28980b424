#include <gtest/gtest.h>

#include <fstream>

#include "engine/sdl/RendererProbe.h"
#include "engine/sdl/SdlDisplay.h"
#include "support/TempDir.h"

namespace zibbo {
namespace {

TEST(WindowChoice, TheWindowFitsTheScreenItOpensOn) {
  struct Case {
    int usableWidth, usableHeight, width, height;
  };
  for (const Case& c : {Case{1920, 1040, 540, 960}, Case{540, 960, 540, 960}, Case{3840, 2100, 540, 960},
                        // A 768-pixel laptop screen below its panel: the whole board at 9:16.
                        Case{1366, 728, 368, 655}, Case{1024, 738, 374, 664}, Case{1920, 900, 456, 810},
                        // Narrower than the window: 90 % of the width.
                        Case{480, 1200, 432, 768},
                        // Nothing known about the screen: the usual size.
                        Case{0, 0, 540, 960}}) {
    int w = 0, h = 0;
    SdlDisplay::fittedWindowSize(c.usableWidth, c.usableHeight, w, h);
    EXPECT_EQ(w, c.width) << c.usableWidth << "x" << c.usableHeight;
    EXPECT_EQ(h, c.height) << c.usableWidth << "x" << c.usableHeight;
  }
}

TEST(WindowChoice, AMachineWithoutAGraphicsDeviceNeedsNoProbe) {
#ifdef __linux__
  test::TempDir dev;
  EXPECT_FALSE(RendererProbe::graphicsDevicePresent(dev.path()));
  std::filesystem::create_directories(dev / "dri");
  EXPECT_FALSE(RendererProbe::graphicsDevicePresent(dev.path()));
  std::ofstream(dev / "dri" / "renderD128") << "";
  EXPECT_TRUE(RendererProbe::graphicsDevicePresent(dev.path()));
  test::TempDir nvidia;
  std::ofstream(nvidia / "nvidiactl") << "";
  EXPECT_TRUE(RendererProbe::graphicsDevicePresent(nvidia.path()));
#endif
}

TEST(WindowChoice, TheProbeAnswersFromItsOwnProcess) {
  EXPECT_FALSE(RendererProbe::parse(""));
  EXPECT_FALSE(RendererProbe::parse("opengl\n"));
  auto parsed = RendererProbe::parse("opengl\nllvmpipe (LLVM 15.0.6, 256 bits)\n");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->renderer, "opengl");
  EXPECT_EQ(parsed->openGl, "llvmpipe (LLVM 15.0.6, 256 bits)");

  // ctest runs this on SDL's dummy video driver, which has no accelerated renderer.
  auto probe = RendererProbe::start();
  ASSERT_TRUE(probe);
  const auto answer = probe->wait(std::chrono::seconds(20));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->renderer, "");
  EXPECT_EQ(answer->openGl, "");
  EXPECT_FALSE(probe->wait(std::chrono::milliseconds(1)));  // one answer only
}

}  // namespace
}  // namespace zibbo
