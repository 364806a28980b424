/*
 * Breaks styled runs into lines and gives each piece of text its place. Builder cuts the runs into
 * words, spaces and breaks, measures them and fills lines from left to right. build then joins
 * neighbours of equal style, trims line ends, measures the joined pieces, stacks the lines
 * downwards and shifts them for the alignment. Until then styles travel as indexes into the runs.
 */
#include "engine/TextLayout.h"

#include <algorithm>

namespace zibbo {

namespace {

// Takes the byte count of a character from its lead byte: 0xC3 gives 2. The result is cut to what
// is left of the string, and a stray continuation byte counts as one, so a caller inside the
// string moves forward without passing its end.
std::size_t utf8Length(std::string_view s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  std::size_t n = 1;
  if (lead >= 0xF0)
    n = 4;
  else if (lead >= 0xE0)
    n = 3;
  else if (lead >= 0xC0)
    n = 2;
  return std::min(n, s.size() - at);
}

// A least distance from the left edge, not a step: a caret already beyond it stays where it is.
float offsetOf(const TextStyle& s) { return s.marginLeft + s.indent; }

enum class Kind { Word, Space, Break };

struct Token {
  Kind kind;
  std::string text;
  int style;  // index into the runs
  float width = 0;
};

// What one line holds while lines are being filled.
struct Placed {
  std::string text;
  int style;
  bool space;
};

struct Line {
  std::vector<Placed> items;
  int breakStyle = -1;  // style of the break that ended an empty line
};

// Good for one run, which moves lines_ out. caret_ and hasWord_ describe the line being filled;
// afterWrap_ tells whether it came from wrapping rather than from a break.
class Builder {
 public:
  Builder(std::span<const TextRun> runs, float wrap, const TextMeasurer& m) : runs_(runs), wrap_(wrap), m_(m) {}

  std::vector<Line> run() {
    tokenize();
    if (tokens_.empty()) return {};
    startLine(tokens_.front().style);
    for (std::size_t i = 0; i < tokens_.size();) {
      const Token& t = tokens_[i];
      if (t.kind == Kind::Break) {
        current_.breakStyle = t.style;
        finishLine();
        // The new line takes its offset from the token after the break, or from the break itself
        // at the end of the text.
        startLine(i + 1 < tokens_.size() ? tokens_[i + 1].style : t.style);
        afterWrap_ = false;
        lastWasBreak_ = true;
        ++i;
        continue;
      }
      lastWasBreak_ = false;
      if (t.kind == Kind::Space) {
        // Spaces that would open a wrapped line are dropped; those after a hard break or at the
        // start of the text stay.
        if (!(afterWrap_ && !hasWord_)) place(t.text, t.style, t.width, true);
        ++i;
        continue;
      }
      // Words that touch across runs wrap together: "foo" in bold followed by plain "bar" is one
      // group.
      std::size_t end = i;
      float groupWidth = 0;
      while (end < tokens_.size() && tokens_[end].kind == Kind::Word) groupWidth += tokens_[end++].width;
      const float x = std::max(caret_, offsetOf(style(t.style)));
      if (wrap_ > 0.0f && x + groupWidth > wrap_) {
        if (hasWord_) {
          // i stays put, so the group is tried again on the new line. hasWord_ is false there,
          // which keeps this from repeating forever.
          softBreak(t.style);
          continue;
        }
        for (std::size_t k = i; k < end; ++k) placeByCharacters(tokens_[k]);
      } else {
        for (std::size_t k = i; k < end; ++k) place(tokens_[k].text, tokens_[k].style, tokens_[k].width, false);
      }
      i = end;
    }
    // A break at the end leaves one more empty line: "a" and a break make two lines.
    if (!current_.items.empty() || lastWasBreak_) finishLine();
    return std::move(lines_);
  }

 private:
  const TextStyle& style(int i) const { return runs_[static_cast<std::size_t>(i)].style; }

  void tokenize() {
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      const TextRun& run = runs_[r];
      const int s = static_cast<int>(r);
      if (run.lineBreak) {
        tokens_.push_back({Kind::Break, {}, s, 0});
        continue;
      }
      const std::string_view text = run.text;
      for (std::size_t i = 0; i < text.size();) {
        const bool space = text[i] == ' ' || text[i] == '\t';
        std::size_t j = i;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t') == space) ++j;
        std::string piece(text.substr(i, j - i));
        // Each tab becomes one space, so the trimming in build, which looks only for spaces,
        // catches it too.
        if (space) std::replace(piece.begin(), piece.end(), '\t', ' ');
        const float w = m_.width(piece, run.style.size, run.style.bold);
        tokens_.push_back({space ? Kind::Space : Kind::Word, std::move(piece), s, w});
        i = j;
      }
    }
  }

  void startLine(int styleIndex) {
    current_ = Line{};
    caret_ = offsetOf(style(styleIndex));
    hasWord_ = false;
  }

  // Leaves current_ moved from; startLine has to follow before anything else is placed.
  void finishLine() { lines_.push_back(std::move(current_)); }

  void softBreak(int nextStyle) {
    finishLine();
    startLine(nextStyle);
    afterWrap_ = true;
  }

