/*
 * Builds the reward panel from a template, fills it, lays it out and closes it. A grant hides all
 * the rows, sets the amounts it gave, each of which turns its row on, and then opens the panel.
 * Opening counts the active rows, sizes the frame to them and blocks play, so a row turned on
 * afterwards has no place until the panel opens again. The close button carries one main action,
 * to which others can be added; the back key goes through the same button.
 */
#include "gameplay/screen/bonusCongrats.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/screen/GameManager.h"
#include "online/ads/AdmobManager.h"
#include "profile/PlayerData.h"
#include "ui/DrawOrder.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"

namespace zibbo {

namespace {

const Color kInk = Color::fromRgba8(58, 40, 96);

// Three rows to a line; the panel grows with the lines it shows.
constexpr int kColumns = 3;
// Three rows take 3 x 1.62 = 4.86 of the frame's 5.6, so a wider row or a fourth column needs a
// wider frame too.
constexpr float kRowWidth = 1.62f;
constexpr float kRowHeight = 0.86f;
constexpr float kFrameWidth = 5.6f;
constexpr float kHeadingHeight = 2.1f;  // title and up to two lines of description
constexpr float kFooterHeight = 1.35f;  // the close button and the bottom margin
constexpr float kMargin = 0.3f;
constexpr float kTitleWidth = kFrameWidth - 0.8f;

// A missing picture is logged and gives null, so the panel is still built, with that image empty.
std::shared_ptr<const Sprite> picture(std::string_view path) {
  if (Resources::hasSprite(path)) return Resources::getSprite(path);
  log::warning("bonusCongrats: no picture " + std::string(path));
  return nullptr;
}

SpriteText& label(GameObject& parent, std::string name, float size, Vec2 at, TextAlignment align) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& t = o.AddComponent<SpriteText>();
  t.setFontSize(size);
  t.setColor(kInk);
  t.setAlignment(align);
  // Link texts are shown as typed: no markup of theirs changes the panel.
  t.setRichText(false);
  return t;
}

// Carries what row() built to the binding step in build(); it only refers to the objects, which
// belong to the tree.
struct Row {
  Ref<GameObject> panel;
  Ref<TextRenderer> amount;
  Ref<UiImage> icon;
};

// Builds one goodie row and leaves it hidden until its amount is set. The slot is 0.1 smaller than
// the row pitch each way, which leaves a gap between neighbours.
Row row(GameObject& container, std::string name, std::string_view iconPath, bool unlimited = false) {
  GameObject& o = container.CreateChild(std::move(name));
  auto& slot = o.AddComponent<UiImage>(UiSkin::roundedRect(), Color{1, 1, 1, 0.55f});
  slot.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.011f);
  slot.setSize({kRowWidth - 0.1f, kRowHeight - 0.1f});
  GameObject& i = o.CreateChild("icon");
  i.transform().setLocalPosition({-0.42f, 0, 0});
  auto& icon = i.AddComponent<UiImage>(picture(iconPath));
  icon.setSize({0.62f, 0.62f});
  icon.setPreserveAspect(true);
  if (unlimited) {
    // The infinity sign is a child of the icon, so it lies on the picture and moves with it.
    SpriteText& mark = label(i, "unlimited", 0.34f, {0.02f, -0.01f}, TextAlignment::Center);
    mark.setText("\u221E");
    mark.setBold(true);
    mark.setColor(Color::white());
  }
  SpriteText& amount = label(o, "amount", 0.32f, {-0.06f, 0}, TextAlignment::Left);
  amount.setBold(true);
  o.SetActive(false);
  return {&o, &amount, &icon};
}

void setText(const Ref<TextRenderer>& text, std::string_view value) {
  if (TextRenderer* t = text.get()) t->setText(std::string(value));
}

void show(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.get()) o->SetActive(on);
}

}  // namespace

void bonusCongrats::registerTemplate(World& world) {
  // The check lets each Create call this again without registering the path twice.
  if (!world.hasTemplate(kTemplatePath)) world.registerTemplate(kTemplatePath, &bonusCongrats::build);
}

