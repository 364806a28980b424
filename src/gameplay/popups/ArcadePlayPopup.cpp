/*
 * Carries a player's choices from the popup to a new game. A showing starts in show(), which
 * clears the old choices and redraws the widgets; the booster buttons then flip flags, and OnPlay
 * turns those flags into the counts given to GameSetup. The difficulty is held in PlayerData, so
 * the toggles change it there and redraw from it. Slots, kPreGameBoosters and the layout's
 * pictures are read with one shared index, so their order must agree.
 */
#include "gameplay/popups/ArcadePlayPopup.h"

#include <string>
#include <tuple>

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/menu/OutOfLifePopup.h"
#include "frontend/panels/PanelParts.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/popups/BoosterSlot.h"
#include "gameplay/popups/PreGameBoosters.h"
#include "online/AnalyticsComponent.h"
#include "online/links/VRXUtils.h"
#include "profile/GameInventory.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

// Member pointers let one static table serve every popup object. The row number is also the
// argument of boosterPressed() and the index into OnPlay's counts: 0 bomb, 1 wild card, 2 row
// builder.
const std::array<ArcadePlayPopup::Slot, 3> ArcadePlayPopup::kSlots{{
    {&ArcadePlayPopup::BombButton, &ArcadePlayPopup::BombCheck, &ArcadePlayPopup::BombCount,
     &ArcadePlayPopup::bombSelected},
    {&ArcadePlayPopup::WildCardButton, &ArcadePlayPopup::WildCardCheck, &ArcadePlayPopup::WildCardCount,
     &ArcadePlayPopup::WildCardSelected},
    {&ArcadePlayPopup::RowbuilderButton, &ArcadePlayPopup::RowbuilderCheck, &ArcadePlayPopup::RowbuilderCount,
     &ArcadePlayPopup::RowbuilderSelected},
}};

namespace {

// A missing LifeMechanism counts as having no lives, the same answer OnPlay gives.
bool hasLives() {
  LifeMechanism* lives = LifeMechanism::Instance();
  return lives && lives->HasLives();
}

void setShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

// Switches the component's whole object, so children such as a pill's label go with it. For a
// Ref<GameObject> the plain overload above is the better match.
template <typename T>
void setShown(const Ref<T>& component, bool shown) {
  if (T* c = component.get()) c->gameObject().SetActive(shown);
}

}  // namespace

void ArcadePlayPopup::Awake() {
  // The listeners keep a Ref and look it up on each click, instead of holding a raw this pointer.
  const Ref<ArcadePlayPopup> self(this);
  const auto bind = [&self](const Ref<UiButton>& button, void (ArcadePlayPopup::*operation)()) {
    if (UiButton* b = button.get())
      b->onClick().AddListener([self, operation] {
        // One test covers all eight buttons. Without it a second press of Play while the scene
        // loads could spend another life and more boosters.
        if (ArcadePlayPopup* p = self.get(); p && !p->playStarted_) (p->*operation)();
      });
  };
  bind(DifficultyButton, &ArcadePlayPopup::ToggleDifficultyForward);
  bind(DifficultyRightButton, &ArcadePlayPopup::ToggleDifficultyForward);
  bind(DifficultyLeftButton, &ArcadePlayPopup::ToggleDifficultyBackwards);
  bind(DismissButton, &ArcadePlayPopup::DismissPopup);
  bind(PlayButton, &ArcadePlayPopup::OnPlay);
  bind(BombButton, &ArcadePlayPopup::OnBombButton);
  bind(WildCardButton, &ArcadePlayPopup::OnWildCardButton);
  bind(RowbuilderButton, &ArcadePlayPopup::OnRowbuilderButton);
}

void ArcadePlayPopup::ShowClassicPopup() { show(popupMode::Classic, "Classic"); }
void ArcadePlayPopup::ShowTimeAttackPopup() { show(popupMode::TimeAttack, "Time Attack"); }

// The life check comes before any change, so a refused showing leaves the title, mode and choices
// as they were. The object is activated near the end, once its texts and marks are up to date.
void ArcadePlayPopup::show(popupMode shownMode, const char* title) {
  if (!hasLives()) {
    showOutOfLifePopup();
    return;
  }
  if (TextRenderer* t = GameTypeTitleText.get()) t->setText(title);
  mode = shownMode;
  // Every showing starts with nothing chosen, as its marks show.
  for (const Slot& slot : kSlots) this->*slot.selected = false;
  playStarted_ = false;
  setDifficulty();
  setGoodieCounters();
  gameObject().SetActive(true);
  // DismissPopup hides the container as well as the popup's own object, so both have to be
  // switched on again.
  setShown(PopupContainer, true);
}

void ArcadePlayPopup::setDifficulty() {
  // Shows the one image whose index equals the saved difficulty: for a value of 2, image 2 is
  // shown and 0, 1, 3 and 4 are hidden.
  const int chosen = toInt(PlayerData::difficulty());
  for (std::size_t i = 0; i < DifficultyImages.size(); ++i)
    setShown(DifficultyImages[i], static_cast<int>(i) == chosen);
}

