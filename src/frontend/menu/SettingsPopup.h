#pragma once
// The sliding menu's settings: music and sound, the music track, the aiming scheme, the piece
// set, the social login, the feedback form and the story-quest level. Every control writes
// through the profile or the audio operations; the popup keeps nothing of its own.
#include <memory>
#include <string>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Sprite.h"

namespace zibbo {

class GameObject;
class TextRenderer;
class UiButton;
class UiImage;
class UiInputField;

class SettingsPopup : public Component {
 public:
  static constexpr const char* kObjectName = "settings popup";

  // The aiming label of a scheme: rich text, empty for a value outside the two.
  static std::string AimControlsLabel(Controls controls);
  // The level the level control sets for a text: its integer, within the quest's levels; 0
  // for a text that is no integer.
  static std::int32_t LevelFromText(const std::string& text);

  void ShowPopup();
  void DismissPopup();
  void ToggleMusic();
  void ToggleSfx();
  void NextTrack();
  void PreviousTrack();
  void onButtonControls();
  void OnButtonZibboSet();
  void onSocialLoginClick();
  void onSocialLogoutClick();
  void OnContactUsButton();
  void OnResetProgressButton();
  void updateSocialButtons();

  void Awake() override;

  // The popup laid out under a UI parent, hidden, every field set.
  static SettingsPopup& Create(GameObject& uiParent);

  Ref<GameObject> PopupContainer;
  Ref<UiButton> DismissButton, ContactUsButton, MusicButton, SfxButton, MusicTrackForwardButton,
      MusicTrackBackwardButton, MusicTrackButton, AimControlsButton, SocialLoginButton, SocialLogoutButton,
      ResetProgressButton, ZibboSetButton;
  Ref<UiImage> MusicButtonImage, SfxButtonImage;
  std::shared_ptr<const Sprite> MusicOnSprite, MusicOffSprite, SfxOnSprite, SfxOffSprite;
  Ref<TextRenderer> labelMusicPlaying, AimControlsText, ZibboSetText;
  Ref<UiInputField> ResetProgressInputField;

 private:
  void showMusic();
  void showSfx();
  void showTrack();
  void showAimControls();
  void showZibboSet();
};

}  // namespace zibbo
