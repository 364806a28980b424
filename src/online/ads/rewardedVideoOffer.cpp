/*
 * Builds a hidden panel that offers bonus goodies for watching a video, then fills it on request.
 * Create makes the tiles inactive and gives the component references to the parts; each amount
 * setter writes a text and switches its tile on, and showRewardedVideoOfferPanel places the active
 * tiles before it activates the root. After creation only hidePanels switches tiles off here, so
 * reusing the panel means hidePanels first, then the setters, then the show call. Both buttons
 * reach the play screen through gameManager, which Create does not fill in.
 */
#include "online/ads/rewardedVideoOffer.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "art/Palette.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "gameplay/screen/GameManager.h"
#include "profile/PlayerData.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"

namespace zibbo {

namespace {

// Distance between the centres of neighbouring tiles: with slots 1.25 wide it leaves a gap of
// 0.25.
constexpr float kRowSpacing = 1.5f;
// Width the tiles may take together, at 1.5 for each. Three need 4.5 and keep their size; four
// need 6 and are scaled by 4.8 / 6 = 0.8.
constexpr float kRowsWidth = 4.8f;

// Asks before loading, so absent art gives a null sprite. Awake tests for that and keeps the
// picture already on the tile.
std::shared_ptr<const Sprite> picture(std::string_view path) {
  return Resources::hasSprite(path) ? Resources::getSprite(path) : nullptr;
}

// A label for text from outside: drawn as typed, never as markup.
SpriteText& label(GameObject& parent, std::string name, float size, Color color, Vec2 at) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& t = o.AddComponent<SpriteText>();
  t.setRichText(false);
  t.setFontSize(size);
  t.setColor(color);
  t.setBold(true);
  return t;
}

// Carries a tile's parts from row() to Create, which copies them into the component's Ref fields.
// The pointers own nothing.
struct Row {
  GameObject* panel = nullptr;
  SpriteText* amount = nullptr;
  UiImage* image = nullptr;
};

// A goodie's tile: its picture on a slot, the amount under it.
Row row(GameObject& parent, std::string name, std::string_view picturePath) {
  GameObject& o = parent.CreateChild(std::move(name));
  GameObject& slot = o.CreateChild("slot");
  auto& back = slot.AddComponent<UiImage>();
  back.setSkin("slot");
  back.setSize({1.25f, 1.25f});
  GameObject& icon = o.CreateChild("picture");
  auto& image = icon.AddComponent<UiImage>(picture(picturePath));
  // Fits the picture inside the 1.25 slot with a margin of 0.165 on each side; preserving the
  // aspect keeps art that is not square from being stretched.
  image.setSize({0.92f, 0.92f});
  image.setPreserveAspect(true);
  SpriteText& amount = label(o, "amount", 0.36f, Palette::gold(), {0, -0.92f});
  amount.setOutline(Color{0.05f, 0.03f, 0.12f, 0.9f}, 0.032f);
  amount.setShadow(Color{0, 0, 0, 0.45f}, {0, -0.03f});
  // A tile stays off until setRow gives it an amount, so a goodie that is not in the bonus takes
  // no place in the layout.
  o.SetActive(false);
  return {&o, &amount, &image};
}

}  // namespace

