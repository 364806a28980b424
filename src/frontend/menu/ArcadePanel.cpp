/*
 * Builds the arcade page and decides which of its modes may be played. Create lays out the buttons
 * and stores references to them and their locks; Start connects the presses once the menu's first
 * frames have passed. LateUpdate and the press handlers ask the same lock tests, so the pictures
 * and the presses agree. A locked mode explains itself on the bonus panel, an open one shows its
 * popup, and the high scores load another scene.
 */
#include "frontend/menu/ArcadePanel.h"

#include <array>
#include <string>

#include "core/Log.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/menu/MainController.h"
#include "frontend/menu/MenuText.h"
#include "frontend/panels/PanelParts.h"
#include "gameplay/popups/ArcadePlayPopup.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "online/links/VRXUtils.h"
#include "profile/PlayerData.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

std::string lockedText(std::int64_t unlockLevel, const char* mode) {
  // The setting counts levels from zero and the text from one: 5 reads "Pass level 6 of the Story
  // Quest".
  return TextFormat::formatOr("Pass level {0} of the Story Quest to unlock {1}!",
                              {TextFormat::integer(unlockLevel + 1), mode}, "");
}

}  // namespace

// A stored unlock opens the mode whatever the level. Otherwise the player's level must be above
// the setting: with 5, level 5 is still locked and level 6 is open.
bool ArcadePanel::ClassicIsLocked() {
  return !PlayerData::ClassicIsUnlocked() &&
         RemoteConfigSettings::LevelToUnlockClassic() >= PlayerData::StoryQuestLevel();
}

bool ArcadePanel::TimeAttackIsLocked() {
  return !PlayerData::TimeAttackIsUnlocked() &&
         RemoteConfigSettings::LevelToUnlockTimeAttack() >= PlayerData::StoryQuestLevel();
}

void ArcadePanel::Start() {
  // The controller reference is read once, here, so it has to be set before Start. The work may
  // run later, which is why the page is held by a Ref and checked again.
  MainController::RunAfterFirstFrames(mainController.get(), *this, [self = Ref<ArcadePanel>(this)] {
    ArcadePanel* page = self.get();
    if (!page) return;
    // Takes the button and the method to run, so that the three buttons share one guarded
    // listener. A button that was not set is passed over. The helper borrows self only for the
    // call, while the listener copies it because it outlives this function.
    const auto bind = [&self](const Ref<UiButton>& button, void (ArcadePanel::*operation)()) {
      if (UiButton* b = button.get())
        b->onClick().AddListener([self, operation] {
          if (ArcadePanel* p = self.get()) (p->*operation)();
        });
    };
    bind(page->TimeAttackPlayButton, &ArcadePanel::OnTimeAttackButton);
    bind(page->ClassicPlayButton, &ArcadePanel::OnClassicButton);
    bind(page->HighScoresButton, &ArcadePanel::OnHighScoresButton);
  });
}

// Asked again every frame, so a mode that opens while the page is showing loses its lock without
// any event.
void ArcadePanel::LateUpdate() {
  if (GameObject* lock = ClassicLock.get()) lock->SetActive(ClassicIsLocked());
  if (GameObject* lock = TimeAttackLock.get()) lock->SetActive(TimeAttackIsLocked());
}

void ArcadePanel::OnHighScoresButton() {
  // The click comes before the checks, so a refused press is heard too.
  AudioManager::PlayButtonClick();
  // The loading text would wait for ever on a screen this build does not have.
  if (!world().hasScene(kHighscoresScene)) {
    log::warning("ArcadePanel: no \"Highscores\" scene to open");
    return;
  }
  // Raised before the load begins, so the overlay covers the wait for the new scene.
  LoadingAnimation::ShowAnimation();
  world().LoadSceneAsync(kHighscoresScene);
}

void ArcadePanel::OnTimeAttackButton() {
  AudioManager::PlayButtonClick();
  if (!TimeAttackIsLocked()) {
    // The type needs its namespace here because the member of the same name hides it inside the
    // class.
    if (zibbo::ArcadePlayPopup* popup = ArcadePlayPopup.get()) popup->ShowTimeAttackPopup();
    return;
  }
  // Without a bonus panel a locked press gives the click and no message.
  if (auto* panel = bonusCongrats.get())
    VRXUtils::DrawInfoMessage(panel, "Locked",
                              lockedText(RemoteConfigSettings::LevelToUnlockTimeAttack(), "Time Attack"));
}

