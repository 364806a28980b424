/*
 * Turns text lines such as "0.5 100 200 down" into events in time order and hands them out as the
 * clock reaches them. load reads a file and passes it to parse, which stops at the first bad line,
 * puts its number in the error and returns no script. takeDue then moves next_ forward, so each
 * event is given once.
 */
#include "engine/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zibbo {

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
  InputScript script;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so errors give the line's place in the
    // file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line);
    // Reads "." as the decimal point whatever the global locale.
    words.imbue(std::locale::classic());
    ScriptedInput e;
    std::string a, b, c, extra;
    if (!(words >> e.time) || e.time < 0) {
      error = "input line " + std::to_string(number) + ": needs a time";
      return std::nullopt;
    }
    words >> a;
    if (a == "quit") {
      e.kind = ScriptedInput::Kind::Quit;
    } else if (a == "key") {
      words >> b;
      if (b != "back") {
        error = "input line " + std::to_string(number) + ": unknown key " + b;
        return std::nullopt;
      }
      e.kind = ScriptedInput::Kind::Back;
    } else {
      words >> b >> c;
      // The first word may be quit or key, so x and y are taken as words and turned into numbers
      // only here.
      std::istringstream nums(a + " " + b);
      nums.imbue(std::locale::classic());
      if (!(nums >> e.x >> e.y)) {
        error = "input line " + std::to_string(number) + ": needs x y and down|move|up";
        return std::nullopt;
      }
      if (c == "down")
        e.kind = ScriptedInput::Kind::PointerDown;
      else if (c == "move")
        e.kind = ScriptedInput::Kind::PointerMove;
      else if (c == "up")
        e.kind = ScriptedInput::Kind::PointerUp;
      else {
        error = "input line " + std::to_string(number) + ": needs down, move or up";
        return std::nullopt;
      }
    }
    if (words >> extra) {
      error = "input line " + std::to_string(number) + ": unexpected " + extra;
      return std::nullopt;
    }
    script.events_.push_back(e);
  }
  // Stable, so events with the same time keep their order in the text: a down stays before its up.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptedInput& x, const ScriptedInput& y) { return x.time < y.time; });
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read input file " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parse(ss.str(), error);
}

std::vector<ScriptedInput> InputScript::takeDue(double now) {
  // The events are sorted, so the first one not yet due ends the search.
  std::vector<ScriptedInput> out;
  // A small tolerance so that "0.5" is due at the frame whose summed time is 0.4999999.
  while (next_ < events_.size() && events_[next_].time <= now + 1e-6) out.push_back(events_[next_++]);
  return out;
}

}  // namespace zibbo
