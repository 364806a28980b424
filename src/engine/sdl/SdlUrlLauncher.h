#pragma once
// Launches a link with the desktop's handler (browser, mail program) through SDL_OpenURL;
// UrlOpener's launcher in window runs.
#include <string>

namespace zibbo {

class SdlUrlLauncher {
 public:
  // False, with a log line, when the system could not open it.
  static bool open(const std::string& url);
};

}  // namespace zibbo
