/*
 * Builds the settings dialog in code and connects its controls to the stored profile, the audio
 * operations and the social login. Create lays out a hidden hierarchy and fills the component's
 * handles, Awake attaches the click listeners on first activation, and ShowPopup brings labels and
 * icons up to date before the dialog appears. A toggle handler changes state kept elsewhere and
 * then calls the matching show method, which reads that state back, so the screen follows what was
 * stored. Handles are tested before use, and an unset control is skipped.
 */
#include "frontend/menu/SettingsPopup.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "frontend/AudioManager.h"
#include "frontend/FeedbackForm.h"
#include "frontend/panels/PanelParts.h"
#include "gameplay/modes/StoryQuest.h"
#include "online/links/VRXUtils.h"
#include "online/social/SocialLogin.h"
#include "profile/PlayerData.h"
#include "store/PlayerPrefsEx.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

// Sets the three switches together because the login and logout handlers clear interactable and
// enabled while leaving the object active. Showing a button again therefore has to restore those
// two flags as well as the object.
void setButtonShown(const Ref<UiButton>& button, bool shown) {
  UiButton* b = button.get();
  if (!b) return;
  b->gameObject().SetActive(shown);
  b->setInteractable(shown);
  b->setEnabled(shown);
}

}  // namespace

// The capital initials take the label's own font size, which Create sets to 62, while the tagged
// letters are held at 50. That gives the look of small capitals.
std::string SettingsPopup::AimControlsLabel(Controls controls) {
  switch (controls) {
    case Controls::ONE_TAP:
      return "A<size=50>IM </size> & F<size=50>IRE</size>";
    case Controls::TAP_AND_DRAG:
      return "A<size=50>IM </size>T<size=50>HEN</size> F<size=50>IRE</size>";
  }
  return {};
}

// Out-of-range numbers are pulled to the nearest end: if the last level were 40, "57" would give
// 40 and "12" would stay 12. The clamp needs LastLevel() to be at least 0, since its lower bound
// may not exceed its upper one.
std::int32_t SettingsPopup::LevelFromText(const std::string& text) {
  const std::int32_t level = VRXUtils::ReadInt(text).value_or(0);
  return std::clamp(level, 0, StoryQuest::Instance().LastLevel());
}

void SettingsPopup::Awake() {
  const Ref<SettingsPopup> self(this);
  // The listener keeps a handle and a member-function pointer, and looks the popup up again at
  // each click, so a click that finds no popup does nothing.
  const auto bind = [&self](const Ref<UiButton>& button, void (SettingsPopup::*operation)()) {
    if (UiButton* b = button.get())
      b->onClick().AddListener([self, operation] {
        if (SettingsPopup* p = self.get()) (p->*operation)();
      });
  };
  bind(DismissButton, &SettingsPopup::DismissPopup);
  bind(MusicButton, &SettingsPopup::ToggleMusic);
  bind(SfxButton, &SettingsPopup::ToggleSfx);
  bind(MusicTrackBackwardButton, &SettingsPopup::PreviousTrack);
  // Tapping the track's name does the same as the forward arrow.
  bind(MusicTrackButton, &SettingsPopup::NextTrack);
  bind(MusicTrackForwardButton, &SettingsPopup::NextTrack);
  bind(AimControlsButton, &SettingsPopup::onButtonControls);
  bind(ZibboSetButton, &SettingsPopup::OnButtonZibboSet);
  bind(SocialLoginButton, &SettingsPopup::onSocialLoginClick);
  bind(SocialLogoutButton, &SettingsPopup::onSocialLogoutClick);
  bind(ContactUsButton, &SettingsPopup::OnContactUsButton);
  bind(ResetProgressButton, &SettingsPopup::OnResetProgressButton);
  // ShowPopup does not refresh the piece-set label, so it gets its stored value here and again
  // after each toggle.
  showZibboSet();
}

