/*
 * Builds the demo scene's sky, mascot, moving shelf pieces and prompts page, and wires the page's
 * four buttons to the message panels. Nothing here keeps state of its own: the functions add
 * objects and components to the scene or parent they are given, and those components do the
 * moving. The buttons look the panels up in the world at each tap, so panels() and promptsPage()
 * can run in either order, and a tap does nothing while no panel exists. Message and Offer each
 * carry a turn counter inside their click handler, which picks what the next tap shows.
 */
#include "frontend/panels/PanelsShowcase.h"

#include <array>
#include <memory>
#include <string>

#include "art/ArtLibrary.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "frontend/FixedCameraWidth.h"
#include "frontend/panels/BounceEffect.h"
#include "frontend/panels/FlashingAndRotatingSpriteScript.h"
#include "frontend/panels/FlashingSpriteScript.h"
#include "frontend/panels/Fog.h"
#include "frontend/panels/MainTitleBackground.h"
#include "frontend/panels/PanelParts.h"
#include "frontend/panels/RateUsMessage.h"
#include "frontend/panels/RepeatingBackground.h"
#include "frontend/panels/TextAnimator.h"
#include "frontend/panels/Tobb.h"
#include "frontend/panels/TobbUI.h"
#include "frontend/panels/ZibboOriginalCrossSellMessage.h"
#include "profile/InAppPurchaseButton.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

// Used twice: mascot() instantiates the template of this path, and promptsPage() loads the sprite
// sheet of the same path.
constexpr const char* kMascotPath = "Tobb/mascot";

// The search has to include inactive objects, because the panel is inactive whenever no message is
// up. The result is null when panels() has not run, and callers check for that.
RateUsMessage* messagePanel(World& world) { return world.FindObjectOfType<RateUsMessage>(FindInactive::Include); }

// The notification opt-in and a news message from outside, in turn.
void showMessage(World& world, int turn) {
  RateUsMessage* panel = messagePanel(world);
  if (!panel) return;
  // Turn 0 shows the opt-in, turn 1 the news, turn 2 the opt-in again. The opt-in's handlers can
  // be empty because that call closes the panel after each of them. The news passes an empty
  // second label, which hides that button, and a null picture, which hides the image.
  if (turn % 2 == 0)
    panel->ShowCustomMessageAllButtonsHandleDismiss(
        "Notifications", "Zibbo uses notifications to send you cool bonuses and offers - want them?", "YES", [] {},
        "127835FF", "green", "NO", [] {}, "A30000FF", "red", [] {}, PanelParts::picture("Tobb/still"));
  else
    panel->ShowCustomMessageThatOpensURL("Zibbo news", "New boards every week. Read all about them on our page!",
                                         "Read", "openURL", "https://example.com/zibbo", "FFFFFFFF", "green", "", "",
                                         "", "", "grey", nullptr);
}

// The continue offer: free, for coins (with the coin label), then free for a video.
void showOffer(World& world, int turn) {
  // Turns 0, 1 and 2 give the free ribbon, the price "25" and the video ribbon; turn 3 starts
  // over.
  RateUsMessage* panel = messagePanel(world);
  if (!panel) return;
  using R = InAppPurchaseButton::RibbonDisplay;
  constexpr std::array<R, 3> ribbons{R::ShowFreeRibbon, R::None, R::ShowRewardedVideoFreeRibbon};
  // The remainder is a valid index only while turn is not negative; the caller's counter starts at
  // 0 and only goes up.
  const R ribbon = ribbons[static_cast<std::size_t>(turn % 3)];
  // The handler outlives this call, so it holds a Ref and checks it instead of keeping the raw
  // pointer.
  Ref<RateUsMessage> self(panel);
  // A local is enough here: the panel reads the descriptor during the show call and gives its
  // button a copy of the action.
  const InAppPurchaseButton playOn(
      "Play On", ribbon == R::None ? "25" : "", ribbon,
      [self] {
        // A purchase button does not close the panel by itself, so its action has to. Hiding
        // directly also skips the dismissal event and click sound of OnDismissClicked.
        if (self) self->hiderateUsMessagePanel();
      },
      false);
  // Only the coin offer, the one without a ribbon, shows the player's balance. Declining with the
  // cross logs first and then dismisses, through the true after the handler.
  panel->ShowCustomMessageWithInappButton(
      "Game Over", "You didn't save all the Zibbos", &playOn, nullptr,
      [] { log::info("demo: the continue offer was declined"); }, true, PanelParts::picture("Tobb/still"), "yellow",
      ribbon == R::None);
}

