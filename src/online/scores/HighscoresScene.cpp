/*
 * Builds the high-score screen from code and connects it to a HighscoresManager. The manager is
 * created first because the tabs, the scores panel and the confirmation each store handles in it
 * and bind their buttons to its methods. Text in the rows is only a placeholder until the manager
 * fills it. Layers are kept apart by draw order: the scores panel lowest, then the tabs, the
 * heading and bottom buttons, and the confirmation in front.
 */
#include "online/scores/HighscoresScene.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "art/Palette.h"
#include "core/Enums.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/FixedCameraWidth.h"
#include "frontend/FixedUIRootWidth.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/UiArtSkins.h"
#include "frontend/panels/PanelsShowcase.h"
#include "online/scores/HighscoresManager.h"
#include "profile/PlayerData.h"
#include "ui/DrawOrder.h"
#include "ui/EventSystem.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/SpriteToggleButton.h"
#include "ui/UiBuilder.h"
#include "ui/UiImage.h"
#include "ui/UiRoot.h"
#include "ui/UiSkin.h"
#include "ui/UiSound.h"

namespace zibbo {

namespace {

using Operation = void (HighscoresManager::*)();

const Color kInk = Color::fromRgba8(58, 40, 96);
const Color kMuted = Color::fromRgba8(106, 92, 140);
const Color kGold = Color::fromRgba8(255, 214, 74);

// A higher order draws in front. The gap between 100 and 300 is where the manager places the tabs,
// from 210 to 250.
constexpr int kOrderPanel = 100;
constexpr int kOrderButtons = 300;
constexpr int kOrderConfirm = 400;

// Indexed by difficulty and only drawn. It needs a title for each difficulty that has a table; the
// row objects take their names from rowObjectName instead.
constexpr std::array<const char*, 5> kDifficultyTitles{"Child", "Easy", "Medium", "Hard", "Evil"};

// Turns a manager method into a click callback. It holds a handle and not a bare pointer, so a
// click that comes after the manager is gone does nothing.
std::function<void()> bound(HighscoresManager& manager, Operation operation) {
  return [self = Ref<HighscoresManager>(&manager), operation] {
    if (HighscoresManager* m = self.get()) (m->*operation)();
  };
}

// The screen's operations click themselves.
GameObject& button(GameObject& parent, std::string name, std::string label, std::string_view skin, Vec2 size, Vec2 at,
                   std::function<void()> onClick) {
  return SpriteButton::Create(parent, std::move(name), std::move(label), skin, size, at, std::move(onClick))
      .gameObject();
}

void camera(Scene& scene) {
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.transform().setLocalPosition({0, 0, -10});
  cam.AddComponent<Camera>().setBackgroundColor(Color::fromRgba8(24, 14, 48));
  cam.AddComponent<FixedCameraWidth>();
  PanelsShowcase::sky(scene);
}

// The tabs over the panel, each on a holder whose draw order its depth sets.
void tabs(Scene& scene, HighscoresManager& manager) {
  struct Tab {
    GameModeEnum mode;
    const char* name;
    const char* label;
    float x;
    Operation operation;
  };
  // The tabs are 1.95 apart but 2.1 wide, so neighbours overlap by 0.15 and the draw order decides
  // whose edge is seen.
  const std::array<Tab, 3> all{{
      {GameModeEnum::Classic, "button classic", "Classic", -1.95f, &HighscoresManager::OnButtonClassic},
      {GameModeEnum::TimeAttack, "button time attack", "Time Attack", 0.0f, &HighscoresManager::OnButtonTimeAttack},
      {GameModeEnum::Puzzle, "button puzzle", "Puzzle", 1.95f, &HighscoresManager::OnButtonPuzzle},
  }};
  for (const Tab& tab : all) {
    // Each tab needs its own holder: the manager looks for the DrawOrder on the button's parent,
    // and a shared one would move all the tabs together.
    GameObject& holder = scene.CreateObject(std::string("tab ") + tab.label);
    holder.transform().setLocalPosition({tab.x, 3.95f, 0});
    // Only a starting value; the manager sets the real order when it focuses or unfocuses the tab.
    holder.AddComponent<DrawOrder>(200);
    SpriteToggleButton& toggle = SpriteToggleButton::Create(holder, tab.name, {2.1f, 0.72f});
    // Both states carry the same label, so only the skin tells the chosen tab from the others.
    toggle.setStates({"On", "button yellow", tab.label}, {"Off", "button grey", tab.label});
    if (GameObject* label = toggle.gameObject().Find("label"))
      if (auto* t = label->GetComponent<SpriteText>()) t->setFontSize(0.25f);
    // The new state's number is ignored: the manager sets the state of every tab itself after a
    // press.
    toggle.onStateChanged().AddListener([op = bound(manager, tab.operation)](int) { op(); });
    // Stored by mode and not by position in the list, as the manager looks tabs up by mode.
    manager.buttons[static_cast<std::size_t>(toInt(tab.mode))] = &toggle;
  }
}

void scores(Scene& scene, HighscoresManager& manager) {
  SlidingPanel& panel = SlidingPanel::Create(scene.CreateObject("scores anchor"), HighscoresManager::kScorePanelName,
                                             {0, -0.17f, 0}, {6.1f, 7.56f}, "panel", {0, -12, 0}, kOrderPanel);
  manager.panelScores = &panel;
  GameObject& p = panel.gameObject();
  // Heights are measured from the panel's centre. A block takes 0.37 for the title, 0.3 for each
  // row and 0.06 of space: with three rows that is 1.33, so the titles stand at 3.24, 1.91, 0.58
  // and so on. The last of five blocks ends with a row at -3.05, inside the panel's lower edge at
  // -3.78. Another row or difficulty needs these numbers checked again.
  constexpr float top = 3.24f, rowPitch = 0.3f, sectionGap = 0.37f;
  float y = top;
  for (int d = 0; d < PlayerData::kHighScoreDifficulties; ++d) {
    const auto difficulty = static_cast<DifficultyEnum>(d);
    SpriteText::Create(p, std::string("title ") + kDifficultyTitles[static_cast<std::size_t>(d)],
                       kDifficultyTitles[static_cast<std::size_t>(d)], 0.29f, kInk, {-2.7f, y}, TextAlignment::Left);
    y -= sectionGap;
    for (int i = 0; i < PlayerData::kHighScoreRows; ++i) {
      // The manager searches the whole world for this name, so it must be unique in the scene.
      // Inside the row it looks for the children "name" and "score", whose names must stay the
      // same too.
      GameObject& row = p.CreateChild(HighscoresManager::rowObjectName(difficulty, i));
      row.transform().setLocalPosition({0, y, 0});
      SpriteText::Create(row, "rank", std::to_string(i + 1) + ".", 0.24f, kMuted, {-2.45f, 0}, TextAlignment::Left);
      // Players typed these names: they show as typed.
      SpriteText::Create(row, "name", "Zibbo", 0.24f, kInk, {-2.0f, 0}, TextAlignment::Left).setRichText(false);
      // Right-aligned at the far edge, so scores of different lengths line up on their last digit.
      SpriteText::Create(row, "score", "0", 0.24f, kInk, {2.7f, 0}, TextAlignment::Right);
      y -= rowPitch;
    }
    y -= 0.06f;
  }
}

void confirmation(Scene& scene, HighscoresManager& manager) {
  GameObject& anchor = scene.CreateObject("confirm anchor");
  SlidingPanel& panel = SlidingPanel::Create(anchor, HighscoresManager::kAreYouSurePanelName, {0, -0.2f, 0},
                                             {5.6f, 3.8f}, "panel yellow", {0, -12, 0}, kOrderConfirm);
  manager.panelAreYouSure = &panel;
  GameObject& p = panel.gameObject();
  // The mascot has to exist before the search for "tobb", which looks inside this panel.
  PanelsShowcase::mascot(p, -1.6f, 0.55f, 1.0f);
  manager.spriteTobb = p.Find("tobb");
  GameObject& balloon = p.CreateChild("balloon");
  balloon.transform().setLocalPosition({1.05f, 0.65f, 0});
  auto& plate = balloon.AddComponent<UiImage>(UiSkin::roundedRect(), Palette::cream());
  plate.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.011f);
  plate.setSize({3.0f, 1.5f});
  SpriteText::Create(balloon, "text", "Reset every\nhigh score?", 0.32f, kInk, {0, 0.02f}).setWrapWidth(2.8f);
  // Mascot, balloon, Yes and No are the four objects that the manager shrinks to zero and grows
  // again, so all four handles are needed for the full entrance.
  manager.spriteAreYouSureBallon = &balloon;
  manager.buttonResetYes = &button(p, "button yes", "Yes", "button red", {2.2f, 0.8f}, {-1.25f, -1.1f},
                                   bound(manager, &HighscoresManager::OnButtonResetYes));
  manager.buttonResetNo = &button(p, "button no", "No", "button green", {2.2f, 0.8f}, {1.25f, -1.1f},
                                  bound(manager, &HighscoresManager::OnButtonResetNo));
}

}  // namespace

