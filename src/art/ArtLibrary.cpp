#include "art/ArtLibrary.h"

#include <malloc.h>

#include <array>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include "art/Atlas.h"
#include "art/BackgroundPainter.h"
#include "art/CeilingPainter.h"
#include "art/EffectPainter.h"
#include "art/IconPainter.h"
#include "art/LauncherPainter.h"
#include "art/MascotPainter.h"
#include "art/MenuIconPainter.h"
#include "art/ParallelJobs.h"
#include "art/PiecePainter.h"
#include "art/PieceSheetBuilder.h"
#include "art/PromptPainter.h"
#include "art/UiSkinPainter.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace zibbo {

namespace {

constexpr std::array<ZibboSet, 2> kSets{ZibboSet::Classic, ZibboSet::New};
constexpr const char* kVisePath = "Play/vise";
constexpr const char* kViseShaftPath = "Play/vise shaft";
constexpr const char* kMascotPath = "Tobb/mascot";
constexpr const char* kMascotStillPath = "Tobb/still";
constexpr const char* kCountdownPath = "Play/countdown";
constexpr const char* kStarsPath = "Play/stars";
constexpr const char* kFireworkPath = "Play/firework";
constexpr const char* kBonusWordsPath = "Play/bonus points";
constexpr const char* kAimDotPath = "Play/aim dot";
constexpr const char* kTapHandPath = "Play/tap hand";
// The goodie buttons that flash for attention.
constexpr std::array<GoodieTypes, 2> kPulsingGoodies{GoodieTypes::DANGERBAR, GoodieTypes::PUSHROOF};
std::string pulsePath(GoodieTypes goodie) { return "Goodies/" + std::string(enumName(goodie)) + " pulse"; }

// A painted picture on its way into an atlas. Frames of sheets are not published alone.
struct Item {
  std::string key;
  bool publish = true;
  // Straight alpha, 8 bits a channel: a painted canvas is four times the size, so it goes as
  // soon as it is painted.
  Image picture;
  float pixelsPerUnit = 100.0f;
  Vec2 pivot{0.5f, 0.5f};
  int atlas = 0;
  int index = -1;
};

struct AnimationPlan {
  std::string name;
  std::vector<std::string> frames;
  float fps = 0;
  bool loop = false;
  std::string next;
};

struct SheetPlan {
  std::string path;
  std::vector<AnimationPlan> animations;
};

// The atlases: one per kind of picture, so that a screen uses few textures.
enum AtlasId {
  kLauncher0,
  kLauncher1,
  kBackground0,
  kBackground1,
  kCeiling,
  kInterface,
  kMascot,
  kMenu,
  kEffects,
  kPrompts,
  kMenuIcons,
  kAtlasCount
};
struct AtlasSize {
  int width, height;
};
constexpr std::array<AtlasSize, kAtlasCount> kAtlasSizes{{{1280, 420},
                                                          {1280, 420},
                                                          {720, 540},
                                                          {720, 540},
                                                          {640, 520},
                                                          {1024, 1024},
                                                          {1024, 400},
                                                          {900, 420},
                                                          {1024, 2048},
                                                          {1024, 800},
                                                          {1024, 384}}};

int launcherAtlas(ZibboSet set) { return set == ZibboSet::Classic ? kLauncher0 : kLauncher1; }
int backgroundAtlas(ZibboSet set) { return set == ZibboSet::Classic ? kBackground0 : kBackground1; }

// What a job paints goes to one atlas. A job of an atlas set aside may know its pictures'
// places without painting them: `size` gives them with their sizes and no pixels.
struct Job {
  int atlas;
  std::function<std::vector<Item>()> paint;
  std::function<std::vector<Item>()> size = {};
};

Item item(std::string key, Canvas canvas, int atlas, float ppu = 100.0f, Vec2 pivot = {0.5f, 0.5f},
          bool publish = true) {
  Item i;
  i.key = std::move(key);
  i.publish = publish;
  i.picture = canvas.toImage();
  i.pixelsPerUnit = ppu;
  i.pivot = pivot;
  i.atlas = atlas;
  return i;
}

// A picture's place in an atlas, before it is painted (if it ever is).
Item sized(std::string key, int width, int height, int atlas, float ppu, Vec2 pivot, bool publish) {
  Item i;
  i.key = std::move(key);
  i.publish = publish;
  i.picture.width = width;
  i.picture.height = height;
  i.pixelsPerUnit = ppu;
  i.pivot = pivot;
  i.atlas = atlas;
  return i;
}

std::string frameKey(std::string_view sheet, int frame) { return std::string(sheet) + "#" + std::to_string(frame); }

// Every painting job but the piece sheets, which pack themselves.
std::vector<Job> jobs() {
  std::vector<Job> out;
  const auto add = [&out](int atlas, std::function<std::vector<Item>()> paint) {
    out.push_back({atlas, std::move(paint)});
  };
  for (ZibboSet set : kSets) {
    add(launcherAtlas(set), [set] {
      const LauncherPainter p(set);
      std::vector<Item> items;
      items.push_back(item(ArtLibrary::setPath(set, "gun base"), p.base(), launcherAtlas(set),
                           LauncherPainter::kBasePixelsPerUnit, LauncherPainter::basePivot()));
      return items;
    });
    add(launcherAtlas(set), [set] {
      const LauncherPainter p(set);
      std::vector<Item> items;
      const std::string sheet = ArtLibrary::setPath(set, "cannon");
      for (int f = 0; f <= LauncherPainter::kCannonFireFrames; ++f)
        items.push_back(item(frameKey(sheet, f), p.cannon(f), launcherAtlas(set), LauncherPainter::kCannonPixelsPerUnit,
                             LauncherPainter::cannonPivot(), false));
      items.push_back(item(ArtLibrary::setPath(set, "energy"), p.energyMarker(), launcherAtlas(set),
                           LauncherPainter::kBasePixelsPerUnit));
      return items;
    });
    add(backgroundAtlas(set), [set] {
      std::vector<Item> items;
      items.push_back(item(ArtLibrary::setPath(set, "background"), BackgroundPainter(set).backdrop(),
                           backgroundAtlas(set), BackgroundPainter::kPixelsPerUnit));
      return items;
    });
    add(backgroundAtlas(set), [set] {
      const BackgroundPainter p(set);
      const float ppu = BackgroundPainter::kFogSize / BackgroundPainter::kFogWidth;
      std::vector<Item> items;
      items.push_back(item(ArtLibrary::setPath(set, "fog blue"), p.fog(false), backgroundAtlas(set), ppu));
      items.push_back(item(ArtLibrary::setPath(set, "fog red"), p.fog(true), backgroundAtlas(set), ppu));
      return items;
    });
  }
  add(kMenu, [] {
    std::vector<Item> items;
    items.push_back(item("Menu/background", BackgroundPainter::menuTile(), kMenu, BackgroundPainter::kPixelsPerUnit));
    items.push_back(item("Menu/stars", BackgroundPainter::menuStars(), kMenu, BackgroundPainter::kPixelsPerUnit));
    const BackgroundPainter p(ZibboSet::Classic);
    const float ppu = BackgroundPainter::kFogSize / BackgroundPainter::kFogWidth;
    items.push_back(item("Menu/fog blue", p.fog(false), kMenu, ppu));
    items.push_back(item("Menu/fog red", p.fog(true), kMenu, ppu));
    return items;
  });
  add(kCeiling, [] {
    const CeilingPainter p;
    std::vector<Item> items;
    for (int f = 0; f < CeilingPainter::kFrames; ++f)
      items.push_back(
          item(frameKey(kVisePath, f), p.plate(f), kCeiling, CeilingPainter::kPlatePixelsPerUnit, {0.5f, 0.0f}, false));
    items.push_back(item(kViseShaftPath, p.shaft(), kCeiling, CeilingPainter::kShaftPixelsPerUnit, {0.5f, 0.0f}));
    return items;
  });
  add(kInterface, [] {
    using U = UiSkinPainter;
    std::vector<Item> items;
    for (U::Frame f : {U::Frame::Plain, U::Frame::Yellow, U::Frame::Grey})
      items.push_back(item(f == U::Frame::Plain ? std::string("UI/panel") : "UI/panel " + std::string(U::name(f)),
                           U::panel(f), kInterface));
    for (U::Button b : {U::Button::Green, U::Button::Red, U::Button::Grey, U::Button::Yellow, U::Button::Blue})
      items.push_back(item("UI/button " + std::string(U::name(b)), U::button(b), kInterface));
    items.push_back(item("UI/toggle on", U::toggle(true), kInterface));
    items.push_back(item("UI/toggle off", U::toggle(false), kInterface));
    items.push_back(item("UI/close", U::closeButton(), kInterface));
    items.push_back(item("UI/pause", U::pauseButton(), kInterface));
    items.push_back(item("UI/goodie slot", U::goodieSlot(), kInterface));
    return items;
  });
  add(kInterface, [] {
    std::vector<Item> items;
    for (int g = 0; g < 8; ++g) {
      const auto type = static_cast<GoodieTypes>(g);
      items.push_back(item("Goodies/" + std::string(enumName(type)), IconPainter::goodie(type), kInterface));
    }
    items.push_back(item("Goodies/classic stone", IconPainter::classicStone(), kInterface));
    items.push_back(item("Goodies/classic row builder", IconPainter::classicRowBuilder(), kInterface));
    items.push_back(item("Goodies/classic wildcard", IconPainter::classicWildcard(), kInterface));
    items.push_back(item("Icons/coin", IconPainter::coin(), kInterface));
    items.push_back(item("Icons/life", IconPainter::life(), kInterface));
    return items;
  });
  // The sliding menu's icons, on an atlas of their own.
  add(kMenuIcons, [] {
    std::vector<Item> items;
    for (const auto& [path, paint] : MenuIconPainter::all())
      items.push_back(item(std::string(path), paint(), kMenuIcons));
    return items;
  });
  // The message panel's ribbons and the rate-us prompt's pictures, of sizes known beforehand:
  // where the first screen shows none, they are painted when a panel first shows one.
  const auto prompt = [&out](std::vector<std::string> keys, int width, int height, auto paint) {
    out.push_back({kPrompts,
                   [keys, paint] {
                     std::vector<Item> items;
                     for (std::size_t i = 0; i < keys.size(); ++i) items.push_back(item(keys[i], paint(i), kPrompts));
                     return items;
                   },
                   [keys, width, height] {
                     std::vector<Item> items;
                     for (const std::string& key : keys)
                       items.push_back(sized(key, width, height, kPrompts, 100.0f, {0.5f, 0.5f}, true));
                     return items;
                   }});
  };
  using Pr = PromptPainter;
  prompt({"UI/ribbon free", "UI/ribbon video"}, Pr::kRibbonWidth, Pr::kRibbonHeight,
         [](std::size_t i) { return Pr::ribbon(i == 1); });
  using R = Pr::RateUsPicture;
  for (const auto& [path, picture] : {std::pair{"Prompts/enjoying", R::Enjoying}, std::pair{"Prompts/sorry", R::Sorry},
                                      std::pair{"Prompts/rate", R::Rate}})
    prompt({path}, Pr::kPictureWidth, Pr::kPictureHeight,
           [picture = picture](std::size_t) { return Pr::rateUs(picture); });
  prompt({"pushup_icon_rsrc"}, Pr::kPictureWidth, Pr::kPictureHeight, [](std::size_t) { return Pr::pushUp(); });
  prompt({"approve_notifications_image"}, Pr::kPictureWidth, Pr::kPictureHeight,
         [](std::size_t) { return Pr::notifications(); });
  // The play screen's effects, a job a frame: the lettered ones are the slowest pictures. Their
  // sizes are known beforehand, so they are painted only when one first plays.
  using E = EffectPainter;
  const auto effect = [&out](std::string key, float ppu, auto paint, auto size) {
    out.push_back({kEffects,
                   [key, ppu, paint] {
                     return std::vector<Item>{item(key, paint(), kEffects, ppu, {0.5f, 0.5f}, false)};
                   },
                   [key, ppu, size] {
                     const E::Size s = size();
                     return std::vector<Item>{sized(key, s.width, s.height, kEffects, ppu, {0.5f, 0.5f}, false)};
                   }});
  };
  const auto fixed = [](int width, int height) { return [=] { return E::Size{width, height}; }; };
  for (int digit = 3; digit >= 1; --digit)
    for (int pop = 0; pop < E::kCountdownPopFrames; ++pop)
      effect(
          frameKey(kCountdownPath, (3 - digit) * E::kCountdownPopFrames + pop), E::kCountdownPixelsPerUnit,
          [digit, pop] { return E::countdownDigit(digit, pop); }, fixed(E::kCountdownWidth, E::kCountdownHeight));
  for (int f = 0; f < E::kFireworkFrames; ++f)
    effect(
        frameKey(kFireworkPath, f), 100.0f, [f] { return E::firework(f); }, fixed(E::kFireworkSize, E::kFireworkSize));
  for (int f = 0; f < E::kWordFrames; ++f)
    effect(
        frameKey(kBonusWordsPath, f), E::kWordPixelsPerUnit, [f] { return E::bonusWord(f); },
        [f] { return E::bonusWordSize(f); });
  for (int f = 0; f < E::kStarFrames; ++f)
    effect(
        frameKey(kStarsPath, f), E::kStarPixelsPerUnit, [f] { return E::star(f); }, fixed(E::kStarSize, E::kStarSize));
  // What the play screen shows from its start goes with the interface: the large effects
  // become a texture only when one first plays.
  add(kInterface, [] {
    std::vector<Item> items;
    items.push_back(item(kAimDotPath, E::aimDot(), kInterface, E::kDotPixelsPerUnit));
    items.push_back(item(kTapHandPath, E::tapHand(), kInterface, E::kDotPixelsPerUnit, {0.45f, 0.9f}));
    for (GoodieTypes goodie : kPulsingGoodies)
      for (int step = 0; step < E::kPulseFrames; ++step)
        items.push_back(item(frameKey(pulsePath(goodie), step), E::goodiePulse(goodie, step), kInterface, 100.0f,
                             {0.5f, 0.5f}, false));
    return items;
  });
  // The mascot's distinct poses; its animations step through them.
  using P = MascotPainter::Pose;
  using M = ZibboMoodEnum;
  const std::array<P, 7> poses{{
      P{},                                                      // 0 eyes open
      P{M::ZIBBO_MOOD_NEUTRAL, false, 0.55f, 1, false, false},  // 1 half closed
      P{M::ZIBBO_MOOD_NEUTRAL, true, 0, 1, false, false},       // 2 closed
      P{M::ZIBBO_MOOD_HAPPY, false, 0, 1, false, false},        // 3 smiling
      P{M::ZIBBO_MOOD_HAPPY, false, 0, 1, true, false},         // 4 smiling, hopping
      P{M::ZIBBO_MOOD_NEUTRAL, false, 0, 1.3f, false, false},   // 5 wide eyes
      P{M::ZIBBO_MOOD_NEUTRAL, false, 0, 1.38f, false, true},   // 6 wide eyes, sparkles
  }};
  for (std::size_t first : {std::size_t{0}, std::size_t{4}})
    add(kMascot, [poses, first] {
      std::vector<Item> items;
      for (std::size_t i = first; i < std::min(first + 4, poses.size()); ++i)
        items.push_back(item(i == 0 ? std::string(kMascotStillPath) : frameKey(kMascotPath, static_cast<int>(i)),
                             MascotPainter::paint(poses[i]), kMascot, MascotPainter::kPixelsPerUnit, {0.5f, 0.5f},
                             i == 0));
      return items;
    });
  return out;
}

std::vector<SheetPlan> sheetPlans() {
  std::vector<SheetPlan> out;
  for (ZibboSet set : kSets) {
    const std::string sheet = ArtLibrary::setPath(set, "cannon");
    out.push_back({sheet,
                   {{"idle", {frameKey(sheet, 0)}, 0.0f, true, {}},
                    {"fire",
                     {frameKey(sheet, 1), frameKey(sheet, 2), frameKey(sheet, 3), frameKey(sheet, 0)},
                     20.0f,
                     false,
                     "idle"}}});
  }
  // The ceiling's frames are chosen by its own code as it moves.
  out.push_back(
      {kVisePath,
       {{"press", {frameKey(kVisePath, 0), frameKey(kVisePath, 1), frameKey(kVisePath, 2)}, 0.0f, true, {}}}});
  const auto frames = [](std::string_view sheet, std::initializer_list<int> indices) {
    std::vector<std::string> keys;
    for (int i : indices) keys.push_back(frameKey(sheet, i));
    return keys;
  };
  // Each digit pops in over its first half second and holds for the rest of it.
  out.push_back(
      {kCountdownPath, {{"count", frames(kCountdownPath, {0, 1, 2, 2, 3, 4, 5, 5, 6, 7, 8, 8}), 4.0f, false, {}}}});
  // The style bonus picks these frames itself.
  out.push_back({kStarsPath, {{"sparkle", frames(kStarsPath, {0, 1, 2, 3, 4, 5, 6, 7}), 0.0f, true, {}}}});
  out.push_back({kFireworkPath, {{"burst", frames(kFireworkPath, {0, 1, 2, 3, 4, 5, 6, 7}), 0.0f, true, {}}}});
  out.push_back({kBonusWordsPath, {{"words", frames(kBonusWordsPath, {0, 1, 2, 3, 4, 5, 6, 7}), 0.0f, true, {}}}});
  // The trigger "scale" swells the goodie once and settles back.
  for (GoodieTypes goodie : kPulsingGoodies) {
    const std::string sheet = pulsePath(goodie);
    out.push_back({sheet,
                   {{"idle", frames(sheet, {0}), 0.0f, true, {}},
                    {"scale", frames(sheet, {1, 2, 3, 3, 2, 1, 2, 1, 0}), 18.0f, false, "idle"}}});
  }
  const auto m = [](std::initializer_list<int> poses) {
    std::vector<std::string> keys;
    for (int p : poses) keys.push_back(p == 0 ? std::string(kMascotStillPath) : frameKey(kMascotPath, p));
    return keys;
  };
  // Idle animations 0 and 1, the taps' 2 and 3, then the still picture; the names are the
  // triggers the menus' mascot sets.
  out.push_back({kMascotPath,
                 {{"blink", m({0, 1, 2, 1, 0}), 16.0f, false, "static"},
                  {"double_blink", m({0, 1, 2, 1, 0, 1, 2, 1, 0}), 16.0f, false, "static"},
                  {"smile", m({3, 4, 3, 4, 3}), 7.0f, false, "static"},
                  {"big_eye", m({5, 6, 5, 6, 5}), 6.0f, false, "static"},
                  {"static", m({0}), 0.0f, true, {}}}});
  return out;
}

struct Painted {
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;  // by key
  std::vector<std::pair<std::string, std::shared_ptr<const SpriteSheet>>> sheets;
};

// Art painted together: what the first screen needs is painted at start, the rest when asked for.
enum class Group { Common, Backdrop0, Backdrop1, Play0, Play1, Menu, Prompts, Count };
using Groups = std::array<bool, static_cast<std::size_t>(Group::Count)>;

Group backdropGroup(ZibboSet set) { return set == ZibboSet::Classic ? Group::Backdrop0 : Group::Backdrop1; }
Group playGroup(ZibboSet set) { return set == ZibboSet::Classic ? Group::Play0 : Group::Play1; }

constexpr std::array<Group, kAtlasCount> kAtlasGroups{Group::Play0,  Group::Play1,   Group::Backdrop0, Group::Backdrop1,
                                                      Group::Common, Group::Common,  Group::Common,    Group::Menu,
                                                      Group::Common, Group::Prompts, Group::Menu};

Group groupOf(std::string_view path) {
  for (ZibboSet set : kSets) {
    const std::string prefix = ArtLibrary::setPath(set, "");
    if (!path.starts_with(prefix)) continue;
    const std::string_view what = path.substr(prefix.size());
    return what.starts_with("background") || what.starts_with("fog") ? backdropGroup(set) : playGroup(set);
  }
  if (path.starts_with("Menu/")) return Group::Menu;
  for (const auto& [icon, paint] : MenuIconPainter::all())
    if (path == icon) return Group::Menu;
  // The message panel's pictures: painted when a panel first shows one.
  for (std::string_view prompt : {"Prompts/", "UI/ribbon ", "pushup_icon_rsrc", "approve_notifications_image"})
    if (path.starts_with(prompt)) return Group::Prompts;
  return Group::Common;
}

bool in(const Groups& groups, Group g) { return groups[static_cast<std::size_t>(g)]; }

// Copying pictures into an atlas is quick: a few threads do.
constexpr unsigned kWriteThreads = 4;

// Atlases whose pixels go as soon as they are painted, made again when first drawn.
using Aside = std::array<bool, kAtlasCount>;

// Reserves each painted picture its place, in the order painted: the same pictures always get
// the same places.
void reserve(std::vector<std::unique_ptr<Atlas>>& atlases, std::vector<std::vector<Item>>& results) {
  for (auto& group : results)
    for (Item& it : group)
      it.index = atlases[static_cast<std::size_t>(it.atlas)]->reserve(it.picture.width, it.picture.height,
                                                                      it.pixelsPerUnit, it.pivot, it.key);
}

// The pixels of one atlas, painted again exactly as they were.
std::vector<std::uint8_t> repaint(int atlas, unsigned threads) {
  std::vector<Job> list = jobs();
  std::erase_if(list, [&](const Job& j) { return j.atlas != atlas; });
  std::vector<std::vector<Item>> results(list.size());
  ParallelJobs paint;
  for (std::size_t i = 0; i < list.size(); ++i) paint.add([&, i] { results[i] = list[i].paint(); });
  paint.run(threads);
  std::vector<std::unique_ptr<Atlas>> atlases(kAtlasSizes.size());
  const auto a = static_cast<std::size_t>(atlas);
  atlases[a] = std::make_unique<Atlas>(kAtlasSizes[a].width, kAtlasSizes[a].height);
  reserve(atlases, results);
  atlases[a]->allocate();
  for (auto& group : results)
    for (const Item& it : group) atlases[a]->write(it.index, it.picture);
  atlases[a]->build();
  std::vector<std::uint8_t> pixels;
  pixels.swap(atlases[a]->image()->rgba);
  results.clear();
  atlases.clear();
  malloc_trim(0);  // the painters' canvases, as after the first screen
  return pixels;
}

Painted paintGroups(const Groups& groups, unsigned threads, const Aside& aside = {}) {
  std::vector<Job> list = jobs();
  std::erase_if(list, [&](const Job& j) { return !in(groups, kAtlasGroups[static_cast<std::size_t>(j.atlas)]); });
  std::vector<std::vector<Item>> results(list.size());
  // The lettered effects take longest: they start first, so that none ends the painting late.
  // An atlas set aside whose pictures' sizes are known is not painted now at all.
  const auto make = [&](std::size_t i) {
    const Job& job = list[i];
    return aside[static_cast<std::size_t>(job.atlas)] && job.size ? job.size() : job.paint();
  };
  ParallelJobs paint;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].atlas == kEffects) paint.add([&, i] { results[i] = make(i); });
  std::vector<std::unique_ptr<PieceSheetBuilder>> pieces;
  std::vector<ZibboSet> pieceSets;
  for (ZibboSet set : kSets)
    if (in(groups, playGroup(set))) {
      pieces.push_back(std::make_unique<PieceSheetBuilder>(set));
      pieces.back()->schedule(paint);
      pieceSets.push_back(set);
    }
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].atlas != kEffects) paint.add([&, i] { results[i] = make(i); });
  ParallelJobs allocate;
  for (auto& p : pieces) allocate.add([&p] { p->allocate(); });
  allocate.run(threads);
  paint.run(threads);

  // Packing is sequential, so the layout never depends on timing; the copies are not.
  std::vector<std::unique_ptr<Atlas>> atlases;
  for (std::size_t a = 0; a < kAtlasSizes.size(); ++a)
    atlases.push_back(in(groups, kAtlasGroups[a]) ? std::make_unique<Atlas>(kAtlasSizes[a].width, kAtlasSizes[a].height)
                                                  : nullptr);
  reserve(atlases, results);
  // An atlas at a time, each picture let go once copied in, so that the painted pictures and
  // the atlases are never all held at once; one set aside only learns which places are opaque.
  for (std::size_t a = 0; a < atlases.size(); ++a) {
    if (!atlases[a]) continue;
    Atlas& atlas = *atlases[a];
    atlas.allocate(!aside[a]);
    ParallelJobs write;
    for (auto& group : results)
      for (Item& it : group)
        if (static_cast<std::size_t>(it.atlas) == a)
          write.add([&atlas, &it] {
            atlas.write(it.index, it.picture);
            it.picture = Image();
          });
    write.run(threads ? std::min(threads, kWriteThreads) : kWriteThreads);
    if (aside[a])
      atlas.build([a, threads] { return repaint(static_cast<int>(a), threads); });
    else
      atlas.build();
  }

  Painted out;
  for (auto& group : results)
    for (Item& it : group) out.sprites[it.key] = atlases[static_cast<std::size_t>(it.atlas)]->sprite(it.index);
  for (std::size_t i = 0; i < pieces.size(); ++i)
    out.sheets.emplace_back(ArtLibrary::setPath(pieceSets[i], "zibbo"), pieces[i]->finish());
  for (const SheetPlan& plan : sheetPlans()) {
    if (!in(groups, groupOf(plan.path))) continue;
    auto sheet = std::make_shared<SpriteSheet>();
    for (const AnimationPlan& a : plan.animations) {
      SpriteAnimation anim;
      anim.name = a.name;
      anim.fps = a.fps;
      anim.loop = a.loop;
      anim.next = a.next;
      for (const std::string& key : a.frames) anim.frames.push_back(out.sprites.at(key));
      sheet->add(std::move(anim));
    }
    out.sheets.emplace_back(plan.path, std::move(sheet));
  }
  // Sheet frames stay inside their sheets.
  for (auto& group : results)
    for (Item& it : group)
      if (!it.publish) out.sprites.erase(it.key);
  return out;
}