// The position is that of the button's centre, measured from the middle of the page's top edge.
// With columns at -126 and 126 and a width of 236, the gap between them is 16; rows at -222 and
// -312 leave 20 between buttons 70 high.
UiButton& pageButton(GameObject& page, const char* name, const char* skin, Vec2 at) {
  UiButton& b = UiBuilder::Button(page, name, name, skin, {236, 70});
  b.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, at, {236, 70});
  return b;
}

}  // namespace

// Sizes the tiles from the camera width computed for the current screen and safe area. The size is
// taken once, so a later change of screen does not rescale what is built here.
void PanelsShowcase::sky(Scene& scene) {
  const InputSnapshot& in = scene.world().input();
  const auto fit =
      FixedCameraWidth::Compute(FixedCameraWidth::kBaseSize, in.safeArea, static_cast<float>(in.screenWidth),
                                static_cast<float>(in.screenHeight), in.screenWidth, in.screenHeight);
  // Tiles as tall as the view, so each pair covers it wherever it has scrolled to.
  const float scale = 2 * fit.size / MainTitleBackground::kTileHeight;
  const auto tile = PanelParts::picture("Menu/background");
  GameObject& sky = scene.CreateObject("sky");
  // The two near tiles are children of this object and take its scale; the far stars below are
  // scene objects of their own and need the scale set on each.
  sky.transform().setLocalScale(scale);
  for (bool first : {true, false}) {
    GameObject& o = sky.CreateChild(first ? "bg star 1" : "bg star 2");
    o.AddComponent<SpriteRenderer>(tile).setSortingOrder(ArtLibrary::kOrderBackground);
    auto& t = o.AddComponent<MainTitleBackground>();
    // The flag tells the two tiles of a pair apart, so exactly one of each pair must have it set.
    t.isBg1 = first;
    t.speed = 0.3f;
  }
  // A slower far layer of small stars over it.
  const auto stars = PanelParts::picture("Menu/stars");
  for (bool first : {true, false}) {
    GameObject& o = scene.CreateObject(first ? "far stars 1" : "far stars 2");
    o.transform().setLocalScale(scale);
    // One step above the near tiles, which share the background order, so the stars draw over
    // them.
    o.AddComponent<SpriteRenderer>(stars).setSortingOrder(ArtLibrary::kOrderBackground + 1);
    auto& t = o.AddComponent<RepeatingBackground>();
    t.isBg1 = first;
    t.speed = 0.12f;
  }
  for (bool red : {false, true}) {
    GameObject& o = scene.CreateObject(red ? "fog red" : "fog blue");
    o.transform().setLocalPosition({red ? 0.9f : -0.8f, red ? -1.8f : 1.6f, 0});
    o.transform().setLocalScale(1.0f);
    o.AddComponent<SpriteRenderer>(PanelParts::picture(red ? "Menu/fog red" : "Menu/fog blue"))
        .setSortingOrder(ArtLibrary::kOrderFog);
    auto& fog = o.AddComponent<Fog>();
    fog.isRed = red;
    // Opposite signs turn the two fogs in opposite directions, at different rates.
    fog.speed = red ? -4.0f : 6.0f;
  }
}

void PanelsShowcase::mascot(GameObject& parent, float x, float y, float scale) {
  GameObject* o = parent.world().Instantiate(kMascotPath, &parent, "tobb");
  // Without a mascot template nothing is placed and the rest of the scene goes on.
  if (!o) return;
  o->transform().setLocalPosition({x, y, 0});
  o->transform().setLocalScale(scale);
  o->AddComponent<Tobb>();
}