void HighscoresScene::Build(Scene& scene) {
  // Runs before anything is built, since the panels and buttons below ask for their skins by name.
  UiArtSkins::define();
  UiSound::setClickHook(&AudioManager::PlayButtonClick);
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  camera(scene);

  GameObject& controller = scene.CreateObject("Highscores Manager");
  // The builders below keep references and handles to this one component, so it cannot be added
  // later.
  auto& manager = controller.AddComponent<HighscoresManager>();

  GameObject& heading = scene.CreateObject("heading");
  heading.AddComponent<DrawOrder>(kOrderButtons);
  SpriteText& title = SpriteText::Create(heading, "title", "High Scores", 0.62f, kGold, {0, 4.85f});
  title.setOutline(Color::fromRgba8(60, 24, 100), 0.04f);
  tabs(scene, manager);
  scores(scene, manager);

  // The names of these two buttons are shared constants because the manager finds the buttons by
  // name and hides them on the way out.
  GameObject& bottom = scene.CreateObject("bottom buttons");
  bottom.AddComponent<DrawOrder>(kOrderButtons);
  button(bottom, HighscoresManager::kButtonDoneName, "Done", "button green", {2.5f, 0.84f}, {-1.4f, -4.55f},
         bound(manager, &HighscoresManager::OnButtonDone));
  button(bottom, HighscoresManager::kButtonResetName, "Reset", "button red", {2.5f, 0.84f}, {1.4f, -4.55f},
         bound(manager, &HighscoresManager::OnButtonReset));
  confirmation(scene, manager);

  UiRoot& root = UiBuilder::Root(scene, UiRoot::kDefaultDesignHeight);
  root.gameObject().AddComponent<FixedUIRootWidth>();
  // Has to be in the scene before Done is pressed, as the manager shows it while the next scene
  // loads.
  LoadingAnimation::Create(root.gameObject());
}

}  // namespace zibbo
