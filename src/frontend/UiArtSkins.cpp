/*
 * Registers each skin name with its sprite path and border; code that asks for a skin must use the
 * same name.
 */
#include "frontend/UiArtSkins.h"

#include <string>

#include "art/UiSkinPainter.h"
#include "ui/UiSkin.h"

namespace zibbo {

void UiArtSkins::define() {
  using P = UiSkinPainter;
  // The border comes from the painter's own constant, so the stretched middle begins where the
  // painted corners end.
  const auto panel = UiImage::Border::all(static_cast<float>(P::kPanelBorder));
  UiSkin::define("panel", "UI/panel", panel);
  UiSkin::define("panel yellow", "UI/panel yellow", panel);
  UiSkin::define("panel grey", "UI/panel grey", panel);
  const auto button = UiImage::Border::all(static_cast<float>(P::kButtonBorder));
  for (const char* colour : {"green", "red", "grey", "yellow", "blue"})
    UiSkin::define(std::string("button ") + colour, std::string("UI/button ") + colour, button);
  // These skins get an empty border, so no corners are kept apart when they are resized.
  UiSkin::define("toggle on", "UI/toggle on", {});
  UiSkin::define("toggle off", "UI/toggle off", {});
  UiSkin::define("close", "UI/close", {});
  UiSkin::define("pause", "UI/pause", {});
  UiSkin::define("slot", "UI/goodie slot", {});
}

}  // namespace zibbo
