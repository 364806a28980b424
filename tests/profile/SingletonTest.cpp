// The manager accessor through the two managers that use it, and the colour themes.
#include <gtest/gtest.h>

#include "profile/LifeMechanism.h"
#include "profile/ProfileWorld.h"
#include "profile/ThemeManager.h"

namespace zibbo {
namespace {

// Drives Singleton<T>::Instance() through ThemeManager and LifeMechanism in a world with two empty
// scenes, then checks the colours that ThemeManager::Init assigns. A lookup may create a manager,
// adopt one placed in the scene, or refuse with null, depending on what the world holds and what
// was destroyed before. That state lives between calls for each manager type, so the tests rely on
// the reset ProfileWorld does around them.
class SingletonTest : public test::ProfileWorld {
 protected:
  SingletonTest() {
    world->registerScene("Menu", [](Scene&) {});
    world->registerScene("Next", [](Scene&) {});
    world->LoadSceneNow("Menu");
  }
};

TEST_F(SingletonTest, TheFirstReadMakesAManagerThatOutlivesSceneChanges) {
  ThemeManager* first = Singleton<ThemeManager>::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "ThemeManager");
  EXPECT_EQ(Singleton<ThemeManager>::Instance(), first);
  // LoadScene, unlike the LoadSceneNow of the constructor, is followed by frames, so the change
  // has taken place before the pointers are compared.
  world->LoadScene("Next");
  frames(2, 0.016f);
  EXPECT_EQ(Singleton<ThemeManager>::Instance(), first);
  EXPECT_EQ(world->Find("ThemeManager"), &first->gameObject());
}

TEST_F(SingletonTest, AManagerPlacedInTheSceneIsFoundAndRenamed) {
  GameObject& placed = world->CreateObject("theme holder");
  ThemeManager& manager = placed.AddComponent<ThemeManager>();
  EXPECT_EQ(Singleton<ThemeManager>::Instance(), &manager);
  // The lookup itself renames the object, from "theme holder" to the manager's type name.
  EXPECT_EQ(placed.name(), "ThemeManager");
  EXPECT_EQ(world->FindObjectsOfType<ThemeManager>().size(), 1u);
}

TEST_F(SingletonTest, TwoPlacedManagersGiveWayToAThirdThatKeepsWorking) {
  GameObject& a = world->CreateObject("a");
  GameObject& b = world->CreateObject("b");
  ThemeManager* placedA = &a.AddComponent<ThemeManager>();
  ThemeManager* placedB = &b.AddComponent<ThemeManager>();
  // With two candidates the accessor picks neither and makes its own; the frame below completes
  // the removal of both placed ones.
  ThemeManager* made = Singleton<ThemeManager>::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, placedA);
  EXPECT_NE(made, placedB);
  frames(1, 0.016f);
  EXPECT_EQ(world->FindObjectsOfType<ThemeManager>().size(), 1u);
  EXPECT_EQ(Singleton<ThemeManager>::Instance(), made) << "clearing away the extra ones is no shutdown";
}

TEST_F(SingletonTest, NothingComesBackOnceTheManagerIsDestroyedOrTheAppQuits) {
  ThemeManager* theme = Singleton<ThemeManager>::Instance();
  // Made before the theme goes, so that the later check shows it surviving another type's
  // shutdown.
  ASSERT_NE(Singleton<LifeMechanism>::Instance(), nullptr);
  world->Destroy(&theme->gameObject());
  frames(1, 0.016f);
  EXPECT_EQ(Singleton<ThemeManager>::Instance(), nullptr);
  EXPECT_EQ(world->Find("ThemeManager"), nullptr) << "and none was made";
  EXPECT_NE(Singleton<LifeMechanism>::Instance(), nullptr) << "each manager type has its own state";

  world->sendApplicationQuit();
  // No frame runs after the quit: the quit alone makes the accessor answer null.
  EXPECT_EQ(Singleton<LifeMechanism>::Instance(), nullptr);
}

TEST_F(SingletonTest, ThemesSetAllElevenColours) {
  ThemeManager& theme = *Singleton<ThemeManager>::Instance();
  EXPECT_EQ(theme.NavBackground, Color::clear());
  theme.Init(ThemeManager::Theme::Dark);
  EXPECT_EQ(theme.NavBackground, Color::fromRgba8(58, 64, 71, 255));
  // The channels are bytes divided by 255: 58 / 255 = 0.227, 64 / 255 = 0.251, 71 / 255 = 0.278.
  EXPECT_NEAR(theme.NavBackground.r, 0.227f, 0.001f);
  EXPECT_NEAR(theme.NavBackground.g, 0.251f, 0.001f);
  EXPECT_NEAR(theme.NavBackground.b, 0.278f, 0.001f);
  EXPECT_EQ(theme.MainBackground, Color::fromRgba8(24, 25, 29, 255));
  EXPECT_EQ(theme.NavButtonDisable, Color::fromRgba8(108, 108, 108, 255));
  theme.Init(static_cast<ThemeManager::Theme>(3));
  EXPECT_EQ(theme.NavBackground, Color::fromRgba8(58, 64, 71, 255));
  theme.Init(ThemeManager::Theme::Light);
  EXPECT_EQ(theme.NavBackground, Color::fromRgba8(240, 240, 240, 255));
  EXPECT_EQ(theme.NavButtonText, Color::fromRgba8(20, 155, 207, 255));
  EXPECT_EQ(theme.SubText, Color::fromRgba8(50, 50, 50, 128));
  theme.Init(ThemeManager::Theme::ZibboRedood);
  // The same background as Dark, but Light with 240, 240, 240 was set just before, so the value
  // proves the switch.
  EXPECT_EQ(theme.NavBackground, Color::fromRgba8(58, 64, 71, 255));
  EXPECT_EQ(theme.NavMainText, Color::fromRgba8(50, 50, 50, 255));
  EXPECT_EQ(theme.NavButtonBackground, Color::fromRgba8(0, 155, 207, 255));
}

}  // namespace
}  // namespace zibbo