bonusCongrats& bonusCongrats::Create(GameObject& parent, int baseOrder) {
  World& world = parent.world();
  registerTemplate(world);
  GameObject* root = world.Instantiate(kTemplatePath, &parent, std::string(OBJECT_NAME));
  auto* panel = root ? root->GetComponent<bonusCongrats>() : nullptr;
  // Reached when the template gives no object, or one without this component, for example because
  // other code registered the same path first.
  if (!panel) throw std::logic_error("bonusCongrats:Create");
  root->AddComponent<DrawOrder>(baseOrder);
  return *panel;
}

// The component sits on the root while all that is visible hangs under one child. Showing and
// hiding switch only that child, so the root and its component stay active.
void bonusCongrats::build(GameObject& root) {
  GameObject& p = root.CreateChild("bonus congrats panel");

  GameObject& dim = p.CreateChild("dim");
  auto& shade = dim.AddComponent<UiImage>(UiSkin::roundedRect(), Color{0.04f, 0.02f, 0.1f, 0.6f});
  shade.setSize({9, 16});
  // The shade takes the touches that miss the panel, so they do not reach what lies beneath.
  shade.setRaycastTarget(true);

  GameObject& frame = p.CreateChild("frame");
  auto& frameImage = frame.AddComponent<UiImage>();
  frameImage.setSkin("panel yellow", SpriteButton::kBorderScale * 1.4f);
  // This height is only a start; rebuildLayout replaces it when the panel opens.
  frameImage.setSize({kFrameWidth, 5.0f});

  GameObject& heading = p.CreateChild("heading");
  SpriteText& title = label(heading, "title", 0.5f, {0, 0.55f}, TextAlignment::Center);
  title.setBold(true);
  SpriteText& description = label(heading, "description", 0.3f, {0, -0.3f}, TextAlignment::Center);
  description.setWrapWidth(kFrameWidth - 1.0f);

  GameObject& goodies = p.CreateChild("goodies");
  const Row coins = row(goodies, "coins", "Icons/coin");
  const Row bomb = row(goodies, "bomb", "Goodies/BOMB");
  const Row wildcard = row(goodies, "wildcard", "Goodies/WILDCARD");
  const Row joker = row(goodies, "joker", "Goodies/JOKER");
  const Row danger = row(goodies, "danger bar", "Goodies/DANGERBAR");
  const Row push = row(goodies, "push roof", "Goodies/PUSHROOF");
  const Row bombBooster = row(goodies, "bomb booster", "Goodies/BOMB_BOOSTER");
  const Row wildcardBooster = row(goodies, "wildcard booster", "Goodies/WILDCARD_BOOSTER");
  const Row jokerBooster = row(goodies, "joker booster", "Goodies/JOKER_BOOSTER");
  const Row lives = row(goodies, "lives", "Icons/life");
  const Row unlimited = row(goodies, "unlimited lives", "Icons/life", true);

  SpriteButton& close = SpriteButton::Create(p, "button close", "Close", "button green", {2.4f, 0.8f});
  close.setPlaysClickSound(true);

  auto& panel = root.AddComponent<bonusCongrats>();
  panel.bonusCongratsPanel = &p;
  panel.GoodieContainer = &goodies;
  panel.congratsTitle = &title;
  panel.congratsDescription = &description;
  panel.closeCongratsPanelButton = &close;
  panel.frame_ = &frame;
  panel.heading_ = &heading;
  panel.wildCardImage = wildcard.icon;
  panel.jokerImage = joker.icon;
  panel.bombImage = bomb.icon;
  // Ties a row and its amount text to a matching pair of fields. The two must come from the same
  // row, or a setter would write in one row and show another.
  auto bind = [](const Row& r, Ref<GameObject>& panelRef, Ref<TextRenderer>& amountRef) {
    panelRef = r.panel;
    amountRef = r.amount;
  };
  bind(coins, panel.coinBonusPanel, panel.coinBonusAmount);
  bind(bomb, panel.bombBonusPanel, panel.bombBonusAmount);
  bind(wildcard, panel.wildcardBonusPanel, panel.wildcardBonusAmount);
  bind(joker, panel.jokerBonusPanel, panel.jokerBonusAmount);
  bind(danger, panel.dangerBonusPanel, panel.dangerBonusAmount);
  bind(push, panel.pushupBonusPanel, panel.pushupBonusAmount);
  bind(bombBooster, panel.bombBoosterBonusPanel, panel.bombBoosterBonusAmount);
  bind(wildcardBooster, panel.wildcardBoosterBonusPanel, panel.wildcardBoosterBonusAmount);
  bind(jokerBooster, panel.jokerBoosterBonusPanel, panel.jokerBoosterBonusAmount);
  bind(lives, panel.lifeBonusPanel, panel.lifeBonusAmount);
  bind(unlimited, panel.unlimitedLifeBonusPanel, panel.unlimitedLifeBonusAmount);
  // These are the pictures of the booster rows, kept here for Awake to put on the plain rows when
  // they are needed.
  panel.wildCardSprite = picture("Goodies/WILDCARD_BOOSTER");
  panel.jokerSprite = picture("Goodies/JOKER_BOOSTER");
  panel.bombSprite = picture("Goodies/BOMB_BOOSTER");
  panel.bindOwnCloseAction();
  p.SetActive(false);
}

