/*
 * Decides between software and accelerated drawing from the command-line option, the saved setting
 * and the renderer name OpenGL reports. The first test feeds a table through both steps: preferred
 * picks one mode from option and setting, then useSoftware settles that mode against the name. The
 * second covers the text form of the modes and how the option parser accepts, refuses or omits
 * them.
 */
#include <gtest/gtest.h>

#include "engine/AppOptions.h"
#include "engine/RendererChoice.h"

namespace zibbo {
namespace {

TEST(RendererChoice, SoftwareRasterisersAreDrawnInSoftwareUnlessTheSettingOrOptionSaysOtherwise) {
  using M = RendererMode;
  struct Case {
    // No value means not given, which differs from an explicit Auto.
    std::optional<M> option, setting;
    const char* openGl;
    bool software;
  };
  // The AMD name contains LLVM yet stays accelerated, so matching on LLVM alone would be wrong. In
  // the last row the explicit Auto still outranks the Software setting, then leaves the choice to
  // the machine, which is a hardware one.
  const Case cases[] = {
      // Left to the machine: Mesa's software rasterisers, by any spelling, and nothing else.
      {{}, {}, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {{}, {}, "softpipe", true},
      {{}, {}, "Software Rasterizer (swrast)", true},
      {{}, {}, "LLVMPIPE", true},
      {{}, {}, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {{}, {}, "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {{}, {}, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
      {{}, {}, "", false},  // not OpenGL: direct3d, metal
      {M::Auto, M::Auto, "llvmpipe", true},
      // The setting wins over the machine, the option over both.
      {{}, M::Accelerated, "llvmpipe", false},
      {{}, M::Software, "NVIDIA GeForce RTX 3060", true},
      {M::Software, M::Accelerated, "NVIDIA GeForce RTX 3060", true},
      {M::Accelerated, M::Software, "llvmpipe", false},
      {M::Auto, M::Software, "NVIDIA GeForce RTX 3060", false},
  };
  for (const Case& c : cases) {
    const M mode = RendererChoice::preferred(c.option, c.setting);
    EXPECT_EQ(RendererChoice::useSoftware(mode, c.openGl), c.software)
        << c.openGl << " option " << (c.option ? RendererChoice::name(*c.option) : "-") << " setting "
        << (c.setting ? RendererChoice::name(*c.setting) : "-");
  }
}

TEST(RendererChoice, NamesOfTheSettingAndTheOption) {
  // Each name must parse back to its own mode, so what is written as a setting can be read again.
  for (RendererMode m : {RendererMode::Auto, RendererMode::Software, RendererMode::Accelerated})
    EXPECT_EQ(RendererChoice::parse(RendererChoice::name(m)), m);
  // Parsing is case sensitive: "Software" is refused although "software" is a mode.
  for (const char* bad : {"", "Software", "gpu", "opengl"}) EXPECT_FALSE(RendererChoice::parse(bad)) << bad;

  std::string error;
  auto o = AppOptions::parse({"--renderer", "software"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->renderer, RendererMode::Software);
  EXPECT_FALSE(AppOptions::parse({"--renderer", "fast"}, error));
  EXPECT_NE(error.find("--renderer"), std::string::npos);
  o = AppOptions::parse({}, error);
  ASSERT_TRUE(o);
  // An omitted option stays without a value instead of becoming Auto; otherwise it would override
  // the setting.
  EXPECT_FALSE(o->renderer);
}

}  // namespace
}  // namespace zibbo