void PanelsShowcase::pulsingPieces(GameObject& shelf) {
  // Finds a piece by its zero-based place in the named row, so 9 is the tenth child. A missing row
  // or one that is too short gives null, and that effect is left out.
  const auto piece = [&shelf](const char* row, std::size_t index) -> GameObject* {
    GameObject* r = shelf.Find(row);
    if (!r) return nullptr;
    const auto pieces = r->children();
    return index < pieces.size() ? pieces[index] : nullptr;
  };
  // The shelf draws its pieces a little smaller than their own size.
  if (GameObject* wildcard = piece("classic", 9)) {
    auto& pulse = wildcard->AddComponent<FlashingSpriteScript>();
    // The rest scale is read from the piece, so the pulse keeps the shelf's reduced size. A piece
    // at 0.9 swells to 0.9 * 1.08 = 0.972.
    pulse.originalScale = wildcard->transform().localScale();
    pulse.imageScale = pulse.originalScale * 1.08f;
  }
  if (GameObject* joker = piece("new", 10)) {
    auto& wiggle = joker->AddComponent<FlashingAndRotatingSpriteScript>();
    wiggle.originalScale = joker->transform().localScale();
    wiggle.imageScale = wiggle.originalScale * 1.08f;
    wiggle.rotationAmount = 6.0f;
  }
}

void PanelsShowcase::promptsPage(RectTransform& page) {
  GameObject& p = page.gameObject();
  World& world = p.world();

  UiImage& tobb = UiBuilder::Image(p, "tobb ui", "");
  tobb.setBorder({});
  tobb.setColor(Color::white());
  tobb.setPreserveAspect(true);
  // The image has to accept taps, or the button added to it below would get none.
  tobb.setRaycastTarget(true);
  tobb.gameObject().GetComponent<RectTransform>()->place({0, 1}, {0, 1}, {6, 0}, {176, 176});
  // Without the sheet there is no animator, yet the face and its tap handler are still added.
  if (Resources::hasSheet(kMascotPath)) {
    auto& animator = tobb.gameObject().AddComponent<SpriteAnimator>();
    animator.setSheet(Resources::getSheet(kMascotPath));
    animator.Play("static");
  }
  auto& face = tobb.gameObject().AddComponent<TobbUI>();
  auto& tap = tobb.gameObject().AddComponent<UiButton>();
  Ref<TobbUI> faceRef(&face);
  tap.onClick().AddListener([faceRef] {
    if (faceRef) faceRef->OnClick();
  });

  UiText& hint = UiBuilder::Text(p, "hint", "", 27, PanelParts::kInk, TextAlignment::Left);
  hint.setShrinkToFit(18);
  hint.gameObject().GetComponent<RectTransform>()->place({0, 1}, {0, 1}, {196, -24}, {350, 130});
  auto& cycle = hint.gameObject().AddComponent<TextAnimator>();
  cycle.updateInterval = 3.0f;
  // The hints follow the page: Tobb first, then the buttons in order. A new button needs its own
  // line here to be explained.
  cycle.stringList = {"<b>Tap Tobb</b> and he pulls a face.", "<b>Rate us</b> asks whether you enjoy Zibbo.",
                      "<b>New game</b> invites you to another game of ours.",
                      "<b>Message</b> asks about notifications, then brings news.",
                      "<b>Offer</b> lets you play on: free, for coins or for a video."};

  UiButton& rate = pageButton(p, "Rate us", "button green", {-126, -222});
  auto& breathe = rate.gameObject().AddComponent<BounceEffect>();
  breathe.range = 0.05f;
  breathe.speed = 0.1f;
  // The handler keeps a reference to the world, which must therefore outlive the button.
  rate.onClick().AddListener([&world] {
    if (RateUsMessage* panel = messagePanel(world)) panel->ShowRateUsFlow();
  });
  UiButton& cross = pageButton(p, "New game", "button blue", {126, -222});
  cross.onClick().AddListener([&world] {
    if (auto* prompt = world.FindObjectOfType<ZibboOriginalCrossSellMessage>(FindInactive::Include))
      prompt->ShowCrossSellMessage();
  });
  UiButton& message = pageButton(p, "Message", "button yellow", {-126, -312});
  // The counter sits behind a shared pointer so that copies of the handler advance one count, and
  // so that a const lambda can change it. Message and Offer count separately.
  message.onClick().AddListener([&world, turn = std::make_shared<int>(0)] { showMessage(world, (*turn)++); });
  UiButton& offer = pageButton(p, "Offer", "button red", {126, -312});
  offer.onClick().AddListener([&world, turn = std::make_shared<int>(0)] { showOffer(world, (*turn)++); });
  for (UiButton* b : {&rate, &cross, &message, &offer}) b->setPlaysClickSound(true);
}

void PanelsShowcase::panels(GameObject& uiParent) {
  RateUsMessage::Instantiate(uiParent);
  ZibboOriginalCrossSellMessage::Instantiate(uiParent);
}

}  // namespace zibbo
