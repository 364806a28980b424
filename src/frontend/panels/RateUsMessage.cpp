/*
 * Builds one reusable dialog and fills it for custom messages, for offers with purchase buttons
 * and for a two-step rating prompt. A show call first checks the button colours it was given, then
 * writes texts, picture and buttons, lets arrange() stack whatever is active, and activates the
 * panel last. Because the panel is reused, anything set for one message could show up in the next:
 * OnDisable clears the offer buttons, close action, frame and coin display, while the show calls
 * set or hide the two fixed buttons themselves. Handlers that touch the panel hold a Ref, so a
 * click after its destruction does nothing.
 */
#include "frontend/panels/RateUsMessage.h"

#include <algorithm>
#include <charconv>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/DeviceInfo.h"
#include "engine/GameObject.h"
#include "engine/UrlOpener.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/panels/PanelParts.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/VRXUtils.h"
#include "profile/GameInventory.h"
#include "profile/InAppPurchaseButton.h"
#include "profile/InAppRegularButton.h"
#include "profile/PlayerData.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

#ifndef ZIBBO_STORE_PAGE_URL
// Only a default: a definition given by the build takes precedence, as it does for the support
// address below.
#define ZIBBO_STORE_PAGE_URL "market://details?id=com.example.zibbo"
#endif
#ifndef ZIBBO_SUPPORT_EMAIL
#define ZIBBO_SUPPORT_EMAIL "support@zibbo.example.com"
#endif

namespace zibbo {

namespace {

// Layout of the dialog, in UI units.
constexpr float kFrameWidth = 500;
constexpr float kPad = 34;
constexpr float kTitleHeight = 58;
constexpr Vec2 kPictureSize{360, 210};
// The description gets less height when a picture stands above it, which keeps the dialog from
// growing by the picture's full height.
constexpr float kTextWithPicture = 128;
constexpr float kTextAlone = 180;
constexpr float kButtonGap = 22;
// Two fixed buttons need 200 + 22 + 200 = 422 units and fit the row of 460. Two regular offer
// buttons need 522 and two purchase buttons 702, so arrange() shrinks those.
constexpr Vec2 kFixedButtonSize{200, 84};
constexpr Vec2 kRegularButtonSize{250, 84};
constexpr Vec2 kPurchaseButtonSize{340, 104};

// Changes ASCII letters only, whatever the locale, which is enough for colour names and link
// schemes.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The search resumes where the last match was cut out, so a match formed across the cut is not
// removed: "00xx" becomes "0x". The part must not be empty, since an empty one would be found
// again without end.
std::string removeAll(std::string text, std::string_view part) {
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
  return text;
}

void playClick() { AudioManager::PlayButtonClick(); }

// Silent push messages name their pages: only web pages and store pages open from them.
bool opensAsPage(std::string_view url) {
  // The test is made on the resolved link, not on the text the message carried. A link that does
  // not resolve is refused.
  const auto link = UrlOpener::resolve(url);
  if (!link) return false;
  const std::string head = lower(std::string_view(*link).substr(0, 8));
  return head.starts_with("http://") || head.starts_with("https://");
}

// Prefers the object's own image and only then searches below it, inactive children included,
// because the panel is usually filled while hidden.
UiImage* firstImage(GameObject* o) {
  if (!o) return nullptr;
  if (auto* image = o->GetComponent<UiImage>()) return image;
  return o->GetComponentInChildren<UiImage>(FindInactive::Include);
}

void setRect(GameObject& o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  UiBuilder::rectOf(o).place(anchor, pivot, position, size);
}

// Templates -------------------------------------------------------------------------------------

void buildRegularButton(GameObject& o) {
  UiButton& button = PanelParts::buttonOn(o, "button yellow", kRegularButtonSize);
  PanelParts::labelOf(button)->setText("OK");
}

void buildPurchaseButton(GameObject& o) {
  UiButton& button = PanelParts::buttonOn(o, "button green", kPurchaseButtonSize);
  // The plain label gives way to the product and price texts.
  UiText& product = *PanelParts::labelOf(button);
  product.setFontSize(36);
  GameObject& label = product.gameObject();
  // addOfferButton() finds the product and price texts by these object names, and the coin and
  // ribbon below by theirs, so a rename has to be made in both places.
  label.setName("ProductText");
  label.GetComponent<RectTransform>()->stretch(18, 12, 134, 0);
  UiText& price = UiBuilder::Text(o, "PriceText", "", 34, Color::white(), TextAlignment::Left);
  price.setBold(true);
  price.setWrap(false);
  price.setShrinkToFit(20);
  price.setShadow(Color{0, 0, 0, 0.45f}, {0, -3});
  // Measured inwards from the button's right edge, the price takes 12 to 82, the coin 81 to 135
  // and the ribbon 8 to 132, so the ribbon covers the place of both.
  setRect(price.gameObject(), {1, 0.5f}, {1, 0.5f}, {-12, 6}, {70, 56});
  UiImage& coin = UiBuilder::Image(o, "coin", "");
  coin.setSprite(PanelParts::picture("Icons/coin"));
  coin.setBorder({});
  coin.setColor(Color::white());
  coin.setPreserveAspect(true);
  setRect(coin.gameObject(), {1, 0.5f}, {0.5f, 0.5f}, {-108, 6}, {54, 54});
  UiImage& ribbon = UiBuilder::Image(o, "PurchaseButtonRibbon", "");
  ribbon.setBorder({});
  ribbon.setColor(Color::white());
  ribbon.setPreserveAspect(true);
  // A free offer shows its ribbon where the price would be.
  setRect(ribbon.gameObject(), {1, 0.5f}, {1, 0.5f}, {-8, 6}, {124, 48});
  // Starts hidden; addOfferButton() turns it on for the two free kinds and hides the coin instead.
  ribbon.gameObject().SetActive(false);
}

void buildPanel(GameObject& o) {
  PanelParts::cover(o);
  // The height is only a starting value, as arrange() sets it again to fit each message.
  UiImage& frameImage = PanelParts::frame(o, "panel grey", {kFrameWidth, 560});
  GameObject& frame = frameImage.gameObject();
  UiText& title = PanelParts::heading(frame, "title", 44);
  UiText& description = PanelParts::body(frame, "description", 29);
  RectTransform& picture = UiBuilder::Rect(frame, "image");
  auto& image = picture.gameObject().AddComponent<UiImage>();
  image.setPreserveAspect(true);

  RectTransform& container = UiBuilder::Rect(frame, "ButtonContainer");
  // The fixed buttons share the container with the offer copies, so arrange() can lay out
  // whichever are active in one row.
  UiButton& button1 = PanelParts::button(container.gameObject(), "Button1", "button green", kFixedButtonSize);
  UiButton& button2 = PanelParts::button(container.gameObject(), "Button2", "button red", kFixedButtonSize);
  PanelParts::labelOf(button1)->setText(std::string(RateUsMessage::BUTTON_1_ENJOYING_THE_APP_YES));
  PanelParts::labelOf(button2)->setText(std::string(RateUsMessage::BUTTON_2_ENJOYING_THE_APP_NO));
  UiButton& close = PanelParts::closeButton(frame);

  // The coin balance sits on the frame's top edge, at its left.
  UiImage& credits = UiBuilder::Fill(frame, "CreditsObject", Color{0.1f, 0.05f, 0.22f, 0.9f});
  credits.setSprite(UiSkin::roundedRect());
  credits.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 1.2f);
  setRect(credits.gameObject(), {0, 1}, {0, 0.5f}, {26, 0}, {176, 60});
  UiImage& coin = UiBuilder::Image(credits.gameObject(), "coin", "");
  coin.setSprite(PanelParts::picture("Icons/coin"));
  coin.setBorder({});
  coin.setColor(Color::white());
  coin.setPreserveAspect(true);
  setRect(coin.gameObject(), {0, 0.5f}, {0.5f, 0.5f}, {12, 0}, {70, 70});
  UiText& balance = UiBuilder::Text(credits.gameObject(), "creditLabel", "0", 32, Color::white());
  balance.setBold(true);
  balance.setWrap(false);
  balance.setShrinkToFit(18);
  balance.gameObject().GetComponent<RectTransform>()->stretch(52, 0, 10, 0);
  // Only offers that ask for the balance switch this on, and OnDisable switches it off again.
  credits.gameObject().SetActive(false);

