/*
 * Settles which renderer to use: parse reads a mode from text, preferred picks between option and
 * setting, and useSoftware turns the mode into a yes or no, consulting the OpenGL renderer string
 * only for Auto.
 */
#include "engine/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace zibbo {

std::optional<RendererMode> RendererChoice::parse(std::string_view name) {
  if (name == "auto") return RendererMode::Auto;
  if (name == "software") return RendererMode::Software;
  if (name == "accelerated") return RendererMode::Accelerated;
  return std::nullopt;
}

std::string_view RendererChoice::name(RendererMode mode) {
  switch (mode) {
    case RendererMode::Software:
      return "software";
    case RendererMode::Accelerated:
      return "accelerated";
    case RendererMode::Auto:
      break;
  }
  return "auto";
}

RendererMode RendererChoice::preferred(std::optional<RendererMode> option, std::optional<RendererMode> setting) {
  // An explicit auto option counts as given, so it overrides a setting of software.
  if (option) return *option;
  if (setting) return *setting;
  return RendererMode::Auto;
}

bool RendererChoice::isSoftwareRasteriser(std::string_view openGlRenderer) {
  std::string lower(openGlRenderer);
  // The unsigned char keeps bytes above 127 from reaching std::tolower as negative values, which
  // it does not accept.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  constexpr std::array<std::string_view, 3> kSoftware{"llvmpipe", "softpipe", "swrast"};
  // A name may stand anywhere in the string, in any letter case; an empty string matches none, so
  // Auto then stays with the accelerated renderer.
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

bool RendererChoice::useSoftware(RendererMode mode, std::string_view openGlRenderer) {
  switch (mode) {
    case RendererMode::Software:
      return true;
    case RendererMode::Accelerated:
      return false;
    case RendererMode::Auto:
      break;
  }
  return isSoftwareRasteriser(openGlRenderer);
}

}  // namespace zibbo