// The refreshes come before activation so that old values are not seen. Calling
// updateSocialButtons here also re-enables a login button that is still switched off from an
// earlier prompt.
void SettingsPopup::ShowPopup() {
  updateSocialButtons();
  showMusic();
  showSfx();
  showTrack();
  showAimControls();
  gameObject().SetActive(true);
  // The frame has its own active flag, which DismissPopup clears. Activating the parent alone
  // would leave the frame hidden the second time the popup is shown.
  if (GameObject* container = PopupContainer.get()) container->SetActive(true);
}

void SettingsPopup::DismissPopup() {
  AudioManager::PlayButtonClick();
  gameObject().SetActive(false);
  if (GameObject* container = PopupContainer.get()) container->SetActive(false);
}

void SettingsPopup::ToggleMusic() {
  AudioManager::PlayButtonClick();
  AudioManager::ToggleMusic();
  showMusic();
}

// The click plays before the switch flips: turning sound off is heard, turning it on is not.
void SettingsPopup::ToggleSfx() {
  AudioManager::PlayButtonClick();
  AudioManager::ToggleSFX();
  showSfx();
}

void SettingsPopup::NextTrack() {
  AudioManager::PlayButtonClick();
  AudioManager::NextTrack();
  showTrack();
}

void SettingsPopup::PreviousTrack() {
  AudioManager::PlayButtonClick();
  AudioManager::PreviousTrack();
  showTrack();
}

// The scheme is read once and both branches test that reading, so one tap cannot switch it there
// and back. A value outside the two schemes is left as it is, and its label is empty.
void SettingsPopup::onButtonControls() {
  AudioManager::PlayButtonClick();
  const Controls now = PlayerData::controlScheme();
  if (now == Controls::TAP_AND_DRAG)
    PlayerData::setControlScheme(Controls::ONE_TAP);
  else if (now == Controls::ONE_TAP)
    PlayerData::setControlScheme(Controls::TAP_AND_DRAG);
  showAimControls();
}

void SettingsPopup::OnButtonZibboSet() {
  AudioManager::PlayButtonClick();
  PlayerData::ToggleZibboSet();
  showZibboSet();
}

// The two buttons occupy the same place in the layout, so exactly one of them may be shown at a
// time.
void SettingsPopup::updateSocialButtons() {
  const bool loggedIn = SocialLogin::IsLoggedIn();
  setButtonShown(SocialLoginButton, !loggedIn);
  setButtonShown(SocialLogoutButton, loggedIn);
}

void SettingsPopup::onSocialLoginClick() {
  AudioManager::PlayButtonClick();
  // The button stays visible but stops reacting, so a second tap cannot open another prompt while
  // this one is pending.
  if (UiButton* login = SocialLoginButton.get()) {
    login->setInteractable(false);
    login->setEnabled(false);
  }
  // The prompt may finish after the popup has gone, so the callback holds a handle. When it runs,
  // it reads the login state afresh: still logged out brings the login button back, logged in
  // swaps it for the logout button.
  SocialLogin::PromptForLogin([self = Ref<SettingsPopup>(this)] {
    if (SettingsPopup* popup = self.get()) popup->updateSocialButtons();
  });
}

void SettingsPopup::onSocialLogoutClick() {
  AudioManager::PlayButtonClick();
  if (UiButton* logout = SocialLogoutButton.get()) {
    logout->setInteractable(false);
    logout->setEnabled(false);
  }
  SocialLogin::LogOut();
  // There is no callback here: the state is read as soon as LogOut returns, and the logout button
  // comes back if IsLoggedIn is still true at that point.
  updateSocialButtons();
}

void SettingsPopup::OnContactUsButton() {
  AudioManager::PlayButtonClick();
  PanelParts::openLink(FeedbackForm::Address());
}

void SettingsPopup::OnResetProgressButton() {
  AudioManager::PlayButtonClick();
  const UiInputField* field = ResetProgressInputField.get();
  const std::int32_t level = LevelFromText(field ? field->text() : std::string());
  // The scope object lives to the end of the function, so it covers the level, phase, step and
  // cinematic writes below.
  PlayerData::SaveScope save;
  PlayerData::setStoryQuestLevel(level);
  // Phase and step return to 0 along with the level, so progress within the former level is not
  // carried into the new one.
  PlayerPrefsEx::SetInt("storyQPhase", 0);
  PlayerPrefsEx::SetInt("storyQStep", 0);
  PlayerData::setLastCinematicIndexPlayed(-2);
  log::info("settings: the story-quest level is now " + std::to_string(level));
}

