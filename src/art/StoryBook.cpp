/*
 * Holds the story's script as tables (the films' shots and cut points, the comic pages, the
 * chapter titles and the how-to-play texts) with lookups that accept an out-of-range number. A
 * film is spread over two tables that have to agree: makeFilms lists its shots, and kCuts gives
 * the frame where each shot after the first begins, so a film of n shots has n - 1 cuts. shotAt
 * turns a frame into a shot index by counting the cuts already reached, and filmFrames adds a
 * fixed tail after the last cut for the ending. The tables do not change once built, so the
 * references and pointers handed out stay valid.
 */
#include "art/StoryBook.h"

#include <algorithm>

namespace zibbo {

namespace {

using K = StoryBook::Kind;
using M = StoryBook::Mood;
using S = StoryBook::Score;
using Shot = StoryBook::Shot;

// The cut points, one row per chapter; a tap in a film jumps to the next one.
const std::array<std::vector<int>, StoryBook::kFilmChapters> kCuts{{
    {26, 78, 131, 192, 256, 306, 385, 431, 504, 590, 673, 717, 794, 850, 906, 1003, 1081},
    {24, 75, 121, 153, 207, 286, 318, 360, 388, 450, 524, 567},
    {31, 59, 102, 140, 199, 231, 326},
    {46, 86, 161, 197, 241, 265, 293, 343, 376, 410, 437, 492, 521, 551, 583, 615, 658, 692, 735, 804, 832},
    {},
    {61, 117, 166, 222, 279, 333, 550},
    {27, 50, 82, 194, 209},
    {},
    {25, 65, 120, 156, 202, 251, 291, 349},
    {27, 86, 150, 235, 287, 356, 445, 487, 543, 622, 717},
    {18, 45, 95, 165, 220, 311, 344},
    {17, 101, 141, 198, 236, 298, 338, 421, 469, 551, 588, 655},
    {44, 119, 230, 302, 355, 440, 508, 521, 541, 549, 563},
    {30, 87, 146, 210, 256, 301, 419, 468, 560, 601, 675, 740},
}};

// Each entry is the chapter, the title, the score and the shots; each shot is its kind, its cast,
// its caption and, where needed, a mood and the name of a magic piece. The cast is one character
// per figure: the captions tie 4 to Prikk, 5 to Wumo, 7 to Verdalie, 8 to a Dullbone and T to
// Tobb. Adding or removing a shot needs the same change in the chapter's row of kCuts, or every
// later shot starts at the wrong frame. Chapter 0 has 18 shots for its 17 cuts, so its ending
// starts at frame 1081.
std::vector<StoryBook::Film> makeFilms() {
  std::vector<StoryBook::Film> f;
  f.push_back({0,
               "The Ceiling Stirs",
               S::Bright,
               {
                   {K::Title, "1234567", ""},
                   {K::Hop, "1357", "In Bubble Hollow, every day is a bouncy day."},
                   {K::Hop, "2467", ""},
                   {K::Tobb, "T", "Tobb: \"Morning, everyone! A perfect day for a game!\""},
                   {K::Worry, "1234567", "Then... a creak. A groan. From far above."},
                   {K::CeilingDown, "123", "The old iron ceiling is coming down!"},
                   {K::Worry, "4567", ""},
                   {K::CloseUp, "4", "Prikk: \"Who woke that thing up?!\"", M::Angry},
                   {K::CeilingDown, "567", ""},
                   {K::Tobb, "T", "Tobb: \"Stay calm! When three of us meet, we pop free!\""},
                   {K::Burst, "1117", "Three alike, side by side... POP!"},
                   {K::Cheer, "1", ""},
                   {K::Burst, "3336", "Every burst keeps the ceiling away a little longer."},
                   {K::Hop, "2345", ""},
                   {K::CloseUp, "7", "Verdalie: \"But what if it keeps coming?\"", M::Worried},
                   {K::Tobb, "T", "Tobb: \"Then we keep matching. Together!\""},
                   {K::Cheer, "1234567", "The Zibbos get ready for their first big game."},
                   {K::Ending, "1234567", "To be continued..."},
               }});
  // Thirteen shots for twelve cuts. Shot k starts at cut k - 1, so the first burst, shot 6, runs
  // from frame 286 to 317 and the cheer after it from 318 to 359. Those two captions are one
  // sentence joined by dots across the cut, so the shots have to stay neighbours.
  f.push_back({1,
               "A Rattle in the Dark",
               S::Tense,
               {
                   {K::Title, "357", ""},
                   {K::Worry, "357", "Something rattles in the shadows of the Hollow."},
                   {K::Dullbones, "3578", "Dullbones! Grumpy skulls that never join a group."},
                   {K::CloseUp, "5", "Wumo: \"They won't pop... they just cling!\"", M::Worried},
                   {K::Dullbones, "12688", ""},
                   {K::Tobb, "T", "Tobb: \"Pop the Zibbos they hang from, and down they go!\""},
                   {K::Burst, "2226", "Burst the group they hang from..."},
                   {K::Cheer, "26", "...and the Dullbone drops away!"},
                   {K::Burst, "5553", ""},
                   {K::CloseUp, "8", "The Dullbones grumble and rattle off.", M::Angry},
                   {K::Hop, "2356", "But they will be back. Dullbones always come back."},
                   {K::Worry, "1234567", ""},
                   {K::Ending, "1234567", "Keep an eye on the shadows..."},
               }});
  // Eight shots for seven cuts, with the ending from frame 326. The cast of a burst is three alike
  // and then one other figure: here "4446" is Prikk with the two more reds Tobb asks for in the
  // shot before, and a bystander. That holds for every burst in the films and the comic pages.
  f.push_back({2,
               "Hot-Headed Prikk",
               S::Bright,
               {
                   {K::Title, "4", ""},
                   {K::CloseUp, "4", "Prikk has had enough of Dullbones.", M::Angry},
                   {K::Dullbones, "48", "Prikk: \"I'll knock them down myself!\""},
                   {K::Worry, "4", "Oops. Now Prikk is stuck with a Dullbone."},
                   {K::Tobb, "T", "Tobb: \"Hold still, Prikk! Two more reds and you're free!\""},
                   {K::Burst, "4446", "Red meets red meets red... POP!"},
                   {K::Cheer, "4", "Prikk: \"I meant to do that.\""},
                   {K::Ending, "1234567", "Teamwork beats a temper."},
               }});
  // The longest shot list, 22 shots for 21 cuts, though chapter 0 runs for more frames. Two
  // lessons each lead to a burst: shot 8 from frame 343, finishing the sentence begun in shot 7,
  // and shot 15 from frame 583. A shot inserted before either moves both off their cuts.
  f.push_back({3,
               "Walls Are Friends",
               S::Bright,
               {
                   {K::Title, "7", ""},
                   {K::Hop, "7", "Verdalie has found a trick."},
                   {K::CloseUp, "7", "Verdalie: \"Why shoot straight when the walls can help?\""},
                   {K::Hop, "71", ""},
                   {K::Dullbones, "1238", "A Dullbone hides where no straight shot can reach."},
                   {K::Worry, "123", ""},
                   {K::CloseUp, "7", "Verdalie: \"Watch this!\"", M::Special},
                   {K::Hop, "7", "Aim at the wall... the Zibbo bounces..."},
                   {K::Burst, "2227", "...and lands right beside its friends!"},
                   {K::Cheer, "27", ""},
                   {K::Tobb, "T", "Tobb: \"A bank shot! Now everyone try!\""},
                   {K::Hop, "1234", "One by one the Zibbos practise."},
                   {K::Hop, "4567", ""},
                   {K::CloseUp, "5", "Wumo misses the wall completely.", M::Sad},
                   {K::Hop, "57", "Verdalie: \"Softer, Wumo. Let the wall do the work.\""},
                   {K::Burst, "5557", "Bounce... and POP!"},
                   {K::Cheer, "57", ""},
                   {K::CeilingDown, "1234567", "The ceiling creaks lower while they play."},
                   {K::Worry, "123", ""},
                   {K::Tobb, "T", "Tobb: \"No time to lose. Use the walls!\""},
                   {K::Cheer, "1234567", "Bank shots for everyone!"},
                   {K::Ending, "1234567", "The walls are friends now."},
               }});
  // Chapter 4 has no film, and its row in kCuts is empty to match. From here on an entry's
  // position in the list is no longer its chapter: this one is at index 4 but belongs to chapter
  // 5. The cheer, shot 6, is held from frame 333 to 549, far longer than its neighbours, before
  // the ending at 550.
  f.push_back({5,
               "The Skull Parade",
               S::Tense,
               {
                   {K::Title, "8888", ""},
                   {K::March, "8888", "Drums in the dark. The Dullbones are marching."},
                   {K::Worry, "123456", "Row after row, they crowd the Hollow."},
                   {K::CeilingDown, "1234", "And with every row, the ceiling sinks."},
                   {K::Tobb, "T", "Tobb: \"Drop them before they reach the bottom!\""},
                   {K::Burst, "6668", "Burst the groups that hold them up..."},
                   {K::Cheer, "1234567", "...and the whole parade tumbles down!"},
                   {K::Ending, "1234567", "The drums go quiet. For now."},
               }});
  // The shortest list, six shots for five cuts. The last field names the magic piece of a Magic
  // shot; fields are positional, so the mood has to be written out before it even when it is plain
  // Happy. The stone stays from frame 82 to 193, the card only from 194 to 208.
  f.push_back({6,
               "Wumo's Dream",
               S::Dreamy,
               {
                   {K::Title, "5", ""},
                   {K::Sleep, "5", "After a long day, Wumo drifts off to sleep."},
                   {K::Sleep, "57", ""},
                   {K::Magic, "5", "In the dream, a stone falls from the stars...", M::Happy, "BOMB"},
                   {K::Magic, "5", "...and a card that fits every colour.", M::Happy, "WILDCARD"},
                   {K::Ending, "5", "Wumo smiles. Was it only a dream?"},
               }});
  // Chapter 7 is skipped like chapter 4. The piece names are not the words of the captions: the
  // stone is "BOMB" and the row builder "JOKER", while the wild card is "WILDCARD". Swapping
  // "JOKER" and "WILDCARD" would pair each caption with the other piece. Nine shots, eight cuts,
  // and the ending from frame 349.
  f.push_back({8,
               "Magic in the Hollow",
               S::Dreamy,
               {
                   {K::Title, "12345", ""},
                   {K::Magic, "135", "Wumo's dream came true: magic has come to the Hollow!", M::Happy, "BOMB"},
                   {K::Burst, "1118", "A stone smashes Dullbones to dust."},
                   {K::Magic, "246", "The row builder spreads its friends wide.", M::Happy, "JOKER"},
                   {K::Magic, "357", "The wild card matches any two it touches.", M::Happy, "WILDCARD"},
                   {K::CloseUp, "5", "Wumo: \"I told you it wasn't only a dream!\"", M::Special},
                   {K::Tobb, "T", "Tobb: \"Find them on the bar at the bottom!\""},
                   {K::Cheer, "1234567", ""},
                   {K::Ending, "1234567", "Use them wisely."},
               }});
  // The order of the rescue matters: the drain of the danger bar from frame 356, the push from
  // 445, and then the ceiling going up from 487, the first time a film shows it rising. Twelve
  // shots for eleven cuts.
  f.push_back({9,
               "The Ceiling Groans",
               S::Tense,
               {
                   {K::Title, "1234567", ""},
                   {K::CeilingDown, "1234567", "The ceiling is angrier than ever."},
                   {K::Worry, "1234567", ""},
                   {K::CloseUp, "1", "Solvi: \"It's never come down this far!\"", M::Worried},
                   {K::Dullbones, "123888", "The Dullbones cheer it on."},
                   {K::Tobb, "T", "Tobb: \"The danger capsule! Empty the bar!\""},
                   {K::Magic, "1234", "A drain of the danger bar, and the ceiling stops.", M::Happy, "DANGERBAR"},
                   {K::Magic, "4567", "Then a mighty push sends it back up!", M::Happy, "PUSHROOF"},
                   {K::CeilingUp, "1234567", ""},
                   {K::Cheer, "1234567", "Up, up, up it goes!"},
                   {K::CloseUp, "8", "The Dullbones are not amused.", M::Angry},
                   {K::Ending, "1234567", "Deep below, something stirs."},
               }});
  // A cast may repeat a character and mix kinds: "88888" is five Dullbones, and "1234888" four
  // Zibbos facing three. Across the tables a cast has one to eight characters. The burst from
  // frame 220 and the cheer from 311 again share one sentence.
  f.push_back({10,
               "The Dullbone Fortress",
               S::Tense,
               {
                   {K::Title, "888", ""},
                   {K::March, "88888", "Deep below, the Dullbones have built a fortress."},
                   {K::Dullbones, "1234888", "Skull upon skull, packed tight."},
                   {K::Worry, "1234567", "The Zibbos have never seen so many."},
                   {K::Tobb, "T", "Tobb: \"Every fortress has a weak spot. Find the groups!\""},
                   {K::Burst, "3338", "One group... then another..."},
                   {K::Cheer, "1234567", "...and the fortress comes crashing down!"},
                   {K::Ending, "1234567", "The Hollow breathes again."},
               }});
  // Here the Old Hollow's Zibbos join the films as the small letters a to g, beside the digits of
  // the new ones: a is Old Solvi and 1 is Solvi. Capital T is still Tobb, so case matters in a
  // cast. Old and new do not match each other, so the lesson takes two bursts, "aaa8" from frame
  // 469 and "1118" from 551, and never one mixed group.
  f.push_back({11,
               "Two Hollows Meet",
               S::Bright,
               {
                   {K::Title, "1a", ""},
                   {K::Hop, "1357", "One morning, visitors appear at the edge of the Hollow."},
                   {K::Meet, "abcdefg", "Zibbos from the Old Hollow, shiny as sweets!"},
                   {K::CloseUp, "a", "Old Solvi: \"The ceiling chased us out of our home.\"", M::Sad},
                   {K::CloseUp, "1", "Solvi: \"Then this is your home now!\""},
                   {K::Meet, "1234567", ""},
                   {K::Hop, "a1b2", "Old and new bounce side by side."},
                   {K::Worry, "a1", "But old and new don't match each other..."},
                   {K::Tobb, "T", "Tobb: \"Match old with old and new with new!\""},
                   {K::Burst, "aaa8", "Shiny ones with shiny ones..."},
                   {K::Burst, "1118", "...bright ones with bright ones."},
                   {K::Cheer, "a1b2c3", ""},
                   {K::Ending, "1a2b3c", "Two hollows, one family."},
               }});
  // The three pops are separate shots so that each has its own cut: frames 508 to 520, 521 to 540
  // and 541 to 548. Each pairs an old Zibbo with a new one: b with 2, c with 3, d with 4. Merging
  // them would leave two cuts too many and shift the hop and the ending.
  f.push_back({12,
               "All Mixed Up",
               S::Tense,
               {
                   {K::Title, "a1b2", ""},
                   {K::Worry, "a1b2c3", "The boards are all mixed up now."},
                   {K::Dullbones, "a2c88", "And the Dullbones love the confusion."},
                   {K::CeilingDown, "1a2b", "The ceiling presses on."},
                   {K::Tobb, "T", "Tobb: \"Look twice before you shoot!\""},
                   {K::Burst, "bbb8", "Match the look..."},
                   {K::Burst, "2228", "...not just the colour."},
                   {K::Cheer, "b2", "Pop!"},
                   {K::Cheer, "c3", "Pop!"},
                   {K::Cheer, "d4", "Pop!"},
                   {K::Hop, "a1b2c3d4", ""},
                   {K::Ending, "1234567", "The last push is near."},
               }});
  // The last film, and the only one with the Triumph score. The ceiling rises in two shots, the
  // new Zibbos from frame 146 and the old ones from 210, before the Dullbones flee at 256.
  // Thirteen shots for twelve cuts, with the ending from frame 740.
  f.push_back({13,
               "Free at Last!",
               S::Triumph,
               {
                   {K::Title, "1234567", ""},
                   {K::Worry, "1234567", "One last time, the ceiling rumbles."},
                   {K::Tobb, "T", "Tobb: \"Everyone together! One big push!\""},
                   {K::CeilingUp, "1234567", "Old and new, side by side, they push..."},
                   {K::CeilingUp, "abcdefg", ""},
                   {K::March, "8888", "The last Dullbones flee into the dark."},
                   {K::Cheer, "1234567", "The ceiling rises higher than ever before!"},
                   {K::Hop, "a1b2c3", "Sunlight pours into Bubble Hollow."},
                   {K::CloseUp, "4", "Prikk: \"Told you we'd do it.\""},
                   {K::CloseUp, "5", "Wumo: \"Best dream ever.\"", M::Special},
                   {K::Tobb, "T", "Tobb: \"Thank you for playing with us!\""},
                   {K::Cheer, "1a2b3c4d", ""},
                   {K::Ending, "1234567", "Free at last! The end."},
               }});
  // Twelve films in rising chapter order, with gaps at 4 and 7, which is why film searches by
  // chapter instead of indexing.
  return f;
}

// Built on the first call and then shared. A local static is initialised once even when threads
// race for it, and nothing alters the list afterwards, so a pointer to one of its films holds
// until the program ends.
const std::vector<StoryBook::Film>& films() {
  static const std::vector<StoryBook::Film> all = makeFilms();
  return all;
}

// Each page is a title and three panels, written as shots like those of the films but without cut
// points, since a page has no timing. Page numbers are not picture numbers: the titles agree from
// 0 to 7, but "Two Hollows Meet" is page 9 here and picture 12 among the chapters. A missing page
// would still compile and leave an empty one at the end, so the table has to grow together with
// kComicPages.
const std::array<StoryBook::ComicPage, StoryBook::kComicPages> kComics{{
    {"Welcome to Bubble Hollow",
     {{{K::Hop, "1357", "Deep in Bubble Hollow, the Zibbos bounce and play."},
       {K::CeilingDown, "246", "High above hangs an old iron ceiling. Nobody knows why."},
       {K::Tobb, "T", "Tobb: \"Three alike pop free. Let's practise!\""}}}},
    {"The Ceiling Stirs",
     {{{K::Hop, "1234", "A sunny morning in the Hollow."},
       {K::CeilingDown, "567", "Then the ceiling starts to creak down!"},
       {K::Burst, "1117", "Match three, burst them, and keep it away!"}}}},
    {"A Rattle in the Dark",
     {{{K::Worry, "357", "Something rattles in the shadows."},
       {K::Dullbones, "3588", "Dullbones! Skulls that never join a group."},
       {K::Burst, "2228", "Burst what they hang from, and they drop!"}}}},
    {"Hot-Headed Prikk",
     {{{K::CloseUp, "4", "Prikk: \"I'll knock them down myself!\"", M::Angry},
       {K::Dullbones, "48", "Now Prikk is stuck with a Dullbone."},
       {K::Burst, "4448", "Two more reds, and he's free."}}}},
    {"Walls Are Friends",
     {{{K::CloseUp, "7", "Verdalie: \"Why shoot straight when the walls can help?\""},
       {K::Hop, "72", "Aim at the wall and let the Zibbo bounce."},
       {K::Burst, "2227", "It lands right beside its friends. POP!"}}}},
    {"The Danger Capsule",
     {{{K::CeilingDown, "1234", "Every shot fills the danger bar. Full, and the ceiling drops."},
       {K::Magic, "123", "Tap the danger capsule to empty the bar.", M::Happy, "DANGERBAR"},
       {K::Magic, "4567", "Tap the vice button to push the ceiling up.", M::Happy, "PUSHROOF"}}}},
    {"The Skull Parade",
     {{{K::March, "8888", "The Dullbones march in, row after row."},
       {K::Worry, "1234", "The Zibbos huddle together."},
       {K::Cheer, "1234567", "Drop the rows before they reach the bottom!"}}}},
    {"Wumo's Dream",
     {{{K::Sleep, "5", "Wumo drifts off to sleep..."},
       {K::Magic, "5", "...and dreams of a stone falling from the stars.", M::Happy, "BOMB"},
       {K::Magic, "57", "A card that fits every colour. A builder of rows.", M::Happy, "WILDCARD"}}}},
    {"Stones, Row Builders and Wild Cards",
     {{{K::Magic, "135", "The STONE smashes the Dullbones it hits.", M::Happy, "BOMB"},
       {K::Magic, "246", "The ROW BUILDER spreads out and infiltrates.", M::Happy, "JOKER"},
       {K::Magic, "357", "The WILD CARD matches any two Zibbos it touches.", M::Happy, "WILDCARD"}}}},
    {"Two Hollows Meet",
     {{{K::Meet, "abcdefg", "Zibbos from the Old Hollow arrive, shiny as sweets."},
       {K::Worry, "a1", "Old and new don't match each other..."},
       {K::Burst, "aaa8", "Match old with old, and new with new!"}}}},
    {"The Last Push",
     {{{K::CeilingDown, "1234567", "The ceiling makes one last try."},
       {K::Tobb, "T", "Tobb: \"Everyone together! One big push!\""},
       {K::CeilingUp, "a1b2c3", "Up it goes, higher than ever!"}}}},
    {"Free at Last!",
     {{{K::March, "888", "The last Dullbones flee into the dark."},
       {K::Cheer, "1234567", "Sunlight pours into Bubble Hollow."},
       {K::Ending, "1a2b3c", "Free at last! Thank you for playing."}}}},
}};

// Indexed by picture, not by film chapter: picture 0 is the welcome, and picture p belongs to
// chapter p - 1. So film 0, "The Ceiling Stirs", has its title at 1, and pictures 5 and 8 are
// those of chapters 4 and 7, which have no film. A film carries its own title as well, so a
// renamed chapter has to be changed in both places.
const std::array<std::string_view, StoryBook::kChapterPictures> kChapterTitles{
    "Welcome to Bubble Hollow", "The Ceiling Stirs",   "A Rattle in the Dark", "Hot-Headed Prikk",
    "Walls Are Friends",        "The Danger Capsule",  "The Skull Parade",     "Wumo's Dream",
    "Stones and Wild Cards",    "Magic in the Hollow", "The Ceiling Groans",   "The Dullbone Fortress",
    "Two Hollows Meet",         "All Mixed Up",        "Free at Last!",
};

// A title and a text per page, in page order from 0; the resource path of entry 0 says "page 1".
// The last text is two literals that the compiler joins, and the space before the break keeps
// "every" and "day" apart.
const std::array<StoryBook::HowToPlayPage, StoryBook::kHowToPlayPages> kHowToPlay{{
    {"Aim and fire",
     "Drag sideways to turn the launcher and tap to fire. Bounce shots off the walls to reach the tricky spots."},
    {"Groups and drops",
     "Three or more of a kind burst. Zibbos that no longer hang from the ceiling drop away for extra points."},
    {"The danger bar",
     "Every shot fills the danger bar; bursts and drops drain it. When it is full, the ceiling comes down a row."},
    {"Magic pieces",
     "The stone smashes what it hits, the wild card matches any colour and the row builder spreads a row."},
    {"Boosters", "Tap a goodie on the bottom bar: empty the danger bar, push the ceiling up, or load a magic piece."},
    {"Modes",
     "Classic and Time Attack for endless boards, Puzzle and Story for built-in ones, and a new Game of the Day every "
     "day."},
}};

}  // namespace

const std::vector<int>& StoryBook::cuts(int chapter) {
  // Static because it is returned by reference; a local vector would be gone when the caller read
  // it.
  static const std::vector<int> none;
  if (chapter < 0 || chapter >= kFilmChapters) return none;
  // Chapters 4 and 7 pass the range check and give their empty rows, so callers see the same
  // result as for a chapter outside the table.
  return kCuts[static_cast<std::size_t>(chapter)];
}

// Compares the chapter stored in each film, so an unknown number simply finds nothing: 4, 7, -1
// and 99 all give null. With a dozen entries a plain scan is enough.
const StoryBook::Film* StoryBook::film(int chapter) {
  for (const Film& f : films())
    if (f.chapter == chapter) return &f;
  return nullptr;
}

int StoryBook::filmFrames(int chapter) {
  const std::vector<int>& c = cuts(chapter);
  // Both tables must know the chapter, or the length is 0, which makeFilm takes as no film. The
  // emptiness test comes first because back() on an empty vector is undefined. Chapter 6 gives 209
  // + kLastShotFrames.
  return c.empty() || !film(chapter) ? 0 : c.back() + kLastShotFrames;
}

int StoryBook::shotAt(int chapter, int frame) {
  const std::vector<int>& c = cuts(chapter);
  // Counts the cuts at or before the frame, so a cut's own frame already belongs to the new shot:
  // in chapter 1, frame 23 gives 0, frame 24 gives 1 and frame 600 gives 12, the ending. A frame
  // below 0 gives 0, and so does a chapter without cuts, where index 0 does not mean that a shot
  // exists.
  return static_cast<int>(std::upper_bound(c.begin(), c.end(), frame) - c.begin());
}

const StoryBook::ComicPage& StoryBook::comic(int page) {
  // A page outside the book falls back to the first one at either end, so page 12 gives page 0,
  // not page 11.
  return kComics[static_cast<std::size_t>(page >= 0 && page < kComicPages ? page : 0)];
}

std::string_view StoryBook::chapterTitle(int picture) {
  // Clamped to the nearest end instead: -3 gives the first title and 20 the last, at index 14.
  return kChapterTitles[static_cast<std::size_t>(std::clamp(picture, 0, kChapterPictures - 1))];
}

const StoryBook::HowToPlayPage& StoryBook::howToPlay(int page) {
  // Also clamped, so a number past the end stays on "Modes" and one below 0 on "Aim and fire".
  return kHowToPlay[static_cast<std::size_t>(std::clamp(page, 0, kHowToPlayPages - 1))];
}

}  // namespace zibbo
