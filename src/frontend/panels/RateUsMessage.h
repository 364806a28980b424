#pragma once
// The game's one general message panel: a framed dialog with a title, a text, an optional
// picture, two fixed action buttons, a close button, offer buttons built from templates and a
// coin label. Silent push messages, the notification opt-in, the continue offer and the
// three screens of the rate-us prompt all show in it. Each scene holds one, instantiated
// hidden from its template; a show operation that meets a colour it cannot read logs, leaves
// the panel as it was and returns false.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Sprite.h"
#include "engine/Vec.h"

namespace zibbo {

class InAppButton;
class TextRenderer;
class UiButton;
class UiImage;
class World;

class RateUsMessage : public Component {
 public:
  using Action = std::function<void()>;
  using Picture = std::shared_ptr<const Sprite>;
  // A background colour name; none is an absent name, which a shown fixed button refuses.
  using ColorName = std::optional<std::string_view>;

  static constexpr const char* kTemplatePath = "Panels/message panel";
  static constexpr const char* kRegularButtonTemplatePath = "Panels/inapp regular button";
  static constexpr const char* kPurchaseButtonTemplatePath = "Panels/inapp purchase button";
  static constexpr const char* kObjectName = "rate us message panel";

  static constexpr std::string_view TITLE_ENJOYING_THE_APP = "Enjoying Zibbo?";
  static constexpr std::string_view DESCRIPTION_ENJOYING_THE_APP = "Are you enjoying Zibbo?";
  static constexpr std::string_view BUTTON_1_ENJOYING_THE_APP_YES = "YES";
  static constexpr std::string_view BUTTON_2_ENJOYING_THE_APP_NO = "NO";
  static constexpr std::string_view TITLE_SORRY_TO_HEAR = "Sorry to hear";
  static constexpr std::string_view DESCRIPTION_SORRY_TO_HEAR = "Please let us know what we could do better.";
  static constexpr std::string_view BUTTON_1_SORRY_TO_HEAR = "Email";
  static constexpr std::string_view TITLE_RATE_US = "Thank you!";
  static constexpr std::string_view DESCRIPTION_RATE_US =
      "We are glad you are enjoying the game. \rPlease give us 5 stars on the store.";
  static constexpr std::string_view BUTTON_1_RATE_US = "Rate";
  static constexpr std::string_view FEEDBACK_MAIL_SUBJECT = "Zibbo App Feedback";

  // The templates (when the world has none yet) and a hidden panel under a UI parent.
  static void registerTemplates(World& world);
  static GameObject* Instantiate(GameObject& uiParent, std::string name = kObjectName);

  // Showing a message --------------------------------------------------------------------------
  // Outside text (silent push messages): shown as typed, never as rich text. A button opens
  // its page only when it is http, https or a store link; the action types are not used.
  bool ShowCustomMessageThatOpensURL(std::string_view title, std::string_view description, std::string_view button1Text,
                                     std::string_view button1ActionType, std::string_view button1URL,
                                     std::string_view button1TextColorHex, ColorName button1BackgroundColor,
                                     std::string_view button2Text, std::string_view button2ActionType,
                                     std::string_view button2URL, std::string_view button2TextColorHex,
                                     ColorName button2BackgroundColor, Picture imageSprite);
  bool ShowCustomMessage(std::string_view title, std::string_view description, std::string_view button1Text,
                         Action button1MethodTorun, bool dismissOnButton1click, std::string_view button1TextColorHex,
                         ColorName button1BackgroundColor, std::string_view button2Text, Action button2MethodTorun,
                         bool dismissOnButton2click, std::string_view button2TextColorHex,
                         ColorName button2BackgroundColor, Action buttonXMethodTorun, bool dismissOnDismissclick,
                         Picture imageSprite);
  bool ShowCustomMessageAllButtonsHandleDismiss(std::string_view title, std::string_view description,
                                                std::string_view button1Text, Action button1MethodTorun,
                                                std::string_view button1TextColorHex, ColorName button1BackgroundColor,
                                                std::string_view button2Text, Action button2MethodTorun,
                                                std::string_view button2TextColorHex, ColorName button2BackgroundColor,
                                                Action buttonXMethodTorun, Picture imageSprite);
  // Hides the fixed buttons and builds up to two offer buttons (none for a null descriptor).
  bool ShowCustomMessageWithInappButton(std::string_view title, std::string_view description,
                                        const InAppButton* button1, const InAppButton* button2,
                                        Action buttonXMethodTorun, bool dismissOnDismissclick, Picture imageSprite,
                                        std::string_view Message_Frame_Color, bool showCredits);

