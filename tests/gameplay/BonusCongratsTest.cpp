// The play screen's reward panel: hidden until a grant shows it, the rows it shows packed
// without gaps, play held while it shows, and its close button with the actions code adds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Resources.h"
#include "gameplay/GameSceneFixture.h"
#include "gameplay/board/GameplayManager.h"
#include "gameplay/board/Gun.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboBoard.h"
#include "gameplay/modes/Options.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/links/VRXUtils.h"
#include "ui/SpriteButton.h"

namespace zibbo::testing {
namespace {

class RewardPanel : public GameSceneTest {
 protected:
  bonusCongrats& panelOf(GameManager& manager) {
    GameObject* carrier = manager.bonusCongratsPanel.get();
    EXPECT_NE(carrier, nullptr);
    return *carrier->GetComponent<bonusCongrats>();
  }
  void tapClose(bonusCongrats& panel) { tap(panel.closeCongratsPanelButton->gameObject()); }
};

TEST_F(RewardPanel, ShowsOnlyTheRowsGivenPackedInOrder) {
  GameManager& manager = start();
  bonusCongrats& panel = panelOf(manager);
  EXPECT_FALSE(panel.isShowing());

  const LinkParameters bonus = VRXUtils::KeyValueStringToDict(
      "push_roof=1&coins=20&unlimited_lives=3600&bomb_booster=2&showMessage=1&messageTitleKey=<b>Hi</b>");
  VRXUtils::drawCongratsMessage(bonus, &panel);
  step();
  EXPECT_TRUE(panel.isShowing());
  EXPECT_EQ(panel.congratsTitle->text(), "<b>Hi</b>");
  EXPECT_FALSE(panel.congratsTitle->richText());
  // Coins, push roof, bomb booster, unlimited lives: three on the first line, one centred below.
  struct Spot {
    Ref<GameObject> row;
    float x, y;
  };
  const float top = panel.coinBonusPanel->transform().localPosition().y;
  const Spot spots[] = {{panel.coinBonusPanel, -1.62f, 0},
                        {panel.pushupBonusPanel, 0, 0},
                        {panel.bombBoosterBonusPanel, 1.62f, 0},
                        {panel.unlimitedLifeBonusPanel, 0, -0.86f}};
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.row->name());
    EXPECT_TRUE(s.row->activeSelf());
    EXPECT_NEAR(s.row->transform().localPosition().x, s.x, 1e-4f);
    EXPECT_NEAR(s.row->transform().localPosition().y - top, s.y, 1e-4f);
  }
  EXPECT_FALSE(panel.bombBonusPanel->activeSelf());
  EXPECT_EQ(panel.unlimitedLifeBonusAmount->text(), "1H ");

  // A row the layout lacks: a booster row needs both parts, a life row sets what it has.
  panel.jokerBoosterBonusPanel = nullptr;
  panel.jokerBoosterBonusAmount->setText("before");
  panel.setJokerBoosterBonusAmount("x3  ");
  EXPECT_EQ(panel.jokerBoosterBonusAmount->text(), "before");
  panel.lifeBonusPanel = nullptr;
  panel.setLifeBonusAmount("x2  ");
  EXPECT_EQ(panel.lifeBonusAmount->text(), "x2  ");
}

TEST_F(RewardPanel, HoldsPlayUntilClosedAndRunsWhatCodeAdded) {
  GameManager& manager = start();
  bonusCongrats& panel = panelOf(manager);
  int added = 0;
  panel.closeCongratsPanelButton->onClick().AddListener([&] { ++added; });
  VRXUtils::DrawInfoMessage(&panel, "Oops", "Something went wrong. Please try again");
  step();
  EXPECT_TRUE(manager.blockUpdateAndInput);
  tapClose(panel);
  EXPECT_FALSE(panel.isShowing());
  EXPECT_FALSE(manager.blockUpdateAndInput);
  EXPECT_EQ(added, 1);

  // A link takes away what code added; the back key closes as the button does.
  VRXUtils::handleDeepLink(VRXUtils::KeyValueStringToDict("url_type=bonusmessage&coins=1"), &panel, false, false, true);
  EXPECT_TRUE(panel.isShowing());
  world.input().backPressed = true;
  step();
  EXPECT_FALSE(panel.isShowing());
  EXPECT_EQ(added, 1);
  EXPECT_EQ(manager.state, GameState::Play) << "the back key closed the panel, not the game";

  // Play already held by something else stays held.
  manager.blockUpdateAndInput = true;
  VRXUtils::DrawInfoMessage(&panel, "Oops", "again");
  panel.closeCongratsPanel();
  EXPECT_TRUE(manager.blockUpdateAndInput);
}

