/*
 * Builds a whole scene in code: Build registers art and skins, lays out the world-space pieces and
 * a sliding panel, then hangs a retained UI tree with a pager under a safe area. The sliding panel
 * is made early because a button on the pager's first page moves it. Page helpers fill the
 * rectangle they are given, and their listeners reach controls through Ref handles that are tested
 * before use, so a late callback does no harm once its target is gone. Work that lasts over time
 * runs as routines started on the object it belongs to.
 */
#include "frontend/DemoScene.h"

#include <array>
#include <string>
#include <vector>

#include "art/ArtLibrary.h"
#include "art/AvatarPainter.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/FixedCameraWidth.h"
#include "frontend/FixedUIRootWidth.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/SafeArea.h"
#include "frontend/TobbPanel.h"
#include "frontend/UiArtSkins.h"
#include "frontend/menu/GameOfTheDayDateSelector.h"
#include "frontend/panels/PanelsShowcase.h"
#include "gameplay/board/Zibbo.h"
#include "online/ads/AdmobManager.h"
#include "online/scores/DailyGameLeaderboard.h"
#include "online/scores/GameStateManager.h"
#include "online/scores/LeaderboardEntry.h"
#include "online/scores/Leaderboards.h"
#include "services/LocalSocialNetwork.h"
#include "ui/GlobalInputBlock.h"
#include "ui/HorizontalScrollSnap.h"
#include "ui/OpenHyperlinks.h"
#include "ui/RectTransform.h"
#include "ui/ScreenPlacement.h"
#include "ui/ScrollRectEx.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteSlider.h"
#include "ui/SpriteText.h"
#include "ui/SpriteToggleButton.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiRoot.h"
#include "ui/UiSkin.h"
#include "ui/UiSound.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"
#include "ui/UiToggleButton.h"

namespace zibbo {

namespace {

const Color kInk = Color::fromRgba8(58, 40, 96);
const Color kGold = Color::fromRgba8(255, 214, 74);
const Color kPurple = Color::fromRgba8(120, 70, 200);
const Color kMuted = Color::fromRgba8(150, 140, 175);

// Both panels are anchored at the bottom centre, at offsets 1.3 and 1.4, so they share one area
// and need orders that differ.
constexpr int kPanelOrder = 200;
constexpr int kTobbOrder = 600;

// The classic piece template stands for the whole lot: if the world has it, nothing is registered
// again. The sheet is tested separately, so a world without templates can still reuse resources
// that are already loaded. Resources come first, then the templates.
void ensureArt(World& world) {
  const std::string pieces = ArtLibrary::setPath(ZibboSet::Classic, "zibbo");
  if (world.hasTemplate(pieces)) return;
  if (!Resources::hasSheet(pieces)) ArtLibrary::registerResources();
  ArtLibrary::registerTemplates(world);
}

// Every piece type of one set, each changing its face now and then.
Routine cycleMoods(std::vector<Ref<SpriteAnimator>> pieces, int offset) {
  // The loop has no end, so the routine lasts as long as whatever it was started on. The vector is
  // a by-value parameter and lives in the routine's own frame; a reference would dangle once
  // pieceRows returns.
  for (int step = 0;; ++step) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      SpriteAnimator* a = pieces[i].get();
      // A lost piece is skipped but keeps its slot, so the pieces after it hold on to their clip
      // index.
      if (!a) continue;
      // Neighbours are four frames apart and a step moves the row on by one. Piece 2 at step 0
      // with offset 3 takes 2 * 4 + 3 = 11, wrapped by the number of mood frames.
      const std::size_t mood = (i * 4 + static_cast<std::size_t>(step + offset)) % Zibbo::moodFrames.size();
      // The list index picks the clip and the mood picks the frame inside it. Stopping straight
      // after holds that face until the next step.
      a->Play(static_cast<int>(i), Zibbo::moodFrames[mood]);
      a->Stop();
    }
    co_await WaitForSeconds(1.4);
  }
}

