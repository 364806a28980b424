/*
 * Builds the title scene in code: the label animations first, then the manager, the world-space
 * menus and the retained-mode UI. The static builders each make one menu or panel and store
 * references to its parts in the TitleManager, which works on the screen through those references.
 * Control goes back the other way through call(), which turns a TitleManager method into a click
 * listener. Build() fixes the order: the sheets must be registered before the setting buttons look
 * them up, the manager must exist before anything is wired to it, and the daily leaderboard must
 * be set before the panel that gives it a login button.
 */
#include "frontend/title/TitleScene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "art/ArtLibrary.h"
#include "core/Enums.h"
#include "engine/Camera.h"
#include "engine/DeviceInfo.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/SpriteSheet.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/FixedUIRootWidth.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/MenuSceneParts.h"
#include "frontend/SafeArea.h"
#include "frontend/UiArtSkins.h"
#include "frontend/menu/GameOfTheDayButton.h"
#include "frontend/panels/PanelParts.h"
#include "frontend/panels/PanelsShowcase.h"
#include "frontend/panels/RateUsMessage.h"
#include "frontend/panels/ZibboOriginalCrossSellMessage.h"
#include "frontend/title/LabelCaption.h"
#include "frontend/title/StoreAdSlider.h"
#include "frontend/title/TitleManager.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/screen/InstructionManager_Addin.h"
#include "gameplay/screen/SavedGameDialogPanel.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/LeaderboardEntry.h"
#include "online/scores/Leaderboards.h"
#include "profile/PlayerData.h"
#include "ui/OpenHyperlinks.h"
#include "ui/RectTransform.h"
#include "ui/ScreenPlacement.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/SpriteToggleButton.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRoot.h"
#include "ui/UiSkin.h"
#include "ui/UiSound.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace zibbo {

