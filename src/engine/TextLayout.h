#pragma once
// Rich-text runs laid out into lines: words wrap at a width (a word longer than a line breaks
// between characters), lines align left, centre or right, and a point finds the link under
// it. Coordinates are from the top-left of the text box, y down, in the measurer's units.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/RichText.h"
#include "engine/TextMeasurer.h"
#include "engine/Vec.h"

namespace zibbo {

enum class TextAlignment { Left, Center, Right };

struct TextPiece {
  std::string text;
  TextStyle style;
  float x = 0;
  float top = 0;  // the piece's own ascent above the line's baseline
  float width = 0;
  int line = 0;
};

struct TextLine {
  float top = 0;
  float height = 0;
  float baseline = 0;
  float width = 0;  // from the box's left edge to the end of the last piece
};

class TextLayout {
 public:
  // No wrapping when `wrapWidth` is 0 or less.
  static TextLayout build(std::span<const TextRun> runs, TextAlignment alignment, float wrapWidth,
                          const TextMeasurer& measurer);

  const std::vector<TextPiece>& pieces() const { return pieces_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  // The wrap width when wrapping, else the widest line.
  float width() const { return width_; }
  float height() const { return height_; }
  // The link id under the point; empty when there is none.
  std::string_view linkAt(Vec2 point) const;

 private:
  std::vector<TextPiece> pieces_;
  std::vector<TextLine> lines_;
  float width_ = 0, height_ = 0;
};

}  // namespace zibbo
