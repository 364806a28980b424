#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/FixedAdvanceMeasurer.h"
#include "engine/FrameRenderer.h"
#include "engine/RecordingRenderBackend.h"
#include "engine/TextLayout.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"

namespace zibbo {
namespace {

// Size 10 with the fixed measurer: 5 units a character, lines 12 high, baseline 8 down.
const FixedAdvanceMeasurer kMeasurer;

TextLayout layout(const std::string& text, float wrap, TextAlignment align = TextAlignment::Left) {
  TextStyle base;
  base.size = 10;
  return TextLayout::build(RichText::parse(text, base), align, wrap, kMeasurer);
}

// Each line's text, pieces joined with "|".
std::vector<std::string> lineTexts(const TextLayout& l) {
  std::vector<std::string> out(l.lines().size());
  for (const TextPiece& p : l.pieces()) {
    std::string& s = out[static_cast<std::size_t>(p.line)];
    if (!s.empty()) s += "|";
    s += p.text;
  }
  return out;
}

struct WrapCase {
  std::string text;
  float wrap;
  std::vector<std::string> lines;
};

const WrapCase kWraps[] = {
    {"the quick brown fox", 0, {"the quick brown fox"}},
    {"the quick brown fox", 45, {"the quick", "brown fox"}},  // a line may fill the width exactly
    {"the quick brown fox", 44, {"the", "quick", "brown", "fox"}},
    {"aaaaaaaaaaaaaaaaaaaaaaaaa", 50, {"aaaaaaaaaa", "aaaaaaaaaa", "aaaaa"}},  // a word longer than a line
    {"ab <b>cd</b>ef gh", 30, {"ab", "cd|ef", "gh"}},                          // a word across styles stays whole
    {"one\n\ntwo ", 0, {"one", "", "two"}},                                    // empty lines; trailing spaces go
    {"end\n", 0, {"end", ""}},
    {"", 0, {}},
    {"\u00e9t\u00e9 \u00e9t\u00e9", 20, {"\u00e9t\u00e9", "\u00e9t\u00e9"}},  // characters, not bytes
};

TEST(TextLayout, WrapsWordsAndBreaksLines) {
  for (const WrapCase& c : kWraps) EXPECT_EQ(lineTexts(layout(c.text, c.wrap)), c.lines) << c.text;
}

TEST(TextLayout, LinesStackAndAlign) {
  const TextLayout left = layout("abcd\nab", 0);
  ASSERT_EQ(left.lines().size(), 2u);
  EXPECT_FLOAT_EQ(left.width(), 20);
  EXPECT_FLOAT_EQ(left.height(), 24);
  EXPECT_FLOAT_EQ(left.lines()[1].top, 12);
  EXPECT_FLOAT_EQ(left.lines()[1].baseline, 20);
  EXPECT_FLOAT_EQ(left.pieces()[1].x, 0);
  EXPECT_FLOAT_EQ(layout("abcd\nab", 0, TextAlignment::Center).pieces()[1].x, 5);
  EXPECT_FLOAT_EQ(layout("abcd\nab", 0, TextAlignment::Right).pieces()[1].x, 10);
  // With a wrap width, lines align within it.
  const TextLayout wrapped = layout("ab", 100, TextAlignment::Right);
  EXPECT_FLOAT_EQ(wrapped.width(), 100);
  EXPECT_FLOAT_EQ(wrapped.pieces()[0].x, 90);
}

TEST(TextLayout, MixedSizesShareTheBaseline) {
  const TextLayout l = layout("a<size=20>B</size>c", 0);
  ASSERT_EQ(l.pieces().size(), 3u);
  EXPECT_FLOAT_EQ(l.lines()[0].height, 24);
  EXPECT_FLOAT_EQ(l.lines()[0].baseline, 16);
  EXPECT_FLOAT_EQ(l.pieces()[0].top, 8);
  EXPECT_FLOAT_EQ(l.pieces()[1].top, 0);
  EXPECT_FLOAT_EQ(l.pieces()[1].x, 5);
  EXPECT_FLOAT_EQ(l.pieces()[2].x, 15);
}

TEST(TextLayout, IndentAndMarginHoldForWrappedLines) {
  const TextLayout l = layout("-<indent=2em>aa bb cc</indent>\ndd", 45);
  EXPECT_EQ(lineTexts(l), (std::vector<std::string>{"-|aa bb", "cc", "dd"}));
  EXPECT_FLOAT_EQ(l.pieces()[1].x, 20);  // the caret jumps to the indent
  EXPECT_FLOAT_EQ(l.pieces()[2].x, 20);  // and a wrapped line starts there
  EXPECT_FLOAT_EQ(l.pieces()[3].x, 0);   // after the tag is closed, no more
  const TextLayout m = layout("<margin-left=10px>aa bb</margin>", 30);
  EXPECT_EQ(lineTexts(m), (std::vector<std::string>{"aa", "bb"}));
  EXPECT_FLOAT_EQ(m.pieces()[1].x, 10);
}

TEST(TextLayout, PointsFindTheLinkUnderThem) {
  // "see " 0..20, "terms" 20..45 on line 0; "and " then "faq" 20..35 on line 1 (y 12..24).
  const TextLayout l = layout("see <link=\"terms\">terms</link>\nand <link=faq>faq</link>", 0);
  EXPECT_EQ(l.linkAt({25, 6}), "terms");
  EXPECT_EQ(l.linkAt({44, 1}), "terms");
  EXPECT_EQ(l.linkAt({30, 18}), "faq");
  EXPECT_EQ(l.linkAt({10, 6}), "");   // plain text between links
  EXPECT_EQ(l.linkAt({40, 18}), "");  // past the end of the second link
  EXPECT_EQ(l.linkAt({25, 30}), "");  // below the text
}

TEST(TextLayout, LabelFindsLinksThroughTheCamera) {
  World world;
  GameObject& cam = world.CreateObject("Main Camera");
  cam.transform().setLocalPosition({0, 0, 10});
  cam.AddComponent<Camera>().setOrthographicSize(4.8f);  // 100 pixels a unit
  GameObject& o = world.CreateObject("terms");
  o.transform().setLocalPosition({-1, 1, 0});
  auto& label = o.AddComponent<TextRenderer>("Read <link=\"https://zibbo.example/terms\">terms</link> now");
  label.setFontSize(0.2f);
  label.setAlignment(TextAlignment::Left);
  label.setVerticalAlignment(VerticalAlignment::Top);
  EXPECT_EQ(label.FindLink({200, 570}), "");  // nothing drawn yet
  RecordingRenderBackend backend;
  FrameRenderer frames;
  frames.render(world, backend);
  // The label's box starts at screen (170, 580) and runs down; "terms" is 0.5..1.0 units in.
  EXPECT_EQ(label.FindLink({170 + 75, 570}), "https://zibbo.example/terms");
  EXPECT_EQ(label.FindLink({170 + 25, 570}), "");
  EXPECT_EQ(label.FindLink({170 + 75, 590}), "");  // above the box
  // Rotated with its object, the link turns too.
  o.transform().setLocalRotation(90);
  frames.render(world, backend);
  EXPECT_EQ(label.FindLink({170 + 10, 580 + 75}), "https://zibbo.example/terms");
  // Rich text off: the tags are text and there is no link.
  label.setRichText(false);
  frames.render(world, backend);
  EXPECT_EQ(label.FindLink({170 + 10, 580 + 75}), "");
}

}  // namespace
}  // namespace zibbo
