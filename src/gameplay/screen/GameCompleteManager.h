#pragma once
// The end of a round: the steps the play screen runs when a round ends, the end-of-game
// panel with the score and Retry, the escape and the way back to the menus. The score
// overview, the daily game's rounds and the continue offer come with the end-of-game screen.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameManager;
class GameObject;
class TextRenderer;

class GameCompleteManager : public Component {
 public:
  static GameCompleteManager* ins() { return ins_.get(); }

  // The end of a round before and after the interstitial; `resumed` when a resumed game's
  // round had already ended.
  static void OnGameEndedStep1NoGUI(GameManager* gameManager);
  static void OnGameEndedStep2GUI(GameManager* gameManager, bool resumed);
  // The end-of-game panels close and the pointer press is forgotten.
  static void Dismiss();
  // The back key on the end-of-game screen.
  static void OnEscape();
  // Quit from the pause panel: the round counts as lost and the menus are loaded.
  static void OnQuitFromPauseMenu(GameManager* gameManager);
  static void ReturnToMenus();

  // The panel's buttons: Retry, a new run of the same game; Continue, after a won round, the
  // next round a little harder.
  void OnRetry();
  void OnContinue();

  void Awake() override;
  void Start() override;

  Ref<GameManager> gameManager;
  // Set by the layout: the panel, its title and its score line.
  Ref<GameObject> panel;
  Ref<TextRenderer> labelTitle;
  Ref<TextRenderer> labelScore;

 private:
  static Ref<GameCompleteManager> ins_;
};

}  // namespace zibbo