void registerPainted(const Groups& groups, unsigned threads, const Aside& aside = {}) {
  Painted painted = paintGroups(groups, threads, aside);
  for (auto& [path, sprite] : painted.sprites) Resources::registerSprite(path, sprite);
  for (auto& [path, sheet] : painted.sheets) Resources::registerSheet(path, sheet);
}

SpriteRenderer& spriteOn(GameObject& o, std::shared_ptr<const Sprite> sprite, int order) {
  auto& r = o.AddComponent<SpriteRenderer>(std::move(sprite));
  r.setSortingOrder(order);
  return r;
}

void animatorOn(GameObject& o, std::shared_ptr<const SpriteSheet> sheet, int order) {
  o.AddComponent<SpriteRenderer>().setSortingOrder(order);
  o.AddComponent<SpriteAnimator>().setSheet(std::move(sheet));
}

}  // namespace

SetArtValues ArtLibrary::setValues(ZibboSet set) { return LauncherPainter(set).values(); }

std::string ArtLibrary::setPath(ZibboSet set, std::string_view what) {
  return "Sets/" + std::to_string(static_cast<int>(set)) + "/" + std::string(what);
}

void ArtLibrary::registerResources(unsigned threads) {
  Groups all;
  all.fill(true);
  registerPainted(all, threads);
}