  auto& panel = o.AddComponent<RateUsMessage>();
  panel.rateUsMessagePanel = &o;
  panel.rateUsMessageTitle = &title;
  panel.rateUsMessageDescription = &description;
  panel.rateUsMessageImage = &image;
  panel.EnjoyingTheAppSprite = PanelParts::picture("Prompts/enjoying");
  panel.SorryToHearSprite = PanelParts::picture("Prompts/sorry");
  panel.RateUsSprite = PanelParts::picture("Prompts/rate");
  panel.FrameGreySprite = PanelParts::picture("UI/panel grey");
  panel.FrameYellowSprite = PanelParts::picture("UI/panel yellow");
  panel.RateUsMessageFrame = &frame;
  panel.CreditsObject = &credits.gameObject();
  panel.creditLabel = &balance;
  panel.ButtonContainer = &container.gameObject();
  panel.Button1 = &button1;
  panel.Button2 = &button2;
  panel.ButtonX = &close;
  panel.GreenSprite = PanelParts::picture("UI/button green");
  panel.RedSprite = PanelParts::picture("UI/button red");
  panel.GreySprite = PanelParts::picture("UI/button grey");
  panel.YellowSprite = PanelParts::picture("UI/button yellow");
  panel.FreeRibbonSprite = PanelParts::picture("UI/ribbon free");
  panel.RewardedVideoFreeRibbonSprite = PanelParts::picture("UI/ribbon video");
  // Must come after ButtonX is assigned, since it does nothing without a button. It gives the
  // cross its plain dismissal before any message is shown.
  panel.resetCloseButton();
  // The finished panel waits inactive until a show call activates it.
  o.SetActive(false);
}

}  // namespace

