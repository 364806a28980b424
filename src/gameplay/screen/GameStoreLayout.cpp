/*
 * Builds the shop as two store panels that differ in colours and skins, plus one thank-you popup,
 * all under a single anchor object. Each panel is assembled by the same code and returned as a set
 * of references, which Build hands to the game manager and to a per-frame routine that keeps the
 * price texts current. Panels and popup start hidden. Taps go the other way, as the buttons look
 * up the current manager and call its operations. Build runs the stores first, then the popup, and
 * starts the routine last, once all references exist.
 */
#include "gameplay/screen/GameStoreLayout.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "art/Palette.h"
#include "core/Log.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "gameplay/screen/GameManager.h"
#include "profile/GameInventory.h"
#include "ui/DrawOrder.h"
#include "ui/ScreenPlacement.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"

namespace zibbo {

namespace {

using Operation = void (GameManager::*)();

// The two menu modes' looks: the title screen's warm panel, the sliding menu's slate one.
struct Look {
  // Frame and buy are skin names, while ink colours the subtitle and pack counts and heading only
  // the title.
  const char* frame;
  const char* buy;
  Color ink;
  Color heading;
  Color tile;
  Color purse;
};

const Look kTitleScreenLook{"panel",
                            "button green",
                            Color::fromRgba8(58, 40, 96),
                            Color::fromRgba8(58, 40, 96),
                            Color{1, 1, 1, 0.55f},
                            Color{0.1f, 0.05f, 0.22f, 0.85f}};
const Look kSlidingMenuLook{"panel grey",
                            "button blue",
                            Color::fromRgba8(40, 44, 52),
                            Color::fromRgba8(58, 64, 71),
                            Color{1, 1, 1, 0.7f},
                            Color::fromRgba8(58, 64, 71)};

constexpr Vec2 kFrameSize{5.9f, 6.3f};
// The index ties a tile together: entry i gives its caption, kBuy[i] its operation, and the same i
// selects its product image and price. Here the counts are only text and set the number of tiles,
// so a change must keep to the order of the manager's pack ids.
constexpr std::array<int, 3> kPackCounts{3, 9, 18};
constexpr std::array<Operation, 3> kBuy{&GameManager::buyProduct1, &GameManager::buyProduct2,
                                        &GameManager::buyProduct3};

// A missing picture costs a warning and a null sprite, not the layout. The coin is asked for four
// times per store, so its absence logs eight warnings in one Build.
std::shared_ptr<const Sprite> picture(std::string_view path) {
  if (Resources::hasSprite(path)) return Resources::getSprite(path);
  log::warning("GameStoreLayout: no picture " + std::string(path));
  return nullptr;
}

// The manager is looked up at each click instead of being captured, so a click with no manager
// present does nothing.
std::function<void()> bound(Operation operation) {
  return [operation] {
    if (GameManager* m = GameManager::i()) (m->*operation)();
  };
}

UiImage& image(GameObject& parent, std::string name, std::shared_ptr<const Sprite> sprite, Color color, Vec2 size,
               Vec2 at) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& i = o.AddComponent<UiImage>(std::move(sprite), color);
  i.setSize(size);
  return i;
}

UiImage& rounded(GameObject& parent, std::string name, Color color, Vec2 size, Vec2 at) {
  UiImage& i = image(parent, std::move(name), UiSkin::roundedRect(), color, size, at);
  i.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.011f);
  return i;
}

SpriteText& label(GameObject& parent, std::string name, std::string text, float size, Color color, Vec2 at) {
  return SpriteText::Create(parent, std::move(name), std::move(text), size, color, at);
}

SpriteButton& button(GameObject& parent, std::string name, std::string text, std::string_view skin, Vec2 size, Vec2 at,
                     std::function<void()> onClick) {
  SpriteButton& b = SpriteButton::Create(parent, std::move(name), std::move(text), skin, size, at, std::move(onClick));
  // The store's operations play the click themselves.
  b.setPlaysClickSound(false);
  return b;
}

