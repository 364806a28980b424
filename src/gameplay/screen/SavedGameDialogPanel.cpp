/*
 * Asks whether to resume a saved game and starts it on a yes. Create builds a holder with the
 * hidden panel below it and wires the buttons; TurnOn picks the balloon's words from the saved
 * options and shows the panel. Resume reads those options again, sets the game up and loads the
 * scene "Game", while the other button closes the panel. The static action carries the answer, and
 * the static handle leads to the live dialog; both are cleared by the registered reset.
 */
#include "gameplay/screen/SavedGameDialogPanel.h"

#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/panels/PanelParts.h"
#include "gameplay/modes/GameSetup.h"
#include "store/PlayerPrefsEx.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

Ref<SavedGameDialogPanel> gIns;
const ResetHooks::Registrar reset("SavedGameDialogPanel", [] {
  gIns = nullptr;
  SavedGameDialogPanel::action = SavedGameDialogPanel::Action::NotSet;
});

// Both ends are included, so the last enumerator passed as the upper bound is itself accepted.
bool within(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

}  // namespace

// Reads three saved integers and checks each before it is cast, since a cast alone would accept a
// number that names no enumerator. One bad value rejects all three: a valid mode and set with a
// difficulty of -1 still give nullopt. The upper bounds rely on StoryQuest, Evil and New being the
// highest values of their enums.
std::optional<SavedGameDialogPanel::SavedOptions> SavedGameDialogPanel::SavedGameOptions() {
  const std::int32_t mode = PlayerPrefsEx::GetInt("options.mode");
  const std::int32_t difficulty = PlayerPrefsEx::GetInt("options.difficulty");
  const std::int32_t set = PlayerPrefsEx::GetInt("options.zibboSet");
  if (!within(mode, 0, static_cast<std::int32_t>(GameModeEnum::StoryQuest)) ||
      !within(difficulty, 0, static_cast<std::int32_t>(DifficultyEnum::Evil)) ||
      !within(set, 0, static_cast<std::int32_t>(ZibboSet::New)))
    return std::nullopt;
  return SavedOptions{static_cast<GameModeEnum>(mode), static_cast<DifficultyEnum>(difficulty),
                      static_cast<ZibboSet>(set)};
}

std::string SavedGameDialogPanel::BalloonText() {
  // Tested before the options are read, so a game of the day gets its own words whatever mode it
  // was saved with.
  if (PlayerPrefsEx::GetBool("GameSetup.isGameOfTheday")) return std::string(BALOON_TEXT_GAME_OF_THE_DAY);
  const auto saved = SavedGameOptions();
  if (!saved) {
    log::warning("resume: the saved game names no mode, difficulty or set that can be played");
    // The question can still be asked with the default words; OnButtonResume checks the options
    // again and refuses there.
    return std::string(BALOON_TEXT_DEFAULT);
  }
  switch (saved->mode) {
    case GameModeEnum::Story:
    case GameModeEnum::StoryQuest:
      return std::string(BALOON_TEXT_STORY);
    case GameModeEnum::Tutorial:
      return std::string(BALOON_TEXT_TUTORIAL);
    // The remaining modes name the difficulty first and the mode second, in the order the format
    // receives them. The default words stand in if formatting fails.
    default:
      return TextFormat::formatOr(BALOON_TEXT_FORMAT,
                                  {std::string(enumName(saved->difficulty)), std::string(enumName(saved->mode))},
                                  BALOON_TEXT_DEFAULT);
  }
}

SavedGameDialogPanel* SavedGameDialogPanel::ins() { return gIns.get(); }

void SavedGameDialogPanel::TurnOn() {
  SavedGameDialogPanel* live = ins();
  if (!live) {
    log::warning("resume: no resume question in this scene");
    return;
  }
  // The words are set before the panel appears, so the previous question's text does not show. A
  // missing text or panel is skipped.
  if (UiText* text = live->SpeechBaloonText.get()) text->setText(BalloonText());
  if (GameObject* p = live->panel.get()) p->SetActive(true);
  // Starts each question unanswered. When no dialog is alive the function has already returned,
  // leaving action as it was.
  action = Action::NotSet;
}

void SavedGameDialogPanel::TurnOff() {
  if (SavedGameDialogPanel* live = ins())
    if (GameObject* p = live->panel.get()) p->SetActive(false);
  action = Action::NotSet;
}