void bonusCongrats::Awake() {
  // The story-quest mode keeps the pictures set in build(). Elsewhere the bomb row, for example,
  // shows the same picture as the bomb booster row, and a picture that failed to load leaves the
  // old one in place.
  if (PlayerData::UsingStoryQuestMode()) return;
  const auto take = [](const Ref<UiImage>& image, const std::shared_ptr<const Sprite>& sprite) {
    if (UiImage* i = image.get(); i && sprite) i->setSprite(sprite);
  };
  take(wildCardImage, wildCardSprite);
  take(jokerImage, jokerSprite);
  take(bombImage, bombSprite);
}

// Gives pointers to the fields themselves, valid as long as this component. Hiding and layout both
// go through this list, so a new row must be added here or it would be neither hidden nor placed.
std::array<Ref<GameObject>*, 11> bonusCongrats::rows() {
  return {&coinBonusPanel,         &bombBonusPanel,   &wildcardBonusPanel,     &jokerBonusPanel,
          &dangerBonusPanel,       &pushupBonusPanel, &bombBoosterBonusPanel,  &wildcardBoosterBonusPanel,
          &jokerBoosterBonusPanel, &lifeBonusPanel,   &unlimitedLifeBonusPanel};
}

// The setters only turn rows on, so this has to come before a new grant or the rows of the last
// one would show again.
void bonusCongrats::hidePanels() {
  for (Ref<GameObject>* r : rows()) show(*r, false);
}

// The amount is shown as given: an empty text or "0" still turns the row on. The order of the
// setter calls does not matter, as rows() decides the places.
void bonusCongrats::setCoinBonusAmount(std::string_view amount) {
  setText(coinBonusAmount, amount);
  show(coinBonusPanel, true);
}
void bonusCongrats::setBombBonusAmount(std::string_view amount) {
  setText(bombBonusAmount, amount);
  show(bombBonusPanel, true);
}
void bonusCongrats::setWildcardBonusAmount(std::string_view amount) {
  setText(wildcardBonusAmount, amount);
  show(wildcardBonusPanel, true);
}
void bonusCongrats::setJokerBonusAmount(std::string_view amount) {
  setText(jokerBonusAmount, amount);
  show(jokerBonusPanel, true);
}
void bonusCongrats::setDangerBarBonusAmount(std::string_view amount) {
  setText(dangerBonusAmount, amount);
  show(dangerBonusPanel, true);
}
void bonusCongrats::setPushRoofBonusAmount(std::string_view amount) {
  setText(pushupBonusAmount, amount);
  show(pushupBonusPanel, true);
}

