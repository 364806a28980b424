// The database's paths, keys, value rules, snapshots and references.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/DataSnapshot.h"
#include "services/DatabasePath.h"
#include "services/DatabaseReference.h"
#include "services/DatabaseTree.h"

namespace zibbo {
namespace {

using nlohmann::json;

// Each text is parsed and its steps compared in order. Leading, trailing and doubled slashes yield
// no step, so "" and "/" both give the root with an empty list, while spaces and non-ASCII letters
// are kept inside a step.
TEST(DatabasePath, ParsesStepsAndSkipsEmptyOnes) {
  const struct {
    const char* text;
    std::vector<std::string> steps;
  } cases[] = {
      {"", {}},
      {"/", {}},
      {"users", {"users"}},
      {"/GOTDScores//20240105/", {"GOTDScores", "20240105"}},
      {"goodiesToGrant/AbC123-_x", {"goodiesToGrant", "AbC123-_x"}},
      {"users/name with spaces/é", {"users", "name with spaces", "é"}},
  };
  for (const auto& c : cases) {
    const auto path = DatabasePath::parse(c.text);
    // A fatal check, because the next line dereferences the optional.
    ASSERT_TRUE(path) << c.text;
    EXPECT_EQ(path->segments(), c.steps) << c.text;
  }
  // The text is rebuilt from the kept steps, so different spellings of one path compare equal as
  // text.
  EXPECT_EQ(DatabasePath::parse("/a//b/")->text(), "a/b");
  EXPECT_EQ(DatabasePath::parse("a/b")->key(), "b");
  // The root has no last step to name it, so its key is the empty string.
  EXPECT_EQ(DatabasePath().key(), "");
}

TEST(DatabasePath, RefusesBadKeys) {
  // One byte past the longest key; the last check of this test shows that exactly kMaxKeyBytes
  // still passes.
  const std::string longKey(DatabasePath::kMaxKeyBytes + 1, 'k');
  std::string deep;
  // The <= makes the loop run kMaxDepth + 1 times, one step too deep. The trailing slash adds no
  // step of its own.
  for (std::size_t i = 0; i <= DatabasePath::kMaxDepth; ++i) deep += "d/";
  // Besides forbidden punctuation, the list holds control characters (tab and DEL), bytes that are
  // not UTF-8, a key that is too long and a path that is too deep. A refusal has to give its
  // reason through the second argument.
  for (const std::string& bad :
       std::vector<std::string>{"users/a.b", "users/a#b", "users/$x", "users/[0]", "users/a]", "users/tab\there",
                                "users/\x7f", "users/\xff\xfe", "users/" + longKey, deep}) {
    std::string why;
    EXPECT_FALSE(DatabasePath::parse(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
  // isValidKey judges a single step, so a slash or an empty text fails here, although parse would
  // split the one and skip the other.
  EXPECT_FALSE(DatabasePath::isValidKey("a/b"));
  EXPECT_FALSE(DatabasePath::isValidKey(""));
  EXPECT_TRUE(DatabasePath::isValidKey(std::string(DatabasePath::kMaxKeyBytes, 'k')));
}

TEST(DatabasePath, ContainsAndOverlaps) {
  // Dereferences without a check, so it may only be given texts that parse.
  const auto p = [](const char* t) { return *DatabasePath::parse(t); };
  EXPECT_TRUE(p("a").contains(p("a/b")));
  EXPECT_TRUE(p("a/b").contains(p("a/b")));
  // The root is a prefix of any path.
  EXPECT_TRUE(p("").contains(p("a")));
  EXPECT_FALSE(p("a/b").contains(p("a")));
  EXPECT_FALSE(p("a/b").contains(p("a/bc")));  // a step, not a text prefix
  // Overlap holds when either path contains the other; here it is the second that contains the
  // first. Siblings such as a/b and a/c share only a parent and do not overlap.
  EXPECT_TRUE(p("a/b").overlaps(p("a")));
  EXPECT_FALSE(p("a/b").overlaps(p("a/c")));
}

// Nulls and empty containers vanish from the inside out: in {"a":null,"b":{"c":{}}} c becomes
// null, which empties b, which empties the whole value. Arrays turn into objects keyed by index,
// without their null entries.
TEST(DatabaseTree, NormalizeKeepsWhatTheDatabaseCanHold) {
  const struct {
    const char* in;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {R"("text")", R"("text")"},
      {"12", "12"},
      {"1.5", "1.5"},
      {"true", "true"},
      {"null", "null"},
      {"{}", "null"},
      {"[]", "null"},
      {R"({"a":null,"b":{"c":{}}})", "null"},
      {R"({"a":1,"b":null})", R"({"a":1})"},
      {R"(["x",null,"z"])", R"({"0":"x","2":"z"})"},
      {R"({"Date":"20240105","SocialID":"s1","Name":"Ann","Score":1200})",
       R"({"Date":"20240105","Name":"Ann","Score":1200,"SocialID":"s1"})"},
      {R"({"a.b":1})", nullptr},
      {R"({"ok":{"a/b":1}})", nullptr},
      {R"({"$k":1})", nullptr},
      {R"({"":1})", nullptr},
  };
  for (const auto& c : cases) {
    std::string why;
    // A stored "null" comes back as a filled optional holding JSON null; a refusal is an empty
    // optional with a reason in why.
    const auto out = DatabaseTree::normalize(json::parse(c.in), why);
    if (!c.stored) {
      EXPECT_FALSE(out) << c.in;
      EXPECT_FALSE(why.empty()) << c.in;
    } else {
      ASSERT_TRUE(out) << c.in << ": " << why;
      // Comparing text is stable because nlohmann's json sorts object keys, which is why SocialID
      // moves behind Score.
      EXPECT_EQ(out->dump(), c.stored) << c.in;
    }
  }
  std::string why;
  // The last argument limits the depth. This value nests three keys, so a limit of 2 refuses it
  // and 3 accepts it.
  EXPECT_FALSE(DatabaseTree::normalize(json::parse(R"({"a":{"b":{"c":1}}})"), why, 2));
  EXPECT_TRUE(DatabaseTree::normalize(json::parse(R"({"a":{"b":{"c":1}}})"), why, 3));
}

// Indexes 0 and 2 fill two of three slots and become an array with a null gap; 0 and 5 would fill
// only two of six and stay an object. "01" is not the plain spelling of an index, and nested
// objects are converted too.
TEST(DatabaseTree, PresentsMostlyDenseIndexesAsArrays) {
  EXPECT_EQ(DatabaseTree::present(json::parse(R"({"0":"a","1":"b"})")).dump(), R"(["a","b"])");
  EXPECT_EQ(DatabaseTree::present(json::parse(R"({"0":"a","2":"c"})")).dump(), R"(["a",null,"c"])");
  EXPECT_EQ(DatabaseTree::present(json::parse(R"({"0":"a","5":"f"})")).dump(), R"({"0":"a","5":"f"})");
  EXPECT_EQ(DatabaseTree::present(json::parse(R"({"01":"a"})")).dump(), R"({"01":"a"})");
  EXPECT_EQ(DatabaseTree::present(json::parse(R"({"x":{"0":1}})")).dump(), R"({"x":[1]})");
}

TEST(DatabaseTree, SetReplacesAndRemovePrunesEmptyParents) {
  DatabaseTree tree;
  const auto p = [](const char* t) { return *DatabasePath::parse(t); };
  tree.set(p("a/b/c"), 1);
  tree.set(p("a/d"), "x");
  EXPECT_EQ(tree.root().dump(), R"({"a":{"b":{"c":1},"d":"x"}})");
  tree.set(p("a/d/e"), true);  // a leaf on the way down becomes an object
  EXPECT_EQ(tree.get(p("a/d")).dump(), R"({"e":true})");
  // Removing c empties b, so b goes with it; a stays because it still holds d.
  tree.remove(p("a/b/c"));
  EXPECT_EQ(tree.root().dump(), R"({"a":{"d":{"e":true}}})");
  tree.remove(p("a/d/e/f"));  // below a leaf: nothing there
  // This was the last value, so d, a and finally the root collapse to null.
  tree.remove(p("a/d/e"));
  EXPECT_TRUE(tree.root().is_null());
  EXPECT_TRUE(tree.get(p("a/d")).is_null());
  // Setting the root path replaces the whole tree, here with a leaf, and a read below a leaf gives
  // null.
  tree.set(p(""), "root");
  EXPECT_EQ(tree.get(p("")), "root");
  EXPECT_TRUE(tree.get(p("a")).is_null());
}

TEST(DataSnapshot, KeyValueRawJsonAndChildrenInBackendOrder) {
  const DataSnapshot empty("20240105", nullptr);
  EXPECT_FALSE(empty.exists());
  EXPECT_EQ(empty.rawJson(), "");
  EXPECT_EQ(empty.childrenCount(), 0u);

  const DataSnapshot s("scores", json::parse(R"({"b":1,"10":2,"a":{"x":1},"9":3,"-1":4})"));
  EXPECT_TRUE(s.exists());
  EXPECT_EQ(s.key(), "scores");
  // Compared as parsed values, so spacing and key order in the raw text do not matter.
  EXPECT_EQ(json::parse(s.rawJson()), s.value());
  std::vector<std::string> keys;
  for (const auto& c : s.children()) keys.push_back(c.key());
  // Integer keys come first, by number, then the others as text. Plain text order would put "10"
  // before "9".
  EXPECT_EQ(keys, (std::vector<std::string>{"-1", "9", "10", "a", "b"}));
  EXPECT_EQ(s.child("a").child("x").value(), 1);
  // A missing child is still a usable snapshot that knows its key, so lookups can be chained.
  EXPECT_FALSE(s.child("missing").exists());
  EXPECT_EQ(s.child("missing").key(), "missing");

  // The null at index 1 does not count as a child, yet "c" keeps its index 2 as key.
  const DataSnapshot list("l", json::parse(R"(["a",null,"c"])"));
  EXPECT_EQ(list.childrenCount(), 2u);
  EXPECT_EQ(list.child("2").value(), "c");
  EXPECT_EQ(list.children().back().key(), "2");
}

TEST(DatabaseReference, PathsKeysChildrenAndParents) {
  // Without a database a reference can still be walked up and down; only the calls that need the
  // database throw.
  const DatabaseReference root(nullptr, "");
  EXPECT_EQ(root.key(), "");
  const auto date = root.child("GOTDScores").child("/20240105/");
  EXPECT_EQ(date.path(), "GOTDScores/20240105");
  EXPECT_EQ(date.key(), "20240105");
  EXPECT_EQ(date.child("a/b").path(), "GOTDScores/20240105/a/b");
  EXPECT_EQ(date.parent().path(), "GOTDScores");
  EXPECT_EQ(date.parent().parent().path(), "");
  // The root is its own parent, so climbing too far stays at the root.
  EXPECT_EQ(root.parent().path(), "");
  EXPECT_EQ(DatabaseReference(nullptr, "//users//x/").path(), "users/x");
  EXPECT_FALSE(date.valid());
  EXPECT_THROW(date.setRawJson("1"), std::logic_error);
  EXPECT_THROW((void)date.addValueListener({}), std::logic_error);
}

}  // namespace
}  // namespace zibbo