void ArcadePlayPopup::setGoodieCounters() {
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    if (TextRenderer* count = (this->*kSlots[i].count).get()) {
      count->setText(std::to_string(GameInventory::productBalance(kPreGameBoosters[i].storageName)));
      // The count sits on its badge: the badge is what shows.
      if (GameObject* badge = count->gameObject().parent()) badge->SetActive(true);
    }
    // Hides the marks without touching the selection flags. show() clears those first; a call
    // while something is chosen would leave the marks and the flags disagreeing.
    setShown(this->*kSlots[i].check, false);
  }
}

void ArcadePlayPopup::ToggleDifficultyForward() {
  AudioManager::PlayButtonClick();
  PlayerData::ToggleDifficulty();
  setDifficulty();
}

void ArcadePlayPopup::ToggleDifficultyBackwards() {
  AudioManager::PlayButtonClick();
  PlayerData::ToggleDifficultyBackwards();
  setDifficulty();
}

void ArcadePlayPopup::OnBombButton() { boosterPressed(0); }
void ArcadePlayPopup::OnWildCardButton() { boosterPressed(1); }
void ArcadePlayPopup::OnRowbuilderButton() { boosterPressed(2); }

GameModeEnum ArcadePlayPopup::gameMode() const {
  // Both the analytics calls and the game setup take their mode from here, so they follow
  // whichever title was shown last.
  return mode == popupMode::TimeAttack ? GameModeEnum::TimeAttack : GameModeEnum::Classic;
}

void ArcadePlayPopup::boosterPressed(std::size_t booster) {
  const PreGameBooster& b = kPreGameBoosters[booster];
  // A reference into the popup, so the flip below changes the member itself.
  bool& selected = this->*kSlots[booster].selected;
  // Reported before the flip, so the event carries the state the player saw when pressing. The
  // level argument is 0, where the story popup passes its saved level.
  AnalyticsComponent::BoosterBtnClicked(b.kind, selected, false, 0, gameMode(), PlayerData::difficulty());
  // No balance (0, or -1 for none) gives nothing to take along.
  if (GameInventory::productBalance(b.storageName) > 0) {
    selected = !selected;
    showSelection(booster);
    return;
  }
  AnalyticsComponent::BoosterWithBalanceZeroClicked(b.kind, 0, gameMode(), PlayerData::difficulty());
  VRXUtils::DrawInfoMessage(bonusCongrats.get(), kBoosterUnavailableTitle, b.arcadeOutOfText);
}

// The check mark and the count badge take turns: a chosen booster shows its check, an unchosen one
// its balance.
void ArcadePlayPopup::showSelection(std::size_t booster) {
  const bool selected = this->*kSlots[booster].selected;
  setShown(this->*kSlots[booster].check, selected);
  if (TextRenderer* count = (this->*kSlots[booster].count).get())
    if (GameObject* badge = count->gameObject().parent()) badge->SetActive(!selected);
}

void ArcadePlayPopup::OnPlay() {
  AudioManager::PlayButtonClick();
  // Each entry ends as 0 or 1, since a booster can be chosen once per game. Choosing the bomb and
  // the row builder gives {1, 0, 1}.
  std::array<std::int32_t, 3> counts{};
  {
    // The life and the boosters leave the balances together, in one flush.
    PlayerData::SaveScope save;
    LifeMechanism* lives = LifeMechanism::Instance();
    // Starting the game has to succeed before any booster is taken. The early return leaves the
    // booster balances alone, and playStarted_ stays false.
    if (!lives || !lives->StartGame()) {
      gameObject().SetActive(false);
      showOutOfLifePopup();
      return;
    }
    for (std::size_t i = 0; i < kSlots.size(); ++i)
      if (this->*kSlots[i].selected) {
        GameInventory::take(kPreGameBoosters[i].storageName, 1);
        counts[i] = 1;
      }
  }
  // Set only after the life was granted; the next show() clears it.
  playStarted_ = true;
  LoadingAnimation::ShowAnimation();
  const GameModeEnum gameModeToPlay = gameMode();
  const DifficultyEnum difficulty = PlayerData::difficulty();
  const ZibboSet set = PlayerData::zibboSet();
  // The last three arguments follow the order of kSlots. The game is set up before the scene is
  // requested, so the play screen finds its settings in place.
  GameSetup::SetupNewGame(gameModeToPlay, difficulty, set, false, counts[0], counts[1], counts[2]);
  AnalyticsComponent::LogNewGame(gameModeToPlay, difficulty, set, false, nullptr);
  world().LoadSceneAsync("Game");
}

void ArcadePlayPopup::DismissPopup() {
  // Nothing is taken from the inventory on dismissal. The selection flags keep their values until
  // the next show() clears them.
  AudioManager::PlayButtonClick();
  gameObject().SetActive(false);
  setShown(PopupContainer, false);
}

void ArcadePlayPopup::showOutOfLifePopup() {
  if (OutOfLifePopup* popup = outOfLifePopup.get())
    popup->ShowOutOfLifePopup();
  else
    log::warning("ArcadePlayPopup: no out-of-lives popup in the scene");
}

