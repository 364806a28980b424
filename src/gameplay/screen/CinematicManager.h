#pragma once
// The scene "Cinematics", loaded over the play screen to tell one chapter of the story: a
// comic page that the first tap closes, or a film with sound, taps that skip to the next shot,
// sound buttons and an exit button that asks first. The caller sets the three statics before
// loading it; the scene calls `callback` once when the chapter ends and removes itself.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Sprite.h"
#include "engine/VideoClip.h"

namespace zibbo {

class FilmScreen;
class GameObject;
class UiButton;
class UiImage;
class SpriteText;
class VideoPlayer;

class CinematicManager : public Component {
 public:
  using CinematicMode = zibbo::CinematicMode;
  using VoidCallback = std::function<void()>;
  static constexpr std::string_view kSceneName = "Cinematics";
  static constexpr int kChapters = 14;
  // The picture opacity of a film paused by the exit prompt.
  static constexpr float kPromptAlpha = 0.5f;

  static VoidCallback callback;
  static std::int32_t index;
  static CinematicMode Mode;

  // The comic pages' words over a comic picture: its title and its three captions.
  struct ComicWords {
    Ref<SpriteText> title;
    std::array<Ref<SpriteText>, 3> captions;
  };

  Ref<UiImage> cinematic1, cinematic2;
  std::array<ComicWords, 2> comicWords;
  Ref<VideoPlayer> cinematicVideoPlayer;
  Ref<GameObject> cinematicVideoPlayerParent;
  // The films by chapter, as resource paths (empty: none); each is built when its chapter shows.
  std::vector<std::string> videoClips;
  Ref<FilmScreen> rawImage;
  Ref<GameObject> screenImage;
  Ref<GameObject> exitVideoPromt;
  Ref<UiButton> exitVideoPromtExitButton, exitVideoPromtDismissButton;
  // The film's own exit button, which opens the prompt.
  Ref<UiButton> exitButton;
  std::vector<Ref<UiButton>> AudioButtons;
  std::vector<Ref<UiImage>> AudioButtonImages;
  std::shared_ptr<const Sprite> AudioOnSprite, AudioOffSprite;
  bool audioEnabled = false;
  bool toggleMusicOnDismiss = false;
  std::array<std::vector<int>, kChapters> skipFramesByIndex;

  CinematicManager();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void SetMovie();
  void enableVideoAudio(bool enable);
  void VideoPrepareCompleted(VideoPlayer& player);
  void VideoError(VideoPlayer& player, const std::string& message);
  void EndReached(VideoPlayer& player);
  void RemoveCinematics();
  void OnAudioButtonClicked();
  void OnExitButtonClicked();
  void OnExitVideoButtonClicked();
  void OnExitVideoPromtDismissButtonClicked();

  // The picture name of a comic page chapter.
  static std::string comicName(std::int32_t chapter);
  bool removed() const { return removed_; }

 private:
  bool isFilmButton(const GameObject* object) const;
  void showComic(UiImage& image, const std::string& name);

  std::vector<Subscription> subscriptions_;
  std::shared_ptr<const VideoClip> clip_;
  bool removed_ = false;
};

}  // namespace zibbo