void SettingsPopup::showMusic() {
  if (UiImage* image = MusicButtonImage.get())
    image->setSprite(PlayerData::musicActive() ? MusicOnSprite : MusicOffSprite);
}

void SettingsPopup::showSfx() {
  if (UiImage* image = SfxButtonImage.get()) image->setSprite(PlayerData::sfxActive() ? SfxOnSprite : SfxOffSprite);
}

void SettingsPopup::showTrack() {
  if (TextRenderer* label = labelMusicPlaying.get()) label->setText(AudioManager::GetCurrentTrackName());
}

void SettingsPopup::showAimControls() {
  if (TextRenderer* label = AimControlsText.get()) label->setText(AimControlsLabel(PlayerData::controlScheme()));
}

void SettingsPopup::showZibboSet() {
  // This text replaces the "New" that Create puts on the button as a first label.
  if (TextRenderer* label = ZibboSetText.get()) label->setText(std::string(enumName(PlayerData::zibboSet())));
}

// Layout ------------------------------------------------------------------------------------

namespace {

// Positions are measured from the parent's top centre to the child's centre, so y is negative
// going down. The title, at y -66 and 72 high, covers 30 to 102 below the frame's top edge.
RectTransform& at(GameObject& o, Vec2 position, Vec2 size) {
  RectTransform& rt = UiBuilder::rectOf(o);
  rt.place({0.5f, 1}, {0.5f, 0.5f}, position, size);
  return rt;
}

// The position is the centre of the text box, not where the text begins: x -150 with a width of
// 200 starts the left-aligned text at -250.
UiText& caption(GameObject& parent, std::string name, std::string text, Vec2 position, float width) {
  UiText& t = PanelParts::body(parent, std::move(name), 30);
  t.setText(std::move(text));
  t.setBold(true);
  t.setAlignment(TextAlignment::Left);
  at(t.gameObject(), position, {width, 50});
  return t;
}

// The size is used twice: PanelParts::button derives the label's font and margins from it, then
// at() replaces the centred placement with one measured from the parent's top.
UiButton& textButton(GameObject& parent, std::string name, std::string_view skin, std::string label, Vec2 position,
                     Vec2 size) {
  UiButton& b = PanelParts::button(parent, std::move(name), skin, size);
  at(b.gameObject(), position, size);
  PanelParts::labelOf(b)->setText(std::move(label));
  return b;
}

UiImage& iconOn(GameObject& parent, std::string_view path, Vec2 size) {
  UiImage& icon = PanelParts::icon(parent, "icon", path);
  icon.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, size);
  return icon;
}

}  // namespace

