/*
 * Parses a small tag language into runs of text that share one style. A table pairs each input
 * with the runs expected; both sides are turned into strings by the describe functions and
 * compared as lists, so a failure prints readable runs. The base style has size 10, which is also
 * the default in the expectations, so a run shows a size only when it differs. A second test
 * checks that a label's own style survives stray closing tags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RichText.h"

namespace zibbo {
namespace {

// A run written compactly: text, then the style letters b (bold), u (underline), and the
// colour, size, link, indent and margin when they differ from the base.
struct Expect {
  std::string text;
  std::string flags = "";
  std::string color = "";  // "#RRGGBBAA" when set
  // Must equal the base size set in the parsing test, and the 10 that describe leaves out.
  float size = 10;
  std::string link = "";
  float indent = 0, margin = 0;
};

std::string hex(Color c) {
  // Adding 0.5 before the cast rounds to the nearest byte, since the cast cuts off the fraction.
  // Thus 0.5 becomes 128, written 80.
  auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  // One hash sign, eight digits and the closing zero.
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

std::string describe(const TextRun& r) {
  // A break ends here, so its style is not compared; flags on a break in the table are for the
  // reader only.
  if (r.lineBreak) return "<break>";
  std::string s = "\"" + r.text + "\"";
  if (r.style.bold) s += " b";
  if (r.style.underline) s += " u";
  if (r.style.hasColor) s += " " + hex(r.style.color);
  if (r.style.size != 10) s += " size=" + std::to_string(r.style.size);
  if (!r.style.link.empty()) s += " link=" + r.style.link;
  if (r.style.indent != 0) s += " indent=" + std::to_string(r.style.indent);
  if (r.style.marginLeft != 0) s += " margin=" + std::to_string(r.style.marginLeft);
  return s;
}

// Fills a real run and reuses the other describe, so both sides share one format. The colour is
// added as text, which saves reading hex back into floats.
std::string describe(const Expect& e) {
  TextRun r;
  r.lineBreak = e.text == "<break>";
  r.text = e.text;
  r.style.bold = e.flags.find('b') != std::string::npos;
  r.style.underline = e.flags.find('u') != std::string::npos;
  r.style.size = e.size;
  r.style.link = e.link;
  r.style.indent = e.indent;
  r.style.marginLeft = e.margin;
  std::string s = describe(r);
  if (!e.color.empty() && !r.lineBreak) s += " " + e.color;
  return s;
}

struct ParseCase {
  std::string input;
  // False turns off tags and escapes; only real line breaks still split the text.
  bool rich;
  std::vector<Expect> runs;
};

// An em is measured against the size in force: 0.5em inside size 20 gives 10, and an indent of 3em
// at the base size gives 30, while px values are taken as they are. An unreadable opening tag
// stays as text, but a known closing tag with nothing to close vanishes, so the </color> after
// <color=red> is gone while </i> remains. A carriage return followed by a newline makes one break,
// not two.
const ParseCase kCases[] = {
    {"plain", true, {{"plain"}}},
    {"", true, {}},
    {"a <b>bold</b> c", true, {{"a "}, {"bold", "b"}, {" c"}}},
    {"<u>under <b>both</b></u>", true, {{"under ", "u"}, {"both", "bu"}}},
    {"<color=#FF0000>red <color=#00FF0080>green</color> red</color>",
     true,
     {{"red ", "", "#FF0000FF"}, {"green", "", "#00FF0080"}, {" red", "", "#FF0000FF"}}},
    {"<size=20>big <size=0.5em>half</size></size>", true, {{"big ", "", "", 20}, {"half", "", "", 10}}},
    {"see <link=\"terms\">the terms</link>.", true, {{"see "}, {"the terms", "", "", 10, "terms"}, {"."}}},
    {"<link=faq>bare</link>", true, {{"bare", "", "", 10, "faq"}}},
    {"\u2022<indent=3em >item</indent> next", true, {{"\u2022"}, {"item", "", "", 10, "", 30}, {" next"}}},
    {"<margin-left=1em>in</margin>out", true, {{"in", "", "", 10, "", 0, 10}, {"out"}}},
    {"<margin-left=12px>in", true, {{"in", "", "", 10, "", 0, 12}}},
    // Unknown tags, values that do not read and stray brackets are shown as typed.
    {"<i>x</i> <color=red>y</color>", true, {{"<i>x</i> <color=red>y"}}},
    {"<size=-2>a <indent=3pt>b <color=#12345>c", true, {{"<size=-2>a <indent=3pt>b <color=#12345>c"}}},
    {"1 < 2 <b>and</b> 3 > 2 <", true, {{"1 < 2 "}, {"and", "b"}, {" 3 > 2 <"}}},
    {"<<b>x", true, {{"<"}, {"x", "b"}}},
    {"</b>closing nothing", true, {{"closing nothing"}}},
    {"<B>upper</B>", true, {{"upper", "b"}}},
    // Line breaks: the characters always, the escapes in rich text only.
    {"one\ntwo\rthree\r\nfour", true, {{"one"}, {"<break>"}, {"two"}, {"<break>"}, {"three"}, {"<break>"}, {"four"}}},
    {"a\\nb\\r\\nc", true, {{"a"}, {"<break>"}, {"b"}, {"<break>"}, {"c"}}},
    {"<b>a\nb</b>", true, {{"a", "b"}, {"<break>", "b"}, {"b", "b"}}},
    // Rich text off: everything literal but real line breaks.
    {"<b>Bob</b>\\n<color=#FF0000>x", false, {{"<b>Bob</b>\\n<color=#FF0000>x"}}},
    {"a\nb", false, {{"a"}, {"<break>"}, {"b"}}},
};

TEST(RichText, ParsesTheSubsetAndLeavesTheRestAsTyped) {
  TextStyle base;
  base.size = 10;
  for (const ParseCase& c : kCases) {
    const std::vector<TextRun> runs = RichText::parse(c.input, base, c.rich);
    // Lists of strings also reveal a wrong number of runs, without indexing past the shorter list.
    std::vector<std::string> got, want;
    for (const TextRun& r : runs) got.push_back(describe(r));
    for (const Expect& e : c.runs) want.push_back(describe(e));
    EXPECT_EQ(got, want) << "input: " << c.input;
  }
}

TEST(RichText, BaseStyleCarriesThrough) {
  TextStyle base;
  base.size = 8;
  base.bold = true;
  const auto runs = RichText::parse("a</b>b", base);
  // The stray tag is removed and the text on both sides joins into one run, because the style did
  // not change.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "ab");
  EXPECT_TRUE(runs[0].style.bold);  // a closing tag cannot take away the label's own bold
  EXPECT_FLOAT_EQ(runs[0].style.size, 8);
  EXPECT_FALSE(runs[0].style.hasColor);
}

}  // namespace
}  // namespace zibbo