struct ArtLibrary::FirstScreen::Impl {
  Groups now{};
  // Painted now or on first lookup, but not shown until later, if ever: the effects (until one
  // plays), the message panels' pictures (until one opens), the other set's backdrop.
  Aside aside{};
  unsigned threads = 0;
  Painted painted;
  std::thread painter;
  bool finished = false;

  // Paints `now` on a thread of its own, with `aside` set. The player waits for these: every
  // core paints but the one that starts SDL meanwhile.
  void start(unsigned asked) {
    threads = asked ? asked : std::clamp(std::thread::hardware_concurrency(), 2u, 16u) - 1;
    painter = std::thread([this] { painted = paintGroups(now, threads, aside); });
  }
};

ArtLibrary::FirstScreen::FirstScreen() : impl_(std::make_unique<Impl>()) {}

ArtLibrary::FirstScreen::~FirstScreen() {
  if (impl_->painter.joinable()) impl_->painter.join();
}

void ArtLibrary::FirstScreen::finish() {
  if (impl_->finished) return;
  impl_->finished = true;
  if (impl_->painter.joinable()) impl_->painter.join();
  for (auto& [path, sprite] : impl_->painted.sprites) Resources::registerSprite(path, sprite);
  for (auto& [path, sheet] : impl_->painted.sheets) Resources::registerSheet(path, sheet);
  impl_->painted = Painted();
  // The painters' canvases are gone: their heaps' free pages go back to the system.
  malloc_trim(0);
  std::vector<std::string> paths = spritePaths();
  const std::vector<std::string> sheets = sheetPaths();
  paths.insert(paths.end(), sheets.begin(), sheets.end());
  const unsigned threads = impl_->threads;
  for (std::size_t g = 0; g < impl_->now.size(); ++g) {
    if (impl_->now[g]) continue;
    std::vector<std::string> later;
    for (const std::string& path : paths)
      if (static_cast<std::size_t>(groupOf(path)) == g) later.push_back(path);
    Resources::promise(later, [g, threads, aside = impl_->aside] {
      Groups one{};
      one[g] = true;
      registerPainted(one, threads, aside);
    });
  }
}

