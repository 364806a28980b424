#pragma once
// Which of SDL's renderers draws the window. A player or a deployment may say (the "renderer"
// setting, the --renderer option, which wins); otherwise the accelerated renderer is used
// unless its OpenGL turns out to be a software rasteriser, which draws our frames slower than
// SDL's own software renderer and costs a large driver besides.
#include <optional>
#include <string_view>

namespace zibbo {

enum class RendererMode { Auto, Software, Accelerated };

class RendererChoice {
 public:
  // "auto", "software" or "accelerated"; nothing for any other text.
  static std::optional<RendererMode> parse(std::string_view name);
  static std::string_view name(RendererMode mode);
  // The option over the setting; neither: auto.
  static RendererMode preferred(std::optional<RendererMode> option, std::optional<RendererMode> setting);
  // Mesa's llvmpipe, softpipe and swrast, by the OpenGL renderer string.
  static bool isSoftwareRasteriser(std::string_view openGlRenderer);
  // Whether to draw with SDL's software renderer, given what the accelerated one draws with
  // (its OpenGL renderer string; empty when it is not OpenGL or could not be asked).
  static bool useSoftware(RendererMode mode, std::string_view openGlRenderer);
};

}  // namespace zibbo