// Makes two rows from the piece templates, one for each set. The instances of a row are alike at
// first; cycleMoods gives them their type later by using their place in the list as the clip
// number, so type 1 plays clip 0.
void pieceRows(Scene& scene) {
  World& world = scene.world();
  GameObject& shelf = scene.CreateObject("piece shelf");
  shelf.transform().setLocalPosition({0, 3.38f, 0});
  auto& band = shelf.AddComponent<UiImage>(UiSkin::roundedRect(), Color{0.08f, 0.04f, 0.18f, 0.5f});
  band.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.012f);
  band.setSize({6.32f, 1.42f});
  band.setSortingOrder(-50);
  int offset = 0;
  for (ZibboSet set : {ZibboSet::Classic, ZibboSet::New}) {
    GameObject& row = shelf.CreateChild(set == ZibboSet::Classic ? "classic" : "new");
    row.transform().setLocalPosition({0, set == ZibboSet::Classic ? 0.33f : -0.33f, 0});
    std::vector<Ref<SpriteAnimator>> pieces;
    for (int type = 1; type <= 11; ++type) {
      GameObject* piece = world.Instantiate(ArtLibrary::setPath(set, "zibbo"), &row, "zibbo");
      // Without a template the row ends here, and the routine below runs with whatever was made so
      // far.
      if (!piece) break;
      // Type 6 sits at zero, so types 1 and 11 land at -2.83 and 2.83, inside the band's half
      // width of 3.16. Another number of types needs a new middle and spacing.
      piece->transform().setLocalPosition({(static_cast<float>(type) - 6.0f) * 0.566f, 0, 0});
      piece->transform().setLocalScale(0.86f);
      pieces.emplace_back(piece->GetComponent<SpriteAnimator>());
    }
    world.startRoutine(row, cycleMoods(std::move(pieces), offset));
    // The second row runs three mood steps ahead of the first, so the same type does not follow
    // the same count in both.
    offset += 3;
  }
  PanelsShowcase::pulsingPieces(shelf);
}

void background(Scene& scene) {
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.transform().setLocalPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  camera.setBackgroundColor(Color::fromRgba8(24, 14, 48));
  cam.AddComponent<FixedCameraWidth>();
  PanelsShowcase::sky(scene);
}

// Outline and shadow scale with the font: size 84 gives an outline of about 5 and a drop of about
// 5.9. The text is returned unplaced, so the caller has to position it.
UiText& heading(GameObject& parent, std::string name, std::string text, float size) {
  UiText& t = UiBuilder::Text(parent, std::move(name), std::move(text), size, kGold);
  t.setBold(true);
  t.setOutline(Color::fromRgba8(60, 24, 100), size * 0.06f);
  t.setShadow(Color{0, 0, 0, 0.5f}, {0, -size * 0.07f});
  return t;
}

// A small capsule with an icon and a number: the coin and lives counters.
void counter(GameObject& parent, std::string name, const char* icon, std::string value, Vec2 anchor, float x) {
  UiImage& pill = UiBuilder::Fill(parent, std::move(name), Color{0.1f, 0.05f, 0.22f, 0.65f});
  pill.setSprite(UiSkin::roundedRect());
  pill.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.9f);
  // The pivot is the middle of the top edge, so x is the distance from the anchor to the pill's
  // centre. With 84 and a width of 132 the left edge is 18 in from the left; the right-hand
  // counter passes a negative x.
  pill.gameObject().GetComponent<RectTransform>()->place(anchor, {0.5f, 1}, {x, -24}, {132, 50});
  UiImage& picture = UiBuilder::Image(pill.gameObject(), "icon", "");
  // A missing icon falls back to a plain disc, so the counter still has a picture.
  picture.setSprite(Resources::hasSprite(icon) ? Resources::getSprite(icon) : UiSkin::disc());
  picture.setBorder({});
  picture.setColor(Color::white());
  picture.setPreserveAspect(true);
  picture.gameObject().GetComponent<RectTransform>()->place({0, 0.5f}, {0.5f, 0.5f}, {10, 0}, {64, 64});
  UiText& text = UiBuilder::Text(pill.gameObject(), "value", std::move(value), 30, Color::white());
  text.setBold(true);
  text.setWrap(false);
  text.setShrinkToFit(18);
  // The icon is 64 wide and centred 10 in from the pill's left edge, so it reaches to 42. The
  // inset of 44 starts the number just past it.
  text.gameObject().GetComponent<RectTransform>()->stretch(44, 0, 8, 0);
}

// Labels sitting on the light panel read dark.
void inkLabel(GameObject& control) {
  // Depends on the control having a child called "label" with a UiText on it; a control without
  // one is left as it was.
  if (GameObject* l = control.Find("label"))
    if (auto* t = l->GetComponent<UiText>()) {
      t->setColor(kInk);
      t->setShadow(Color::clear(), {});
      t->setWrap(false);
      t->setShrinkToFit(16);
    }
}

struct Controls {
  UiText* status = nullptr;
};

