/*
 * Builds the whole menu scene in one pass and then joins its parts. Build first makes the objects
 * that stand outside the UI (persistent data, controller, start-up manager, cameras, leaderboard),
 * then the UI tree, and last fills in the references between them. The pages and popups are
 * created knowing little of each other; one controller, one out-of-lives popup and one bonus panel
 * are then shared among them. That last step has to be done before the components' Start methods
 * run, because the Home page and the navigation bar read their controller there.
 */
#include "frontend/menu/MainSlidingMenuScene.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/FixedUIRootWidth.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/MenuSceneParts.h"
#include "frontend/SafeArea.h"
#include "frontend/UiArtSkins.h"
#include "frontend/menu/ArcadePanel.h"
#include "frontend/menu/CoinBar.h"
#include "frontend/menu/GameOfTheDayPanel.h"
#include "frontend/menu/LifeBar.h"
#include "frontend/menu/MainController.h"
#include "frontend/menu/MainMenuPanel.h"
#include "frontend/menu/MainStoryQuestPanel.h"
#include "frontend/menu/MoreGamesPanel.h"
#include "frontend/menu/NavigationPanel.h"
#include "frontend/menu/OutOfLifePopup.h"
#include "frontend/menu/SettingsPopup.h"
#include "frontend/menu/TopNavigationBar.h"
#include "frontend/panels/PanelParts.h"
#include "frontend/panels/PanelsShowcase.h"
#include "frontend/panels/RateUsMessage.h"
#include "frontend/startup/MainSlidingMenuManager.h"
#include "frontend/startup/PersistentObjects.h"
#include "gameplay/popups/ArcadePlayPopup.h"
#include "gameplay/popups/StoryPlayPopup.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "profile/DailyReward.h"
#include "ui/HorizontalScrollSnap.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRoot.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

using Self = MainSlidingMenuScene;
constexpr int kPanelOrder = 700;

// The parts of the finished bar that Build still has to connect: the background goes to the
// navigation panel for theming, and the lives display gets the out-of-lives popup.
struct TopBar {
  Ref<UiImage> background;
  Ref<LifeBar> lives;
};

// Lays out lives on the left, then coins and the settings gear on the right. The settings popup
// must exist already, because its address is stored in the bar's component.
TopBar topBar(GameObject& safe, SettingsPopup& settings) {
  UiImage& background = UiBuilder::Fill(safe, "TopNavigationBar", Color::fromRgba8(58, 64, 71));
  background.setRaycastTarget(true);
  RectTransform& rt = *background.gameObject().GetComponent<RectTransform>();
  // The zero width works together with the anchors set next: they spread the bar across the full
  // width of the safe area, while the height stays kTopBarHeight.
  rt.place({0.5f, 1}, {0.5f, 1}, {0, 0}, {0, Self::kTopBarHeight});
  rt.setAnchors({0, 1}, {1, 1});
  GameObject& bar = background.gameObject();

  LifeBar& lives = LifeBar::Create(bar);
  lives.gameObject().GetComponent<RectTransform>()->place({0, 0.5f}, {0, 0.5f}, {18, 0}, {244, 78});
  CoinBar& coins = CoinBar::Create(bar);
  coins.gameObject().GetComponent<RectTransform>()->place({1, 0.5f}, {1, 0.5f}, {-120, 0}, {210, 72});

  GameObject& gear = bar.CreateChild("btnSettings");
  UiBuilder::rectOf(gear).place({1, 0.5f}, {1, 0.5f}, {-16, 0}, {86, 86});
  UiImage& face = UiBuilder::Fill(gear, "face", Color{0, 0, 0, 0.35f});
  face.setSprite(UiSkin::disc());
  // The gear object has no graphic of its own, so the disc receives the taps and also serves as
  // the button's target graphic.
  face.setRaycastTarget(true);
  UiImage& icon = PanelParts::icon(gear, "icon", "Icons/settings");
  icon.gameObject().GetComponent<RectTransform>()->stretch(12, 12, 12, 12);
  auto& button = gear.AddComponent<UiButton>();
  button.setTargetGraphic(&face);

  auto& top = bar.AddComponent<TopNavigationBar>();
  top._btnSettings = &button;
  top.settingsPopup = &settings;
  return {&background, &lives};
}