// Action stays at Resume while the scene loads. If the options are rejected, TurnOff puts it back
// to NotSet and nothing is loaded.
void SavedGameDialogPanel::OnButtonResume() {
  AudioManager::PlayButtonClick();
  action = Action::Resume;
  const auto saved = SavedGameOptions();
  if (!saved) {
    log::warning("resume: the saved game cannot be set up; the question closes");
    TurnOff();
    return;
  }
  LoadingAnimation::ShowAnimation();
  // The setup runs before the load is requested, so the chosen mode, difficulty and set are in
  // place for the new scene.
  GameSetup::SetupNewGame(saved->mode, saved->difficulty, saved->zibboSet, true, 0, 0, 0);
  world().LoadSceneAsync("Game");
}

void SavedGameDialogPanel::OnButtonQuit() {
  AudioManager::PlayButtonClick();
  action = Action::Quit;
  TurnOff();
}

void SavedGameDialogPanel::Awake() {
  gIns = this;
  // Inactive objects are included because the panel may already be hidden, and a search of active
  // objects would miss it.
  if (!panel) panel = world().Find(kObjectName, FindInactive::Include);
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void SavedGameDialogPanel::OnDestroy() {
  // Clears the registration only if it is still this dialog's; a dialog that registered later
  // stays reachable.
  if (gIns.get() == this) gIns = nullptr;
}

SavedGameDialogPanel& SavedGameDialogPanel::Create(GameObject& uiParent) {
  // The component stays on an active holder, so it registers while its panel is hidden.
  RectTransform& holder = UiBuilder::Rect(uiParent, "saved game dialog");
  // The panel is a child of the holder, so hiding it leaves the component's own object active.
  GameObject& o = holder.gameObject().CreateChild(std::string(kObjectName));
  PanelParts::cover(o);
  UiImage& frameImage = PanelParts::frame(o, "panel yellow", {540, 430});
  GameObject& frame = frameImage.gameObject();

  UiImage& tobb = PanelParts::icon(frame, "spriteTobb", "Tobb/still");
  tobb.gameObject().GetComponent<RectTransform>()->place({0, 1}, {0.5f, 0.5f}, {108, -120}, {170, 170});
  UiImage& balloon = UiBuilder::Fill(frame, "goBallon", Color::white());
  balloon.setSprite(UiSkin::roundedRect());
  balloon.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 1.2f);
  balloon.gameObject().GetComponent<RectTransform>()->place({1, 1}, {1, 1}, {-26, -30}, {300, 190});
  UiText& speech = PanelParts::body(balloon.gameObject(), "SpeechBaloonText", 30);
  speech.gameObject().GetComponent<RectTransform>()->stretch(16, 12, 16, 12);
  // Placeholder words until TurnOn writes the text that fits the saved game.
  speech.setText(std::string(BALOON_TEXT_DEFAULT));

  UiButton& yes = PanelParts::button(frame, "goButtonYes", "button green", {210, 96});
  // The two buttons mirror each other about the middle: centres 118 to either side and a width of
  // 210 leave a gap of 26 between them. Widening them means moving the centres apart as well.
  yes.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0.5f}, {-118, 84}, {210, 96});
  PanelParts::labelOf(yes)->setText("Resume");
  UiButton& no = PanelParts::button(frame, "goButtonNo", "button red", {210, 96});
  no.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0.5f}, {118, 84}, {210, 96});
  PanelParts::labelOf(no)->setText("Not now");

  // The component is added once all the parts exist, and the handles to them are then filled in.
  auto& dialog = holder.gameObject().AddComponent<SavedGameDialogPanel>();
  dialog.panel = &o;
  dialog.SpeechBaloonText = &speech;
  dialog.spriteTobb = &tobb.gameObject();
  dialog.goBallon = &balloon.gameObject();
  dialog.goButtonYes = &yes.gameObject();
  dialog.goButtonNo = &no.gameObject();
  // The click handlers hold a handle and test it at each press, so a button that outlives the
  // dialog does nothing.
  Ref<SavedGameDialogPanel> self(&dialog);
  yes.onClick().AddListener([self] {
    if (SavedGameDialogPanel* d = self.get()) d->OnButtonResume();
  });
  no.onClick().AddListener([self] {
    if (SavedGameDialogPanel* d = self.get()) d->OnButtonQuit();
  });
  return dialog;
}

}  // namespace zibbo