// Fills the first page and ties its controls to one status line. The toolkit panel must exist
// already, since the slide button takes a handle to it.
void controlsPage(RectTransform& page, SlidingPanel& toolkitPanel, Controls& out) {
  GameObject& p = page.gameObject();
  UiText& status = UiBuilder::Text(p, "status", "Tap, drag and swipe", 26, kMuted);
  status.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0}, {0, 8}, {540, 40});
  out.status = &status;
  Ref<UiText> statusRef(&status);
  // The listeners below take copies of this lambda, and with it the Ref, so they depend on nothing
  // local to this function and fall silent when the text is gone.
  const auto say = [statusRef](std::string text) {
    if (statusRef) statusRef->setText(std::move(text));
  };

  const std::array<std::pair<const char*, const char*>, 3> buttons{
      {{"Play", "button green"}, {"Shop", "button blue"}, {"Quit", "button red"}}};
  // Centres fall at -182, 0 and 182; buttons 168 wide leave gaps of 14.
  float x = -182;
  for (const auto& [name, skin] : buttons) {
    UiButton& b = UiBuilder::Button(p, std::string(name), name, skin, {168, 72});
    b.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {x, -14}, {168, 72});
    b.setPlaysClickSound(true);
    b.onClick().AddListener([say, label = std::string(name)] { say("You tapped " + label); });
    x += 182;
  }

  UiToggle& sound = UiBuilder::Toggle(p, "sound", "Sound effects", true, {270, 50});
  inkLabel(sound.gameObject());
  sound.gameObject().GetComponent<RectTransform>()->place({0, 1}, {0, 1}, {16, -110}, {270, 50});
  sound.setPlaysClickSound(true);
  sound.onValueChanged().AddListener([say](bool on) { say(on ? "Sound effects on" : "Sound effects off"); });

  UiToggleButton& music = UiBuilder::ToggleButton(p, "music", {220, 64});
  music.gameObject().GetComponent<RectTransform>()->place({1, 1}, {1, 1}, {-22, -104}, {220, 64});
  music.setStates({"On", "button green", "Music On"}, {"Off", "button grey", "Music Off"});
  music.setPlaysClickSound(true);
  // State 0 is the first set given to setStates, here "On", and state 1 the second. Swapping the
  // two sets would turn the messages round.
  music.onStateChanged().AddListener([say](int state) { say(state == 0 ? "Music on" : "Music off"); });

  UiToggle& block = UiBuilder::Toggle(p, "block", "Block 2D input", false, {270, 50});
  inkLabel(block.gameObject());
  block.gameObject().GetComponent<RectTransform>()->place({0, 1}, {0, 1}, {16, -178}, {270, 50});
  // The block is a static switch, not a setting of one panel, so this page needs no reference to
  // the controls it affects.
  block.onValueChanged().AddListener([say](bool on) {
    GlobalInputBlock::setBlocked(on);
    say(on ? "The 2D panel's controls are blocked" : "The 2D panel's controls work again");
  });

  UiToggleButton& slide = UiBuilder::ToggleButton(p, "panel", {220, 64});
  slide.gameObject().GetComponent<RectTransform>()->place({1, 1}, {1, 1}, {-22, -172}, {220, 64});
  slide.setStates({"In", "button yellow", "Panel In"}, {"Out", "button blue", "Panel Out"});
  Ref<SlidingPanel> panelRef(&toolkitPanel);
  // State 0 means "In", which agrees with Build leaving the panel brought in. The handle is tested
  // before anything is said, so no message appears about a panel that no longer exists.
  slide.onStateChanged().AddListener([panelRef, say](int state) {
    if (!panelRef) return;
    if (state == 0)
      panelRef->BringIn();
    else
      panelRef->Dismiss();
    say(state == 0 ? "The 2D panel slides in" : "The 2D panel slides out");
  });

  UiInputField& name = UiBuilder::InputField(p, "name", "Your name", {380, 58});
  name.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -250}, {380, 58});
  name.setCharacterLimit(16);
  name.onEndEdit().AddListener([say](const std::string& text) {
    // Ending the edit with an empty field leaves the previous status text in place.
    if (!text.empty()) say("Hello, " + text + "!");
  });
}