namespace {

using Self = TitleScene;
using Action = void (TitleManager::*)();

// Sorting orders of the world-space menus: the frame, Tobb, then the two menus over them.
constexpr int kOrderGeneral = 100;
constexpr int kOrderTobb = 160;
constexpr int kOrderCredits = 180;
constexpr int kOrderMenu = 200;
constexpr int kOrderPlay = 260;
// The world-space congratulations panel takes the highest order of this group, well above the play
// menu's 260.
constexpr int kOrderBonus = 700;

const Color kGold = Color::fromRgba8(255, 214, 74);
const Color kRim{0.05f, 0.03f, 0.12f, 0.9f};

// Calls an operation of the live manager; nothing once it has gone.
std::function<void()> call(TitleManager& manager, Action action) {
  // The listener keeps a Ref and looks it up at each click. A plain reference would dangle if a
  // button outlived the manager, for instance while the scene is being torn down.
  return [self = Ref<TitleManager>(&manager), action] {
    if (TitleManager* m = self.get()) (m->*action)();
  };
}

// The labels' pictures -------------------------------------------------------------------------

// A picture of the art at `size` world units across its longer side, centred.
std::shared_ptr<const Sprite> fitted(const std::shared_ptr<const Sprite>& s, float size) {
  // A missing or invalid picture gives null, not an error. Callers pass the null on, and
  // animation() drops it from its frame list.
  if (!s || !s->valid()) return nullptr;
  // Pixels per world unit come from the longer side, so the shape is kept. A 124 by 62 picture at
  // size 0.62 gives 124 / 0.62 = 200, and shows 0.62 wide and 0.31 high.
  const float ppu = static_cast<float>(std::max(s->width(), s->height())) / size;
  // A new Sprite is made over the same image and rectangle. The source sprite belongs to a shared
  // sheet, so changing its scale or pivot in place would change it for its other users too.
  return std::make_shared<Sprite>(s->image(), s->x(), s->y(), s->width(), s->height(), ppu, Vec2{0.5f, 0.5f});
}

// Finds one still picture of a character: the set gives the sheet, the type the animation in it,
// and the mood the frame in that animation. Null comes back if the sheet, the animation or its
// frames are absent.
std::shared_ptr<const Sprite> piece(ZibboSet set, ZibboTypeEnum type, ZibboMoodEnum mood) {
  const std::string path = ArtLibrary::setPath(set, "zibbo");
  if (!Resources::hasSheet(path)) return nullptr;
  // Animations are indexed from 0 and the type values used here from 1, so type 1 reads animation
  // 0. The result may be null and is tested before use.
  const SpriteAnimation* a = Resources::getSheet(path)->animation(static_cast<int>(type) - 1);
  const auto frame = static_cast<std::size_t>(Zibbo::moodFrames[static_cast<std::size_t>(mood)]);
  if (!a || a->frames.empty()) return nullptr;
  // The mood's frame is clamped to the last one, so a short animation still gives a picture: with
  // 3 frames, frame 5 becomes frame 2. The empty test above matters here, because size() - 1 on an
  // empty list would wrap to a huge index.
  return fitted(a->frames[std::min(frame, a->frames.size() - 1)], 0.62f);
}

// Takes the frames by value and moves them into the result. Null entries are skipped, so a set
// that lacks one character gives a shorter loop and not a blank step in it.
SpriteAnimation animation(std::string name, std::vector<std::shared_ptr<const Sprite>> frames, float fps) {
  SpriteAnimation a;
  a.name = std::move(name);
  for (auto& f : frames)
    if (f) a.frames.push_back(std::move(f));
  // Without the art (tests) the name still plays, on an empty picture.
  if (a.frames.empty()) a.frames.push_back(Sprite::whole(std::make_shared<Image>(1, 1)));
  a.fps = fps;
  a.loop = true;
  return a;
}

// The setting labels' named animations, made from the pieces and the launcher once per run:
// the piece set shows its characters in turn, each difficulty a face of its own, and the
// control schemes the tap hand or the launcher aiming and firing.
void registerLabelSheets() {
  using T = ZibboTypeEnum;
  using M = ZibboMoodEnum;
  // Each of the three sheets has its own test, so a later visit to the title finds the registered
  // sheet and skips the work, and one sheet being present does not stop the others from being
  // made.
  if (!Resources::hasSheet(Self::kSetLabelSheet)) {
    auto sheet = std::make_shared<SpriteSheet>();
    for (ZibboSet set : {ZibboSet::Classic, ZibboSet::New}) {
      std::vector<std::shared_ptr<const Sprite>> frames;
      for (T type : {T::ZIBBO_TYPE_SOLVI, T::ZIBBO_TYPE_ORWENNA, T::ZIBBO_TYPE_TOBB, T::ZIBBO_TYPE_PRIKK,
                     T::ZIBBO_TYPE_WUMO, T::ZIBBO_TYPE_KREL, T::ZIBBO_TYPE_VERDALIE})
        frames.push_back(piece(set, type, M::ZIBBO_MOOD_HAPPY));
      // The animation is named after the enum value, and the captions in playMenu are keyed by
      // such names. Seven characters at 1.5 frames a second take about 4.7 seconds for a full
      // turn.
      sheet->add(animation(std::string(enumName(set)), std::move(frames), 1.5f));
    }
    // Registered after both sets are added, since the move gives the sheet away and leaves the
    // local pointer empty.
    Resources::registerSheet(std::string(Self::kSetLabelSheet), std::move(sheet));
  }
  if (!Resources::hasSheet(Self::kDifficultyLabelSheet)) {
    auto sheet = std::make_shared<SpriteSheet>();
    // The difficulty faces come from the New set whichever set the player has chosen, because the
    // sheet is built once and does not depend on that setting.
    const ZibboSet s = ZibboSet::New;
    // These names are the keys of the difficulty captions in playMenu, so a change to one needs
    // the same change there. Each animation has a single picture, so the rate of 0 leaves nothing
    // to step through.
    sheet->add(animation("child", {piece(s, T::ZIBBO_TYPE_SOLVI, M::ZIBBO_MOOD_HAPPY)}, 0));
    sheet->add(animation("easy", {piece(s, T::ZIBBO_TYPE_WUMO, M::ZIBBO_MOOD_NEUTRAL)}, 0));
    sheet->add(animation("medium", {piece(s, T::ZIBBO_TYPE_TOBB, M::ZIBBO_MOOD_WORRIED)}, 0));
    sheet->add(animation("hard", {piece(s, T::ZIBBO_TYPE_KREL, M::ZIBBO_MOOD_ANGRY)}, 0));
    sheet->add(animation("evil", {piece(s, T::ZIBBO_TYPE_DULLBONE, M::ZIBBO_MOOD_NEUTRAL)}, 0));
    Resources::registerSheet(std::string(Self::kDifficultyLabelSheet), std::move(sheet));
  }
  if (!Resources::hasSheet(Self::kControlsLabelSheet)) {
    auto sheet = std::make_shared<SpriteSheet>();
    // A missing hand sprite becomes null, and animation() then puts the empty picture in its
    // place, so "AimAndFire" can still be played by name.
    const auto hand =
        Resources::hasSprite("Play/tap hand") ? fitted(Resources::getSprite("Play/tap hand"), 0.6f) : nullptr;
    sheet->add(animation("AimAndFire", {hand}, 0));
    std::vector<std::shared_ptr<const Sprite>> cannon;
    // All frames of all the launcher's animations are strung together, in sheet order, into one
    // loop. At 3 frames a second, 12 frames would last 4 seconds. Without the sheet the list stays
    // empty and the empty picture is used.
    const std::string cannonPath = ArtLibrary::setPath(ZibboSet::New, "cannon");
    if (Resources::hasSheet(cannonPath))
      for (const SpriteAnimation& a : Resources::getSheet(cannonPath)->animations())
        for (const auto& f : a.frames) cannon.push_back(fitted(f, 0.66f));
    sheet->add(animation("AimThenFire", std::move(cannon), 3));
    Resources::registerSheet(std::string(Self::kControlsLabelSheet), std::move(sheet));
  }
}

// World-space parts ----------------------------------------------------------------------------

SpriteText& label(GameObject& parent, std::string name, std::string text, float size, Color color, Vec2 at) {
  // Makes a child object holding bold, outlined text at a position relative to the parent, and
  // returns the text so that the caller can keep a reference to it.
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& t = o.AddComponent<SpriteText>(std::move(text));
  t.setFontSize(size);
  t.setBold(true);
  t.setColor(color);
  // Outline and shadow scale with the font, so large and small labels look alike. The 1.25 title
  // gets an outline of 0.1125 and a shadow 0.1 below it.
  t.setOutline(kRim, size * 0.09f);
  t.setShadow(Color{0, 0, 0, 0.45f}, {0, -size * 0.08f});
  return t;
}

SlidingPanel& panel(GameObject& anchor, std::string name, int order) {
  // The panel serves as a moving parent for buttons and labels, not as a visible plate. Its own
  // picture is therefore a hundredth of a unit across and, if there is one, made fully clear on
  // the next line.
  SlidingPanel& p = SlidingPanel::Create(anchor, std::move(name), {0, 0, 0}, {0.01f, 0.01f}, "", {0, -12, 0}, order);
  if (auto* image = p.gameObject().GetComponent<UiImage>()) image->setColor(Color::clear());
  return p;
}

SpriteButton& button(GameObject& parent, std::string name, std::string text, std::string_view skin, Vec2 size, Vec2 at,
                     std::function<void()> onClick) {
  SpriteButton& b = SpriteButton::Create(parent, std::move(name), std::move(text), skin, size);
  // The position is relative to the parent panel, so the button travels with the panel when it
  // slides.
  b.gameObject().transform().setLocalPosition({at.x, at.y, 0});
  b.onClick().AddListener(std::move(onClick));
  return b;
}

// A setting button: its name on top, the animated label and the caption under it.
SpriteButton& settingButton(GameObject& parent, std::string name, std::string title, float x, std::string_view sheet,
                            std::vector<std::pair<std::string, std::string>> captions, Ref<SpriteAnimator>& out,
                            std::function<void()> onClick) {
  SpriteButton& b =
      button(parent, std::move(name), std::move(title), "button blue", {1.74f, 1.34f}, {x, 1.6f}, std::move(onClick));
  // The title moves up to 0.45 to make room for the icon at 0.06 and the caption at -0.42. All
  // three centres lie within the button, which is 1.34 high and so reaches 0.67 either way. The
  // button may have no label, hence the test.
  if (SpriteText* t = b.label()) {
    t->setFontSize(0.21f);
    t->gameObject().transform().setLocalPosition({0, 0.45f, 0});
  }
  GameObject& icon = b.gameObject().CreateChild("label");
  // Names the icon after the last word of the sheet's name. If that name has no space, rfind gives
  // npos, adding 1 wraps it to 0, and the whole name is used.
  icon.setName(std::string(sheet.substr(sheet.rfind(' ') + 1)) + " label");
  icon.transform().setLocalPosition({0, 0.06f, 0});
  icon.AddComponent<SpriteRenderer>();
  auto& animator = icon.AddComponent<SpriteAnimator>();
  // The sheet is looked up once, here, so registerLabelSheets() has to run before the play menu is
  // built. Otherwise the animator stays without a sheet.
  if (Resources::hasSheet(sheet)) animator.setSheet(Resources::getSheet(sheet));
  // Hands the animator to the manager's reference passed in by the caller, so the manager can
  // switch the picture when the setting changes.
  out = &animator;
  SpriteText& caption = label(b.gameObject(), "caption", "", 0.22f, Color::white(), {0, -0.42f});
  // Ties the caption to the animator. The pairs match animation names to the words shown, and the
  // caption text itself starts empty.
  auto& follow = b.gameObject().AddComponent<LabelCaption>();
  follow.label = &animator;
  follow.caption = &caption;
  follow.captions = std::move(captions);
  return b;
}

void generalFrame(GameObject& anchor, TitleManager& tm) {
  SlidingPanel& general = panel(anchor, "panelGeneralUI", kOrderGeneral);
  // Stored apart from the menus' panels, so the logo, coins, toggles and About button can stay
  // while the main and play menus change places.
  tm.panelGeneralUI = &general;
  GameObject& g = general.gameObject();

  // The logo, where the merchandise strip shows in the play menu.
  GameObject& logo = g.CreateChild("generalUILogo");
  logo.transform().setLocalPosition({0, 3.15f, 0});
  label(logo, "title", "Zibbo", 1.25f, kGold, {0, 0.12f});
  label(logo, "subtitle", "Save the Zibbos!", 0.3f, Color::white(), {0, -0.6f});
  using T = ZibboTypeEnum;
  // Two pieces stand on each side at mirrored positions, at the subtitle's height, so the row is
  // balanced around the centre.
  const std::array<std::pair<T, float>, 4> pieces{{{T::ZIBBO_TYPE_SOLVI, -2.3f},
                                                   {T::ZIBBO_TYPE_KREL, -1.75f},
                                                   {T::ZIBBO_TYPE_ORWENNA, 1.75f},
                                                   {T::ZIBBO_TYPE_WUMO, 2.3f}}};
  for (const auto& [type, x] : pieces) {
    GameObject& p = logo.CreateChild("logo piece");
    p.transform().setLocalPosition({x, -0.6f, 0});
    p.AddComponent<SpriteRenderer>(piece(ZibboSet::New, type, ZibboMoodEnum::ZIBBO_MOOD_HAPPY));
  }
  tm.generalUILogo = &logo;

  // The coins, top left.
  GameObject& coins = g.CreateChild("coins");
  coins.transform().setLocalPosition({-1.85f, 4.62f, 0});
  auto& plate = coins.AddComponent<UiImage>(UiSkin::roundedRect(), Color{0.05f, 0.03f, 0.12f, 0.6f});
  plate.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.011f);
  plate.setSize({1.8f, 0.6f});
  GameObject& coin = coins.CreateChild("coin");
  coin.transform().setLocalPosition({-0.62f, 0, 0});
  coin.AddComponent<SpriteRenderer>(fitted(PanelParts::picture("Icons/coin"), 0.52f));
  SpriteText& credit = label(coins, "creditLabel", "0", 0.32f, Color::white(), {0.2f, 0});
  // The balance reads "0" at first. The manager reaches the text through this reference.
  tm.creditLabel = &credit;