// Templates ---------------------------------------------------------------------------------------

void RateUsMessage::registerTemplates(World& world) {
  // Each path is registered only once per world, so Instantiate() can call this every time and a
  // template already registered under the path is kept.
  if (!world.hasTemplate(kTemplatePath)) world.registerTemplate(kTemplatePath, buildPanel);
  if (!world.hasTemplate(kRegularButtonTemplatePath))
    world.registerTemplate(kRegularButtonTemplatePath, buildRegularButton);
  if (!world.hasTemplate(kPurchaseButtonTemplatePath))
    world.registerTemplate(kPurchaseButtonTemplatePath, buildPurchaseButton);
}

GameObject* RateUsMessage::Instantiate(GameObject& uiParent, std::string name) {
  registerTemplates(uiParent.world());
  return uiParent.world().Instantiate(kTemplatePath, &uiParent, std::move(name));
}

// Colours -----------------------------------------------------------------------------------------

std::optional<Color> RateUsMessage::hexToColor(std::string_view hex) {
  if (hex.empty()) return Color::white();
  const std::string digits = removeAll(removeAll(std::string(hex), "0x"), "#");
  if (digits.size() < 6) return std::nullopt;
  // Alpha is read only from exactly eight digits. With six, seven or more than eight, the first
  // six count and alpha stays 255.
  const std::size_t pairs = digits.size() == 8 ? 4 : 3;
  std::array<std::uint8_t, 4> bytes{0, 0, 0, 255};
  for (std::size_t i = 0; i < pairs; ++i) {
    const char* first = digits.data() + 2 * i;
    const auto [end, error] = std::from_chars(first, first + 2, bytes[i], 16);
    // Both characters must be used up: in "1G" the parser stops after the 1 without an error, and
    // only the end position shows it.
    if (error != std::errc() || end != first + 2) return std::nullopt;
  }
  return Color::fromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Runs before anything on the panel changes, so a refused message leaves the current one intact. A
// button without text is skipped, as it will be hidden and its colours do not matter.
bool RateUsMessage::readable(const char* operation, const std::array<FixedButton, 2>& buttons) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const FixedButton& b = buttons[i];
    if (b.text.empty()) continue;
    const std::string which = std::string(operation) + ": button " + std::to_string(i + 1);
    if (!hexToColor(b.textColorHex)) {
      log::warning(which + " has the text colour \"" + std::string(b.textColorHex) +
                   "\", which is no hex colour; the message is not shown");
      return false;
    }
    // A missing background refuses the message, but an unknown colour name is accepted and gets
    // the fallback of backgroundFor().
    if (!b.background) {
      log::warning(which + " has no background colour; the message is not shown");
      return false;
    }
  }
  return true;
}

// Names match in any case. An empty or unknown name gives yellow for the first button and grey for
// the second; offer buttons ask as the first and so fall back to yellow.
RateUsMessage::Picture RateUsMessage::backgroundFor(std::string_view name, bool button2) const {
  const std::string n = lower(name);
  if (n == "green") return GreenSprite;
  if (n == "grey") return GreySprite;
  if (n == "red") return RedSprite;
  return button2 ? GreySprite : YellowSprite;
}

// Showing -----------------------------------------------------------------------------------------

void RateUsMessage::setCommon(std::string_view title, std::string_view description, const Picture& picture, bool rich) {
  // Empty texts and a null picture are deactivated rather than left blank, because arrange() gives
  // room only to what is active. Rich text is set before the string, so the text is never set
  // under the previous message's mode.
  for (auto [text, value] :
       {std::pair{rateUsMessageTitle.get(), title}, std::pair{rateUsMessageDescription.get(), description}}) {
    if (!text) continue;
    text->setRichText(rich);
    text->setText(std::string(value));
    text->gameObject().SetActive(!value.empty());
  }
  if (UiImage* image = rateUsMessageImage.get()) {
    image->setSprite(picture);
    image->gameObject().SetActive(picture != nullptr);
  }
}

void RateUsMessage::setUpFixedButton(int index, const FixedButton& button, Action action, bool rich) {
  UiButton* b = (index == 0 ? Button1 : Button2).get();
  if (!b) return;
  // An unused button is only hidden. Its old label and handler remain until a later message gives
  // it a text again.
  if (button.text.empty()) {
    b->gameObject().SetActive(false);
    return;
  }
  if (UiText* label = PanelParts::labelOf(*b)) {
    // White is a fallback for a colour that cannot be read; the show calls have already refused
    // such a message through readable().
    label->setColor(hexToColor(button.textColorHex).value_or(Color::white()));
    label->setRichText(rich);
    label->setText(std::string(button.text));
  }
  // A background the layout leaves unset keeps the one the button has.
  if (Picture background = backgroundFor(button.background.value_or(""), index == 1))
    if (UiImage* image = PanelParts::backgroundOf(*b)) image->setSprite(std::move(background));
  // The button is reused between messages, so the old handlers must go first or one tap would run
  // both.
  b->onClick().RemoveAllListeners();
  b->onClick().AddListener(std::move(action));
  b->gameObject().SetActive(true);
}