void ArcadePanel::OnClassicButton() {
  AudioManager::PlayButtonClick();
  if (!ClassicIsLocked()) {
    if (zibbo::ArcadePlayPopup* popup = ArcadePlayPopup.get()) popup->ShowClassicPopup();
    return;
  }
  if (auto* panel = bonusCongrats.get())
    VRXUtils::DrawInfoMessage(panel, "Locked", lockedText(RemoteConfigSettings::LevelToUnlockClassic(), "Classic"));
}

// Fills the button and lock references only; the controller, the popup and the bonus panel are not
// set here, and the handlers that use them depend on them.
ArcadePanel& ArcadePanel::Create(RectTransform& page) {
  GameObject& p = page.gameObject();
  auto& panel = p.AddComponent<ArcadePanel>();
  MenuText::Heading(p, "title", "Arcade", 96, -80);
  MenuText::Caption(p, "subtitle", "Endless boards, your difficulty", 28, -160);
  struct Mode {
    const char* name;
    const char* label;
    const char* skin;
    const char* icon;
    const char* about;
    float y;
  };
  // The buttons are 140 high and their centres 170 apart, which leaves gaps of 30. The names are
  // also the keys compared further down.
  const std::array<Mode, 3> modes{{
      {"ClassicPlayButton", "Classic", "button blue", "Icons/classic", "Clear board after board", 130},
      {"TimeAttackPlayButton", "Time Attack", "button red", "Icons/clock", "Beat the falling ceiling", -40},
      {"HighScoresButton", "High Scores", "button green", "Icons/trophy", "Your best games", -210},
  }};
  for (const Mode& mode : modes) {
    UiButton& button = PanelParts::button(p, mode.name, mode.skin, {460, 140});
    button.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, mode.y}, {460, 140});
    UiText* label = PanelParts::labelOf(button);
    label->setText(mode.label);
    label->setFontSize(48);
    // The icon is centred 72 from the left edge and 100 wide, so it ends at 122; the inset of 130
    // keeps the text clear of it.
    label->gameObject().GetComponent<RectTransform>()->stretch(130, 46, 20, 0);
    UiText& about = UiBuilder::Text(button.gameObject(), "about", mode.about, 22, Color{1, 1, 1, 0.9f});
    about.setWrap(false);
    about.setShrinkToFit(15);
    about.gameObject().GetComponent<RectTransform>()->stretch(130, 14, 20, 86);
    UiImage& icon = PanelParts::icon(button.gameObject(), "icon", mode.icon);
    icon.gameObject().GetComponent<RectTransform>()->place({0, 0.5f}, {0.5f, 0.5f}, {72, 4}, {100, 100});
    // Compared as string_view, so the characters count and not the pointers. The high scores have
    // no unlock rule and get no lock.
    if (std::string_view(mode.name) != "HighScoresButton") {
      UiImage& lock = UiBuilder::Fill(button.gameObject(), "lock", Color{0.08f, 0.05f, 0.16f, 0.7f});
      lock.setSprite(UiSkin::disc());
      // Shares the icon's centre, so the dark disc of 96 lies over the picture of 100.
      lock.gameObject().GetComponent<RectTransform>()->place({0, 0.5f}, {0.5f, 0.5f}, {72, 4}, {96, 96});
      UiImage& padlock = PanelParts::icon(lock.gameObject(), "padlock", "Icons/lock");
      padlock.gameObject().GetComponent<RectTransform>()->stretch(18, 18, 18, 18);
      (std::string_view(mode.name) == "ClassicPlayButton" ? panel.ClassicLock : panel.TimeAttackLock) =
          &lock.gameObject();
    }
    // A name changed in the table but not here leaves its reference empty, and Start then connects
    // nothing to that button.
    if (std::string_view(mode.name) == "ClassicPlayButton") panel.ClassicPlayButton = &button;
    if (std::string_view(mode.name) == "TimeAttackPlayButton") panel.TimeAttackPlayButton = &button;
    if (std::string_view(mode.name) == "HighScoresButton") panel.HighScoresButton = &button;
  }
  return panel;
}

}  // namespace zibbo