  // Music and sound, top right.
  for (bool isMusic : {true, false}) {
    SpriteToggleButton& toggle = SpriteToggleButton::Create(g, isMusic ? "music" : "sfx", {1.16f, 0.56f});
    // Music takes the left place and sound the right. At 1.16 wide they span 0.37 to 1.53 and 1.62
    // to 2.78, which leaves a gap of 0.09.
    toggle.gameObject().transform().setLocalPosition({isMusic ? 0.95f : 2.2f, 4.62f, 0});
    const std::string text = isMusic ? "Music" : "Sound";
    // On is the first state and Off the second. Both carry the same text, so the state word and
    // the colour tell them apart.
    toggle.setStates({"On", "button green", text}, {"Off", "button grey", text});
    toggle.setPlaysClickSound(true);
    // The event passes a state number, but the manager's toggle methods take no argument, so this
    // wrapper drops it.
    toggle.onStateChanged().AddListener(
        [fn = call(tm, isMusic ? &TitleManager::ToggleMusic : &TitleManager::ToggleSFX)](int) { fn(); });
    (isMusic ? tm.music : tm.sfx) = &toggle;
  }

  SpriteButton& about = button(g, "btnAbout", "About", "button grey", {1.3f, 0.62f}, {2.05f, -4.0f},
                               call(tm, &TitleManager::OnAboutButton));
  // The manager keeps the object and not the button, because About belongs to the frame and does
  // not leave with the main menu's panel.
  tm.btnAbout = &about.gameObject();
}