void storyPage(RectTransform& page) {
  // The content is 760 high, while the view gets about 350: the 548 panel less 66 and 112 for the
  // pager's insets and 20 for its own. The height is fixed, so a longer story needs a larger
  // number.
  ScrollRectEx& scroll = UiBuilder::ScrollView(page.gameObject(), "story", 760);
  scroll.gameObject().GetComponent<RectTransform>()->stretch(16, 10, 16, 10);
  scroll.gameObject().GetComponent<UiImage>()->setColor(Color{0.35f, 0.22f, 0.55f, 0.08f});
  GameObject& content = scroll.content()->gameObject();
  UiText& text = UiBuilder::Text(
      content, "text",
      "<size=40><b><color=#7846C8>The Zibbos</color></b></size>\n"
      "Seven round friends hang from the ceiling: <b><color=#E0483E>Solvi</color></b>, "
      "<b><color=#3C7EE0>Orwenna</color></b>, <b>Tobb</b>, <b><color=#E8A020>Prikk</color></b>, "
      "<b><color=#8E5BE0>Wumo</color></b>, <b><color=#34A85C>Krel</color></b> and "
      "<b><color=#E0609E>Verdalie</color></b>.\n\n"
      "Aim the launcher and fire one piece at a time. Three or more of a kind <b>burst</b>, and every piece "
      "that loses its hold <b>falls away</b> for bonus points.\n\n"
      "<size=34><b>Watch the ceiling</b></size>\n"
      "Each shot fills the <color=#E0483E><b>danger bar</b></color> a little. When it is full, the ceiling "
      "comes down one row. Release pieces to drain it again.\n\n"
      "<size=34><b>Boosters</b></size>\n"
      "The <b>stone</b> blasts a hole, the <b>wildcard</b> joins any group and the <b>row builder</b> lays "
      "three of a kind. Empty the danger bar or push the roof back when things get tight.\n\n"
      "Swipe sideways for the goodies, or read more on "
      "<link=\"https://example.com/zibbo\"><u><color=#3478DC>the Zibbo page</color></u></link>.",
      27, kInk, TextAlignment::Left);
  text.setVerticalAlignment(VerticalAlignment::Top);
  text.gameObject().GetComponent<RectTransform>()->stretch(18, 10, 18, 14);
  // The link tag in the text is mere markup; this component, on the same object as the text, is
  // what acts on it.
  text.gameObject().AddComponent<OpenHyperlinks>();
}

void goodiesPage(RectTransform& page) {
  GameObject& p = page.gameObject();
  struct Goodie {
    const char* sprite;
    const char* name;
    // Kept as text because a count can also be a sign such as "+".
    const char* count;
  };
  const std::array<Goodie, 5> goodies{{{"Goodies/BOMB", "Stone", "3"},
                                       {"Goodies/WILDCARD", "Wildcard", "12"},
                                       {"Goodies/JOKER", "Row builder", "\xE2\x88\x9E"},
                                       {"Goodies/DANGERBAR", "Danger bar", "+"},
                                       {"Goodies/PUSHROOF", "Push roof", "5"}}};
  UiText& title = UiBuilder::Text(p, "title", "Your goodies", 34, kInk);
  title.setBold(true);
  title.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -8}, {500, 50});
  // Five slots at a step of 108 run from -216 to 216, and a width of 100 leaves gaps of 8. The
  // outer edges reach 266, within the page's half width of 280, so a sixth slot would not fit at
  // this spacing.
  float x = -216;
  for (const Goodie& g : goodies) {
    UiImage& slot = UiBuilder::Image(p, g.name, "slot");
    slot.setBorder({});
    slot.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {x, -70}, {100, 100});
    UiImage& icon = UiBuilder::Image(slot.gameObject(), "icon", "");
    icon.setSprite(Resources::hasSprite(g.sprite) ? Resources::getSprite(g.sprite) : UiSkin::disc());
    icon.setBorder({});
    icon.setColor(Color::white());
    icon.setPreserveAspect(true);
    icon.gameObject().GetComponent<RectTransform>()->stretch(14, 14, 14, 14);
    UiImage& badge = UiBuilder::Fill(slot.gameObject(), "badge", Color::fromRgba8(224, 72, 62));
    badge.setSprite(UiSkin::disc());
    // The badge is centred on a point 12 in from the slot's lower right corner; being 40 wide, it
    // sticks out by 8 on both sides.
    badge.gameObject().GetComponent<RectTransform>()->place({1, 0}, {0.5f, 0.5f}, {-12, 12}, {40, 40});
    UiText& count = UiBuilder::Text(badge.gameObject(), "count", g.count, 24, Color::white());
    count.setBold(true);
    // The suffix keeps this label's object name apart from the slot's, as both are children of the
    // page.
    UiText& name = UiBuilder::Text(p, std::string(g.name) + " name", g.name, 20, kInk);
    name.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {x, -178}, {110, 30});
    name.setShrinkToFit(14);
    x += 108;
  }
  UiButton& buy = UiBuilder::Button(p, "buy", "Buy packs", "button yellow", {220, 66});
  buy.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {-118, -226}, {220, 66});
  buy.setPlaysClickSound(true);
  UiButton& video = UiBuilder::Button(p, "video", "Free goodie", "button blue", {220, 66});
  video.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {118, -226}, {220, 66});
  video.setPlaysClickSound(true);
  UiText& hint = UiBuilder::Text(
      p, "hint", "Win boosters in play, or buy packs of <b>3</b>, <b>9</b> or <b>18</b> with coins.", 24, kMuted);
  hint.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0}, {0, 4}, {520, 70});
}

