#pragma once
// Opens links for the player: http, https and mailto only; store links become their web
// pages. In a window run the SDL backend launches them; headless they are only logged. Every
// accepted link is kept in opened(), so tests can see what the game asked for.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zibbo {

class UrlOpener {
 public:
  using Launcher = std::function<bool(const std::string& url)>;

  // The link that would be opened: trimmed, a store link mapped to its https page; nothing
  // for any other scheme, an empty address or control characters.
  static std::optional<std::string> resolve(std::string_view url);

  // The window run's launcher; without one, links are logged only.
  void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
  bool headless() const { return !launcher_; }

  // True when the link was accepted (and, with a launcher, launched); refusals are logged.
  bool openURL(std::string_view url);

  const std::vector<std::string>& opened() const { return opened_; }
  void clearOpened() { opened_.clear(); }

 private:
  Launcher launcher_;
  std::vector<std::string> opened_;
};

}  // namespace zibbo