void mainMenu(GameObject& anchor, TitleManager& tm) {
  // Tobb, the credits line and the buttons have a panel each, so the manager can slide them in and
  // out separately.
  SlidingPanel& tobb = panel(anchor, "panelTobb", kOrderTobb);
  PanelsShowcase::mascot(tobb.gameObject(), -1.75f, -3.55f, 1.0f);
  tm.panelTobb = &tobb;

  SlidingPanel& credits = panel(anchor, "panelCredits", kOrderCredits);
  label(credits.gameObject(), "credits", "A Zibbo game", 0.3f, Color::white(), {0, -4.0f});
  tm.panelCredits = &credits;

  SlidingPanel& menu = panel(anchor, "panelMenu", kOrderMenu);
  GameObject& m = menu.gameObject();
  const Vec2 size{3.4f, 1.0f};
  tm.buttonPlay =
      &button(m, "buttonPlay", "Play", "button green", size, {0, 0.9f}, call(tm, &TitleManager::OnPlayButton));
  tm.buttonInstructions = &button(m, "buttonInstructions", "How to Play", "button blue", size, {0, -0.35f},
                                  call(tm, &TitleManager::OnInstructionsButton));
  tm.buttonHighScores = &button(m, "buttonHighScores", "High Scores", "button yellow", size, {0, -1.75f},
                                call(tm, &TitleManager::OnHighscoresButton));
  // The three buttons are also stored one by one, since the manager keeps a resting place and a
  // tween for each of them besides moving the panel.
  tm.panelMenu = &menu;
}