// The ad manager's rewarded video and banner, with what came of the last video.
Routine followVideo(Ref<UiText> status) {
  AdmobManager& ads = AdmobManager::instance();
  const auto say = [status](std::string text) {
    if (status) status->setText(std::move(text));
  };
  // The subscriptions end with the page.
  const Subscription rewarded = ads.OnAdRewardedEvent.subscribe([say] { say("Reward earned!"); });
  // The flag tells a full view from an early close. When the reward has fired nothing is written
  // here, so "Reward earned!" stays on show.
  const Subscription closed = ads.OnRewardBasedVideoAdClosedEvent.subscribe([say, &ads] {
    if (!ads.RewardedEventFired) say("Closed before the end: no reward");
  });
  // Waits for ever on purpose: the subscriptions are locals of this routine, and letting it finish
  // would drop them at once.
  for (;;) co_await WaitNextFrame();
}

void adsPage(RectTransform& page) {
  GameObject& p = page.gameObject();
  UiText& title = UiBuilder::Text(p, "title", "Adverts", 34, kInk);
  title.setBold(true);
  title.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -8}, {500, 50});
  UiText& about = UiBuilder::Text(
      p, "about", "A rewarded video earns its reward when its bar is full. The banner sits at the bottom.", 24, kMuted);
  about.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -64}, {500, 70});
  UiButton& video = UiBuilder::Button(p, "rewarded video", "Rewarded video", "button green", {300, 72});
  video.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -150}, {300, 72});
  video.setPlaysClickSound(true);
  UiToggleButton& banner = UiBuilder::ToggleButton(p, "banner", {300, 72});
  banner.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -236}, {300, 72});
  // These captions name what a press will do, unlike the music button's, which name the present
  // state. So state 0 means no banner and offers "Show banner".
  banner.setStates({"Off", "button blue", "Show banner"}, {"On", "button grey", "Hide banner"});
  banner.setPlaysClickSound(true);
  UiText& status = UiBuilder::Text(p, "ad status", "", 24, kPurple);
  status.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0}, {0, 8}, {520, 40});
  Ref<UiText> statusRef(&status);
  video.onClick().AddListener([statusRef] {
    // A video that opens clears the line, and followVideo writes the outcome later. A refusal is
    // reported here, as no event needs to follow it.
    const bool shown = AdmobManager::instance().showRewardedVideoAd();
    if (statusRef) statusRef->setText(shown ? "" : "No video is ready yet");
  });
  banner.onStateChanged().AddListener([](int state) {
    if (state == 1)
      AdmobManager::instance().loadBanner();
    else
      AdmobManager::instance().removeBanner();
  });
  // Started on the page's object once the status text exists, which ties the routine's life to the
  // page.
  p.world().startRoutine(p, followVideo(statusRef));
}

