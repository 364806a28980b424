/*
 * Builds the welcome panel and raises its click event when the start button is pressed. Its Start
 * also serves a static request, set from outside this class's own code, to open the out-of-lives
 * popup. Like its base, the panel begins transparent and appears through SetActive.
 */
#include "frontend/menu/MainMenuPanel.h"

#include <array>

#include "core/Services.h"
#include "engine/GameObject.h"
#include "frontend/menu/OutOfLifePopup.h"
#include "frontend/panels/PanelParts.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {
// The request is static and outlives any one panel, so a reset hook returns it to false.
const ResetHooks::Registrar reset("MainMenuPanel", [] { MainMenuPanel::OpenOutOfLifePopupOnStart = false; });
}  // namespace

void MainMenuPanel::Start() {
  BasicPanel::Start();
  if (UiButton* button = BtnGetStarted.get())
    button->onClick().AddListener([self = Ref<MainMenuPanel>(this)] {
      if (MainMenuPanel* panel = self.get()) panel->OnClick.raise();
    });
  if (OpenOutOfLifePopupOnStart) {
    // Cleared before the popup is looked up, so a request is used once, even if there is no popup
    // to open.
    OpenOutOfLifePopupOnStart = false;
    if (zibbo::OutOfLifePopup* popup = OutOfLifePopup.get()) popup->ShowOutOfLifePopup();
  }
}

MainMenuPanel& MainMenuPanel::Create(GameObject& uiParent) {
  GameObject& o = uiParent.CreateChild(kObjectName);
  PanelParts::cover(o);
  UiImage& frameImage = PanelParts::frame(o, "panel", {560, 690});
  GameObject& frame = frameImage.gameObject();

  UiImage& tobb = PanelParts::icon(frame, "mascot", "Tobb/still");
  // The centre lies 10 below the frame's top and the picture is 170 tall, so 75 of it rises above
  // the frame, and it ends at 95, just before the title's top at 96.
  tobb.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, {0, -10}, {170, 170});
  UiText& title = PanelParts::heading(frame, "title", 48);
  title.setText("Welcome to Zibbo!");
  title.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, {0, -128}, {480, 64});

  struct Line {
    const char* icon;
    const char* text;
  };
  const std::array<Line, 3> lines{{{"Nav/home", "Save the Zibbos level by level in the Story Quest."},
                                   {"Nav/arcade", "Classic, Time Attack and the Daily Game unlock as you go."},
                                   {"Icons/life", "Every game takes a life. Lives come back with time."}}};
  // The rows are centred at -230, -350 and -470; a step of 120 leaves 36 between badges 84 tall.
  float y = -230;
  for (const Line& line : lines) {
    UiImage& badge = UiBuilder::Fill(frame, "badge", Color::fromRgba8(0, 155, 207));
    badge.setSprite(UiSkin::disc());
    badge.gameObject().GetComponent<RectTransform>()->place({0, 1}, {0.5f, 0.5f}, {80, y}, {84, 84});
    UiImage& icon = PanelParts::icon(badge.gameObject(), "icon", line.icon);
    icon.gameObject().GetComponent<RectTransform>()->stretch(16, 16, 16, 16);
    UiText& text = PanelParts::body(frame, "line", 27);
    text.setText(line.text);
    text.setAlignment(TextAlignment::Left);
    // The badge ends at x = 122 (80 + 42), so text from 140 clears it, and its width of 380 ends
    // at 520 in the frame of 560.
    text.gameObject().GetComponent<RectTransform>()->place({0, 1}, {0, 0.5f}, {140, y}, {380, 96});
    y -= 120;
  }

  UiButton& start = PanelParts::button(frame, "BtnGetStarted", "button green", {340, 100});
  start.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0.5f}, {0, 86}, {340, 100});
  PanelParts::labelOf(start)->setText("Get Started");

  auto& panel = o.AddComponent<MainMenuPanel>();
  // Awake may already have run with no root set; it then falls back on the panel's own object,
  // which is this same one.
  panel.Root = &o;
  panel.BtnGetStarted = &start;
  return panel;
}

}  // namespace zibbo