// A whole-screen layer that dims what is under a panel and takes every tap.
void dimmer(GameObject& panel, float alpha) {
  image(panel, "dim", UiSkin::roundedRect(), Color{0.04f, 0.02f, 0.1f, alpha}, {9, 16}, {0, 0}).setRaycastTarget(true);
}

// References into one built panel, copied to both the manager and the price routine. They can come
// back null, so followPrices tests each price before writing to it.
struct Store {
  Ref<GameObject> panel;
  Ref<TextRenderer> credits;
  std::array<Ref<UiImage>, 3> products;
  std::array<Ref<TextRenderer>, 3> prices;
};

Store store(GameObject& parent, const char* name, const Look& look) {
  Store out;
  GameObject& p = parent.CreateChild(name);
  out.panel = &p;
  dimmer(p, 0.55f);
  GameObject& frame = p.CreateChild("frame");
  auto& skin = frame.AddComponent<UiImage>();
  skin.setSkin(look.frame, SpriteButton::kBorderScale * 1.4f);
  skin.setSize(kFrameSize);

  label(p, "title", "Store", 0.56f, look.heading, {0, 2.55f});
  label(p, "subtitle", "Out of stock? Get a pack!", 0.27f, look.ink, {0, 1.92f}).setBold(false);

  GameObject& purse = p.CreateChild("coins");
  purse.transform().setLocalPosition({0, 1.32f, 0});
  rounded(purse, "plate", look.purse, {2.6f, 0.56f}, {0, 0});
  image(purse, "coin", picture("Icons/coin"), Color::white(), {0.46f, 0.46f}, {-0.98f, 0}).setPreserveAspect(true);
  SpriteText& credits = label(purse, "creditLabel", "coins: 0", 0.27f, Color::white(), {0.2f, 0.02f});
  out.credits = &credits;

  for (std::size_t i = 0; i < kPackCounts.size(); ++i) {
    // Names count from 1 while the arrays count from 0, so index 0 makes "pack 1" and
    // "product1Image".
    const std::string number = TextFormat::integer(static_cast<std::int64_t>(i) + 1);
    GameObject& pack = p.CreateChild("pack " + number);
    // Centres the three tiles on the middle one: indexes 0, 1 and 2 give x = -1.8, 0 and 1.8. With
    // tiles 1.64 wide that leaves gaps of 0.16 and a row 5.24 wide, inside the 5.9 frame; a fourth
    // tile would need new spacing.
    pack.transform().setLocalPosition({(static_cast<float>(i) - 1.0f) * 1.8f, -0.35f, 0});
    rounded(pack, "tile", look.tile, {1.64f, 2.5f}, {0, 0});
    // Starts without a sprite; the manager reaches the image through the references that Build
    // passes on.
    UiImage& product = image(pack, "product" + number + "Image", nullptr, Color::white(), {0.92f, 0.92f}, {0, 0.62f});
    product.setPreserveAspect(true);
    out.products[i] = &product;
    label(pack, "count", "x" + TextFormat::integer(kPackCounts[i]), 0.32f, look.ink, {0, -0.1f});
    SpriteButton& buy = button(pack, "button buy", "", look.buy, {1.42f, 0.62f}, {0, -0.78f}, bound(kBuy[i]));
    image(buy.gameObject(), "coin", picture("Icons/coin"), Color::white(), {0.36f, 0.36f}, {-0.38f, 0.02f})
        .setPreserveAspect(true);
    SpriteText& price = label(buy.gameObject(), "price", "", 0.28f, Color::white(), {0.16f, 0.03f});
    price.setShadow(Color{0, 0, 0, 0.45f}, {0, -0.025f});
    out.prices[i] = &price;
  }

  // The button helper switches the click sound off, so Back has to switch it on again.
  button(p, "button back", "Back", "button yellow", {2.2f, 0.72f}, {0, -2.42f}, [] {
    if (GameManager* m = GameManager::i()) m->buyProduct("");
  }).setPlaysClickSound(true);
  p.SetActive(false);
  return out;
}