// The daily leaderboard as the sliding menu shows it, with the desktop social network's people
// and their pictures, on a fixed day.
void scoresPage(RectTransform& page) {
  // This key and the DateTime given to the selector are written separately but must name the same
  // day, or the heading and the scores would disagree.
  constexpr const char* kDay = "20260315";
  GameObject& p = page.gameObject();
  UiText& title = UiBuilder::Text(p, "title", "Game of the Day", 32, kInk, TextAlignment::Left);
  title.setBold(true);
  title.gameObject().GetComponent<RectTransform>()->place({0, 1}, {0, 1}, {40, -6}, {320, 46});
  GameObject& dates = UiBuilder::Rect(p, Leaderboards::kDateSelectorName).gameObject();
  dates.GetComponent<RectTransform>()->place({1, 1}, {1, 1}, {-40, -6}, {200, 46});
  UiText& shown = UiBuilder::Text(dates, "date", "", 28, kPurple, TextAlignment::Right);
  shown.setBold(true);
  auto& selector = dates.AddComponent<GameOfTheDayDateSelector>();
  // The label is handed over before the date is set, so the selector has somewhere to show it.
  selector.displayedDate = &shown;
  selector.SetGameOfTheDayDate(DateTime::fromParts(2026, 3, 15, 12, 0, 0, 0, DateTimeKind::Utc));

  const auto graph = LocalSocialNetwork::defaultGraph();
  // The player goes first and the friends follow. That order decides who gets which score and
  // which painted picture, since both go by index.
  std::vector<LocalSocialNetwork::Person> people{graph.player};
  people.insert(people.end(), graph.friends.begin(), graph.friends.end());
  const std::array<int, AvatarPainter::kCount> scores{3650, 4820, 2990, 2410, 1870, 960};
  // Stops at the shorter list, so a larger graph leaves the extra people without a score and a
  // smaller one leaves scores unused.
  for (std::size_t i = 0; i < people.size() && i < scores.size(); ++i) {
    // The map is static and outlives the scene; assigning by id replaces an old picture when the
    // scene is built again.
    GameStateManager::FriendImages[people[i].id] =
        std::make_shared<const Image>(AvatarPainter::paint(static_cast<int>(i)).toImage());
    GameOfTheDayScores record;
    record.Date = kDay;
    record.SocialID = people[i].id;
    record.Name = people[i].firstName;
    record.Score = scores[i];
    DailyGameLeaderboard::AddScoreToDictionary(record, kDay);
  }
  if (GameStateManager* holder = GameStateManager::Instance())
    GameStateManager::setScoresByDateBySocialID(holder->scoresTable());
  // The panel draws the day when it wakes.
  GameStateManager::CurrentGotdLeadeboardDate = kDay;
  Leaderboards& board =
      Leaderboards::Create(p, Leaderboards::kSlidingMenuPanelName, LeaderboardEntry::kSlidingMenuTemplate);
  // The title row ends at 6 + 46 = 52 from the top, so an inset of 58 puts the board just under
  // it.
  board.gameObject().GetComponent<RectTransform>()->stretch(0, 0, 0, 58);
}

// Tabs over the pager and dots under it, both following its page.
void pagerChrome(GameObject& panel, HorizontalScrollSnap& pager) {
  // The order has to match the pages added in retainedPanel, because tab i opens screen i and a
  // page number lights the tab at that index.
  const std::array<const char*, 6> names{"Controls", "Story", "Goodies", "Prompts", "Ads", "Scores"};
  // Half a step is included for even counts: six names give 2.5, so with tabs 100 wide the first
  // is centred at -250 and the last at 250.
  const float middle = (static_cast<float>(names.size()) - 1.0f) * 0.5f;
  std::vector<Ref<UiText>> tabs;
  std::vector<Ref<UiImage>> dots;
  UiImage& bar = UiBuilder::Fill(panel, "tab bar", kPurple);
  bar.setSprite(UiSkin::roundedRect());
  bar.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.15f);
  Ref<RectTransform> barRect(bar.gameObject().GetComponent<RectTransform>());
  const float tabWidth = 600.0f / static_cast<float>(names.size());
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    const float x = (static_cast<float>(i) - middle) * tabWidth;
    UiButton& tab = UiBuilder::Button(panel, std::string("tab ") + names[static_cast<std::size_t>(i)],
                                      names[static_cast<std::size_t>(i)], "", {tabWidth, 56});
    tab.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {x, -40}, {tabWidth, 56});
    tab.gameObject().GetComponent<UiImage>()->setColor(Color::clear());
    // Relies on UiBuilder::Button putting its text on a child called "label".
    auto* label = tab.gameObject().Find("label")->GetComponent<UiText>();
    label->setShadow(Color::clear(), {});
    // One size for every tab, small enough for the longest name.
    label->setWrap(false);
    label->setShrinkToFit(0);
    label->setFontSize(17);
    tabs.emplace_back(label);
    tab.setPlaysClickSound(true);
    Ref<HorizontalScrollSnap> pagerRef(&pager);
    // The index is captured by value, so the tab keeps its own number after the loop moves on.
    tab.onClick().AddListener([pagerRef, i] {
      if (pagerRef) pagerRef->GoToScreen(i);
    });
    UiImage& dot = UiBuilder::Fill(panel, std::string("dot ") + std::to_string(i), kPurple);
    dot.setSprite(UiSkin::disc());
    dot.gameObject().GetComponent<RectTransform>()->place({0.5f, 0}, {0.5f, 0.5f},
                                                          {(static_cast<float>(i) - middle) * 34, 42}, {18, 18});
    dots.emplace_back(&dot);
  }
  // Repaints tabs, dots and bar for one page. It owns copies of the lists, as the event calls it
  // long after this function has returned. Tabs and dots are filled in the same loop, so one index
  // serves both.
  const auto show = [tabs, dots, barRect, tabWidth, middle](int page) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      const bool on = static_cast<int>(i) == page;
      if (UiText* t = tabs[i].get()) t->setColor(on ? kPurple : kMuted);
      if (UiImage* d = dots[i].get()) {
        d->setColor(on ? kPurple : Color{kMuted.r, kMuted.g, kMuted.b, 0.6f});
        // The current dot grows to 22 and the others shrink to 14; the 18 they were made with
        // lasts until the first call.
        d->gameObject().GetComponent<RectTransform>()->setSize(on ? Vec2{22, 22} : Vec2{14, 14});
      }
    }
    if (RectTransform* b = barRect.get())
      b->place({0.5f, 1}, {0.5f, 0.5f}, {(static_cast<float>(page) - middle) * tabWidth, -98}, {tabWidth - 40, 6});
  };
  // Called once by hand for the opening page, because the event reports changes. The starting
  // screen must therefore be set before this function runs.
  show(pager.StartingScreen());
  pager.OnSelectionPageChangedEvent().AddListener(show);
}