// A booster row is set only when both its text and its row exist; a life row part by part.
void bonusCongrats::setBombBoosterBonusAmount(std::string_view amount) {
  if (!bombBoosterBonusAmount || !bombBoosterBonusPanel) return;
  setText(bombBoosterBonusAmount, amount);
  show(bombBoosterBonusPanel, true);
}
void bonusCongrats::setWildcardBoosterBonusAmount(std::string_view amount) {
  if (!wildcardBoosterBonusAmount || !wildcardBoosterBonusPanel) return;
  setText(wildcardBoosterBonusAmount, amount);
  show(wildcardBoosterBonusPanel, true);
}
void bonusCongrats::setJokerBoosterBonusAmount(std::string_view amount) {
  if (!jokerBoosterBonusAmount || !jokerBoosterBonusPanel) return;
  setText(jokerBoosterBonusAmount, amount);
  show(jokerBoosterBonusPanel, true);
}
void bonusCongrats::setLifeBonusAmount(std::string_view amount) {
  setText(lifeBonusAmount, amount);
  show(lifeBonusPanel, true);
}
void bonusCongrats::setUnlimitedLifeBonusAmount(std::string_view amount) {
  setText(unlimitedLifeBonusAmount, amount);
  show(unlimitedLifeBonusPanel, true);
}

void bonusCongrats::setMessageTitle(std::string_view title) { setText(congratsTitle, title); }
void bonusCongrats::setMessageDescription(std::string_view text) { setText(congratsDescription, text); }

void bonusCongrats::showCongratsPanel() {
  GameObject* p = bonusCongratsPanel.get();
  if (!p) return;
  p->SetActive(true);
  holdPlay(true);
  // The rows must have been set by now, because the layout looks at which of them are active.
  if (GoodieContainer) rebuildLayout();
  if (GameObject* frame = frame_.get()) {
    TweenManager& tweens = world().tweens();
    // Ends a pop still running from an earlier opening, so that two tweens do not pull at the same
    // scale. Only the frame grows from 0.85 to 1; the texts and rows are its siblings and keep
    // their size.
    tweens.cancelAll(*frame);
    frame->transform().setLocalScale(0.85f);
    tweens.scale(*frame, 1.0f, 0.3f, Ease::OutBack);
  }
}

bool bonusCongrats::isShowing() const {
  const GameObject* p = bonusCongratsPanel.get();
  return p && p->activeSelf();
}

// Packs the active rows and fits the frame to them, measuring from the panel's centre. Four rows
// give (4 + 2) / 3 = 2 lines, a grid of 1.72 and a height of 2.1 + 1.72 + 0.3 + 1.35 = 5.47. With
// no rows the margin is left out too, and the height is 3.45.
void bonusCongrats::rebuildLayout() {
  std::vector<GameObject*> shown;
  for (Ref<GameObject>* r : rows())
    if (GameObject* o = r->get(); o && o->activeSelf()) shown.push_back(o);
  const int count = static_cast<int>(shown.size());
  const int lines = (count + kColumns - 1) / kColumns;
  const float gridHeight = static_cast<float>(lines) * kRowHeight;
  const float height = kHeadingHeight + gridHeight + (lines > 0 ? kMargin : 0.0f) + kFooterHeight;
  const float top = height / 2;
  if (GameObject* frame = frame_.get())
    if (auto* image = frame->GetComponent<UiImage>()) image->setSize({kFrameWidth, height});
  if (GameObject* heading = heading_.get()) heading->transform().setLocalPosition({0, top - 1.1f, 0});
  if (GameObject* goodies = GoodieContainer.get())
    goodies->transform().setLocalPosition({0, top - kHeadingHeight - kRowHeight / 2, 0});
  for (int i = 0; i < count; ++i) {
    const int line = i / kColumns;
    // The last line may be shorter and is centred by its own count. With five rows the first line
    // lies at x = -1.62, 0 and 1.62, and the second at -0.81 and 0.81.
    const int inLine = std::min(kColumns, count - line * kColumns);
    const float x = (static_cast<float>(i % kColumns) - static_cast<float>(inLine - 1) / 2.0f) * kRowWidth;
    shown[static_cast<std::size_t>(i)]->transform().setLocalPosition({x, -static_cast<float>(line) * kRowHeight, 0});
  }
  if (SpriteButton* close = closeCongratsPanelButton.get())
    close->gameObject().transform().setLocalPosition({0, -top + 0.75f, 0});
}

