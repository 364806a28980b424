/*
 * Runs booster choice and Play for a pre-game popup under the story quest's level rules. A showing
 * needs open() to clear the last choice, setGoodieCounters() to redraw the balances and
 * setBoostersAllowed() to supply the rules and locks. Booster presses then move the selection
 * flags within those rules, and OnPlay spends a life, turns the flags into start counts and calls
 * startGameOnPlay(). Rows of kSlots and kPreGameBoosters are matched by index, so their order must
 * agree.
 */
#include "gameplay/popups/BoosterBasedPopup.h"

#include <string>

#include "core/Log.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "frontend/AudioManager.h"
#include "frontend/menu/OutOfLifePopup.h"
#include "frontend/panels/PanelParts.h"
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
#include "ui/UiText.h"

namespace zibbo {

using Rules = StoryQuest::BoosterGoodiesPerLevel;

// Besides the popup's own fields, each row points into the level rules, so one index finds a
// booster's widgets, its permission and its refusal text together.
const std::array<BoosterBasedPopup::Slot, 3> BoosterBasedPopup::kSlots{{
    {&BoosterBasedPopup::BombButton, &BoosterBasedPopup::BombCheck, &BoosterBasedPopup::BombLock,
     &BoosterBasedPopup::BombCount, &BoosterBasedPopup::bombSelected, &BoosterBasedPopup::bombsToStart,
     &Rules::IsBombBoostersAllowed, &Rules::BombMsg},
    {&BoosterBasedPopup::WildCardButton, &BoosterBasedPopup::WildCardCheck, &BoosterBasedPopup::WildCardLock,
     &BoosterBasedPopup::WildCardCount, &BoosterBasedPopup::WildCardSelected, &BoosterBasedPopup::wildCardToStart,
     &Rules::IsWildCardBoostersAllowed, &Rules::WildcardMsg},
    {&BoosterBasedPopup::RowbuilderButton, &BoosterBasedPopup::RowbuilderCheck, &BoosterBasedPopup::RowbuilderLock,
     &BoosterBasedPopup::RowbuilderCount, &BoosterBasedPopup::RowbuilderSelected, &BoosterBasedPopup::rowBuilderToStart,
     &Rules::IsRowBuilderBoostersAllowed, &Rules::RowbuilderMsg},
}};

namespace {

void setShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

// The count sits on its badge: the badge is what shows or hides.
void setCountShown(const Ref<TextRenderer>& count, bool shown) {
  if (TextRenderer* c = count.get())
    if (GameObject* badge = c->gameObject().parent()) badge->SetActive(shown);
}

}  // namespace

void BoosterBasedPopup::Awake() {
  // The listeners hold a Ref and look it up on each click, and they ignore clicks once a game has
  // been started.
  const Ref<BoosterBasedPopup> self(this);
  const auto bind = [&self](const Ref<UiButton>& button, void (BoosterBasedPopup::*operation)()) {
    if (UiButton* b = button.get())
      b->onClick().AddListener([self, operation] {
        // Called through the object, so a derived popup's own slots answer.
        if (BoosterBasedPopup* p = self.get(); p && !p->playStarted_) (p->*operation)();
      });
  };
  bind(DismissButton, &BoosterBasedPopup::DismissPopup);
  bind(PlayButton, &BoosterBasedPopup::OnPlay);
  bind(BombButton, &BoosterBasedPopup::OnBombButton);
  bind(WildCardButton, &BoosterBasedPopup::OnWildCardButton);
  bind(RowbuilderButton, &BoosterBasedPopup::OnRowbuilderButton);
}

// Resets the choices and start counts only. Counters, check marks, locks and rules keep their old
// state until setGoodieCounters() and setBoostersAllowed() are called.
void BoosterBasedPopup::open() {
  for (const Slot& slot : kSlots) this->*slot.selected = false;
  resetUsedBoosterCount();
  playStarted_ = false;
}

void BoosterBasedPopup::setGoodieCounters() {
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    if (TextRenderer* count = (this->*kSlots[i].count).get())
      count->setText(std::to_string(GameInventory::productBalance(kPreGameBoosters[i].storageName)));
    setCountShown(this->*kSlots[i].count, true);
    // Hides the marks but leaves the selection flags alone, so open() should have cleared them.
    setShown(this->*kSlots[i].check, false);
  }
}

void BoosterBasedPopup::setBoostersAllowed(std::optional<Rules> rules) {
  boosterGoodiesPerLevel = std::move(rules);
  // Without rules no lock shows. With a total of 0 all three are locked; otherwise only the
  // forbidden ones are, so a total of 2 with bombs forbidden locks just the bomb. Locks for a
  // reached total are added later, by boosterButtonPressed().
  for (std::size_t i = 0; i < kSlots.size(); ++i)
    setLock(i, boosterGoodiesPerLevel && (boosterGoodiesPerLevel->NumOfTotalBoostersAllowed == 0 || !allowed(i)));
}