void retainedPanel(GameObject& safe, SlidingPanel& toolkitPanel) {
  UiImage& panel = UiBuilder::Image(safe, "kit panel", "panel");
  panel.setRaycastTarget(true);
  panel.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -312}, {612, 548});
  GameObject& p = panel.gameObject();
  HorizontalScrollSnap& pager = UiBuilder::Pager(p, "pager");
  // Leaves pages of 560 by 370. The top inset of 112 clears the tabs and their bar, which end near
  // 101, and the bottom one of 66 clears the dots, which reach 53.
  pager.gameObject().GetComponent<RectTransform>()->stretch(26, 66, 26, 112);
  Controls controls;
  // Pages take their index from the order of these calls, so a new or moved page needs the same
  // change in pagerChrome's names.
  controlsPage(UiBuilder::Page(pager, "controls"), toolkitPanel, controls);
  storyPage(UiBuilder::Page(pager, "story"));
  goodiesPage(UiBuilder::Page(pager, "goodies"));
  PanelsShowcase::promptsPage(UiBuilder::Page(pager, "prompts"));
  adsPage(UiBuilder::Page(pager, "ads"));
  scoresPage(UiBuilder::Page(pager, "scores"));
  pager.setStartingScreen(0);
  pagerChrome(p, pager);
}

Routine hideLoadingLater() {
  co_await WaitForSeconds(2.4);
  LoadingAnimation::Hide();
}