// Releases play only if this panel was holding it, so closing a panel that held nothing changes
// nothing there.
void bonusCongrats::closeCongratsPanel() {
  show(bonusCongratsPanel, false);
  holdPlay(false);
}

void bonusCongrats::Update() {
  if (!isShowing()) return;
  fitTitle();
  if (!world().input().backPressed) return;
  // Invoking the button's listeners makes the back key run the scene's own action and any added
  // ones as well. Without a button the panel simply closes.
  if (SpriteButton* close = closeCongratsPanelButton.get())
    close->onClick().Invoke();
  else
    closeCongratsPanel();
}

// A long title ("Booster Unavailable") shrinks to the frame, once its text has been laid out.
void bonusCongrats::fitTitle() {
  TextRenderer* title = congratsTitle.get();
  if (!title || !title->layout()) return;
  const float width = title->textSize().x;
  // A title 6.0 wide gets 4.8 / 6.0 = 0.8. One that fits gets 1, which also undoes the shrinking
  // of an earlier, longer title.
  const float scale = width > kTitleWidth ? kTitleWidth / width : 1.0f;
  Transform& t = title->gameObject().transform();
  if (t.localScale() != scale) t.setLocalScale(scale);
}

void bonusCongrats::holdPlay(bool hold) {
  GameManager* game = GameManager::i();
  if (!game) return;
  if (hold) {
    // When something else already blocks play, the panel does not claim the block and so will not
    // lift it on closing. A second opening stops here too, since the panel already holds play.
    if (holdingPlay_ || game->blockUpdateAndInput) return;
    holdingPlay_ = true;
    game->blockUpdateAndInput = true;
    // The aim line is drawn over every panel; it comes back with the next aim.
    if (GameplayManager* playfield = game->getGameplayManager(); playfield && playfield->gun)
      playfield->gun->resetSpotLightLine();
  } else if (std::exchange(holdingPlay_, false)) {
    game->blockUpdateAndInput = false;
  }
}

// Setting the listener replaces all that were on the button. Calling this again is therefore how
// added actions are dropped, while the scene's own action, if there is one, is put back.
void bonusCongrats::bindOwnCloseAction() {
  SpriteButton* close = closeCongratsPanelButton.get();
  if (!close) return;
  if (backButtonAction_) {
    close->onClick().SetListener(backButtonAction_);
    return;
  }
  Ref<bonusCongrats> self(this);
  close->onClick().SetListener([self] {
    if (self) self->closeCongratsPanel();
  });
}

// Wire this before adding other actions, since it clears those already on the button. An empty
// function brings back the plain closing.
void bonusCongrats::setBackButtonAction(std::function<void()> action) {
  backButtonAction_ = std::move(action);
  bindOwnCloseAction();
}

void bonusCongrats::removeAddedCloseActions() { bindOwnCloseAction(); }

void bonusCongrats::addRestartAppOnClose() {
  // Binding afresh first removes the actions added so far, and a restart added by an earlier call,
  // so the restart is not run twice.
  bindOwnCloseAction();
  SpriteButton* close = closeCongratsPanelButton.get();
  if (!close) return;
  Ref<bonusCongrats> self(this);
  close->onClick().AddListener([self] {
    if (self) self->restartApp();
  });
}

// Unloads the scenes by name before asking for the menu. It does not release play itself; when it
// is reached from the close button, the button's main action has already run.
void bonusCongrats::restartApp() {
  World& w = world();
  for (Scene* scene : w.loadedScenes()) w.UnloadSceneAsync(scene->name());
  w.LoadSceneAsync(RESTART_SCENE);
  AdmobManager::instance().removeBanner();
}

}  // namespace zibbo
