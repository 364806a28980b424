/*
 * Shows three cards, each with a button that opens a web address. Create builds the cards and
 * stores each button in the field named by the link table; Start walks the same table to attach
 * the taps. Both depend on the cards and the links being in the same order.
 */
#include "frontend/menu/MoreGamesPanel.h"

#include <array>
#include <string>

#include "engine/GameObject.h"
#include "frontend/AudioManager.h"
#include "frontend/menu/MenuText.h"
#include "frontend/panels/PanelParts.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

// Ties a button field of the panel to the product name reported on a tap and the address it opens.
struct Link {
  Ref<UiButton> MoreGamesPanel::*button;
  const char* productId;
  // Called at the tap, so the address is the configured one at that moment.
  std::string (*address)();
};

// Row i belongs to row i of the cards in Create.
const std::array<Link, 3> kLinks{{
    {&MoreGamesPanel::downloadPrimaryFeaturedGame, "zibbo_original", &RemoteConfigSettings::AndroidFeaturesGameUrl1},
    {&MoreGamesPanel::downloadSecondaryFeaturedGame, "plozzle", &RemoteConfigSettings::AndroidFeaturesGameUrl2},
    {&MoreGamesPanel::openZibboGearButton, "zibbo_gear", &RemoteConfigSettings::ZibboGearUrlNew},
}};

}  // namespace

// Runs after Create has filled the button fields; a field left empty is skipped. The lambda copies
// the small row, so it doesn't depend on the loop variable.
void MoreGamesPanel::Start() {
  for (const Link& link : kLinks)
    if (UiButton* button = (this->*link.button).get())
      button->onClick().AddListener([link] {
        AudioManager::PlayButtonClick();
        // The click is reported before the link opens, as opening it may take the player out of
        // the game.
        AnalyticsComponent::crossSellClicked(link.productId);
        PanelParts::openLink(link.address());
      });
}

MoreGamesPanel& MoreGamesPanel::Create(RectTransform& page) {
  GameObject& p = page.gameObject();
  auto& panel = p.AddComponent<MoreGamesPanel>();
  MenuText::Heading(p, "title", "More Games", 92, -80);
  MenuText::Caption(p, "subtitle", "More puzzles from the Zibbo family", 28, -160);
  struct Card {
    const char* name;
    const char* title;
    const char* about;
    const char* icon;
    const char* button;
    float y;
  };
  // Must keep the order and length of kLinks. Swapping two rows here alone would make a card open
  // another card's address.
  const std::array<Card, 3> cards{{
      {"downloadPrimaryFeaturedGame", "Zibbo Original", "The classic that started it all", "Icons/classic", "Get it",
       150},
      {"downloadSecondaryFeaturedGame", "Plozzle", "Slide, match and pop", "Goodies/WILDCARD", "Get it", -20},
      {"openZibboGearButton", "Zibbo Gear", "Shirts, mugs and plush Zibbos", "Icons/gift", "Shop", -190},
  }};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const Card& c = cards[i];
    UiImage& card = UiBuilder::Image(p, std::string(c.name) + " card", "panel");
    // The centres are 170 apart and the cards 150 high, which leaves gaps of 20.
    card.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, c.y}, {500, 150});
    UiImage& icon = PanelParts::icon(card.gameObject(), "icon", c.icon);
    icon.gameObject().GetComponent<RectTransform>()->place({0, 0.5f}, {0.5f, 0.5f}, {76, 0}, {104, 104});
    UiText& title = PanelParts::heading(card.gameObject(), "title", 36);
    title.setText(c.title);
    title.setAlignment(TextAlignment::Left);
    title.gameObject().GetComponent<RectTransform>()->place({0, 0.5f}, {0, 0.5f}, {140, 22}, {200, 48});
    UiText& about = PanelParts::body(card.gameObject(), "about", 22);
    about.setText(c.about);
    about.setAlignment(TextAlignment::Left);
    // Starts at 140 and ends at 350, just short of the button, whose left edge is at 500 - 84 - 64
    // = 352.
    about.gameObject().GetComponent<RectTransform>()->place({0, 0.5f}, {0, 0.5f}, {140, -24}, {210, 52});
    UiButton& button = PanelParts::button(card.gameObject(), c.name, "button green", {128, 76});
    button.gameObject().GetComponent<RectTransform>()->place({1, 0.5f}, {0.5f, 0.5f}, {-84, 0}, {128, 76});
    PanelParts::labelOf(button)->setText(c.button);
    // Writes the button into the panel field named by the matching link, which is where Start
    // looks for it.
    panel.*kLinks[i].button = &button;
  }
  return panel;
}

}  // namespace zibbo