TEST_F(RewardPanel, ARestartOnCloseLeavesForTheSlidingMenu) {
  int menuLoads = 0;
  world.registerScene("MainSlidingMenu", [&menuLoads](Scene&) { ++menuLoads; });
  GameManager& manager = start();
  bonusCongrats& panel = panelOf(manager);
  VRXUtils::handleDeepLink(VRXUtils::KeyValueStringToDict("url_type=bonusmessage&coins=1&restartOnClose=true"), &panel,
                           false, false, true);
  tapClose(panel);
  step();
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(world.findScene("Game"), nullptr);
  // The banner goes with the restart itself.
  GameManager& again = start();
  const auto hides = [this] {
    const auto calls = ads.calls();
    return std::count(calls.begin(), calls.end(), "hideBanner");
  };
  const auto before = hides();
  panelOf(again).restartApp();
  EXPECT_EQ(hides(), before + 1);
}

TEST_F(RewardPanel, ADescribedGameOpensOnItsBoard) {
  GameManager& first = start();
  const std::string board =
      "123456789"
      "12;4:6712" +
      std::string(117 - 18, '0');
  VRXUtils::handleDeepLink({{"url_type", "load_game"},
                            {"board", board},
                            {"zibboInGun", "ZIBBO_TYPE_ROCK"},
                            {"zibboOnDeck", "3"},
                            {"options.difficulty", "Hard"},
                            {"options.inGameDifficulty", "Hard"},
                            {"options.mode", "classic"},
                            {"boardRand", "5"},
                            {"zibboRand", "6"},
                            {"lobRand", "7"},
                            {"moodRand", ""},
                            {"energy", "0.5"}},
                           &panelOf(first), false, false, true);
  steps(3);
  GameManager* manager = GameManager::i();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->options().mode, GameModeEnum::Classic);
  EXPECT_EQ(manager->options().difficulty, DifficultyEnum::Hard);
  GameplayManager* playfield = manager->getGameplayManager();
  ASSERT_NE(playfield, nullptr);
  for (std::size_t cell = 0; cell < 18; ++cell) {
    SCOPED_TRACE(cell);
    Zibbo* piece = playfield->zibboBoard->zibboArray[cell].get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->type, ZibboBoard::getZibboTypeFromString(board.substr(cell, 1)));
  }
  EXPECT_EQ(playfield->zibboBoard->zibboArray[18].get(), nullptr);
  EXPECT_FLOAT_EQ(playfield->gun->energyTarget, 0.5f);
}

// Every scene that grants makes its panel from the one template; outside the story-quest menu
// mode the bomb, wildcard and joker rows take their alternative pictures.
TEST_F(RewardPanel, EveryScenesPanelComesFromTheTemplateWithTheMenuModesPictures) {
  for (const bool quest : {false, true}) {
    SCOPED_TRACE(quest ? "story-quest menu mode" : "title-screen menu mode");
    world.UnloadAllScenes();
    step();
    PlayerData::setUsingStoryQuestMode(quest);
    GameManager& manager = start();
    EXPECT_TRUE(world.hasTemplate(bonusCongrats::kTemplatePath));
    GameObject* copy = world.Instantiate(bonusCongrats::kTemplatePath, nullptr, "another scene's panel");
    ASSERT_NE(copy, nullptr);
    for (bonusCongrats* panel : {&panelOf(manager), copy->GetComponent<bonusCongrats>()}) {
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->bombImage->sprite() == panel->bombSprite, !quest);
      EXPECT_EQ(panel->wildCardImage->sprite() == panel->wildCardSprite, !quest);
      EXPECT_EQ(panel->jokerImage->sprite() == panel->jokerSprite, !quest);
      EXPECT_EQ(panel->bombSprite, Resources::getSprite("Goodies/BOMB_BOOSTER"));
    }
    // The copy works on its own: shown by a grant, closed by its button.
    bonusCongrats& other = *copy->GetComponent<bonusCongrats>();
    VRXUtils::DrawInfoMessage(&other, "Hello", "from elsewhere");
    EXPECT_TRUE(other.isShowing());
    other.closeCongratsPanelButton->onClick().Invoke();
    EXPECT_FALSE(other.isShowing());
  }
}

// On the play screen the close button and the back key are its back button: whoever subscribed
// to the closing hears of it once.
TEST_F(RewardPanel, TheClosingIsHeardOnceBySubscribers) {
  GameManager& manager = start();
  bonusCongrats& panel = panelOf(manager);
  int heard = 0;
  Subscription once = manager.OnCongratsPanelClosedEvent.subscribe([&] { ++heard; });
  VRXUtils::DrawInfoMessage(&panel, "One", "first");
  world.input().backPressed = true;
  step();
  EXPECT_FALSE(panel.isShowing());
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(manager.OnCongratsPanelClosedEvent.hasHandlers());
  VRXUtils::DrawInfoMessage(&panel, "Two", "second");
  tapClose(panel);
  EXPECT_FALSE(panel.isShowing());
  EXPECT_EQ(heard, 1);
  // A link's restart keeps the button the play screen's.
  VRXUtils::handleDeepLink(VRXUtils::KeyValueStringToDict("url_type=bonusmessage&coins=1&restartOnClose=true"), &panel,
                           false, false, true);
  Subscription again = manager.OnCongratsPanelClosedEvent.subscribe([&] { ++heard; });
  tapClose(panel);
  EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace zibbo::testing
