/*
 * Builds the bottom bar and turns taps into page events. A tap does not change the highlight; it
 * raises OnClick with the page, and the highlight changes when SelectButton is called. One table
 * supplies names, icons, screens and page values, and its order is shared by the button fields,
 * the layout and the enum's numeric values. Colours come from the theme, and without one the bar
 * keeps those given in Create.
 */
#include "frontend/menu/NavigationPanel.h"

#include <string>

#include "engine/GameObject.h"
#include "frontend/menu/MainController.h"
#include "frontend/panels/PanelParts.h"
#include "online/AnalyticsComponent.h"
#include "profile/ThemeManager.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

struct Page {
  ENavButtonType type;
  std::string_view screen;
  const char* name;
  const char* label;
  const char* icon;
};

// SelectButton uses the enum's number as an index here, so each row must stand at the position
// equal to its page's value.
constexpr std::array<Page, 4> kPages{{
    {ENavButtonType::GameOfTheDay, AnalyticsComponent::SCREEN_SMENU_GOTD, "btnGOTD", "Daily", "Nav/daily"},
    {ENavButtonType::Arcade, AnalyticsComponent::SCREEN_SMENU_ARCADE, "btnArcade", "Arcade", "Nav/arcade"},
    {ENavButtonType::Home, AnalyticsComponent::SCREEN_SMENU_HOME, "btnHome", "Home", "Nav/home"},
    {ENavButtonType::MoreGames, AnalyticsComponent::SCREEN_SMENU_MORE_GAMES, "btnMoreGames", "More", "Nav/more"},
}};

// Finds the parts by the child names "icon" and "label" that Create gives them; renaming them
// there would silently stop the colouring. A missing button or part is skipped.
void colour(UiButton* button, Color c) {
  if (!button) return;
  if (GameObject* icon = button->gameObject().Find("icon"))
    if (auto* image = icon->GetComponent<UiImage>()) image->setColor(c);
  if (GameObject* label = button->gameObject().Find("label"))
    if (auto* text = label->GetComponent<UiText>()) text->setColor(c);
}

}  // namespace

// Must follow the order of kPages, since callers use one index for both.
std::array<UiButton*, 4> NavigationPanel::buttons() const {
  return {_btnGOTD.get(), _btnArcade.get(), _btnHome.get(), _btnMoreGames.get()};
}

// Delays the listeners through the controller's helper, so earlier taps raise nothing. Each
// listener carries its page value and checks that the bar still exists.
void NavigationPanel::Start() {
  const Ref<NavigationPanel> self(this);
  MainController::RunAfterFirstFrames(mainController.get(), *this, [self] {
    NavigationPanel* bar = self.get();
    if (!bar) return;
    const auto all = bar->buttons();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (UiButton* button = all[i])
        button->onClick().AddListener([self, page = kPages[i].type] {
          if (NavigationPanel* b = self.get()) b->OnClick.raise(page);
        });
  });
}

// Colours both bars alike; the top one belongs to another object and may be unset.
void NavigationPanel::SetTheme() {
  const ThemeManager* theme = ThemeManager::Instance();
  if (!theme) return;
  for (const Ref<UiImage>& background : {_navBackground, _navTopBackground})
    if (UiImage* image = background.get()) image->setColor(theme->NavBackground);
}

void NavigationPanel::SelectButton(ENavButtonType navButtonType) {
  const int selected = toInt(navButtonType);
  // With four pages, values such as -1 or 4 stop here, before the screen is reported or the table
  // is indexed.
  if (selected < 0 || selected >= static_cast<int>(kPages.size())) return;
  // Comes before the theme lookup, so the screen is reported even when there is no theme to colour
  // with.
  AnalyticsComponent::TrackScreen(kPages[static_cast<std::size_t>(selected)].screen);
  const ThemeManager* theme = ThemeManager::Instance();
  if (!theme) return;
  const auto all = buttons();
  // Dims all the buttons first and then highlights one, so the previous selection needn't be
  // remembered.
  for (UiButton* button : all) colour(button, theme->NavButtonDisable);
  colour(all[static_cast<std::size_t>(selected)], theme->NavButtonBackground);
}

NavigationPanel& NavigationPanel::Create(GameObject& uiParent, float height) {
  UiImage& background = UiBuilder::Fill(uiParent, kObjectName, Color::fromRgba8(58, 64, 71));
  // Taps between the buttons stop at the bar.
  background.setRaycastTarget(true);
  GameObject& o = background.gameObject();
  o.GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0}, {0, 0}, {0, height});
  o.GetComponent<RectTransform>()->setAnchors({0, 0}, {1, 0});
  auto& bar = o.AddComponent<NavigationPanel>();
  bar._navBackground = &background;
  // Pointers to the fields in table order, so the loop can fill each one by index.
  const std::array<Ref<UiButton>*, 4> fields{&bar._btnGOTD, &bar._btnArcade, &bar._btnHome, &bar._btnMoreGames};
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    const Page& page = kPages[i];
    GameObject& b = o.CreateChild(page.name);
    RectTransform& rt = UiBuilder::rectOf(b);
    // Each button takes a quarter of the width: for i = 2 it runs from 0.5 to 0.75. With zero
    // offsets it fills that strip exactly.
    const float left = static_cast<float>(i) / 4.0f;
    rt.setAnchors({left, 0}, {left + 0.25f, 1});
    rt.setOffsets({0, 0}, {0, 0});
    // An invisible graphic over the whole quarter, so a tap beside the icon or label still counts.
    UiImage& hit = UiBuilder::Fill(b, "hit", Color::clear());
    hit.setRaycastTarget(true);
    UiImage& icon = PanelParts::icon(b, "icon", page.icon);
    // At height 128 the icon is 64 high and its lower edge is 51.2 above the bottom, clear of the
    // label's top at 46.08.
    icon.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -height * 0.1f},
                                                           {height * 0.5f, height * 0.5f});
    UiText& label = UiBuilder::Text(b, "label", page.label, height * 0.22f, Color::white());
    label.setBold(true);
    label.setWrap(false);
    label.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0}, {0, height * 0.08f},
                                                            {height * 1.2f, height * 0.28f});
    auto& button = b.AddComponent<UiButton>();
    button.setTargetGraphic(&hit);
    button.setPlaysClickSound(false);
    *fields[i] = &button;
  }
  return bar;
}

}  // namespace zibbo
