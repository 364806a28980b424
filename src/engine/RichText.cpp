/*
 * Turns label text into runs of one style each, in a single pass from left to right. The parse
 * loop picks out line breaks and tags and hands the rest over one character at a time; the parser
 * gathers these and adds them to the output as a run when the style is about to change, at a break
 * and at the end. Tag state is kept as counters, stacks and plain values, and each run's style is
 * worked out afresh from that state on top of the base style.
 */
#include "engine/RichText.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace zibbo {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view unquote(std::string_view s) {
  // The length check keeps a lone quote, which is both first and last character, from being cut as
  // a pair.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  // ASCII letters only and no locale, so the bytes of UTF-8 text pass through unchanged.
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#FF8000" gives 255, 128, 0 and keeps the preset alpha of 255; nine characters set the alpha
// too. One bad digit rejects the whole value.
std::optional<Color> parseColor(std::string_view v) {
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  if (v.front() != '#') return std::nullopt;
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
    const int hi = hexDigit(v[i + 1]), lo = i + 2 < v.size() ? hexDigit(v[i + 2]) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Color::fromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// A number of units, "px" or "em" (of `em`). Locale-independent.
std::optional<float> parseLength(std::string_view v, float em) {
  float value = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  if (ec != std::errc() || end == v.data()) return std::nullopt;
  // What follows the number is the unit, with spaces allowed between: "1.5em" with an em of 20
  // gives 30, and "12 px" gives 12. An unknown unit fails the whole value.
  const std::string unit = lower(trim(std::string_view(end, static_cast<std::size_t>(v.data() + v.size() - end))));
  if (unit.empty() || unit == "px") return value;
  if (unit == "em") return value * em;
  return std::nullopt;
}

class Parser {
 public:
  Parser(const TextStyle& base, std::vector<TextRun>& out) : base_(base), out_(out) {}

  void character(char c) { pending_ += c; }

  // Text before the break must go out first to keep the order. The break carries the style in
  // force.
  void lineBreak() {
    flush();
    out_.push_back({{}, style(), true});
  }

  // False when the tag is not one of ours or its value does not read.
  bool tag(std::string_view content) {
    content = trim(content);
    if (content.empty()) return false;
    if (content.front() == '/') return close(lower(trim(content.substr(1))));
    const auto eq = content.find('=');
    const std::string name = lower(trim(content.substr(0, eq)));
    if (eq == std::string_view::npos) {
      if (name == "b") return apply([&] { ++bold_; });
      if (name == "u") return apply([&] { ++underline_; });
      return false;
    }
    const std::string_view value = unquote(trim(content.substr(eq + 1)));
    // Lengths in em follow the innermost open size, so a size of 2em inside a size of 20 gives 40.
    const float em = sizes_.empty() ? base_.size : sizes_.back();
    if (name == "color") {
      const auto c = parseColor(value);
      // The value is tested before apply, so a rejected tag changes neither the state nor the
      // gathered text.
      return c && apply([&] { colors_.push_back(*c); });
    }
    if (name == "size") {
      const auto s = parseLength(value, em);
      return s && *s > 0.0f && apply([&] { sizes_.push_back(*s); });
    }
    if (name == "link") return apply([&] { links_.emplace_back(value); });
    if (name == "indent") {
      const auto l = parseLength(value, em);
      return l && *l >= 0.0f && apply([&] { indent_ = *l; });
    }
    if (name == "margin-left") {
      const auto l = parseLength(value, em);
      return l && *l >= 0.0f && apply([&] { margin_ = *l; });
    }
    return false;
  }

  void flush() {
    if (pending_.empty()) return;
    TextStyle s = style();
    // Text is joined to the last run when the style came back unchanged: "a<b></b>b" gives one run
    // "ab". A break is never extended.
    if (!out_.empty() && !out_.back().lineBreak && out_.back().style == s)
      out_.back().text += pending_;
    else
      out_.push_back({std::move(pending_), std::move(s), false});
    // A moved-from string has no promised content, so it is emptied explicitly.
    pending_.clear();
  }

 private:
  template <typename F>
  bool apply(F change) {
    // The gathered text belongs to the old style, so it must leave before the change.
    flush();
    change();
    return true;
  }

  // A closing tag with nothing open is still ours, and simply does nothing.
  bool close(const std::string& name) {
    auto pop = [&](auto& stack) {
      return apply([&] {
        if (!stack.empty()) stack.pop_back();
      });
    };
    // Stopping at zero keeps a stray closing tag from cancelling a later opening one.
    if (name == "b") return apply([&] { bold_ = std::max(0, bold_ - 1); });
    if (name == "u") return apply([&] { underline_ = std::max(0, underline_ - 1); });
    if (name == "color") return pop(colors_);
    if (name == "size") return pop(sizes_);
    if (name == "link") return pop(links_);
    // Indent and margin don't nest: closing an inner one goes back to zero, not to the outer
    // value.
    if (name == "indent") return apply([&] { indent_ = 0; });
    if (name == "margin") return apply([&] { margin_ = 0; });
    return false;
  }

  // Tags can add bold or underline but not remove what the base has. The innermost colour, size
  // and link win, while indent and margin add to those of the base.
  TextStyle style() const {
    TextStyle s = base_;
    s.bold = base_.bold || bold_ > 0;
    s.underline = base_.underline || underline_ > 0;
    if (!colors_.empty()) {
      s.hasColor = true;
      s.color = colors_.back();
    }
    if (!sizes_.empty()) s.size = sizes_.back();
    if (!links_.empty()) s.link = links_.back();
    s.indent = base_.indent + indent_;
    s.marginLeft = base_.marginLeft + margin_;
    return s;
  }

  // Both are references, so the base style and the output must outlive the parser.
  const TextStyle& base_;
  std::vector<TextRun>& out_;
  std::string pending_;
  int bold_ = 0, underline_ = 0;
  std::vector<Color> colors_;
  std::vector<float> sizes_;
  std::vector<std::string> links_;
  float indent_ = 0, margin_ = 0;
};

}  // namespace

std::vector<TextRun> RichText::parse(std::string_view text, const TextStyle& base, bool rich) {
  std::vector<TextRun> out;
  Parser p(base, out);
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      p.lineBreak();
      i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (rich && c == '\\' && i + 1 < n && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
      p.lineBreak();
      // The four typed characters "\r\n" make one break, as the real pair does above. The substr
      // can't throw, since i + 2 is at most n.
      const bool pair = text[i + 1] == 'r' && text.substr(i + 2, 2) == "\\n";
      i += pair ? 4 : 2;
      continue;
    }
    if (rich && c == '<') {
      const std::size_t close = text.find('>', i + 1);
      // When the tag is refused, only the "<" is taken as text and the scan goes on right behind
      // it. In "a < <b>x" the first "<" stays, and the <b> after it still works.
      if (close != std::string_view::npos && p.tag(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    p.character(c);
    ++i;
  }
  p.flush();
  return out;
}

}  // namespace zibbo