std::unique_ptr<ArtLibrary::FirstScreen> ArtLibrary::startFirstScreen(ZibboSet set, unsigned threads) {
  std::unique_ptr<FirstScreen> first(new FirstScreen());
  FirstScreen::Impl& impl = *first->impl_;
  // Both backdrops: the play screen keeps the other set's too, out of sight.
  impl.now[static_cast<std::size_t>(Group::Common)] = true;
  impl.now[static_cast<std::size_t>(Group::Backdrop0)] = true;
  impl.now[static_cast<std::size_t>(Group::Backdrop1)] = true;
  impl.now[static_cast<std::size_t>(playGroup(set))] = true;
  // Every screen holds a message panel, whose template takes its pictures.
  impl.now[static_cast<std::size_t>(Group::Prompts)] = true;
  impl.aside[kEffects] = impl.aside[kPrompts] = true;
  impl.aside[static_cast<std::size_t>(backgroundAtlas(set == ZibboSet::Classic ? ZibboSet::New : ZibboSet::Classic))] =
      true;
  impl.start(threads);
  return first;
}

std::unique_ptr<ArtLibrary::FirstScreen> ArtLibrary::startMenusFirstScreen(unsigned threads) {
  std::unique_ptr<FirstScreen> first(new FirstScreen());
  FirstScreen::Impl& impl = *first->impl_;
  impl.now[static_cast<std::size_t>(Group::Common)] = true;
  impl.now[static_cast<std::size_t>(Group::Menu)] = true;
  impl.now[static_cast<std::size_t>(Group::Prompts)] = true;
  // The menus show no effect, no ceiling and no message panel's picture: their pixels wait, as
  // on the play screen, for the first one drawn (a ceiling or a panel's pictures is painted
  // again in about 10 ms).
  impl.aside[kEffects] = impl.aside[kCeiling] = impl.aside[kPrompts] = true;
  impl.start(threads);
  return first;
}

