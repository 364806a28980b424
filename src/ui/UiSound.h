#pragma once
// The click sound of the UI kit's controls. The UI kit knows no audio; the front end hooks the
// audio manager's button click in here.
#include <functional>

namespace zibbo {

class UiSound {
 public:
  static void setClickHook(std::function<void()> hook);
  // Plays the click through the hook, when one is set.
  static void playClick();
};

}  // namespace zibbo