rewardedVideoOffer& rewardedVideoOffer::Create(GameObject& parent) {
  const Color ink = Color::fromRgba8(58, 40, 96);
  GameObject& root = parent.CreateChild("rewarded video offer");
  // Hidden from the start: the component wakes when the offer first shows.
  root.SetActive(false);

  GameObject& dim = root.CreateChild("dim");
  auto& shade = dim.AddComponent<UiImage>(UiSkin::roundedRect(), Color{0.04f, 0.02f, 0.1f, 0.6f});
  shade.setSize({9, 16});
  // As a raycast target the shade takes the touches over its area, so they do not fall through to
  // controls behind the offer.
  shade.setRaycastTarget(true);
  GameObject& frame = root.CreateChild("frame");
  frame.transform().setLocalPosition({0, -0.3f, 0});
  auto& face = frame.AddComponent<UiImage>();
  face.setSkin("panel yellow", SpriteButton::kBorderScale * 1.4f);
  face.setSize({5.6f, 5.9f});
  // The mascot is optional: when it cannot be instantiated, the offer is built without it.
  if (GameObject* mascot = root.world().Instantiate("Tobb/mascot", &root, "mascot")) {
    mascot->transform().setLocalPosition({0, 2.95f, 0});
    mascot->transform().setLocalScale(0.8f);
  }
  SpriteText& title = label(root, "title", 0.5f, ink, {0, 1.9f});
  SpriteText& description = label(root, "description", 0.3f, ink, {0, 1.12f});
  description.setWrapWidth(4.8f);

  // Holds nothing but the tiles, so layOutRows can shrink them all through this one transform
  // without touching the texts or buttons.
  GameObject& goodies = root.CreateChild("goodies");
  goodies.transform().setLocalPosition({0, -0.15f, 0});
  const Row wildcard = row(goodies, "wildcard bonus", "Goodies/WILDCARD");
  const Row bomb = row(goodies, "bomb bonus", "Goodies/BOMB");
  const Row joker = row(goodies, "joker bonus", "Goodies/JOKER");
  const Row danger = row(goodies, "danger bar bonus", "Goodies/DANGERBAR");
  const Row push = row(goodies, "push roof bonus", "Goodies/PUSHROOF");
  const Row coins = row(goodies, "coin bonus", "Icons/coin");
  const Row bombBooster = row(goodies, "bomb booster bonus", "Goodies/BOMB_BOOSTER");
  const Row wildcardBooster = row(goodies, "wildcard booster bonus", "Goodies/WILDCARD_BOOSTER");
  const Row jokerBooster = row(goodies, "joker booster bonus", "Goodies/JOKER_BOOSTER");

  // The play button gets no listener here, because the bonus is not known yet; setOnClick binds
  // it.
  SpriteButton& play =
      SpriteButton::Create(root, "play video", "\xE2\x96\xB6 Watch video", "button green", {3.5f, 0.88f});
  play.gameObject().transform().setLocalPosition({0, -2.4f, 0});
  play.setPlaysClickSound(true);
  SpriteButton& close = SpriteButton::Create(root, "close", "", "close", {0.74f, 0.74f});
  close.gameObject().transform().setLocalPosition({2.55f, 2.4f, 0});
  close.setPlaysClickSound(true);

  // The root is still inactive, so Awake has not run: the image and sprite fields set below are in
  // place when it reads them.
  auto& offer = root.AddComponent<rewardedVideoOffer>();
  offer.rewardedVideoOfferPanel = &root;
  offer.rewardedVideoOfferTitle = &title;
  offer.rewardedVideoOfferDescription = &description;
  offer.wildcardBonusAmount = wildcard.amount;
  offer.wildcardBonusPanel = wildcard.panel;
  offer.bombBonusAmount = bomb.amount;
  offer.bombBonusPanel = bomb.panel;
  offer.jokerBonusAmount = joker.amount;
  offer.jokerBonusPanel = joker.panel;
  offer.dangerBonusAmount = danger.amount;
  offer.dangerBonusPanel = danger.panel;
  offer.pushupBonusAmount = push.amount;
  offer.pushupBonusPanel = push.panel;
  offer.coinBonusAmount = coins.amount;
  offer.coinBonusPanel = coins.panel;
  offer.bombBoosterBonusAmount = bombBooster.amount;
  offer.bombBoosterBonusPanel = bombBooster.panel;
  offer.wildcardBoosterBonusAmount = wildcardBooster.amount;
  offer.wildcardBoosterBonusPanel = wildcardBooster.panel;
  offer.jokerBoosterBonusAmount = jokerBooster.amount;
  offer.jokerBoosterBonusPanel = jokerBooster.panel;
  offer.PlayVideoButton = &play;
  // The title screen's menus show the boosters' pictures for these three.
  offer.wildCardImage = wildcard.image;
  offer.jokerImage = joker.image;
  offer.bombImage = bomb.image;
  // Only kept ready here; Awake decides whether they replace the pictures the tiles were made
  // with.
  offer.wildCardSprite = picture("Goodies/WILDCARD_BOOSTER");
  offer.jokerSprite = picture("Goodies/JOKER_BOOSTER");
  offer.bombSprite = picture("Goodies/BOMB_BOOSTER");

  // The listener tests a Ref instead of holding a raw pointer, so a click after the component is
  // gone does nothing. It reads gameManager at the click, which lets the caller assign that after
  // Create.
  Ref<rewardedVideoOffer> self(&offer);
  close.onClick().AddListener([self] {
    if (self)
      if (GameManager* manager = self->gameManager.get()) manager->BonusCongratsPanelClosedFromRewardedVideoOffer();
  });
  return offer;
}

// In story-quest mode the tiles keep the pictures Create gave them. Otherwise the wildcard, joker
// and bomb tiles take the same art as their booster tiles; a missing image or sprite skips that
// tile alone.
void rewardedVideoOffer::Awake() {
  if (PlayerData::UsingStoryQuestMode()) return;
  const auto take = [](UiImage* image, const std::shared_ptr<const Sprite>& sprite) {
    if (image && sprite) image->setSprite(sprite);
  };
  take(wildCardImage.get(), wildCardSprite);
  take(jokerImage.get(), jokerSprite);
  take(bombImage.get(), bombSprite);
}

// Clears the previous bonus by switching off all nine tiles. The root's own state and the old
// amount texts stay as they are; setRow overwrites a text when its tile is next used.
void rewardedVideoOffer::hidePanels() {
  for (const Ref<GameObject>* row :
       {&coinBonusPanel, &bombBonusPanel, &wildcardBonusPanel, &jokerBonusPanel, &dangerBonusPanel, &pushupBonusPanel,
        &bombBoosterBonusPanel, &wildcardBoosterBonusPanel, &jokerBoosterBonusPanel})
    if (GameObject* o = row->get()) o->SetActive(false);
}