void playMenu(GameObject& anchor, TitleManager& tm) {
  SlidingPanel& play = panel(anchor, "panelPlay", kOrderPlay);
  GameObject& p = play.gameObject();
  // The setting buttons sit 1.86 apart and are 1.74 wide, so 0.12 is left between them. The first
  // half of each caption pair must equal an animation name in the sheet given beside it, or the
  // caption has nothing to match.
  tm.buttonZibboSet = &settingButton(p, "buttonZibboSet", "Pieces", -1.86f, Self::kSetLabelSheet,
                                     {{"Classic", "Classic"}, {"New", "New"}}, tm.labelZibboSet,
                                     call(tm, &TitleManager::OnButtonZibboSet));
  tm.buttonDifficulty =
      &settingButton(p, "buttonDifficulty", "Difficulty", 0, Self::kDifficultyLabelSheet,
                     {{"child", "Child"}, {"easy", "Easy"}, {"medium", "Medium"}, {"hard", "Hard"}, {"evil", "Evil"}},
                     tm.labelDifficulty, call(tm, &TitleManager::OnButtonDifficulty));
  tm.buttonControls = &settingButton(p, "buttonControls", "Controls", 1.86f, Self::kControlsLabelSheet,
                                     {{"AimAndFire", "Hold & let go"}, {"AimThenFire", "Drag & tap"}}, tm.labelControls,
                                     call(tm, &TitleManager::OnButtonControls));
  // The five buttons below step down by 0.92 from 0.42 to -3.26. With a height of 0.8 that leaves
  // 0.12 between neighbours, so a taller button needs a larger step.
  const Vec2 size{3.3f, 0.8f};
  tm.buttonClassic = &button(p, "buttonClassic", "Classic", "button green", size, {0, 0.42f},
                             call(tm, &TitleManager::OnButtonPlayClassic));
  tm.buttonTimeAttack = &button(p, "buttonTimeAttack", "Time Attack", "button blue", size, {0, -0.5f},
                                call(tm, &TitleManager::OnButtonPlayTimeAttack));
  tm.buttonPuzzle = &button(p, "buttonPuzzle", "Puzzle", "button yellow", size, {0, -1.42f},
                            call(tm, &TitleManager::OnButtonPlayPuzzle));
  tm.buttonStory =
      &button(p, "buttonStory", "Story", "button red", size, {0, -2.34f}, call(tm, &TitleManager::OnButtonPlayStory));
  tm.buttonResume =
      &button(p, "buttonResume", "Resume", "button green", size, {0, -3.26f}, call(tm, &TitleManager::OnButtonResume));
  // Back lies at the lower left. Its top edge is at -3.77, just under the lower edge of Resume at
  // -3.66.
  tm.buttonPlayBack = &button(p, "buttonPlayBack", "Back", "button grey", {1.4f, 0.66f}, {-1.98f, -4.1f},
                              call(tm, &TitleManager::OnButtonPlayBack));
  tm.panelPlay = &play;
}

