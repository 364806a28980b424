// The settings popup: the sound switch's own click, the music, aiming and piece-set controls,
// the social buttons, the feedback address and the level control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/FeedbackForm.h"
#include "frontend/MenuWorld.h"
#include "frontend/menu/SettingsPopup.h"
#include "store/PlayerPrefsEx.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"

namespace zibbo {
namespace {

// Fixture for the popup's tests. open() enters the menu and shows the popup in one go, so a test
// that checks what the popup reads on opening has to store its values before it calls open().
class Settings : public test::MenuWorld {
 protected:
  SettingsPopup& popup() { return the<SettingsPopup>(); }
  void open() {
    enter();
    popup().ShowPopup();
  }
};

TEST_F(Settings, TheSoundSwitchClicksOnTheWayOffAndIsSilentOnTheWayOn) {
  open();
  popup().SfxButton->Press();
  EXPECT_FALSE(PlayerData::sfxActive());
  EXPECT_EQ(clicks(), 1u);
  EXPECT_EQ(popup().SfxButtonImage->sprite(), popup().SfxOffSprite);
  popup().SfxButton->Press();
  EXPECT_TRUE(PlayerData::sfxActive());
  // The count is still the one from switching off, which is how the silent second press shows.
  EXPECT_EQ(clicks(), 1u);
  EXPECT_EQ(popup().SfxButtonImage->sprite(), popup().SfxOnSprite);

  // Music starts off here while sound starts on, so a single press is enough to turn it on.
  popup().MusicButton->Press();
  EXPECT_TRUE(PlayerData::musicActive());
  EXPECT_EQ(popup().MusicButtonImage->sprite(), popup().MusicOnSprite);
}

TEST_F(Settings, AimingAndPiecesFlipBetweenTheirTwoValues) {
  // Both values are stored before the popup opens, because the first label checks read what
  // opening put there, with no press before them.
  PlayerData::setControlScheme(Controls::ONE_TAP);
  PlayerData::setZibboSet(ZibboSet::New);
  open();
  EXPECT_EQ(popup().AimControlsText->text(), "A<size=50>IM </size> & F<size=50>IRE</size>");
  popup().AimControlsButton->Press();
  EXPECT_EQ(PlayerData::controlScheme(), Controls::TAP_AND_DRAG);
  EXPECT_EQ(popup().AimControlsText->text(), "A<size=50>IM </size>T<size=50>HEN</size> F<size=50>IRE</size>");
  popup().AimControlsButton->Press();
  EXPECT_EQ(PlayerData::controlScheme(), Controls::ONE_TAP);

  EXPECT_EQ(popup().ZibboSetText->text(), "New");
  popup().ZibboSetButton->Press();
  EXPECT_EQ(PlayerData::zibboSet(), ZibboSet::Classic);
  EXPECT_EQ(popup().ZibboSetText->text(), "Classic");
}

TEST_F(Settings, AStoredSchemeThatIsNeitherReadsAsTheDefaultSoTheLabelIsNeverEmpty) {
  // Writing the raw key gets a value into the store that is neither of the two schemes. The
  // popup's label is still filled in although AimControlsLabel gives an empty text for 7, so the
  // stored value has to be replaced before it reaches that function.
  PlayerPrefsEx::SetInt("controls", 7);
  open();
  EXPECT_FALSE(popup().AimControlsText->text().empty());
  EXPECT_EQ(SettingsPopup::AimControlsLabel(static_cast<Controls>(7)), "");
}

TEST_F(Settings, TheSocialButtonsFollowTheLogin) {
  // The result is queued before the press. The press just starts the login, and the buttons change
  // over once a frame has run.
  social.pushLoginResult(SocialLoginStatus::LoggedIn);
  open();
  EXPECT_TRUE(popup().SocialLoginButton->gameObject().activeSelf());
  EXPECT_FALSE(popup().SocialLogoutButton->gameObject().activeSelf());
  popup().SocialLoginButton->Press();
  EXPECT_FALSE(popup().SocialLoginButton->interactable()) << "until the login reports back";
  frames(1);
  EXPECT_FALSE(popup().SocialLoginButton->gameObject().activeSelf());
  EXPECT_TRUE(popup().SocialLogoutButton->gameObject().activeSelf());
  // Logging out needs no frame: the buttons have changed back by the time the press returns, and
  // the login button, disabled by the earlier press, can be used again.
  popup().SocialLogoutButton->Press();
  EXPECT_FALSE(social.isLoggedIn());
  EXPECT_TRUE(popup().SocialLoginButton->gameObject().activeSelf());
  EXPECT_TRUE(popup().SocialLoginButton->interactable());
}

TEST_F(Settings, TheFeedbackAddressEscapesThePlayersValues) {
  // The id holds a space and an ampersand on purpose. Unescaped, the ampersand would end the value
  // and begin another parameter; escaped, "u1 x&y" becomes "u1+x%26y".
  signedInAs("u1 x&y");
  PlayerData::setSocialUsername("Ann Lee");
  open();
  popup().ContactUsButton->Press();
  ASSERT_EQ(opener.opened().size(), 1u);
  const std::string address = opener.opened().front();
  const std::string tail = "entry.485428648=Ann+Lee&entry.879531967=&entry.213458693=u1+x%26y";
  // The sizes are unsigned, so for an address shorter than the tail the subtraction below would
  // wrap round and substr would throw.
  ASSERT_GE(address.size(), tail.size());
  EXPECT_EQ(address.substr(address.size() - tail.size()), tail);
  EXPECT_NE(address.find("entry.1591633300=Comments"), std::string::npos);

  // A remote address that does not read as a format gives the built-in one.
  remote.setActiveValue("SendGeneralInputURL", "https://forms.example.com/?a={0}&b={9");
  // "{9" has no closing brace, and that spoils the whole address even though its {0} is well
  // formed.
  EXPECT_EQ(FeedbackForm::Address(), address);
  remote.setActiveValue("SendGeneralInputURL", "https://forms.example.com/?id={0}&name={2}");
  // Placeholders are filled by their number: {0} takes the id and {2} the name, so an address may
  // leave {1} out.
  EXPECT_EQ(FeedbackForm::Address(), "https://forms.example.com/?id=u1+x%26y&name=Ann+Lee");
}

TEST_F(Settings, TheLevelControlSetsALevelOfTheQuestAndRestartsItsChapter) {
  struct Case {
    const char* text;
    int level;
  };
  open();
  // Text that is no number counts as 0, spaces around a number are ignored, and the result is held
  // between 0 and 303. The last text is too large for a 32-bit int and still ends at 303 instead
  // of wrapping.
  for (const Case& c : {Case{"abc", 0}, Case{"", 0}, Case{"12", 12}, Case{" 40 ", 40}, Case{"500", 303}, Case{"-5", 0},
                        Case{"99999999999", 303}}) {
    SCOPED_TRACE(c.text);
    // Level, phase, step and cinematic index are set to values that differ from the expected ones
    // before each press, so a press that did nothing would fail, even for the texts that give
    // level 0.
    PlayerData::setStoryQuestLevel(77);
    PlayerPrefsEx::SetInt("storyQPhase", 3);
    PlayerPrefsEx::SetInt("storyQStep", 4);
    PlayerData::setLastCinematicIndexPlayed(5);
    popup().ResetProgressInputField->setText(c.text);
    popup().ResetProgressButton->Press();
    EXPECT_EQ(PlayerData::StoryQuestLevel(), c.level);
    EXPECT_EQ(PlayerPrefsEx::GetInt("storyQPhase"), 0);
    EXPECT_EQ(PlayerPrefsEx::GetInt("storyQStep"), 0);
    EXPECT_EQ(PlayerData::LastCinematicIndexPlayed(), -2);
  }
}

}  // namespace
}  // namespace zibbo
