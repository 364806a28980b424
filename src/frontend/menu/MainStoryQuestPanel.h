#pragma once
// The sliding menu's Home page: the story-quest level button, the chapter's picture, the
// unlocking of the other modes one at a time as the quest goes on, and the daily reward.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class DailyReward;
class GameObject;
class MainController;
class RectTransform;
class StoryPlayPopup;
class UiButton;
class UiImage;
class UiText;
class bonusCongrats;

class MainStoryQuestPanel : public Component {
 public:
  static constexpr float kLevelFontSize = 60;
  static constexpr float kComingSoonFontSize = 52;

  void Start() override;
  void OnLevelPlayButton();

  // The page's contents on a page of the pager.
  static MainStoryQuestPanel& Create(RectTransform& page);

  Ref<UiButton> LevelPlayButton;
  Ref<UiText> LevelPlayButtonText;
  Ref<StoryPlayPopup> storyPlayPopup;
  Ref<UiImage> bgImage;
  Ref<MainController> mainController;
  Ref<zibbo::bonusCongrats> bonusCongrats;
  Ref<DailyReward> dailyReward;

 private:
  void unlockNextMode();
};

}  // namespace zibbo