// The action must not be empty, since it is called without a check; both callers test it first. It
// runs before the dismissal, and the Ref is tested only afterwards because the action may have
// destroyed the panel.
void RateUsMessage::setCloseAction(Action action, bool dismiss) {
  if (UiButton* x = ButtonX.get())
    x->onClick().SetListener([self = Ref<RateUsMessage>(this), action = std::move(action), dismiss] {
      action();
      if (dismiss && self) self->OnDismissClicked();
    });
}

void RateUsMessage::resetCloseButton() {
  if (UiButton* x = ButtonX.get()) x->onClick().SetListener(bound(&RateUsMessage::OnDismissClicked));
}

// Wraps a method as a click handler that does nothing once the panel is gone. The method may
// replace the very listener that is running, as the first rating screen does with Button1, so the
// call comes last and nothing captured is read after it.
RateUsMessage::Action RateUsMessage::bound(void (RateUsMessage::*method)()) {
  return [self = Ref<RateUsMessage>(this), method] {
    if (RateUsMessage* panel = self.get()) (panel->*method)();
  };
}

// The action types are ignored: each button with a text gets a handler that opens its link. Texts
// are shown with rich text off, so markup in them appears as written. Returns false, with the
// panel untouched, when a button's colours are refused.
bool RateUsMessage::ShowCustomMessageThatOpensURL(std::string_view title, std::string_view description,
                                                  std::string_view button1Text, std::string_view /*button1ActionType*/,
                                                  std::string_view button1URL, std::string_view button1TextColorHex,
                                                  ColorName button1BackgroundColor, std::string_view button2Text,
                                                  std::string_view /*button2ActionType*/, std::string_view button2URL,
                                                  std::string_view button2TextColorHex,
                                                  ColorName button2BackgroundColor, Picture imageSprite) {
  const std::array<FixedButton, 2> buttons{{{button1Text, button1TextColorHex, button1BackgroundColor},
                                            {button2Text, button2TextColorHex, button2BackgroundColor}}};
  if (!readable("ShowCustomMessageThatOpensURL", buttons)) return false;
  setCommon(title, description, imageSprite, false);
  // The handler owns a copy of the link, because the view passed in may be gone by the time of the
  // tap.
  const auto opener = [](std::string url) -> Action {
    return [url = std::move(url)] {
      // The link is judged at the tap, not when the message is shown. A refused one is logged
      // without a click sound, and in either case the panel stays open until it is dismissed.
      if (!opensAsPage(url)) {
        log::warning("RateUsMessage: a message button names \"" + url +
                     "\", which is no web or store page; it stays closed");
        return;
      }
      playClick();
      PanelParts::openLink(url);
    };
  };
  setUpFixedButton(0, buttons[0], opener(std::string(button1URL)), false);
  setUpFixedButton(1, buttons[1], opener(std::string(button2URL)), false);
  arrange();
  showrateUsMessagePanel();
  return true;
}

// The general form for in-app messages: rich text is on and each button chooses whether it also
// dismisses. Returns false, with nothing changed, when readable() refuses a button.
bool RateUsMessage::ShowCustomMessage(std::string_view title, std::string_view description,
                                      std::string_view button1Text, Action button1MethodTorun,
                                      bool dismissOnButton1click, std::string_view button1TextColorHex,
                                      ColorName button1BackgroundColor, std::string_view button2Text,
                                      Action button2MethodTorun, bool dismissOnButton2click,
                                      std::string_view button2TextColorHex, ColorName button2BackgroundColor,
                                      Action buttonXMethodTorun, bool dismissOnDismissclick, Picture imageSprite) {
  const std::array<FixedButton, 2> buttons{{{button1Text, button1TextColorHex, button1BackgroundColor},
                                            {button2Text, button2TextColorHex, button2BackgroundColor}}};
  if (!readable("ShowCustomMessage", buttons)) return false;
  setCommon(title, description, imageSprite, true);
  const auto then = [self = Ref<RateUsMessage>(this)](Action method, bool dismiss) -> Action {
    return [self, method = std::move(method), dismiss] {
      // The action comes first, so it still finds the panel open, and it may be empty. The panel
      // is checked again afterwards in case the action destroyed it.
      if (method) method();
      if (dismiss && self) self->OnDismissClicked();
    };
  };
  setUpFixedButton(0, buttons[0], then(std::move(button1MethodTorun), dismissOnButton1click), true);
  setUpFixedButton(1, buttons[1], then(std::move(button2MethodTorun), dismissOnButton2click), true);
  // Without an action the cross keeps its present handler, which is the plain dismissal after
  // OnDisable has run.
  if (buttonXMethodTorun) setCloseAction(std::move(buttonXMethodTorun), dismissOnDismissclick);
  arrange();
  showrateUsMessagePanel();
  return true;
}

