#pragma once
// The name entry of a new high score on the play screen: a panel with the name as typed, an
// on-screen keyboard of KeyEntry keys (A-Z, 0-9, SPACE, BACK) and a confirm button. The play
// screen's end of game opens it, reads the name and closes it through the static operations.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec.h"

namespace zibbo {

class GameObject;
class SlidingPanel;
class TextRenderer;

class HighscoreEntryManager : public Component {
 public:
  static constexpr std::string_view kDefaultName = "Zibbo";
  static constexpr std::size_t kMaxNameLength = 10;
  static constexpr const char* kNameObject = "highscore name";
  static constexpr const char* kPanelName = "highscore entry panel";
  static constexpr const char* kConfirmButtonName = "button confirm";

  static HighscoreEntryManager* ins();

  static bool IsShowing();
  // Brings the panel in; the name shown stays until the first key.
  static void ShowHighscoreEntry();
  static void Dismiss();
  // The name as typed once a key was pressed since the panel was shown, else "Zibbo".
  static std::string GetLastEnteredName();
  // "BACK" takes the last character off, "SPACE" adds a space, anything else is added as it
  // comes, up to ten characters. The first key of a showing clears the name.
  static void OnKeySelected(std::string_view val);

  // The panel under `parent` at `home`, drawing from `baseOrder`; the confirm button runs
  // `onConfirm`.
  static HighscoreEntryManager& Create(GameObject& parent, Vec3 home, int baseOrder, std::function<void()> onConfirm);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool nameEntered = false;
  Ref<TextRenderer> highscoreName;
  bool showing = false;
  Ref<SlidingPanel> panelHighscoreEntry;

 private:
  void keySelected(std::string_view val);
};

}  // namespace zibbo