  void place(const std::string& text, int s, float width, bool space) {
    caret_ = std::max(caret_, offsetOf(style(s))) + width;
    current_.items.push_back({text, s, space});
    if (!space) hasWord_ = true;
  }

  void placeByCharacters(const Token& t) {
    const TextStyle& s = style(t.style);
    for (std::size_t i = 0; i < t.text.size();) {
      const std::size_t n = utf8Length(t.text, i);
      std::string ch = t.text.substr(i, n);
      const float w = m_.width(ch, s.size, s.bold);
      // Asking for hasWord_ puts at least one character on each line, however narrow. With a wrap
      // of 25 and characters 10 wide, "abcde" becomes "ab", "cd", "e".
      if (hasWord_ && std::max(caret_, offsetOf(s)) + w > wrap_) softBreak(t.style);
      place(ch, t.style, w, false);
      i += n;
    }
  }

  std::span<const TextRun> runs_;
  float wrap_;
  const TextMeasurer& m_;
  std::vector<Token> tokens_;
  std::vector<Line> lines_;
  Line current_;
  float caret_ = 0;
  bool hasWord_ = false;
  bool afterWrap_ = false;
  bool lastWasBreak_ = false;
};

}  // namespace

TextLayout TextLayout::build(std::span<const TextRun> runs, TextAlignment alignment, float wrapWidth,
                             const TextMeasurer& measurer) {
  TextLayout out;
  const std::vector<Line> lines = Builder(runs, wrapWidth, measurer).run();
  auto styleOf = [&](int i) -> const TextStyle& { return runs[static_cast<std::size_t>(i)].style; };

  float top = 0;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    // Words of one style on a line draw as one piece.
    std::vector<TextPiece> pieces;
    for (const Placed& p : line.items) {
      const TextStyle& s = styleOf(p.style);
      if (!pieces.empty() && pieces.back().style == s)
        pieces.back().text += p.text;
      else
        pieces.push_back({p.text, s, 0, 0, 0, static_cast<int>(li)});
    }
    while (!pieces.empty()) {
      std::string& t = pieces.back().text;
      // For a piece of nothing but spaces the search gives npos, and npos + 1 is 0, so all of it
      // is erased. The piece is then dropped and the one before it trimmed.
      t.erase(t.find_last_not_of(' ') + 1);
      if (!t.empty()) break;
      pieces.pop_back();
    }
    TextLine tl;
    tl.top = top;
    float caret = 0;
    for (TextPiece& p : pieces) {
      // Measured again as a whole, since joined text need not be as wide as its words added up,
      // and trimming may have shortened it.
      p.width = measurer.width(p.text, p.style.size, p.style.bold);
      p.x = std::max(caret, offsetOf(p.style));
      caret = p.x + p.width;
      tl.baseline = std::max(tl.baseline, measurer.ascent(p.style.size, p.style.bold));
      tl.height = std::max(tl.height, measurer.lineHeight(p.style.size, p.style.bold));
    }
    if (pieces.empty()) {
      // A line with no pieces still needs a height: it comes from the style of its break, else of
      // its first item, else of the first run.
      const int s = line.breakStyle >= 0 ? line.breakStyle : (line.items.empty() ? 0 : line.items.front().style);
      tl.baseline = measurer.ascent(styleOf(s).size, styleOf(s).bold);
      tl.height = measurer.lineHeight(styleOf(s).size, styleOf(s).bold);
    }
    tl.width = caret;
    tl.baseline += top;
    // Pieces of different size share a baseline: with ascents 12 and 8 on a line at top 0, the
    // smaller piece starts at 4.
    for (TextPiece& p : pieces) p.top = tl.baseline - measurer.ascent(p.style.size, p.style.bold);
    top += tl.height;
    out.lines_.push_back(tl);
    for (TextPiece& p : pieces) out.pieces_.push_back(std::move(p));
  }
  out.height_ = top;
  float widest = 0;
  for (const TextLine& l : out.lines_) widest = std::max(widest, l.width);
  out.width_ = wrapWidth > 0.0f ? wrapWidth : widest;

  for (TextPiece& p : out.pieces_) {
    const TextLine& l = out.lines_[static_cast<std::size_t>(p.line)];
    // Known only once all lines are measured. In a box 100 wide, a line of 60 moves by 20 when
    // centred and by 40 when aligned right.
    const float room = out.width_ - l.width;
    if (alignment == TextAlignment::Center) p.x += room * 0.5f;
    if (alignment == TextAlignment::Right) p.x += room;
  }
  return out;
}

// The hit area is the piece's width by the full line height, edges included. The returned view
// points into this layout and lasts no longer than it.
std::string_view TextLayout::linkAt(Vec2 point) const {
  for (const TextPiece& p : pieces_) {
    if (p.style.link.empty()) continue;
    const TextLine& l = lines_[static_cast<std::size_t>(p.line)];
    if (point.x >= p.x && point.x <= p.x + p.width && point.y >= l.top && point.y <= l.top + l.height)
      return p.style.link;
  }
  return {};
}

}  // namespace zibbo