// Only fixes the three dismiss flags to true, so handlers passed here need not close the panel
// themselves.
bool RateUsMessage::ShowCustomMessageAllButtonsHandleDismiss(
    std::string_view title, std::string_view description, std::string_view button1Text, Action button1MethodTorun,
    std::string_view button1TextColorHex, ColorName button1BackgroundColor, std::string_view button2Text,
    Action button2MethodTorun, std::string_view button2TextColorHex, ColorName button2BackgroundColor,
    Action buttonXMethodTorun, Picture imageSprite) {
  return ShowCustomMessage(title, description, button1Text, std::move(button1MethodTorun), true, button1TextColorHex,
                           button1BackgroundColor, button2Text, std::move(button2MethodTorun), true,
                           button2TextColorHex, button2BackgroundColor, std::move(buttonXMethodTorun), true,
                           std::move(imageSprite));
}

// Shows up to two offer buttons in place of the fixed ones; a null descriptor leaves its place
// out. The descriptors are needed only during the call.
bool RateUsMessage::ShowCustomMessageWithInappButton(std::string_view title, std::string_view description,
                                                     const InAppButton* button1, const InAppButton* button2,
                                                     Action buttonXMethodTorun, bool dismissOnDismissclick,
                                                     Picture imageSprite, std::string_view Message_Frame_Color,
                                                     bool showCredits) {
  // Only regular buttons carry a colour to check. The cast of a null descriptor is null, so absent
  // buttons pass. The check comes before any change, as in readable().
  for (const InAppButton* b : {button1, button2})
    if (const auto* regular = dynamic_cast<const InAppRegularButton*>(b);
        regular && regular->ButtonType() == InAppButton::ButtonTypeEnum::REGULAR_BUTTON &&
        !hexToColor(regular->TextColorHex())) {
      log::warning("ShowCustomMessageWithInappButton: an offer button has the text colour \"" +
                   regular->TextColorHex() + "\", which is no hex colour; the message is not shown");
      return false;
    }
  // An offer may replace another while the panel is still open, when OnDisable has not yet cleared
  // the old copies.
  removeOfferButtons();
  setCommon(title, description, imageSprite, true);
  if (GameObject* credits = CreditsObject.get()) credits->SetActive(showCredits);
  for (const Ref<UiButton>& b : {Button1, Button2})
    if (UiButton* button = b.get()) button->gameObject().SetActive(false);
  addOfferButton(button1, 1);
  addOfferButton(button2, 2);
  if (buttonXMethodTorun) setCloseAction(std::move(buttonXMethodTorun), dismissOnDismissclick);
  setFrame(Message_Frame_Color);
  arrange();
  showrateUsMessagePanel();
  return true;
}

// Instantiates the matching template under the container and fills the copy. The declared button
// type and the actual class must agree; otherwise a warning is logged and no button is added,
// while the rest of the message still appears.
void RateUsMessage::addOfferButton(const InAppButton* descriptor, int index) {
  GameObject* container = ButtonContainer.get();
  if (!descriptor || !container) return;
  const std::string name = "inappMessageButton" + std::to_string(index);
  const auto* regular = dynamic_cast<const InAppRegularButton*>(descriptor);
  const auto* purchase = dynamic_cast<const InAppPurchaseButton*>(descriptor);
  if (descriptor->ButtonType() == InAppButton::ButtonTypeEnum::REGULAR_BUTTON && regular) {
    GameObject* copy = world().Instantiate(regularButtonTemplate, container, name);
    UiButton* button = copy ? copy->GetComponent<UiButton>() : nullptr;
    if (!button) return;
    if (UiText* label = PanelParts::labelOf(*button)) {
      label->setColor(hexToColor(regular->TextColorHex()).value_or(Color::white()));
      label->setText(regular->ButtonText());
    }
    if (Picture background = backgroundFor(regular->BackgroundColor(), false))
      if (UiImage* image = PanelParts::backgroundOf(*button)) image->setSprite(std::move(background));
    // The handler copies the action and the dismiss flag out of the descriptor, so neither depends
    // on it later.
    button->onClick().SetListener(
        [self = Ref<RateUsMessage>(this), method = regular->MethodTorun(), dismiss = regular->DismissOnButtonclick()] {
          if (method) method();
          if (dismiss && self) self->OnDismissClicked();
        });
    copy->SetActive(true);
  } else if (descriptor->ButtonType() == InAppButton::ButtonTypeEnum::PURCHASE_BUTTON && purchase) {
    GameObject* copy = world().Instantiate(purchaseButtonTemplate, container, name);
    UiButton* button = copy ? copy->GetComponent<UiButton>() : nullptr;
    if (!button) return;
    std::vector<TextRenderer*> texts;
    copy->GetComponentsInChildren<TextRenderer>(texts, FindInactive::Include);
    for (TextRenderer* t : texts) {
      // Only texts that are themselves active are filled. Their parents' state does not matter
      // here, since the panel is usually still inactive.
      if (!t->gameObject().activeSelf()) continue;
      if (t->gameObject().name() == "ProductText") t->setText(purchase->ProductText());
      if (t->gameObject().name() == "PriceText") t->setText(purchase->PriceText());
    }
    // Either free kind trades the coin for a ribbon. The price text is still set as given, so
    // callers pass an empty price with a ribbon to keep the two from overlapping. Any other value
    // leaves the template as built, with coin and price.
    const auto ribbon = purchase->ShowFreeRibbon();
    if (ribbon == InAppPurchaseButton::RibbonDisplay::ShowFreeRibbon ||
        ribbon == InAppPurchaseButton::RibbonDisplay::ShowRewardedVideoFreeRibbon) {
      std::vector<UiImage*> images;
      copy->GetComponentsInChildren<UiImage>(images, FindInactive::Include);
      for (UiImage* image : images) {
        GameObject& o = image->gameObject();
        if (o.name() == "coin") o.SetActive(false);
        if (o.name() == "PurchaseButtonRibbon") {
          image->setSprite(ribbon == InAppPurchaseButton::RibbonDisplay::ShowFreeRibbon
                               ? FreeRibbonSprite
                               : RewardedVideoFreeRibbonSprite);
          o.SetActive(true);
        }
      }
    }
    // Unlike a regular button this one has no dismiss flag: the panel stays open until the action
    // or the player closes it.
    button->onClick().SetListener([method = purchase->MethodTorun()] {
      if (method) method();
    });
    copy->SetActive(true);
  } else {
    log::warning("ShowCustomMessageWithInappButton: offer button " + std::to_string(index) +
                 " is of no kind the panel builds");
  }
}

