/*
 * Offers a player without lives a refill for coins or one life for watching a video.
 * ShowOutOfLifePopup decides whether the popup is needed and refreshes its price and video button;
 * the three buttons then lead to RefillLives, OnRewardedVideoButtonClick or DismissPopup. A refill
 * is paid and granted here at once, while the video's life is only queued in VRXUtils before the
 * ad starts. Messages go to the shared bonus panel, and close hides the popup on each path that
 * ends it.
 */
#include "frontend/menu/OutOfLifePopup.h"

#include <string>

#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "frontend/AudioManager.h"
#include "frontend/menu/MainController.h"
#include "frontend/panels/PanelParts.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/AnalyticsComponent.h"
#include "online/ads/AdConstraintChecker.h"
#include "online/ads/AdmobManager.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/VRXUtils.h"
#include "profile/GameInventory.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

constexpr std::string_view kLivesFullTitle = "Lives are full!";
constexpr std::string_view kLivesFullText = "Go and play! Come back here when you run out of lives.";
constexpr std::string_view kNotEnoughCoinsTitle = "Not enough coins!";
constexpr std::string_view kMoreGamesText = "Play more ZIBBO games!";

// Attaches a member function to a button. The popup is looked up at each tap, and an empty button
// field is passed over.
void bind(const Ref<UiButton>& button, const Ref<OutOfLifePopup>& self, void (OutOfLifePopup::*operation)()) {
  if (UiButton* b = button.get())
    b->onClick().AddListener([self, operation] {
      if (OutOfLifePopup* p = self.get()) (p->*operation)();
    });
}

}  // namespace

// Create adds the component to an inactive object, so this runs at the first activation, when the
// button fields have been filled.
void OutOfLifePopup::Awake() {
  const Ref<OutOfLifePopup> self(this);
  bind(DismissButton, self, &OutOfLifePopup::DismissPopup);
  bind(RefillButton, self, &OutOfLifePopup::RefillLives);
  bind(RewardedVideoButton, self, &OutOfLifePopup::OnRewardedVideoButtonClick);
}

// Both conditions must hold: an ad is ready to play, and the constraints allow this kind of
// reward. The second is asked only if the first is true.
bool OutOfLifePopup::showRewardedVideoButton() const {
  return AdmobManager::instance().IsRewardedVideoLoaded() &&
         AdConstraintChecker::instance().IsRewardedVideoEnabled(RewardedVideoType::REWARDED_VIDEO_LIFE);
}

// Ends in one of three ways: nothing without a life mechanism, a "Lives are full!" message if
// lives are full or unlimited for a time, or else the popup itself.
void OutOfLifePopup::ShowOutOfLifePopup() {
  LifeMechanism* lives = LifeMechanism::Instance();
  if (!lives) return;
  if (lives->IsLifeFull() || lives->UnlimitedLifeForTime()) {
    if (auto* panel = bonusCongrats.get()) VRXUtils::DrawInfoMessage(panel, kLivesFullTitle, kLivesFullText);
    return;
  }
  // Evaluated once, so the button's visibility and the reported impression can't disagree.
  const bool video = showRewardedVideoButton();
  if (UiButton* button = RewardedVideoButton.get()) button->gameObject().SetActive(video);
  if (video) AnalyticsComponent::OutOfLifeRewardedVideoButtonImpression();
  // The price is read again at each showing, so a changed configuration replaces the old figure.
  if (TextRenderer* price = RefillPriceText.get())
    price->setText(TextFormat::integer(RemoteConfigSettings::CostToRefillLives()));
  // The first activation also lets Awake bind the buttons. The container needs switching on
  // separately because close turns it off as well.
  gameObject().SetActive(true);
  if (GameObject* container = PopupContainer.get()) container->SetActive(true);
  AnalyticsComponent::OutOfLifePopupImpression();
}

// Switches off both the popup and its frame, the reverse of what ShowOutOfLifePopup switches on.
void OutOfLifePopup::close() {
  gameObject().SetActive(false);
  if (GameObject* container = PopupContainer.get()) container->SetActive(false);
}

void OutOfLifePopup::RefillLives() {
  AudioManager::PlayButtonClick();
  AnalyticsComponent::FillLivesBtnClicked();
  // Read once, so the check, the message, the charge and the report all use the same figure.
  const std::int32_t price = RemoteConfigSettings::CostToRefillLives();
  // A balance equal to the price is enough: with 100 coins and a price of 100 the refill goes
  // through and leaves 0.
  if (GameInventory::currencyBalance() < price) {
    AnalyticsComponent::FillLivesNotEnoughCoins();
    if (auto* panel = bonusCongrats.get())
      VRXUtils::DrawInfoMessage(
          panel, kNotEnoughCoinsTitle,
          TextFormat::formatOr("A refill of your lives costs {0} coins.", {TextFormat::integer(price)}, ""));
    close();
    return;
  }
  {
    // The coins and the lives change together, in one flush.
    PlayerData::SaveScope save;
    // Giving a negative amount takes the coins away; the balance was checked above, so it doesn't
    // fall below zero.
    GameInventory::giveCurrency(-price);
    if (LifeMechanism* lives = LifeMechanism::Instance()) lives->FillLives();
  }
  close();
  AnalyticsComponent::BuyVirtualGoodPack("fill_lives", price);
}

