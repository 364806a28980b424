#pragma once
// Timed input for tests and replays, one event a line:
//   t x y down|move|up   the mouse pointer, in window pixels from the top-left corner
//   t key back           the back key
//   t quit               closes the app
// t is in seconds of game time. Blank lines and lines starting with '#' are skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zibbo {

struct ScriptedInput {
  enum class Kind { PointerDown, PointerMove, PointerUp, Back, Quit };
  double time = 0;
  Kind kind = Kind::PointerMove;
  float x = 0, y = 0;
};

class InputScript {
 public:
  // Nothing when a line is malformed; `error` names the line.
  static std::optional<InputScript> parse(std::string_view text, std::string& error);
  static std::optional<InputScript> load(const std::string& path, std::string& error);

  // Events with time up to `now` not yet taken, in order.
  std::vector<ScriptedInput> takeDue(double now);
  bool finished() const { return next_ >= events_.size(); }
  const std::vector<ScriptedInput>& events() const { return events_; }

 private:
  std::vector<ScriptedInput> events_;
  std::size_t next_ = 0;
};

}  // namespace zibbo