// Clears the container of everything except the two fixed buttons. Detaching at once matters
// because the next offer adds and arranges its own copies in the same call, and old ones still in
// the container would be counted in the row.
void RateUsMessage::removeOfferButtons() {
  GameObject* container = ButtonContainer.get();
  if (!container) return;
  const auto isFixed = [this](const GameObject* o) {
    return (Button1 && o == &Button1->gameObject()) || (Button2 && o == &Button2->gameObject());
  };
  for (GameObject* child : container->children()) {
    if (isFixed(child)) continue;
    // Out of the container at once; the copy itself goes at the frame's end.
    child->SetActive(false);
    child->SetParent(nullptr);
    world().Destroy(child);
  }
}

// Yellow is matched in any case and any other name gives grey. If the chosen picture did not load,
// the frame keeps the one it has.
void RateUsMessage::setFrame(std::string_view colorName) {
  if (UiImage* image = firstImage(RateUsMessageFrame.get()))
    if (Picture frame = lower(colorName) == "yellow" ? FrameYellowSprite : FrameGreySprite)
      image->setSprite(std::move(frame));
}

// Called last by the show methods, so the panel appears already filled and laid out.
void RateUsMessage::showrateUsMessagePanel() {
  if (GameObject* panel = rateUsMessagePanel.get()) panel->SetActive(true);
}

void RateUsMessage::hiderateUsMessagePanel() {
  if (GameObject* panel = rateUsMessagePanel.get()) panel->SetActive(false);
}

// The one path for a dismissal, shared by the cross and by buttons that dismiss. Code that closes
// the panel for another reason calls hiderateUsMessagePanel() and reports no dismissal.
void RateUsMessage::OnDismissClicked() {
  AnalyticsComponent::rateUsFlowDismiss();
  playClick();
  resetCloseButton();
  hiderateUsMessagePanel();
}

// Stacks the active parts downwards, with y as the distance used from the frame's top. With title,
// picture, text and two fixed buttons it runs 34, 100, 318, 456 and 574, which becomes the frame's
// height. It must run after texts, picture and buttons are set, as it reads only their active
// state and size.
void RateUsMessage::arrange() {
  GameObject* frame = RateUsMessageFrame.get();
  if (!frame) return;
  // Tests the object's own flag rather than its state in the hierarchy, since the panel itself is
  // often still inactive here.
  const auto shows = [](const auto& ref) { return ref && ref->gameObject().activeSelf(); };
  const bool picture = shows(rateUsMessageImage);
  float y = kPad;
  if (shows(rateUsMessageTitle)) {
    setRect(rateUsMessageTitle->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -y}, {kFrameWidth - 150, kTitleHeight});
    y += kTitleHeight + 8;
  }
  if (picture) {
    setRect(rateUsMessageImage->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -y}, kPictureSize);
    y += kPictureSize.y + 8;
  }
  if (shows(rateUsMessageDescription)) {
    const float height = picture ? kTextWithPicture : kTextAlone;
    setRect(rateUsMessageDescription->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -y}, {kFrameWidth - 70, height});
    y += height + 10;
  }
  // The shown buttons in one row, shrunk together when they are too wide for it.
  if (GameObject* container = ButtonContainer.get()) {
    std::vector<GameObject*> row;
    float width = 0, height = 0;
    for (GameObject* child : container->children())
      if (child->activeSelf())
        if (auto* rect = child->GetComponent<RectTransform>()) {
          row.push_back(child);
          width += rect->sizeDelta().x;
          height = std::max(height, rect->sizeDelta().y);
        }
    if (!row.empty()) {
      // There is one gap fewer than there are buttons, which is why an empty row is kept out of
      // this branch.
      width += kButtonGap * static_cast<float>(row.size() - 1);
      const float room = kFrameWidth - 40;
      // Two purchase buttons are 702 wide against 460 of room, giving a scale of about 0.655. A
      // row that fits keeps a scale of 1 and is never enlarged.
      const float scale = width > room ? room / width : 1.0f;
      setRect(*container, {0.5f, 0}, {0.5f, 0}, {0, kPad - 4}, {room, height});
      // Starts at the left end of the centred row. For the two purchase buttons x is -230 and the
      // first centre lands near -119; a single button always ends up at 0.
      float x = -width * 0.5f * scale;
      for (GameObject* child : row) {
        auto* rect = child->GetComponent<RectTransform>();
        const Vec2 size = rect->sizeDelta();
        // Shrinking goes through the transform and leaves the stored size alone, so a later call
        // measures the full widths again and can return the buttons to a scale of 1.
        child->transform().setLocalScale(scale);
        rect->place({0.5f, 0.5f}, {0.5f, 0.5f}, {x + size.x * 0.5f * scale, 0}, size);
        x += (size.x + kButtonGap) * scale;
      }
      // Counts the unscaled height, so a shrunk row keeps the room of a full one.
      y += height + kPad;
    } else {
      y += kPad * 0.5f;
    }
  }
  // A very short message still gets a frame 240 high: a title alone would add up to only 117.
  if (auto* rect = frame->GetComponent<RectTransform>()) rect->setSize({kFrameWidth, std::max(y, 240.0f)});
}

