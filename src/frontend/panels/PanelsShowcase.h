#pragma once
// The message panels and the decorative effects at work in the demo scene, until the title
// screen places them: a scrolling starry sky with two turning fogs, Tobb on a panel, pulsing
// and wiggling pieces, and a "Prompts" page that opens the rate-us prompt, the
// cross-promotion prompt, messages and offers, with the UI Tobb, a breathing button and a
// cycling hint.
namespace zibbo {

class GameObject;
class RectTransform;
class Scene;

class PanelsShowcase {
 public:
  // The sky tiles (the title screen's and a fainter far layer) and the fogs, behind everything.
  static void sky(Scene& scene);
  // Tobb, tappable, under `parent` at a local position and scale, drawing over it.
  static void mascot(GameObject& parent, float x, float y, float scale);
  // One piece of each row of the shelf pulses, one wiggles.
  static void pulsingPieces(GameObject& shelf);
  // The page of a pager with the prompts' buttons.
  static void promptsPage(RectTransform& page);
  // The message panel and the cross-promotion prompt, hidden, over everything else of the UI.
  static void panels(GameObject& uiParent);
};

}  // namespace zibbo