GameObject& confirmation(GameObject& parent, GameManager& manager) {
  GameObject& p = parent.CreateChild(GameStoreLayout::kConfirmationName);
  dimmer(p, 0.35f);
  // Over the packs, leaving the coin text in sight.
  GameObject& box = p.CreateChild("box");
  // The frame is 2.9 high, so its top edge lies at -0.62 + 1.45 = 0.83, below the coin plate's
  // lower edge at 1.32 - 0.28 = 1.04.
  box.transform().setLocalPosition({0, -0.62f, 0});
  GameObject& frame = box.CreateChild("frame");
  auto& skin = frame.AddComponent<UiImage>();
  skin.setSkin("panel yellow", SpriteButton::kBorderScale * 1.4f);
  skin.setSize({4.9f, 2.9f});
  // Set apart from the two looks, since one popup serves both stores; a change to a look's ink
  // does not reach it.
  const Color ink = Color::fromRgba8(58, 40, 96);
  label(box, "title", "Thank you!", 0.44f, ink, {0, 0.85f});
  SpriteText& text = label(box, "confirmationPopupText", "", 0.26f, ink, {0, 0.12f});
  text.setBold(false);
  // Keeps long messages within the 4.9 wide frame.
  text.setWrapWidth(4.2f);
  manager.confirmationPopupText = &text;
  button(box, "button ok", "OK", "button green", {2.0f, 0.7f}, {0, -0.78f},
         bound(&GameManager::dismissConfirmationPopup));
  p.SetActive(false);
  return p;
}

// The buy buttons name the prices of the goodie on sale, as the catalogue has them.
Routine followPrices(Ref<GameManager> manager, std::array<Store, 2> stores) {
  int shown = -1;
  for (;;) {
    GameManager* m = manager.get();
    if (!m) co_return;
    // Outside shopping this is -1, which writes nothing but still resets shown. For example,
    // goodie 4 is written once, skipped while it stays on sale, and written again on the next
    // visit, so prices are looked up afresh each time the shop opens.
    const int goodie = m->state == GameState::goneShopping ? toInt(m->currentGoodieInStore) : -1;
    if (goodie != shown && goodie >= 0) {
      // Both panels are filled, including a hidden one. The ids index the three price labels
      // directly, so packIds must not return more than three; an empty id shows a dash without a
      // price lookup.
      const auto packs = GameManager::packIds(m->currentGoodieInStore);
      for (const Store& s : stores)
        for (std::size_t i = 0; i < packs.size(); ++i)
          if (TextRenderer* price = s.prices[i].get())
            price->setText(packs[i].empty() ? "-"
                                            : TextFormat::integer(GameInventory::getVirtualProductPackPrice(packs[i])));
    }
    shown = goodie;
    co_await WaitNextFrame();
  }
}

}  // namespace

void GameStoreLayout::Build(Scene& scene, GameManager& manager, int baseOrder) {
  GameObject& anchor = scene.CreateObject("store");
  anchor.AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Center, ScreenPlacement::Vertical::Middle,
                                       Vec2{0, 0});
  anchor.AddComponent<DrawOrder>(baseOrder);
  const Store plain = store(anchor, kStoreName, kTitleScreenLook);
  const Store quest = store(anchor, kSlidingMenuStoreName, kSlidingMenuLook);
  // One popup is shared by both stores, and confirmation also sets the manager's text reference
  // for it.
  manager.buySuccess = &confirmation(anchor, manager);

  manager.storePanel = plain.panel;
  manager.creditLabel = plain.credits;
  manager.product1Image = plain.products[0];
  manager.product2Image = plain.products[1];
  manager.product3Image = plain.products[2];
  manager.slidingMenuStorePanel = quest.panel;
  manager.slidingMenuCreditLabel = quest.credits;
  manager.slidingMenuProduct1Image = quest.products[0];
  manager.slidingMenuProduct2Image = quest.products[1];
  manager.slidingMenuProduct3Image = quest.products[2];
  // Runs on the anchor, which Build leaves active, and not on a panel, which starts hidden.
  scene.world().startRoutine(anchor, followPrices(Ref<GameManager>(&manager), {plain, quest}));
}

}  // namespace zibbo