void bonusPanel(Scene& scene, TitleManager& tm) {
  bonusCongrats& bonus = MenuSceneParts::bonusPanel(scene, Self::kPanelLayer, kOrderBonus);
  // Leaving this panel goes through the manager, like the buttons of the menus.
  bonus.setBackButtonAction(call(tm, &TitleManager::OnCongratsBackButton));
  tm.bonusCongratsPanel = &bonus;
}

// The retained-mode UI ---------------------------------------------------------------------------

// The shared pieces of the menus' dialogs.
const auto place = &MenuSceneParts::place;
const auto dialog = &MenuSceneParts::dialog;
const auto panelButton = &MenuSceneParts::panelButton;
const auto bodyText = &MenuSceneParts::bodyText;
const auto linkText = &MenuSceneParts::linkText;

void dailyButton(GameObject& ui, TitleManager& tm) {
  RectTransform& holder = UiBuilder::Rect(ui, "GameOfTheDayButton");
  // The component sits on the holder and the button is its child, so switching the holder switches
  // both together.
  auto& daily = holder.gameObject().AddComponent<GameOfTheDayButton>();
  UiButton& b = panelButton(holder.gameObject(), "buttonGOD", "Daily Game", "button blue", {210, 66}, {196, -410},
                            call(tm, &TitleManager::OnGameOfTheDayButton));
  daily.buttonGOD = &b;
  // Starts hidden, because the main menu is the first to show and this button belongs to the play
  // menu.
  holder.gameObject().SetActive(false);
  tm.gameOfTheDayButtonHolder = &holder.gameObject();
}

void aboutPanel(GameObject& ui, TitleManager& tm) {
  GameObject& o = ui.CreateChild("aboutPanel");
  PanelParts::cover(o);
  GameObject& frame = PanelParts::frame(o, "panel", {520, 640}).gameObject();
  UiImage& tobb = PanelParts::icon(frame, "mascot", "Tobb/still");
  place(tobb.gameObject(), {0.5f, 1}, {0, -10}, {160, 160});
  UiText& title = PanelParts::heading(frame, "title", 46);
  title.setText("About Zibbo");
  place(title.gameObject(), {0.5f, 1}, {0, -118}, {460, 60});
  // The version is read once, while the scene is built, and becomes part of the fixed text.
  bodyText(frame, "text",
           "Aim, fire and burst groups of three Zibbos of a kind before the ceiling comes down.\n\nVersion " +
               DeviceInfo::appVersion(),
           26, {0, 40}, {440, 200});
  panelButton(frame, "contact", "Contact Us", "button blue", {300, 80}, {0, -110},
              call(tm, &TitleManager::OnContactUsButton));
  panelButton(frame, "privacy", "Privacy Policy", "button yellow", {300, 80}, {0, -200},
              call(tm, &TitleManager::OnOpenPrivacyPolicyButton));
  UiButton& back = PanelParts::closeButton(frame);
  back.onClick().AddListener(call(tm, &TitleManager::OnCreditBackButton));
  // The outer object is switched off, so the cover goes away together with the frame. The
  // manager's reference is to that same outer object.
  o.SetActive(false);
  tm.aboutPanel = &o;
}

