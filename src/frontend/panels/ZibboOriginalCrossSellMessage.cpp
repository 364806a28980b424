/*
 * Builds and runs a prompt that advertises another game, with its texts, link and timing taken
 * from remote settings. The template is registered on first use and instantiated hidden. A caller
 * asks ShouldShowCrossSellFlow first, since ShowCrossSellMessage checks nothing itself; showing
 * refills the texts and button before the panel appears. Both ways out, install and dismiss,
 * report to analytics, click and hide the panel, but only install marks the prompt as used.
 */
#include "frontend/panels/ZibboOriginalCrossSellMessage.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/panels/PanelParts.h"
#include "gameplay/modes/GameSetup.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "profile/PlayerData.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

// The offsets below are fitted to this height: the title ends 94 below the top and the picture
// starts at 96, the text ends at 452 and the button begins at 476. Changing one size means
// checking its neighbours.
constexpr Vec2 kFrameSize{500, 600};

void buildPrompt(GameObject& o) {
  PanelParts::cover(o);
  GameObject& frame = PanelParts::frame(o, "panel yellow", kFrameSize).gameObject();
  UiText& title = PanelParts::heading(frame, "title", 46);
  title.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -34}, {360, 60});
  // Tobb shows off the other game.
  UiImage& mascot = UiBuilder::Image(frame, "mascot", "");
  mascot.setSprite(PanelParts::picture("Tobb/still"));
  mascot.setBorder({});
  mascot.setColor(Color::white());
  mascot.setPreserveAspect(true);
  mascot.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -96}, {190, 190});
  UiText& description = PanelParts::body(frame, "description", 29);
  description.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -292}, {430, 160});
  UiButton& install = PanelParts::button(frame, "Button1", "button green", {260, 90});
  install.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0}, {0, 34}, {260, 90});
  UiButton& close = PanelParts::closeButton(frame);

  auto& prompt = o.AddComponent<ZibboOriginalCrossSellMessage>();
  prompt.crossSellMessagePanel = &o;
  prompt.crossSellMessageTitle = &title;
  prompt.crossSellMessageDescription = &description;
  prompt.Button1 = &install;
  // The listener holds a handle and tests it, so a click arriving after the prompt is gone does
  // nothing.
  Ref<ZibboOriginalCrossSellMessage> self(&prompt);
  close.onClick().SetListener([self] {
    if (self) self->OnDismissClicked();
  });
  o.SetActive(false);
}

}  // namespace

void ZibboOriginalCrossSellMessage::registerTemplate(World& world) {
  // The check lets every Instantiate call come through here while the template is registered once
  // per world.
  if (!world.hasTemplate(kTemplatePath)) world.registerTemplate(kTemplatePath, buildPrompt);
}

GameObject* ZibboOriginalCrossSellMessage::Instantiate(GameObject& uiParent, std::string name) {
  registerTemplate(uiParent.world());
  return uiParent.world().Instantiate(kTemplatePath, &uiParent, std::move(name));
}

void ZibboOriginalCrossSellMessage::Awake() {
  if (!crossSellMessagePanel) crossSellMessagePanel = &gameObject();
}

bool ZibboOriginalCrossSellMessage::ShouldShowCrossSellFlow() {
  // One tap on install ends the prompt for good, whatever the gap says.
  if (!RemoteConfigSettings::CrossSellEnabled() || PlayerData::CrossSellClicked()) return false;
  if (GameSetup::gameMode == GameModeEnum::Tutorial) return false;
  // In ticks, so that exactly the gap is due; a gap beyond every date never passes.
  constexpr std::int64_t limit = DateTime::kMaxTicks / DateTime::kTicksPerMinute + 1;
  // Clamping comes before the multiplication below, which a huge remote value could otherwise
  // overflow. The limit is one minute more than the largest date holds, so it still counts as
  // never due.
  const std::int64_t gapMinutes =
      std::clamp<std::int64_t>(RemoteConfigSettings::CrossSellNumberOfMinutessBetweenShowing(), -limit, limit);
  const DateTime now = Services::get<Clock>().localNow();
  // With a gap of 60 minutes, 59 minutes and 59 seconds is too early and 60 minutes exactly is
  // due.
  return (now - PlayerData::LastCrossSellDate()).ticks() >= gapMinutes * DateTime::kTicksPerMinute;
}

void ZibboOriginalCrossSellMessage::setInstallZibboOriginalMessage() {
  const auto fill = [](const Ref<TextRenderer>& ref, std::string value) {
    TextRenderer* text = ref.get();
    if (!text) return;
    // An empty remote text hides its label, and a later non-empty one brings it back. The test
    // must precede the move on the next line, which gives the string away.
    text->gameObject().SetActive(!value.empty());
    text->setText(std::move(value));
  };
  fill(crossSellMessageTitle, RemoteConfigSettings::CrossSellTitle());
  fill(crossSellMessageDescription, RemoteConfigSettings::CrossSellDescription());
  if (UiButton* b = Button1.get()) {
    if (UiText* label = PanelParts::labelOf(*b)) label->setText(RemoteConfigSettings::CrossSellButtonText());
    // This runs on every showing, so without clearing first, a second showing would make one tap
    // run the install action twice.
    b->onClick().RemoveAllListeners();
    b->onClick().AddListener([self = Ref<ZibboOriginalCrossSellMessage>(this)] {
      if (self) self->onInstallClicked();
    });
    b->gameObject().SetActive(true);
  }
}

void ZibboOriginalCrossSellMessage::ShowCrossSellMessage() {
  // Filled while still hidden, so the panel never appears with the texts of an earlier showing.
  setInstallZibboOriginalMessage();
  if (GameObject* panel = crossSellMessagePanel.get()) panel->SetActive(true);
  AnalyticsComponent::crossSellImpression();
}

void ZibboOriginalCrossSellMessage::onInstallClicked() {
  // Recorded before the link opens, because opening it may take the player out of the game.
  PlayerData::setCrossSellClicked(true);
  AnalyticsComponent::crossSellClicked();
  AudioManager::PlayButtonClick();
  PanelParts::openLink(RemoteConfigSettings::AndroidCrossSellURL());
  hide();
}

void ZibboOriginalCrossSellMessage::OnDismissClicked() {
  AnalyticsComponent::crossSellFlowDismiss();
  AudioManager::PlayButtonClick();
  hide();
}

void ZibboOriginalCrossSellMessage::hide() {
  if (GameObject* panel = crossSellMessagePanel.get()) panel->SetActive(false);
}

}  // namespace zibbo