void ArtLibrary::registerFirstScreen(ZibboSet set, unsigned threads) { startFirstScreen(set, threads)->finish(); }

void ArtLibrary::registerTemplates(World& world, const VariablesBuilder& variables) {
  // Templates look their pictures up as they are built: a promised picture is painted then.
  const auto missing = [](std::string_view what) {
    log::error("art: template " + std::string(what) + " has no pictures; register the resources first");
  };
  const auto sprite = [](const std::string& path) { return Resources::getSprite(path); };
  const auto sheet = [](const std::string& path) { return Resources::getSheet(path); };
  for (ZibboSet set : kSets) {
    const std::string pieces = setPath(set, "zibbo");
    if (Resources::hasSheet(pieces))
      world.registerTemplate(pieces, [pieces, sheet](GameObject& o) { animatorOn(o, sheet(pieces), kOrderPiece); });
    else
      missing(pieces);

    const std::string base = setPath(set, "gun base"), cannon = setPath(set, "cannon"), energy = setPath(set, "energy");
    if (Resources::hasSprite(base) && Resources::hasSheet(cannon) && Resources::hasSprite(energy)) {
      const SetArtValues values = setValues(set);
      world.registerTemplate(setPath(set, "gun"), [=](GameObject& o) {
        GameObject& b = o.CreateChild("gun base");
        b.transform().setLocalPosition({0, LauncherPainter::kTopEdgeOfGun, 0});
        spriteOn(b, sprite(base), kOrderGunBase);
        GameObject& c = o.CreateChild("cannon");
        c.transform().setLocalPosition({LauncherPainter::kCannonPosition.x, LauncherPainter::kCannonPosition.y, 0});
        animatorOn(c, sheet(cannon), kOrderCannon);
        GameObject& e = o.CreateChild("energy");
        e.transform().setLocalPosition({values.energy0XPosition, LauncherPainter::kMeterY, 0});
        spriteOn(e, sprite(energy), kOrderEnergy);
      });
    } else {
      missing(setPath(set, "gun"));
    }

    const std::string backdrop = setPath(set, "background"), fogBlue = setPath(set, "fog blue"),
                      fogRed = setPath(set, "fog red");
    if (Resources::hasSprite(backdrop) && Resources::hasSprite(fogBlue) && Resources::hasSprite(fogRed)) {
      world.registerTemplate(backdrop, [=](GameObject& o) {
        spriteOn(o.CreateChild("backdrop"), sprite(backdrop), kOrderBackground);
        GameObject& blue = o.CreateChild("fog blue");
        blue.transform().setLocalPosition({-0.8f, 1.6f, 0});
        spriteOn(blue, sprite(fogBlue), kOrderFog);
        GameObject& red = o.CreateChild("fog red");
        red.transform().setLocalPosition({0.9f, -1.8f, 0});
        spriteOn(red, sprite(fogRed), kOrderFog);
      });
    } else {
      missing(backdrop);
    }

    world.registerTemplate(setPath(set, "variables"), [set, variables](GameObject& o) {
      if (variables) variables(o, set, setValues(set));
    });
  }

  if (Resources::hasSheet(kVisePath) && Resources::hasSprite(kViseShaftPath))
    world.registerTemplate(kVisePath, [sprite, sheet](GameObject& o) {
      animatorOn(o, sheet(kVisePath), kOrderCeiling);
      GameObject& s = o.CreateChild("vise shaft");
      s.transform().setLocalPosition({0, CeilingPainter::kPlateHeight - 0.02f, 0});
      spriteOn(s, sprite(kViseShaftPath), kOrderCeiling - 1);
    });
  else
    missing(kVisePath);

  if (Resources::hasSheet(kMascotPath))
    world.registerTemplate(kMascotPath, [sheet](GameObject& o) {
      animatorOn(o, sheet(kMascotPath), 0);
      o.GetComponent<SpriteAnimator>()->Play("static");
    });
  else
    missing(kMascotPath);
}