void dailyGamePanel(GameObject& ui, TitleManager& tm) {
  GameObject& frame = dialog(ui, "gameOfTheDayPanel", {548, 860}, "Game of the Day", 50);
  // dialog() returns the inner frame, while showing and hiding must act on the whole dialog. The
  // frame's parent is therefore what goes into gameOfTheDayPanel below.
  GameObject& o = *frame.parent();
  bodyText(frame, "text", "One board for every player, new each day. Three rounds: how far do you get?", 25, {0, 300},
           {460, 80});
  UiImage& board = UiBuilder::Fill(frame, "leaderboard frame", Color::fromRgba8(70, 52, 120, 235));
  board.setSprite(UiSkin::roundedRect());
  board.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 1.2f);
  place(board.gameObject(), {0.5f, 0.5f}, {0, 20}, {480, 440});
  Leaderboards& rows =
      Leaderboards::Create(board.gameObject(), Leaderboards::kGameOverPanelName, LeaderboardEntry::kTemplate);
  // An inset of 10 on each side leaves the rows 460 by 420 inside the 480 by 440 board.
  rows.gameObject().GetComponent<RectTransform>()->stretch(10, 10, 10, 10);
  tm.godLeaderboard = &rows;
  // Build() sets this reference before calling here. If it were empty the panel would still be
  // built, only without a login button, as nothing would be there to control it.
  if (DailyGameLeaderboard* leaderboard = tm.dailyGameLeaderboard.get()) {
    UiButton& login = PanelParts::button(board.gameObject(), "LoginButton", "button blue", {300, 84});
    place(login.gameObject(), {0.5f, 0.5f}, {0, 0}, {300, 84});
    PanelParts::labelOf(login)->setText("Log in");
    // Hidden from the start. The leaderboard receives the button on the next line and can show it
    // when a login is needed.
    login.gameObject().SetActive(false);
    leaderboard->LoginButton = &login;
  }
  panelButton(frame, "GameOfTheDayPlayButton", "Play today's game", "button green", {400, 100}, {0, -300},
              call(tm, &TitleManager::OnButtonPlayGameOfTheDay));
  UiButton& back = PanelParts::closeButton(frame);
  back.onClick().AddListener(call(tm, &TitleManager::OnGODBackButton));
  tm.gameOfTheDayPanel = &o;
}

void privacyOptIn(GameObject& ui, TitleManager& tm) {
  // The shared helper builds the panel, its short text and its Play button. The rest of this
  // function adds the long form to the same frame, so the manager can choose between the two
  // containers.
  const MenuSceneParts::OptIn optIn =
      MenuSceneParts::privacyOptIn(ui, call(tm, &TitleManager::OnPrivacyPolicyPlayButtonPressed));
  GameObject& frame = *optIn.frame;
  tm.ShortPrivacyContentText = optIn.shortText;
  tm.ShortPrivacyContainer = optIn.shortContainer;
  tm.PrivacyPolicyAndEULAPanel = optIn.panel;

  RectTransform& longBox = UiBuilder::Rect(frame, "LongPrivacyContainer");
  longBox.stretch(30, 150, 30, 100);
  GameObject& l = longBox.gameObject();
  tm.AcceptanceTermsText = &linkText(l, "AcceptanceTermsText", 20, {0, 150}, {480, 300});
  tm.SmallPrintText = &linkText(l, "SmallPrintText", 20, {0, -60}, {480, 100});
  // The box starts unticked, so agreement takes an act by the player. The manager reads it through
  // PrivacyPolicyToggle.
  UiToggle& agree = UiBuilder::Toggle(l, "PrivacyPolicyToggle", "I agree", false, {300, 56});
  place(agree.gameObject(), {0.5f, 0.5f}, {0, -150}, {300, 56});
  // Its label reads on the light dialog.
  if (auto* text = agree.gameObject().GetComponentInChildren<UiText>(FindInactive::Include))
    text->setColor(PanelParts::kInk);
  tm.PrivacyPolicyToggle = &agree;
  tm.IfYouDoNotAgreeText = &linkText(l, "IfYouDoNotAgreeText", 20, {0, -220}, {480, 70});
  tm.LongPrivacyContainer = &l;

  // A child of the UI area and not of the opt-in's frame, made after the opt-in so that it can lie
  // over it.
  GameObject& popup = ui.CreateChild("PopUpDidNotAgreeToTermsPanel");
  PanelParts::cover(popup);
  GameObject& small = PanelParts::frame(popup, "panel grey", {470, 320}).gameObject();
  bodyText(small, "text", "Please read the terms and tick \"I agree\" to play.", 30, {0, 50}, {400, 140});
  panelButton(small, "ok", "OK", "button green", {220, 88}, {0, -90},
              call(tm, &TitleManager::OnPopUpDidNotAgreeToTermsOKPressed));
  // Hidden until the manager asks for it. Its OK button calls back into the manager.
  popup.SetActive(false);
  tm.PopUpDidNotAgreeToTermsPanel = &popup;
}

}  // namespace

