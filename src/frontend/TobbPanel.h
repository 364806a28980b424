#pragma once
// The mascot's message panel of the play screen: Tobb, a text and a Continue button. It slides
// in with a text and a callback, and Continue slides it out and then runs the callback.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameObject;
class SlidingPanel;
class SpriteText;

class TobbPanel : public Component {
 public:
  using TobbPanelCallback = std::function<void()>;

  static TobbPanel* ins();
  // Sets the text and the callback and brings the panel in, when a panel exists.
  static void Show(std::string text, TobbPanelCallback callback);

  // The panel in the world's units, centred at `home` under `parent`, drawing from `baseOrder`.
  static TobbPanel& Create(GameObject& parent, Vec3 home, int baseOrder);

  // The Continue button: dismisses the panel, then runs the callback when there is one.
  void OnButtonTobbContinue();

  SpriteText* message() const { return message_.get(); }
  SlidingPanel* panel() const { return panel_.get(); }
  bool hasCallback() const { return static_cast<bool>(showCallback_); }

  void Awake() override;
  void OnDestroy() override;

 private:
  TobbPanelCallback showCallback_;
  Ref<SpriteText> message_;
  Ref<SlidingPanel> panel_;
};

}  // namespace zibbo