void ArtLibrary::registerAll(World& world, const VariablesBuilder& variables, unsigned threads) {
  registerResources(threads);
  registerTemplates(world, variables);
}

std::vector<std::string> ArtLibrary::sheetPaths() {
  std::vector<std::string> out;
  for (ZibboSet set : kSets) out.push_back(setPath(set, "zibbo"));
  for (const SheetPlan& s : sheetPlans()) out.push_back(s.path);
  return out;
}

std::vector<std::string> ArtLibrary::spritePaths() {
  std::vector<std::string> out;
  for (ZibboSet set : kSets)
    for (const char* what : {"gun base", "energy", "background", "fog blue", "fog red"})
      out.push_back(setPath(set, what));
  out.insert(out.end(), {kViseShaftPath, "UI/panel", "UI/panel yellow", "UI/panel grey", "UI/button green",
                         "UI/button red", "UI/button grey", "UI/button yellow", "UI/button blue", "UI/toggle on",
                         "UI/toggle off", "UI/close", "UI/pause", "UI/goodie slot"});
  for (int g = 0; g < 8; ++g) out.push_back("Goodies/" + std::string(enumName(static_cast<GoodieTypes>(g))));
  out.insert(out.end(), {"Goodies/classic stone", "Goodies/classic row builder", "Goodies/classic wildcard",
                         "Icons/coin", "Icons/life", kMascotStillPath, "Menu/background", "Menu/fog blue",
                         "Menu/fog red", kAimDotPath, kTapHandPath, "UI/ribbon free", "UI/ribbon video",
                         "Prompts/enjoying", "Prompts/sorry", "Prompts/rate", "pushup_icon_rsrc"});
  out.push_back("approve_notifications_image");
  for (const auto& [path, paint] : MenuIconPainter::all()) out.emplace_back(path);
  return out;
}

std::vector<std::string> ArtLibrary::templatePaths() {
  std::vector<std::string> out;
  for (ZibboSet set : kSets)
    for (const char* what : {"zibbo", "gun", "background", "variables"}) out.push_back(setPath(set, what));
  out.push_back(kVisePath);
  out.push_back(kMascotPath);
  return out;
}

}  // namespace zibbo