void rewardedVideoOffer::showRewardedVideoOfferPanel() {
  // Placing the tiles while the root is still hidden works because layOutRows looks at each tile's
  // own active flag, not at its parent's.
  layOutRows();
  if (GameObject* root = rewardedVideoOfferPanel.get()) root->SetActive(true);
}

// The amount is shown as given, without parsing, so "0" or an empty text also switches the tile
// on. The two parts are tested separately: a tile without its text still appears.
void rewardedVideoOffer::setRow(TextRenderer* amountText, GameObject* row, const std::string& amount) {
  if (amountText) amountText->setText(amount);
  if (row) row->SetActive(true);
}

void rewardedVideoOffer::setCoinBonusAmount(const std::string& amount) {
  setRow(coinBonusAmount.get(), coinBonusPanel.get(), amount);
}
void rewardedVideoOffer::setBombBonusAmount(const std::string& amount) {
  setRow(bombBonusAmount.get(), bombBonusPanel.get(), amount);
}
void rewardedVideoOffer::setWildcardBonusAmount(const std::string& amount) {
  setRow(wildcardBonusAmount.get(), wildcardBonusPanel.get(), amount);
}
void rewardedVideoOffer::setJokerBonusAmount(const std::string& amount) {
  setRow(jokerBonusAmount.get(), jokerBonusPanel.get(), amount);
}
void rewardedVideoOffer::setDangerBarBonusAmount(const std::string& amount) {
  setRow(dangerBonusAmount.get(), dangerBonusPanel.get(), amount);
}
void rewardedVideoOffer::setPushRoofBonusAmount(const std::string& amount) {
  setRow(pushupBonusAmount.get(), pushupBonusPanel.get(), amount);
}

void rewardedVideoOffer::setBombBoosterBonusAmount(const std::string& amount) {
  // With either part missing nothing changes, whereas setRow alone would still show a tile that
  // has no amount text.
  if (bombBoosterBonusAmount && bombBoosterBonusPanel)
    setRow(bombBoosterBonusAmount.get(), bombBoosterBonusPanel.get(), amount);
}
void rewardedVideoOffer::setWildcardBoosterBonusAmount(const std::string& amount) {
  if (wildcardBoosterBonusAmount && wildcardBoosterBonusPanel)
    setRow(wildcardBoosterBonusAmount.get(), wildcardBoosterBonusPanel.get(), amount);
}
void rewardedVideoOffer::setJokerBoosterBonusAmount(const std::string& amount) {
  if (jokerBoosterBonusAmount && jokerBoosterBonusPanel)
    setRow(jokerBoosterBonusAmount.get(), jokerBoosterBonusPanel.get(), amount);
}

void rewardedVideoOffer::setMessageTitle(const std::string& title) {
  if (TextRenderer* t = rewardedVideoOfferTitle.get()) t->setText(title);
}

void rewardedVideoOffer::setMessageDescription(const std::string& title) {
  if (TextRenderer* t = rewardedVideoOfferDescription.get()) t->setText(title);
}

void rewardedVideoOffer::setOnClick(const BonusDictionary& bonusToGrant) {
  SpriteButton* play = PlayVideoButton.get();
  if (!play) return;
  Ref<rewardedVideoOffer> self(this);
  // SetListener replaces the earlier listener, so a reused panel does not also grant the last
  // offer's bonus. The bonus is copied into the listener and does not depend on the caller's
  // dictionary afterwards.
  play->onClick().SetListener([self, bonus = bonusToGrant] {
    if (self)
      if (GameManager* manager = self->gameManager.get()) manager->playRewardedVideoButton(bonus);
  });
}

// The order of the list below is the order of the tiles from left to right. The scale is computed
// afresh on each call, so going back from five tiles (0.64) to three restores full size.
void rewardedVideoOffer::layOutRows() {
  std::vector<GameObject*> shown;
  for (const Ref<GameObject>* row :
       {&wildcardBonusPanel, &bombBonusPanel, &jokerBonusPanel, &dangerBonusPanel, &pushupBonusPanel, &coinBonusPanel,
        &bombBoosterBonusPanel, &wildcardBoosterBonusPanel, &jokerBoosterBonusPanel})
    if (GameObject* o = row->get(); o && o->activeSelf()) shown.push_back(o);
  // The x of the leftmost tile, chosen so that the group is centred on 0: three tiles start at
  // -0.5 * 1.5 * 2 = -1.5 and stand at -1.5, 0 and 1.5. The empty case is split off because size()
  // - 1 is unsigned and would wrap round.
  const float first = -0.5f * kRowSpacing * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Vec3 at = shown[i]->transform().localPosition();
    shown[i]->transform().setLocalPosition({first + kRowSpacing * static_cast<float>(i), at.y, at.z});
  }
  // More than three rows would overflow the frame: they shrink together.
  if (!shown.empty())
    if (GameObject* rows = shown.front()->parent())
      rows->transform().setLocalScale(std::min(1.0f, kRowsWidth / (kRowSpacing * static_cast<float>(shown.size()))));
}

}  // namespace zibbo