SettingsPopup& SettingsPopup::Create(GameObject& uiParent) {
  GameObject& o = uiParent.CreateChild(kObjectName);
  // Hidden from the start: the popup binds its buttons when it first shows.
  o.SetActive(false);
  PanelParts::cover(o);
  UiImage& frameImage = PanelParts::frame(o, "panel", {580, 960});
  GameObject& frame = frameImage.gameObject();
  // The object is inactive at this point, so Awake waits until the handles below are assigned. On
  // an active object it could run first, find them unset and bind nothing.
  auto& popup = o.AddComponent<SettingsPopup>();
  popup.PopupContainer = &frame;
  popup.DismissButton = &PanelParts::closeButton(frame);
  UiText& title = PanelParts::heading(frame, "title", 56);
  title.setText("Settings");
  at(title.gameObject(), {0, -66}, {400, 72});

  for (const auto& [name, x, label, on, off] :
       {std::tuple{"MusicButton", -110.0f, "Music", "Icons/music on", "Icons/music off"},
        std::tuple{"SfxButton", 110.0f, "Sound", "Icons/sound on", "Icons/sound off"}}) {
    UiButton& b = PanelParts::button(frame, name, "button blue", {112, 112});
    at(b.gameObject(), {x, -176}, {112, 112});
    // The "on" picture is only a starting value; ShowPopup picks the right one from the profile.
    UiImage& picture = iconOn(b.gameObject(), on, {70, 70});
    UiText& text = PanelParts::body(frame, std::string(name) + " caption", 26);
    text.setText(label);
    at(text.gameObject(), {x, -256}, {160, 40});
    // The sign of x decides which fields are filled: -110 is the music button, 110 the sound
    // button. Moving both to the same side would send both to one set of fields.
    if (x < 0) {
      popup.MusicButton = &b;
      popup.MusicButtonImage = &picture;
      popup.MusicOnSprite = PanelParts::picture(on);
      popup.MusicOffSprite = PanelParts::picture(off);
    } else {
      popup.SfxButton = &b;
      popup.SfxButtonImage = &picture;
      popup.SfxOnSprite = PanelParts::picture(on);
      popup.SfxOffSprite = PanelParts::picture(off);
    }
  }

  UiButton& back = PanelParts::button(frame, "MusicTrackBackwardButton", "button blue", {72, 72});
  at(back.gameObject(), {-214, -336}, {72, 72});
  iconOn(back.gameObject(), "Icons/arrow left", {40, 40});
  popup.MusicTrackBackwardButton = &back;
  // The empty label is filled by showTrack. The button spans -165 to 165, and each arrow begins
  // 178 from the centre, which leaves a gap of 13.
  UiButton& track = textButton(frame, "MusicTrackButton", "button grey", "", {0, -336}, {330, 72});
  popup.MusicTrackButton = &track;
  popup.labelMusicPlaying = PanelParts::labelOf(track);
  UiButton& forward = PanelParts::button(frame, "MusicTrackForwardButton", "button blue", {72, 72});
  at(forward.gameObject(), {214, -336}, {72, 72});
  iconOn(forward.gameObject(), "Icons/arrow right", {40, 40});
  popup.MusicTrackForwardButton = &forward;

  // The label's small capitals are a fixed size: the button is as wide as the row.
  UiButton& aim = textButton(frame, "AimControlsButton", "button yellow", "", {0, -436}, {460, 86});
  popup.AimControlsButton = &aim;
  popup.AimControlsText = PanelParts::labelOf(aim);
  // These two calls replace the sizes buttonOn derives from the height of 86, about 36 for the
  // font and 21.5 for the shrink limit.
  PanelParts::labelOf(aim)->setFontSize(62);
  PanelParts::labelOf(aim)->setShrinkToFit(0);

  caption(frame, "pieces caption", "Pieces", {-150, -530}, 200);
  UiButton& pieces = textButton(frame, "ZibboSetButton", "button yellow", "New", {96, -530}, {300, 80});
  popup.ZibboSetButton = &pieces;
  popup.ZibboSetText = PanelParts::labelOf(pieces);

  caption(frame, "friends caption", "Friends", {-150, -624}, 200);
  popup.SocialLoginButton = &textButton(frame, "SocialLoginButton", "button blue", "Log in", {96, -624}, {300, 80});
  popup.SocialLogoutButton = &textButton(frame, "SocialLogoutButton", "button grey", "Log out", {96, -624}, {300, 80});

  popup.ContactUsButton =
      &textButton(frame, "ContactUsButton", "button green", "Send us feedback", {0, -730}, {460, 84});

  caption(frame, "level caption", "Level", {-150, -840}, 200);
  UiInputField& field = UiBuilder::InputField(frame, "ResetProgressInputField", "0", {150, 70});
  at(field.gameObject(), {-20, -840}, {150, 70});
  // Four characters allow entries up to 9999; LevelFromText then brings them down to the last
  // level.
  field.setCharacterLimit(4);
  popup.ResetProgressInputField = &field;
  popup.ResetProgressButton = &textButton(frame, "ResetProgressButton", "button red", "Set", {150, -840}, {150, 76});
  return popup;
}

}  // namespace zibbo