  void showrateUsMessagePanel();
  void hiderateUsMessagePanel();
  // The close action: reports the dismissal, clicks, takes the close button back and hides.
  void OnDismissClicked();

  // Six or eight hexadecimal digits (red, green, blue, alpha), "#" and "0x" ignored; white
  // for an empty text; none for a text it cannot read.
  static std::optional<Color> hexToColor(std::string_view hex);

  // The rate-us prompt ---------------------------------------------------------------------------
  // Enough active days and long enough since the last prompt, by the local clock.
  static bool ShouldShowRateUsFlow();
  // Opens on the enjoying screen and records the prompt.
  void ShowRateUsFlow();
  void onEnjoyingTheAppYesClicked();
  void onEnjoyingTheAppNoClicked();
  void onRateUsClicked();
  void onSorryToHearSendFeedbackClicked();

  // Fixed settings of the build.
  static std::string_view storePageLink();
  static std::string_view supportMailAddress();
  // The "mailto:" link of the feedback mail, subject and body escaped.
  static std::string FeedbackMailLink();
  static std::string FeedbackMailBody();
  // "Ob{0}Am{1}Le{2}Lm{3}Ld{4}": onboarding, old aim, laser aim, its mode, switched off by the player.
  static std::string SettingsDigest();

  // References set by the template -------------------------------------------------------------
  Ref<GameObject> rateUsMessagePanel;
  Ref<TextRenderer> rateUsMessageTitle;
  Ref<TextRenderer> rateUsMessageDescription;
  Ref<UiImage> rateUsMessageImage;
  Picture EnjoyingTheAppSprite, SorryToHearSprite, RateUsSprite;
  Picture FrameGreySprite, FrameYellowSprite;
  Ref<GameObject> RateUsMessageFrame;
  Ref<GameObject> CreditsObject;
  Ref<TextRenderer> creditLabel;
  std::string regularButtonTemplate = kRegularButtonTemplatePath;
  std::string purchaseButtonTemplate = kPurchaseButtonTemplatePath;
  Ref<GameObject> ButtonContainer;
  Ref<UiButton> Button1, Button2, ButtonX;
  Picture GreenSprite, RedSprite, GreySprite, YellowSprite;
  Picture FreeRibbonSprite, RewardedVideoFreeRibbonSprite;
  bool subscribedToEvents = false;

  // The close button's own action: OnDismissClicked.
  void resetCloseButton();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct FixedButton {
    std::string_view text;
    std::string_view textColorHex;
    ColorName background;
  };
  // Checks what the fixed buttons would show; false, with a log line, for a colour it cannot read.
  static bool readable(const char* operation, const std::array<FixedButton, 2>& buttons);
  void setCommon(std::string_view title, std::string_view description, const Picture& picture, bool rich);
  void setUpFixedButton(int index, const FixedButton& button, Action action, bool rich);
  void setCloseAction(Action action, bool dismiss);
  // The operation of this panel, for as long as the panel lives.
  Action bound(void (RateUsMessage::*method)());
  void removeOfferButtons();
  void addOfferButton(const InAppButton* descriptor, int index);
  void setFrame(std::string_view colorName);
  Picture backgroundFor(std::string_view name, bool button2) const;
  // The rate-us screens: title, text, button labels and actions, picture.
  void showRateUsScreen(std::string_view title, std::string_view description, std::string_view button1, Action action1,
                        std::string_view button2, Action action2, const Picture& picture);
  // Lays out what shows: the frame fits the picture and the rows of buttons.
  void arrange();
  void showCoinBalance();

  Subscription coinSubscription_;
};

}  // namespace zibbo