// The start-up's covers over the whole menu: the splash picture, then the opt-in over it.
void startUpCovers(GameObject& ui, Camera& camera, MainSlidingMenuManager& manager) {
  manager.rateUsMessagePanel = RateUsMessage::Instantiate(ui);
  manager.splashLoadingImage = &MenuSceneParts::splash(ui, camera);
  // The opt-in gets a safe area of its own. The menu's safe area was made before the splash and
  // lies under it, so content placed there would be covered.
  RectTransform& over = UiBuilder::Rect(ui, "safe area over splash");
  over.gameObject().AddComponent<SafeArea>();
  // The callback keeps a Ref and looks the manager up at each press, so a press after the manager
  // is gone does nothing.
  const MenuSceneParts::OptIn optIn =
      MenuSceneParts::privacyOptIn(over.gameObject(), [self = Ref<MainSlidingMenuManager>(&manager)] {
        if (MainSlidingMenuManager* m = self.get()) m->OnPrivacyPolicyPlayButtonPressed();
      });
  manager.PrivacyPolicyAndEULAPanel = optIn.panel;
  manager.ShortPrivacyContainer = optIn.shortContainer;
  manager.ShortPrivacyContentText = optIn.shortText;
}

}  // namespace

// Creates a full new set of objects in the given scene. The order of creation matters in several
// places, both for start-up and for what lies over what.
void MainSlidingMenuScene::Build(Scene& scene) {
  // Comes before the pages and popups, which ask for their art by names such as "button green" and
  // "panel".
  UiArtSkins::define();
  // The run's persistent objects first, so that a start-up that runs all at once finds them.
  auto& persistent = scene.CreateObject("PersistentObjects").AddComponent<PersistentObjects>();
  // The controller next, so the pages' own page choices (an unlock moving to its page) come
  // after its start page; then the start-up.
  auto& controller = scene.CreateObject(MainController::kObjectName).AddComponent<MainController>();
  auto& manager = scene.CreateObject("MainSlidingMenuManager").AddComponent<MainSlidingMenuManager>();
  manager.persistentObjects = &persistent;
  // The same layer number is passed to the bonus panel further down; the two must agree for the
  // panel to be drawn by the camera set up for it.
  Camera& camera = MenuSceneParts::cameras(scene, kPanelLayer);
  PanelsShowcase::sky(scene);
  // Made before the pages because the daily page takes it as an argument; the start-up manager is
  // given the same object later.
  DailyGameLeaderboard& leaderboard = DailyGameLeaderboard::Create(scene, false);

  UiRoot& root = UiBuilder::Root(scene, UiRoot::kDefaultDesignHeight);
  root.gameObject().AddComponent<FixedUIRootWidth>();
  GameObject& ui = root.gameObject();
  // Bars and pages go under this rectangle and keep clear of the screen's unsafe edges. Popups are
  // attached to the root instead, so they can cover the whole screen.
  RectTransform& safe = UiBuilder::Rect(ui, "safe area");
  safe.gameObject().AddComponent<SafeArea>();

  HorizontalScrollSnap& pager = UiBuilder::Pager(safe.gameObject(), "pager");
  // Leaves room for the two bars: 128 units at the bottom and 104 at the top, so the pages get the
  // safe area's height less 232.
  pager.gameObject().GetComponent<RectTransform>()->stretch(0, kNavBarHeight, 0, kTopBarHeight);
  // The pages are added in the order of the navigation bar's table: daily 0, arcade 1, home 2,
  // more games 3. Changing one order without the other would make buttons and pages disagree.
  GameOfTheDayPanel& daily = GameOfTheDayPanel::Create(UiBuilder::Page(pager, "GameOfTheDayPage"), leaderboard);
  ArcadePanel& arcade = ArcadePanel::Create(UiBuilder::Page(pager, "ArcadePage"));
  MainStoryQuestPanel& home = MainStoryQuestPanel::Create(UiBuilder::Page(pager, "HomePage"));
  // No reference is kept, since this page connects its own buttons in Start and needs neither the
  // controller nor a popup.
  MoreGamesPanel::Create(UiBuilder::Page(pager, "MoreGamesPage"));

  NavigationPanel& navigation = NavigationPanel::Create(safe.gameObject(), kNavBarHeight);
  MainMenuPanel& walkthrough = MainMenuPanel::Create(ui);
  ArcadePlayPopup& arcadePopup = ArcadePlayPopup::Create(ui);
  StoryPlayPopup& storyPopup = StoryPlayPopup::Create(ui);
  SettingsPopup& settings = SettingsPopup::Create(ui);
  OutOfLifePopup& outOfLives = OutOfLifePopup::Create(ui);
  // Made after the popups because it needs the settings popup, yet it stays beneath them: its
  // parent is the safe area, which comes earlier under the root.
  const TopBar top = topBar(safe.gameObject(), settings);
  startUpCovers(ui, camera, manager);
  LoadingAnimation::Create(ui);
  bonusCongrats& panel = MenuSceneParts::bonusPanel(scene, kPanelLayer, kPanelOrder);
  // Back on the bonus panel is handled by the start-up manager, again through a Ref that is
  // checked when the button is pressed.
  panel.setBackButtonAction([self = Ref<MainSlidingMenuManager>(&manager)] {
    if (MainSlidingMenuManager* m = self.get()) m->OnCongratsBackButton();
  });
  manager.bonusCongratsPanel = &panel;
  manager.dailyGameLeaderboard = &leaderboard;

  // From here on nothing is created, only connected. The controller and the navigation bar point
  // at each other, so neither could be given the other complete at creation.
  controller.WalkthroughPanel = &walkthrough;
  controller._navigationPanel = &navigation;
  controller._horizontalScrollSnap = &pager;
  controller.gameOfTheDayPanel = &daily;
  navigation.mainController = &controller;
  // With this the navigation panel's SetTheme colours the top bar along with its own background.
  navigation._navTopBackground = top.background;
  top.lives->outOfLifePopup = &outOfLives;

  daily.outOfLifePopup = &outOfLives;
  daily.mainController = &controller;
  daily.bonusCongrats = &panel;
  arcade.ArcadePlayPopup = &arcadePopup;
  arcade.mainController = &controller;
  arcade.bonusCongrats = &panel;
  home.storyPlayPopup = &storyPopup;
  home.mainController = &controller;
  home.bonusCongrats = &panel;
  // The daily reward component is made inside the Home page, so it is reached through that page to
  // receive the shared panel and controller.
  if (DailyReward* reward = home.dailyReward.get()) {
    reward->bonusCongrats = &panel;
    reward->mainController = &controller;
  }

  walkthrough.OutOfLifePopup = &outOfLives;
  // Get Started closes the walkthrough.
  if (UiButton* start = walkthrough.BtnGetStarted.get())
    start->onClick().AddListener([panelRef = Ref<MainMenuPanel>(&walkthrough)] {
      AudioManager::PlayButtonClick();
      if (MainMenuPanel* w = panelRef.get()) w->SetActive(false);
    });

  storyPopup.outOfLifePopup = &outOfLives;
  storyPopup.mainController = &controller;
  storyPopup.bonusCongrats = &panel;
  arcadePopup.outOfLifePopup = &outOfLives;
  arcadePopup.mainController = &controller;
  arcadePopup.bonusCongrats = &panel;
  // The popup that the pages and play popups open also needs the controller, to move to More Games
  // on dismissal, and the bonus panel, to show its messages.
  outOfLives.mainController = &controller;
  outOfLives.bonusCongrats = &panel;
}

}  // namespace zibbo
