#pragma once
// The rich-text subset of labels: <b>, <u>, <color=#RRGGBB[AA]>, <size=N>, <link="id">,
// <indent=N>, <margin-left=N> with their closing tags (</margin> ends a margin), and line
// breaks at "\n" and "\r" (the characters, and in rich text also the two-character escapes).
// Lengths are in the label's units, or "em" of the size in force. A tag outside the subset,
// or with a value that does not read, stays in the text as typed; so does every tag when rich
// text is off, for text that comes from outside.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec.h"

namespace zibbo {

struct TextStyle {
  float size = 0;
  bool bold = false;
  bool underline = false;
  bool hasColor = false;  // else the label's colour
  Color color;
  std::string link;
  float indent = 0;
  float marginLeft = 0;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
  bool lineBreak = false;  // a break carries no text
  bool operator==(const TextRun&) const = default;
};

class RichText {
 public:
  // Runs of text in one style, in order; `base` is the label's own style.
  static std::vector<TextRun> parse(std::string_view text, const TextStyle& base, bool rich = true);
};

}  // namespace zibbo