// Also false when no rules are held, so a false answer alone doesn't mean that the level forbids
// the booster.
bool BoosterBasedPopup::allowed(std::size_t booster) const {
  return boosterGoodiesPerLevel && (*boosterGoodiesPerLevel).*kSlots[booster].allowed;
}

// Reads the lock's widget state for the analytics event. Whether a press is accepted is decided
// from the rules and the selection flags instead.
bool BoosterBasedPopup::lockShown(std::size_t booster) const {
  const GameObject* lock = (this->*kSlots[booster].lock).get();
  return lock && lock->activeSelf();
}

void BoosterBasedPopup::setLock(std::size_t booster, bool shown) { setShown(this->*kSlots[booster].lock, shown); }

void BoosterBasedPopup::OnBombButton() { boosterButtonPressed(GoodieTypes::BOMB_BOOSTER); }
void BoosterBasedPopup::OnWildCardButton() { boosterButtonPressed(GoodieTypes::WILDCARD_BOOSTER); }
void BoosterBasedPopup::OnRowbuilderButton() { boosterButtonPressed(GoodieTypes::JOKER_BOOSTER); }

void BoosterBasedPopup::boosterButtonPressed(GoodieTypes goodie) {
  // The table size stands for "not found". A goodie that isn't a pre-game booster leaves here,
  // before anything is logged or changed.
  std::size_t pressed = kSlots.size();
  for (std::size_t i = 0; i < kPreGameBoosters.size(); ++i)
    if (kPreGameBoosters[i].kind == goodie) pressed = i;
  if (pressed == kSlots.size()) return;
  const PreGameBooster& b = kPreGameBoosters[pressed];
  bool& selected = this->*kSlots[pressed].selected;
  const std::int32_t balance = GameInventory::productBalance(b.storageName);
  const std::int32_t level = StoryQuest::Instance().level();
  AnalyticsComponent::BoosterBtnClicked(b.kind, selected, lockShown(pressed), level, GameModeEnum::StoryQuest,
                                        PlayerData::difficulty());
  // Between showing and dismissal the rules are held; without them no booster moves.
  if (!boosterGoodiesPerLevel) return;
  const Rules& rules = *boosterGoodiesPerLevel;
  if (!allowed(pressed)) {
    // The level's own message wins; the booster's general text is used only where the rules hold
    // none.
    const auto& message = rules.*kSlots[pressed].message;
    VRXUtils::DrawInfoMessage(bonusCongrats.get(), kBoosterUnavailableTitle,
                              message ? *message : std::string(b.storyNotAllowedText));
    return;
  }
  // Leaves out the pressed booster, so the same number serves for both choosing and unchoosing it.
  std::int32_t othersSelected = 0;
  for (std::size_t i = 0; i < kSlots.size(); ++i)
    if (i != pressed && this->*kSlots[i].selected) ++othersSelected;
  const std::int32_t total = rules.NumOfTotalBoostersAllowed;
  if (!selected) {
    // This press would take the last place, so the remaining allowed boosters get a lock. With a
    // total of 2 and one other chosen, 2 == 1 + 1 and the third is locked. Forbidden ones already
    // have theirs.
    if (total == othersSelected + 1) {
      for (std::size_t i = 0; i < kSlots.size(); ++i)
        if (i != pressed && !(this->*kSlots[i].selected) && allowed(i)) setLock(i, true);
    } else if (total == othersSelected) {
      // Every place is taken, so the press is refused. With two others chosen and a total of 2 the
      // text reads "Only 2 boosters allowed on this level"; with a total of 0 it starts with "No".
      // A message in the rules replaces either.
      const std::string count =
          othersSelected > 0 ? TextFormat::formatOr("Only {0}", {TextFormat::integer(othersSelected)}, "Only") : "No";
      VRXUtils::DrawInfoMessage(
          bonusCongrats.get(), kBoosterUnavailableTitle,
          rules.Msg ? *rules.Msg : TextFormat::formatOr("{0} boosters allowed on this level", {count}, count));
      return;
    }
  } else if (total == othersSelected + 1) {
    // Unchoosing from a full set frees a place, so the locks put up for the total come off.
    // Forbidden boosters are skipped and stay locked.
    for (std::size_t i = 0; i < kSlots.size(); ++i)
      if (i != pressed && allowed(i)) setLock(i, false);
  }
  // No balance (0, or -1 for none) gives nothing to take along.
  if (balance <= 0) {
    AnalyticsComponent::BoosterWithBalanceZeroClicked(b.kind, level, GameModeEnum::StoryQuest,
                                                      PlayerData::difficulty());
    VRXUtils::DrawInfoMessage(bonusCongrats.get(), kBoosterUnavailableTitle, b.storyOutOfText);
    return;
  }
  // The widgets are set while selected still holds the old value: the check follows the new state
  // and the count badge its opposite. Flipping first would swap the two.
  setShown(this->*kSlots[pressed].check, !selected);
  setCountShown(this->*kSlots[pressed].count, selected);
  selected = !selected;
}