// Prepares the reward before asking for the ad, and takes it back if the ad doesn't start. No life
// is added in this method.
void OutOfLifePopup::OnRewardedVideoButtonClick() {
  AnalyticsComponent::OutOfLifeRewardedVideoButtonClick();
  // The reward is written as link parameters: one life, plus a request to show a congratulation
  // with this title and text.
  LinkParameters bonus{{std::string(VRXUtils::PARAM_SHOW_MESSAGE), "1"},
                       {"lives", "1"},
                       {std::string(VRXUtils::MESSAGE_TITLE_KEY), std::string(VRXUtils::TITLE_CONGRATULATIONS)},
                       {std::string(VRXUtils::MESSAGE_DESCRIPTION_KEY), std::string(VRXUtils::TEXT_CONGRATULATIONS)}};
  while (!VRXUtils::RewardsToGrant.empty()) VRXUtils::RewardsToGrant.pop();
  // The queue was emptied just above, so this is its sole entry and a leftover from an earlier ad
  // can't be granted with it.
  VRXUtils::RewardsToGrant.push(std::move(bonus));
  // Cleared before the ad starts, so a result left from an earlier ad isn't taken for this one.
  VRXUtils::GotRewardFromAd = false;
  if (!AdmobManager::instance().showRewardedVideoAd()) {
    // The ad didn't start, so the queued life is withdrawn. The popup stays open, and the player
    // can still refill or dismiss it.
    VRXUtils::RewardsToGrant.pop();
    return;
  }
  close();
}

// Closes in any case; the invitation and the move to More Games follow only if there is a
// controller.
void OutOfLifePopup::DismissPopup() {
  AudioManager::PlayButtonClick();
  AnalyticsComponent::FillLivesPopupDismissed();
  close();
  MainController* controller = mainController.get();
  if (!controller) return;
  if (auto* panel = bonusCongrats.get()) VRXUtils::DrawInfoMessage(panel, kMoreGamesTitle, kMoreGamesText);
  controller->SelectPanel(ENavButtonType::MoreGames);
}

// Builds the popup hidden and returns it without a controller or bonus panel, which the caller
// assigns.
OutOfLifePopup& OutOfLifePopup::Create(GameObject& uiParent) {
  GameObject& o = uiParent.CreateChild(kObjectName);
  // Hidden from the start: the popup binds its buttons when it first shows.
  o.SetActive(false);
  // Comes before the frame, so the frame and its contents lie over it.
  PanelParts::cover(o);
  UiImage& frameImage = PanelParts::frame(o, "panel", {560, 640});
  GameObject& frame = frameImage.gameObject();
  auto& popup = o.AddComponent<OutOfLifePopup>();
  popup.PopupContainer = &frame;
  popup.DismissButton = &PanelParts::closeButton(frame);

  UiText& title = PanelParts::heading(frame, "title", 50);
  title.setText("More lives");
  title.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, {0, -70}, {420, 66});
  UiImage& heart = PanelParts::icon(frame, "heart", "Icons/life");
  heart.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, {0, -180}, {140, 140});
  UiText& text = PanelParts::body(frame, "text", 28);
  text.setText("Refill all your lives with coins, or watch a video for one more life.");
  text.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, {0, -300}, {460, 90});

  UiButton& refill = PanelParts::button(frame, "RefillButton", "button yellow", {400, 96});
  refill.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0.5f}, {0, 206}, {400, 96});
  UiText* label = PanelParts::labelOf(refill);
  label->setText("Refill");
  // The label spans 30 to 230 of the button's 400 units. The coin, from 233 to 295, and the price,
  // centred at 340, use the rest.
  label->gameObject().GetComponent<RectTransform>()->stretch(30, 10, 170, 0);
  UiImage& coin = PanelParts::icon(refill.gameObject(), "coin", "Icons/coin");
  coin.gameObject().GetComponent<RectTransform>()->place({1, 0.5f}, {0.5f, 0.5f}, {-136, 2}, {62, 62});
  // The "100" is a placeholder; ShowOutOfLifePopup writes the configured price.
  UiText& price = UiBuilder::Text(refill.gameObject(), "price", "100", 40, PanelParts::kInk);
  price.setBold(true);
  price.setWrap(false);
  price.gameObject().GetComponent<RectTransform>()->place({1, 0.5f}, {0.5f, 0.5f}, {-60, 2}, {96, 60});
  popup.RefillButton = &refill;
  popup.RefillPriceText = &price;

  UiButton& video = PanelParts::button(frame, "RewardedVideoButton", "button blue", {400, 96});
  // Centred 90 above the bottom, it reaches up to 138, and the refill button starts at 158, so 20
  // units stay free between them.
  video.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0.5f}, {0, 90}, {400, 96});
  PanelParts::labelOf(video)->setText("Watch a video: +1 life");
  popup.RewardedVideoButton = &video;
  return popup;
}

}  // namespace zibbo