// The coin label ------------------------------------------------------------------------------------

void RateUsMessage::showCoinBalance() {
  if (TextRenderer* label = creditLabel.get()) label->setText(TextFormat::integer(GameInventory::currencyBalance()));
}

// Falls back to its own object as the panel, then fills the coin label and follows the balance.
// The flag keeps a repeated call from subscribing twice.
void RateUsMessage::Awake() {
  if (!rateUsMessagePanel) rateUsMessagePanel = &gameObject();
  showCoinBalance();
  if (!subscribedToEvents) {
    coinSubscription_ =
        GameInventory::onCurrencyBalanceChangedEvent.subscribe([self = Ref<RateUsMessage>(this)](std::int32_t) {
          if (self) self->showCoinBalance();
        });
    subscribedToEvents = true;
  }
}

// Returns the panel to its plain state however it was closed, so an offer's buttons, cross action,
// yellow frame and coin display do not carry over into the next message.
void RateUsMessage::OnDisable() {
  removeOfferButtons();
  resetCloseButton();
  setFrame("grey");
  if (GameObject* credits = CreditsObject.get()) credits->SetActive(false);
}

// The balance is followed until destruction, not just while the panel is visible, so the label
// keeps up between messages. Clearing the flag allows a later Awake to subscribe again.
void RateUsMessage::OnDestroy() {
  coinSubscription_.unsubscribe();
  subscribedToEvents = false;
}

// The rate-us prompt ----------------------------------------------------------------------------------

std::string_view RateUsMessage::storePageLink() { return ZIBBO_STORE_PAGE_URL; }

std::string_view RateUsMessage::supportMailAddress() { return ZIBBO_SUPPORT_EMAIL; }

// Both tests are strict. With a gap of 3 days, exactly 3 days are not enough but one tick more is.
// A negative gap switches the waiting time off, and the division keeps the multiplication by ticks
// per day from overflowing. With a gap of 0 or more, a last showing that lies in the future fails
// the test.
bool RateUsMessage::ShouldShowRateUsFlow() {
  const DateTime now = Services::get<Clock>().localNow();
  const std::int64_t gapDays = RemoteConfigSettings::RateUsMinimumNumberOfDaysBetweenShowing();
  const std::int64_t since = (now - PlayerData::LastRateUsFlowDate()).ticks();
  // Compared in ticks, so the strict test holds to the tick; a gap beyond every date never passes.
  const bool longEnough = gapDays < 0 || (gapDays < DateTime::kMaxTicks / DateTime::kTicksPerDay &&
                                          since > gapDays * DateTime::kTicksPerDay);
  // With a setting of 3 active days, the prompt is first due on the fourth.
  return PlayerData::ActiveDaysCount() > RemoteConfigSettings::RateUsNumberOfActiveDaysBeforeShowing() && longEnough;
}

// Fills the panel for one step of the rating prompt and can be called while it is open. An empty
// button text hides that button and drops its action. Only texts and actions are set: the buttons'
// pictures and text colours stay as they are.
void RateUsMessage::showRateUsScreen(std::string_view title, std::string_view description, std::string_view button1,
                                     Action action1, std::string_view button2, Action action2, const Picture& picture) {
  setCommon(title, description, picture, true);
  for (auto [ref, text, action] :
       {std::tuple{Button1, button1, std::move(action1)}, std::tuple{Button2, button2, std::move(action2)}}) {
    UiButton* b = ref.get();
    if (!b) continue;
    b->gameObject().SetActive(!text.empty());
    if (text.empty()) continue;
    if (UiText* label = PanelParts::labelOf(*b)) {
      label->setRichText(true);
      label->setText(std::string(text));
    }
    // Replaces the previous step's handler, so a tap on the new screen cannot run the old answer
    // as well.
    b->onClick().SetListener(std::move(action));
  }
  arrange();
}