// Builds the sliding panel in world units and hands it back through out, which is set before the
// controls are added.
void toolkitPanel(Scene& scene, SlidingPanel*& out) {
  GameObject& anchor = scene.CreateObject("toolkit anchor");
  anchor.AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Center, ScreenPlacement::Vertical::Bottom,
                                       Vec2{0, 1.3f});
  SlidingPanel& panel =
      SlidingPanel::Create(anchor, "toolkit panel", {0, 0, 0}, {6.2f, 2.3f}, "panel grey", {0, -3.2f, 0}, kPanelOrder);
  out = &panel;
  GameObject& p = panel.gameObject();
  GameObject& t = p.CreateChild("title");
  t.transform().setLocalPosition({0, 0.72f, 0});
  auto& title = t.AddComponent<SpriteText>("2D toolkit");
  title.setFontSize(0.3f);
  title.setBold(true);
  title.setColor(kInk);
  PanelsShowcase::mascot(p, -2.5f, 0.95f, 0.5f);

  SpriteButton& tip = SpriteButton::Create(p, "tip", "Tip", "button yellow", {1.75f, 0.64f});
  tip.gameObject().transform().setLocalPosition({-1.98f, 0.08f, 0});
  tip.setPlaysClickSound(true);
  // Nothing is captured, as Show is static. The message panel is created later in Build, which is
  // early enough for a press.
  tip.onClick().AddListener([] { TobbPanel::Show("Tip: Use the BACK button to pause the game", [] {}); });
  SpriteButton& load = SpriteButton::Create(p, "loading", "Loading", "button blue", {1.75f, 0.64f});
  load.gameObject().transform().setLocalPosition({0, 0.08f, 0});
  load.setPlaysClickSound(true);
  Ref<GameObject> owner(&p);
  load.onClick().AddListener([owner] {
    LoadingAnimation::ShowAnimation();
    // The delayed hide runs on the panel's object, so the listener itself returns at once and the
    // overlay stays for 2.4 seconds.
    if (GameObject* o = owner.get()) o->world().startRoutine(*o, hideLoadingLater());
  });
  SpriteToggleButton& sound = SpriteToggleButton::Create(p, "sound", {1.75f, 0.64f});
  sound.gameObject().transform().setLocalPosition({1.98f, 0.08f, 0});
  sound.setStates({"On", "button green", "Sound On"}, {"Off", "button red", "Sound Off"});
  sound.setPlaysClickSound(true);

  GameObject& v = p.CreateChild("volume label");
  v.transform().setLocalPosition({-2.2f, -0.66f, 0});
  auto& volume = v.AddComponent<SpriteText>("Volume");
  volume.setFontSize(0.25f);
  volume.setBold(true);
  volume.setColor(kInk);
  SpriteSlider& slider = SpriteSlider::Create(p, "volume", 3.0f, 0.42f);
  slider.gameObject().transform().setLocalPosition({0.32f, -0.66f, 0});
  // Set before the listener is added, so this value does not reach the percentage text. The "70%"
  // below is written by hand and has to change along with it.
  slider.setValue(0.7f);
  GameObject& pv = p.CreateChild("volume value");
  pv.transform().setLocalPosition({2.45f, -0.66f, 0});
  auto& percent = pv.AddComponent<SpriteText>("70%");
  percent.setFontSize(0.25f);
  percent.setBold(true);
  percent.setColor(kInk);
  Ref<SpriteText> percentRef(&percent);
  slider.onValueChanged().AddListener([percentRef](float value) {
    // Adding a half rounds to the nearest whole: 0.996 becomes 100.1 and shows 100%, where plain
    // truncation would show 99%.
    if (percentRef) percentRef->setText(std::to_string(static_cast<int>(value * 100.0f + 0.5f)) + "%");
  });
}

}  // namespace

// The order matters: art before the pieces that instantiate it, skins before the controls that
// name them, and the sliding panel before the page that refers to it.
void DemoScene::Build(Scene& scene) {
  World& world = scene.world();
  ensureArt(world);
  UiArtSkins::define();
  // One hook serves the controls on which setPlaysClickSound is turned on, so they need not know
  // the audio manager.
  UiSound::setClickHook(&AudioManager::PlayButtonClick);

  background(scene);
  pieceRows(scene);
  // toolkitPanel assigns this on its one path, which is why it can be dereferenced further down
  // without a test.
  SlidingPanel* panel = nullptr;
  toolkitPanel(scene, panel);

  GameObject& tobbAnchor = scene.CreateObject("tobb anchor");
  tobbAnchor.AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Center, ScreenPlacement::Vertical::Bottom,
                                           Vec2{0, 1.4f});
  TobbPanel::Create(tobbAnchor, {0, 0, 0}, kTobbOrder);

  UiRoot& root = UiBuilder::Root(scene, UiRoot::kDefaultDesignHeight);
  root.gameObject().AddComponent<FixedUIRootWidth>();
  // The logo, counters, pager panel and loading overlay hang from this rectangle, while the
  // message panels go on the root and so are not held to the safe area.
  RectTransform& safe = UiBuilder::Rect(root.gameObject(), "safe area");
  safe.gameObject().AddComponent<SafeArea>();
  GameObject& s = safe.gameObject();

  UiText& logo = heading(s, "logo", "Zibbo", 84);
  logo.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -6}, {300, 100});
  UiText& sub =
      UiBuilder::Text(s, "subtitle", "<b>UI kit</b>  \xC2\xB7  pieces  \xC2\xB7  overlays", 25, Color{1, 1, 1, 0.85f});
  sub.gameObject().GetComponent<RectTransform>()->place({0.5f, 1}, {0.5f, 1}, {0, -104}, {500, 34});
  counter(s, "lives", "Icons/life", "5", {0, 1}, 84);
  counter(s, "coins", "Icons/coin", "1250", {1, 1}, -84);
  retainedPanel(s, *panel);
  PanelsShowcase::panels(root.gameObject());
  LoadingAnimation::Create(s);
  // First puts the panel in its dismissed place without movement, then slides it in, so the scene
  // opens with the slide. In the other order the panel would end up dismissed.
  panel->DismissImmediate();
  panel->BringIn();
}

}  // namespace zibbo