// Layout ------------------------------------------------------------------------------------

namespace {

RectTransform& placed(GameObject& o, Vec2 anchor, Vec2 at, Vec2 size) {
  RectTransform& rt = UiBuilder::rectOf(o);
  rt.place(anchor, {0.5f, 0.5f}, at, size);
  return rt;
}

UiText& caption(GameObject& parent, std::string name, std::string text, float y) {
  UiText& t = PanelParts::body(parent, std::move(name), 30);
  t.setText(std::move(text));
  t.setBold(true);
  placed(t.gameObject(), {0.5f, 1}, {0, y}, {460, 44});
  return t;
}

// Indexed by the numeric value of DifficultyEnum, with one skin for each of the five
// DifficultyImages.
constexpr std::array<const char*, 5> kDifficultySkins{"button green", "button blue", "button yellow", "button red",
                                                      "button grey"};

}  // namespace

ArcadePlayPopup& ArcadePlayPopup::Create(GameObject& uiParent) {
  GameObject& o = uiParent.CreateChild(kObjectName);
  // Hidden from the start: the popup binds its buttons when it first shows.
  o.SetActive(false);
  PanelParts::cover(o);
  UiImage& frameImage = PanelParts::frame(o, "panel", {560, 650});
  GameObject& frame = frameImage.gameObject();
  auto& popup = o.AddComponent<ArcadePlayPopup>();
  // The popup component sits on the outer object together with the cover, while the container is
  // only the frame inside it.
  popup.PopupContainer = &frame;

  UiText& title = PanelParts::heading(frame, "title", 54);
  title.setText("Classic");
  placed(title.gameObject(), {0.5f, 1}, {0, -72}, {440, 70});
  popup.GameTypeTitleText = &title;
  popup.DismissButton = &PanelParts::closeButton(frame);

  caption(frame, "difficulty caption", "Difficulty", -150);
  UiButton& chooser = PanelParts::button(frame, "DifficultyButton", "", {250, 84});
  placed(chooser.gameObject(), {0.5f, 1}, {0, -220}, {250, 84});
  // The button's own background is made clear because the difficulty pills on top of it serve as
  // its face.
  if (UiImage* face = PanelParts::backgroundOf(chooser)) face->setColor(Color::clear());
  // All five pills are children of the same button. Creation leaves the choice among them open;
  // setDifficulty() narrows them to one when the popup is shown.
  for (int d = 0; d < 5; ++d) {
    const auto difficulty = static_cast<DifficultyEnum>(d);
    UiImage& pill =
        UiBuilder::Image(chooser.gameObject(), std::string("difficulty ") + std::string(enumName(difficulty)),
                         kDifficultySkins[static_cast<std::size_t>(d)]);
    UiText& name = UiBuilder::Text(pill.gameObject(), "label", std::string(enumName(difficulty)), 36, Color::white());
    name.setBold(true);
    name.setWrap(false);
    UiSkin::styleLabel(name, kDifficultySkins[static_cast<std::size_t>(d)], 84);
    popup.DifficultyImages[static_cast<std::size_t>(d)] = &pill;
  }
  popup.DifficultyButton = &chooser;
  // The sign of x decides which field receives the arrow: -190 goes to DifficultyLeftButton and
  // 190 to DifficultyRightButton.
  for (const auto& [name, x, icon] : {std::tuple{"DifficultyLeftButton", -190.0f, "Icons/arrow left"},
                                      std::tuple{"DifficultyRightButton", 190.0f, "Icons/arrow right"}}) {
    UiButton& arrow = PanelParts::button(frame, name, "button blue", {84, 84});
    placed(arrow.gameObject(), {0.5f, 1}, {x, -220}, {84, 84});
    UiImage& mark = PanelParts::icon(arrow.gameObject(), "arrow", icon);
    placed(mark.gameObject(), {0.5f, 0.5f}, {0, 2}, {46, 46});
    (x < 0 ? popup.DifficultyLeftButton : popup.DifficultyRightButton) = &arrow;
  }

  caption(frame, "boosters caption", "Take boosters along", -306);
  const std::array<const char*, 3> pictures{"Goodies/BOMB_BOOSTER", "Goodies/WILDCARD_BOOSTER",
                                            "Goodies/JOKER_BOOSTER"};
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    // Centres the row on the middle slot: (i - 1) * 150 gives x offsets of -150, 0 and 150.
    const BoosterSlot::Parts parts = BoosterSlot::Create(frame, std::string(kPreGameBoosters[i].storageName),
                                                         pictures[i], {(static_cast<float>(i) - 1.0f) * 150, -66}, 124);
    popup.*kSlots[i].button = parts.button;
    popup.*kSlots[i].check = parts.check;
    popup.*kSlots[i].count = parts.count;
  }

  UiButton& play = PanelParts::button(frame, "PlayButton", "button green", {300, 100});
  placed(play.gameObject(), {0.5f, 0}, {0, 84}, {300, 100});
  PanelParts::labelOf(play)->setText("Play");
  popup.PlayButton = &play;
  return popup;
}

}  // namespace zibbo