// Shows the first question without asking ShouldShowRateUsFlow(); that decision is the caller's.
// Each answer then swaps the content in place, and the panel closes only after the second step or
// a dismissal.
void RateUsMessage::ShowRateUsFlow() {
  showRateUsScreen(TITLE_ENJOYING_THE_APP, DESCRIPTION_ENJOYING_THE_APP, BUTTON_1_ENJOYING_THE_APP_YES,
                   bound(&RateUsMessage::onEnjoyingTheAppYesClicked), BUTTON_2_ENJOYING_THE_APP_NO,
                   bound(&RateUsMessage::onEnjoyingTheAppNoClicked), EnjoyingTheAppSprite);
  showrateUsMessagePanel();
  AnalyticsComponent::rateUsFlowImpression();
}

// Leads on to the store request. The empty second text hides Button2, and arrange() centres the
// one that remains.
void RateUsMessage::onEnjoyingTheAppYesClicked() {
  AnalyticsComponent::rateUsFlowEnjoyYesClicked();
  playClick();
  showRateUsScreen(TITLE_RATE_US, DESCRIPTION_RATE_US, BUTTON_1_RATE_US, bound(&RateUsMessage::onRateUsClicked), "", {},
                   RateUsSprite);
}

void RateUsMessage::onEnjoyingTheAppNoClicked() {
  AnalyticsComponent::rateUsFlowEnjoyNoClicked();
  playClick();
  showRateUsScreen(TITLE_SORRY_TO_HEAR, DESCRIPTION_SORRY_TO_HEAR, BUTTON_1_SORRY_TO_HEAR,
                   bound(&RateUsMessage::onSorryToHearSendFeedbackClicked), "", {}, SorryToHearSprite);
}

// Closes the panel directly, so a player who went on to the store is not also counted as a
// dismissal; the feedback step does the same.
void RateUsMessage::onRateUsClicked() {
  AnalyticsComponent::rateUsFlowThankYouRateClicked();
  playClick();
  PanelParts::openLink(storePageLink());
  hiderateUsMessagePanel();
}

void RateUsMessage::onSorryToHearSendFeedbackClicked() {
  AnalyticsComponent::rateUsFlowSorryEmailClicked();
  playClick();
  PanelParts::openLink(FeedbackMailLink());
  hiderateUsMessagePanel();
}

// The feedback mail --------------------------------------------------------------------------------

std::string RateUsMessage::SettingsDigest() {
  using RC = RemoteConfigSettings;
  const bool oldAim = RC::OldAimEnabled();
  std::string mode;
  switch (RC::GetLaserAimMode(oldAim)) {
    case RC::LaserAimModes::ON:
      mode = "1";
      break;
    case RC::LaserAimModes::OFF:
      mode = "0";
      break;
    case RC::LaserAimModes::AWARDED:
      mode = "a";
      break;
    default:
      // A mode without a letter of its own still takes one character, which keeps the digest's
      // length fixed.
      mode = "?";
  }
  return std::string("Ob") + (RC::OnBoardingEnabled() ? "1" : "0") + "Am" + (oldAim ? "o" : "n") + "Le" +
         (RC::GetLaserAimEnabled(oldAim) ? "1" : "0") + "Lm" + mode + "Ld" +
         (PlayerData::LaserAimDisabledByUser() ? "1" : "0");
}

// Writes one "label: 'value'" line per fact. The quotes make an empty value visible, and without a
// registered device the mail is still composed, with empty device fields. Lines end in CR and LF,
// the line break that mail links use.
std::string RateUsMessage::FeedbackMailBody() {
  const DeviceInfo* device = Services::find<DeviceInfo>();
  if (!device) log::warning("RateUsMessage: no device facts registered; the feedback mail leaves them empty");
  const auto line = [](std::string_view label, std::string_view value) {
    return std::string(label) + ": '" + std::string(value) + "'\r\n";
  };
  return line("Version", DeviceInfo::appVersion()) + line("Device Model", device ? device->deviceModel() : "") +
         line("Device Name", device ? device->deviceName() : "") +
         line("Device Type", device ? device->deviceType() : "") + line("User ID", PlayerData::userId) +
         line("OS", device ? device->operatingSystem() : "") + line("version info", SettingsDigest()) +
         line("id", PlayerData::CloudAuthUserId());
}

// Subject and body are escaped separately. Left raw, an "&" in a value would start a new field of
// the link, and the body's line breaks would not be valid in it.
std::string RateUsMessage::FeedbackMailLink() {
  return "mailto:" + std::string(supportMailAddress()) + "?subject=" + VRXUtils::MyEscapeURL(FEEDBACK_MAIL_SUBJECT) +
         "&body=" + VRXUtils::MyEscapeURL(FeedbackMailBody());
}

}  // namespace zibbo