void BoosterBasedPopup::OnPlay() {
  AudioManager::PlayButtonClick();
  {
    // The life and the boosters leave the balances together, in one flush.
    PlayerData::SaveScope save;
    // The life comes first: if none can be spent, the return keeps the chosen boosters in the
    // inventory and the game doesn't start.
    if (!checkForLifeAndShowPopup()) return;
    useBoosters();
  }
  // Set before the start call, so clicks that arrive while the game is starting are already
  // ignored. open() clears it again.
  playStarted_ = true;
  startGameOnPlay();
}

// More than a test: StartGame() spends the life on success. On failure the popup has already been
// hidden in favour of the out-of-lives one, so the caller only has to stop.
bool BoosterBasedPopup::checkForLifeAndShowPopup() {
  LifeMechanism* lives = LifeMechanism::Instance();
  if (lives && lives->StartGame()) return true;
  gameObject().SetActive(false);
  showOutOfLifePopup();
  return false;
}

void BoosterBasedPopup::useBoosters() {
  // Clears first, because only chosen slots are written below; an unchosen booster would otherwise
  // keep an earlier count.
  resetUsedBoosterCount();
  for (std::size_t i = 0; i < kSlots.size(); ++i)
    if (this->*kSlots[i].selected) {
      this->*kSlots[i].toStart = 1;
      GameInventory::take(kPreGameBoosters[i].storageName, 1);
    }
}

void BoosterBasedPopup::resetUsedBoosterCount() {
  for (const Slot& slot : kSlots) this->*slot.toStart = 0;
}

void BoosterBasedPopup::DismissPopup() {
  AudioManager::PlayButtonClick();
  // With the rules gone, a booster press ends after its analytics event. Showing the popup again
  // therefore needs a new setBoostersAllowed() call.
  boosterGoodiesPerLevel.reset();
  gameObject().SetActive(false);
  setShown(PopupContainer, false);
}

void BoosterBasedPopup::showOutOfLifePopup() {
  if (OutOfLifePopup* popup = outOfLifePopup.get())
    popup->ShowOutOfLifePopup();
  else
    log::warning("BoosterBasedPopup: no out-of-lives popup in the scene");
}

// Fills in a popup the caller has already made, so it works for a derived component too. It
// doesn't set outOfLifePopup or bonusCongrats; without the first, running out of lives only logs a
// warning.
void BoosterBasedPopup::layOut(GameObject& o, BoosterBasedPopup& popup) {
  PanelParts::cover(o);
  UiImage& frameImage = PanelParts::frame(o, "panel", {560, 620});
  GameObject& frame = frameImage.gameObject();
  popup.PopupContainer = &frame;
  UiText& title = PanelParts::heading(frame, "title", 58);
  title.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, {0, -74}, {440, 76});
  popup.TitleText = &title;
  popup.DismissButton = &PanelParts::closeButton(frame);
  UiText& caption = PanelParts::body(frame, "boosters caption", 30);
  caption.setText("Choose your boosters");
  caption.setBold(true);
  caption.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 0.5f}, {0, -158}, {460, 44});
  // Same order as kSlots, since the loop below pairs picture, storage name and fields by index.
  const std::array<const char*, 3> pictures{"Goodies/BOMB_BOOSTER", "Goodies/WILDCARD_BOOSTER",
                                            "Goodies/JOKER_BOOSTER"};
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    const BoosterSlot::Parts parts = BoosterSlot::Create(frame, std::string(kPreGameBoosters[i].storageName),
                                                         pictures[i], {(static_cast<float>(i) - 1.0f) * 150, 40}, 124);
    // Stores the created widgets through the slot table, so the code that handles presses finds
    // them by the same row. The slots stand at x offsets of -150, 0 and 150.
    popup.*kSlots[i].button = parts.button;
    popup.*kSlots[i].check = parts.check;
    popup.*kSlots[i].lock = parts.lock;
    popup.*kSlots[i].count = parts.count;
  }
  UiButton& play = PanelParts::button(frame, "PlayButton", "button green", {300, 100});
  play.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0.5f}, {0, 96}, {300, 100});
  PanelParts::labelOf(play)->setText("Play");
  popup.PlayButton = &play;
}

}  // namespace zibbo