void TitleScene::Build(Scene& scene) {
  World& world = scene.world();
  // Skins, click sound, label sheets and row templates come before any object, because the
  // builders below refer to them by name.
  UiArtSkins::define();
  UiSound::setClickHook(&AudioManager::PlayButtonClick);
  registerLabelSheets();
  LeaderboardEntry::RegisterTemplates(world);
  // The manager first: its start-up runs before the other objects' first updates.
  auto& tm = scene.CreateObject("Title Manager").AddComponent<TitleManager>();
  Camera& camera = MenuSceneParts::cameras(scene, kPanelLayer);
  PanelsShowcase::sky(scene);
  // Has to come before dailyGamePanel(), which reads this reference to attach the login button.
  tm.dailyGameLeaderboard = &DailyGameLeaderboard::Create(scene, false);

  // One anchor at the middle of the screen carries all three menu groups, so the positions in the
  // builders count from the screen's centre.
  GameObject& anchor = scene.CreateObject("menus");
  anchor.AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Center, ScreenPlacement::Vertical::Middle,
                                       Vec2{0, 0});
  generalFrame(anchor, tm);
  mainMenu(anchor, tm);
  playMenu(anchor, tm);
  // The main menu shows first. The play panel is switched off only after playMenu() has filled it
  // and stored its parts.
  tm.panelPlay->gameObject().SetActive(false);

  UiRoot& root = UiBuilder::Root(scene, UiRoot::kDefaultDesignHeight);
  root.gameObject().AddComponent<FixedUIRootWidth>();
  GameObject& ui = root.gameObject();
  // Buttons and panels that must keep clear of screen cut-outs go under this child. The splash and
  // the two message panels hang on the root itself.
  RectTransform& safe = UiBuilder::Rect(ui, "safe area");
  safe.gameObject().AddComponent<SafeArea>();
  GameObject& s = safe.gameObject();

  StoreAdSlider& slider = StoreAdSlider::Create(s);
  place(slider.gameObject(), {0.5f, 0.5f}, {0, 318}, {548, 172});
  // The link runs both ways: the slider knows the manager, and the manager can show or hide the
  // slider.
  slider.titleManager = &tm;
  tm.storeAdSlider = &slider;
  dailyButton(s, tm);
  aboutPanel(s, tm);
  dailyGamePanel(s, tm);
  tm.InstructionsPanel = &InstructionManager_Addin::Create(s).gameObject();
  SavedGameDialogPanel::Create(s);
  tm.rateUsMessagePanel = RateUsMessage::Instantiate(ui);
  tm.crossSellPanel = ZibboOriginalCrossSellMessage::Instantiate(ui);
  // The order of creation decides what covers what: the splash comes after the menus' UI, and the
  // opt-in after the splash. Moving this call below the opt-in would put the picture over a dialog
  // the player has to answer.
  tm.splashLoadingImage = &MenuSceneParts::splash(ui, camera);
  // The opt-in comes over the splash picture.
  RectTransform& over = UiBuilder::Rect(ui, "safe area over splash");
  // A second safe area is needed because the first one lies beneath the splash, and the opt-in
  // must still keep clear of the screen's edges.
  over.gameObject().AddComponent<SafeArea>();
  privacyOptIn(over.gameObject(), tm);
  LoadingAnimation::Create(ui);
  // Built in world space on the panel layer, not under the UI root, so its sorting order sets its
  // depth and not its place in this sequence.
  bonusPanel(scene, tm);
}

}  // namespace zibbo
