#pragma once
// The tip balloon of the play screen: at the start of a Tutorial round and of a story-quest
// lesson it shows the lesson's one-line title and its hints (an aiming hand, an arrow at the
// danger bar, pulsing goodie buttons); on the goodie lessons it darkens the screen and blocks
// play until the player dismisses it. It lives in the retained-mode UI, which the global input
// block it switches on leaves working, so its own button always dismisses it.
#include <functional>
#include <string>
#include <string_view>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace zibbo {

class GameManager;
class GameObject;
class SpriteAnimator;
class StoryQuest;
class Tutorial;
class UiImage;
class UiText;

class TutorialMessage : public Component {
 public:
  using VoidCallback = std::function<void()>;
  static constexpr std::string_view TOOLTIP_EXIT = "tooltip_exit";
  static constexpr float kDarkAlpha = 0.76862746f;  // 196/255
  static constexpr int kPulses = 3;
  static constexpr float kPulseSeconds = 2.0f;
  // How long the balloon takes to close.
  static constexpr float kCloseSeconds = 0.18f;

  // Run when the balloon is dismissed, or at once when there is nothing to show.
  static VoidCallback onDismissed;

  // The tip panel inside a retained-mode UI parent, with its hints on the play screen and the
  // pulses on the goodie bar's buttons; the controller's panel is set to it.
  static TutorialMessage& Create(GameObject& uiParent, GameManager& gameManager);

  void ShowTutorialMessagePanel(Tutorial* tutorial);
  void ShowTutorialMessagePanel(StoryQuest* storyQuest);
  void setMessageTitle(const std::string& title);
  void turnOnAnimations(bool on, const Tutorial* tutorial);
  void turnOnAnimations(bool on, const StoryQuest* storyQuest);
  void blockInputAndMakeScreenDarkStoryQuest(const StoryQuest* storyQuest);
  void hideTutorialMessagePanel();
  void OnDismissClicked();
  // The balloon is up and not already closing.
  bool showing() const;
  Routine setTriggerXTimesEveryXSeconds(Ref<SpriteAnimator> animator, std::string trigger, int loops,
                                        float secondsToWait);
  Routine unblockInputRoutine();

  bool blockingInput = false;

  Ref<GameObject> tutorialMessagePanel;
  Ref<UiText> tutorialMessageTitle;
  Ref<GameObject> aimTutorialAnimation, dangerBarArrowAnimation;
  Ref<SpriteAnimator> tooltipAnimator;
  Ref<UiImage> overlayImage;
  Ref<SpriteAnimator> stoneGoodieAnimator, rowBuilderGoodieAnimator, wildCardGoodieAnimator,
      emptyDangerBarGoodieAnimator, pushViceUpGoodieAnimator;
  Ref<GameManager> gameManager;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void pulse(const Ref<SpriteAnimator>& animator);
  void closeBalloon();
  void moveHints();

  Subscription tooltipTriggers_;
  TweenId closing_ = 0;
};

}  // namespace zibbo
