/*
 * Builds the play screen's objects in code: cameras, ceiling, goodie bar, info bars, style bonus,
 * countdown and panels. GameScene::Build runs the local builders in order, then creates the
 * controller on "Game Manager" and hands it the references it needs. Most buttons exist before
 * that controller, so their handlers look it up when pressed and do nothing if there is none.
 * Three routines keep working after the build, redrawing the aim dots, the pieces' frames and the
 * pause panel's layout each frame. They hold Ref handles and end by themselves once the object
 * they serve is gone.
 */
#include "gameplay/screen/GameScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtLibrary.h"
#include "art/LauncherPainter.h"
#include "art/Palette.h"
#include "core/Log.h"
#include "core/TextFormat.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Resources.h"
#include "engine/Rigidbody2D.h"
#include "engine/Scene.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/WaitFor.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/FixedCameraWidth.h"
#include "frontend/FixedUIRootWidth.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/TobbPanel.h"
#include "frontend/UiArtSkins.h"
#include "frontend/panels/RateUsMessage.h"
#include "gameplay/board/Aimer.h"
#include "gameplay/board/StyleBonus.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboSetManager.h"
#include "gameplay/modes/GameSetup.h"
#include "gameplay/screen/CountDownAnimation.h"
#include "gameplay/screen/GameCompleteLayout.h"
#include "gameplay/screen/GameManager.h"
#include "gameplay/screen/GameStoreLayout.h"
#include "gameplay/screen/InstructionManager_Addin.h"
#include "gameplay/screen/PausePanel.h"
#include "gameplay/screen/TutorialMessage.h"
#include "gameplay/screen/bonusCongrats.h"
#include "online/ads/rewardedVideoOffer.h"
#include "ui/DrawOrder.h"
#include "ui/EventSystem.h"
#include "ui/ScreenPlacement.h"
#include "ui/SlidingPanel.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/SpriteToggleButton.h"
#include "ui/UiBuilder.h"
#include "ui/UiImage.h"
#include "ui/UiRoot.h"
#include "ui/UiSkin.h"
#include "ui/UiSound.h"

namespace zibbo {

namespace {

// The view sits a little above the board's centre: the ceiling starts just under the top bar
// and the goodie bar fills the launcher's empty lower console.
constexpr float kCameraY = 0.4f;

// Sorting orders over the art's own (background, launcher, pieces, ceiling).
constexpr int kOrderEffects = ArtLibrary::kOrderCeiling + 20;
constexpr int kOrderHint = ArtLibrary::kOrderCeiling + 40;
constexpr int kOrderHud = ArtLibrary::kOrderCeiling + 100;
// From here on the orders are fixed numbers, no longer offsets from the ceiling. The HUD's strips
// reach kOrderCeiling + 160, so raising the ceiling's order far enough would lift them over the
// countdown and then over the panels. The gaps are used: the rewarded-video offer takes 340 - 20 =
// 320, between the store and the end of game.
constexpr int kOrderCountdown = 260;
constexpr int kOrderStore = 300;
constexpr int kOrderGameComplete = 340;
constexpr int kOrderPause = 400;
constexpr int kOrderTobb = 600;
// A link's reward comes over every other panel, the mascot's tips included.
constexpr int kOrderCongrats = 700;
// The reward panel's layer, which a camera over the UI root draws.
constexpr int kRewardPanelLayer = 12;

// The aim line's dots: how many at most and how far apart (world units).
constexpr int kAimDots = 96;
// Together with kAimDots this limits the dotted length: 96 dots at 0.27 cover about 25.9 units. A
// longer aim path keeps its glow but has no dots beyond that, so a wider or bouncier path needs
// more dots or a larger spacing.
constexpr float kAimDotSpacing = 0.27f;

const Color kInk = Color::fromRgba8(58, 40, 96);
const Color kGold = Color::fromRgba8(255, 214, 74);
const Color kWhiteSoft{1, 1, 1, 0.82f};

// The HUD's colours follow the piece set's launcher.
struct Look {
  Color body;  // bar faces
  Color trim;  // their rims and the mode line
};

// Only Classic has its own colours; any other set falls through to the second look, so a new set
// needs no entry here to work. The faces are slightly see-through (alpha 0.94).
Look lookFor(ZibboSet set) {
  if (set == ZibboSet::Classic) return {Palette::hex(0x2A1850, 0.94f), Palette::gold()};
  return {Palette::hex(0x1E2640, 0.94f), Palette::hex(0x35D0C8)};
}

// Missing art is logged and gives a null sprite, so that one absent picture doesn't stop the
// screen from being built. Callers pass the result on unchecked, and anything that reads it later
// has to expect null.
std::shared_ptr<const Sprite> sprite(std::string_view path) {
  if (Resources::hasSprite(path)) return Resources::getSprite(path);
  log::warning("GameScene: no picture " + std::string(path));
  return nullptr;
}

// Follows the same rule as sprite(): a missing sheet is logged and returned as null. That is one
// reason why showPieceFrames tests an animator's sheet before using it.
std::shared_ptr<const SpriteSheet> sheet(std::string_view path) {
  if (Resources::hasSheet(path)) return Resources::getSheet(path);
  log::warning("GameScene: no animation sheet " + std::string(path));
  return nullptr;
}

SpriteText& text(GameObject& parent, std::string name, std::string value, float size, Color color, Vec2 at,
                 TextAlignment align = TextAlignment::Center) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& t = o.AddComponent<SpriteText>(std::move(value));
  t.setFontSize(size);
  t.setColor(color);
  t.setAlignment(align);
  return t;
}

// Bold text with a dark rim and a drop shadow, for labels over the art.
SpriteText& hudText(GameObject& parent, std::string name, std::string value, float size, Color color, Vec2 at,
                    TextAlignment align = TextAlignment::Center) {
  // Rim and shadow scale with the font size, so labels of different sizes keep the same look. At
  // size 0.3 the rim is 0.027 wide and the shadow falls 0.024 below the text.
  SpriteText& t = text(parent, std::move(name), std::move(value), size, color, at, align);
  t.setBold(true);
  t.setOutline(Color{0.05f, 0.03f, 0.12f, 0.9f}, size * 0.09f);
  t.setShadow(Color{0, 0, 0, 0.45f}, {0, -size * 0.08f});
  return t;
}

// A rounded plate of that size: a rim in `trim` around a face in `face`.
void plate(GameObject& o, Vec2 size, Color face, Color trim, float rim = 0.05f) {
  // An object that already carries an image, such as one made by a widget's own Create, is
  // restyled rather than given a second one. After the call the object surely has a UiImage, which
  // goodieBar relies on when it makes the bar a raycast target. The face is a new child on each
  // call, so a second call on the same object would stack another face.
  auto* outer = o.GetComponent<UiImage>();
  if (!outer) outer = &o.AddComponent<UiImage>();
  outer->setSprite(UiSkin::roundedRect());
  outer->setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.011f);
  outer->setColor(trim);
  outer->setSize(size);
  GameObject& f = o.CreateChild("face");
  auto& inner = f.AddComponent<UiImage>(UiSkin::roundedRect(), face);
  inner.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.01f);
  // The rim is what the smaller face leaves uncovered on each side. The goodie bar's 6.3 by 0.98
  // plate with a rim of 0.05 gets a face of 6.2 by 0.88.
  inner.setSize({size.x - 2 * rim, size.y - 2 * rim});
}

// The size is a box to fit the picture into: with the aspect kept, art that isn't of that shape
// isn't stretched to fill it.
UiImage& picture(GameObject& parent, std::string name, std::shared_ptr<const Sprite> s, Vec2 size, Vec2 at) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& image = o.AddComponent<UiImage>(std::move(s));
  image.setSize(size);
  image.setPreserveAspect(true);
  return image;
}

SpriteButton& button(GameObject& parent, std::string name, std::string label, std::string_view skin, Vec2 size, Vec2 at,
                     std::function<void()> onClick) {
  // An empty label leaves the face to the skin or to children the caller adds afterwards, as the
  // goodie slots and the music button do. The position is relative to the parent, so a button
  // moves and hides with its panel.
  SpriteButton& b = SpriteButton::Create(parent, std::move(name), std::move(label), skin, size);
  b.gameObject().transform().setLocalPosition({at.x, at.y, 0});
  b.setPlaysClickSound(true);
  b.onClick().AddListener(std::move(onClick));
  return b;
}

// A switch of the toggle skins; state 0 shows it on.
SpriteToggleButton& onOffSwitch(GameObject& parent, std::string name, Vec2 at, int state) {
  SpriteToggleButton& t = SpriteToggleButton::Create(parent, std::move(name), {1.12f, 0.63f});
  t.gameObject().transform().setLocalPosition({at.x, at.y, 0});
  t.setStates({"On", "toggle on", ""}, {"Off", "toggle off", ""});
  // The starting state is set before the caller can add a listener, so building a switch never
  // runs the pause panel's handlers.
  t.SetToggleState(state);
  t.setPlaysClickSound(true);
  return t;
}

// A layer over the whole screen under a panel: it dims the play screen and takes every tap.
void dimmer(GameObject& parent, float alpha) {
  GameObject& o = parent.CreateChild("dim");
  auto& image = o.AddComponent<UiImage>(UiSkin::roundedRect(), Color{0.04f, 0.02f, 0.1f, alpha});
  image.setSize({9, 16});
  image.setRaycastTarget(true);
}

// A panel's frame of that skin and size at `centre`, over a dimmer of that strength; the frame.
GameObject& framedPanel(GameObject& panel, float dim, std::string_view skin, Vec2 size, Vec2 centre) {
  // The dimmer is a child of the panel, not of the frame. It disappears with the panel, which
  // gives taps back to the play screen, and it keeps its full size when closeUpOverHiddenRow
  // shortens the frame.
  dimmer(panel, dim);
  GameObject& frame = panel.CreateChild("frame");
  frame.transform().setLocalPosition({centre.x, centre.y, 0});
  auto& image = frame.AddComponent<UiImage>();
  image.setSkin(skin, SpriteButton::kBorderScale * 1.4f);
  image.setSize(size);
  return frame;
}

// An object kept at a place on the screen, for a bar or panel to sit under.
GameObject& anchor(Scene& scene, std::string name, ScreenPlacement::Vertical v, Vec2 offset) {
  GameObject& o = scene.CreateObject(std::move(name));
  o.AddComponent<ScreenPlacement>(ScreenPlacement::Horizontal::Center, v, offset);
  return o;
}

// May be null, before the controller is created and after it is gone. Handlers call this at the
// moment of the press instead of keeping a pointer, because the bars are built before the
// controller exists.
GameManager* gm() { return GameManager::i(); }

// Cameras -------------------------------------------------------------------------------------

void cameras(Scene& scene) {
  // The three cameras share one position and the same width rule, so a point falls on the same
  // place of the screen in each view. They differ in the layers they draw and in their depth;
  // moving or resizing one means changing all three.
  GameObject& main = scene.CreateObject("Main Camera");
  main.transform().setLocalPosition({0, kCameraY, -10});
  auto& play = main.AddComponent<Camera>();
  play.setBackgroundColor(Color::fromRgba8(20, 14, 40));
  // The other set's background waits on its own layer; the aim line has a camera of its own.
  play.setCullingMask(
      ~((1u << GameManager::BACKGROUND_LAYER) | (1u << Aimer::OBJECT_LAYER) | (1u << kRewardPanelLayer)));
  main.AddComponent<FixedCameraWidth>();

  // The same view as the play camera, so the pointer lands where the pieces are drawn.
  GameObject& elements = scene.CreateObject("Camera Game Elements");
  elements.transform().setLocalPosition({0, kCameraY, -10});
  auto& aim = elements.AddComponent<Camera>();
  aim.setDepth(1);
  // This camera draws after the play camera. Clearing here would wipe the board that has just been
  // drawn; the reward camera below leaves the picture alone for the same reason.
  aim.setClears(false);
  aim.setCullingMask(1u << Aimer::OBJECT_LAYER);
  elements.AddComponent<FixedCameraWidth>();

  // Over the UI root: a reward or a "Sorry" reads over the message panel's continue offer.
  GameObject& top = scene.CreateObject("Reward Panel Camera");
  top.transform().setLocalPosition({0, kCameraY, -10});
  auto& reward = top.AddComponent<Camera>();
  // The depth is taken relative to the UI root's camera, so the reward panel stays in front even
  // if that camera's depth changes. The play camera leaves this layer out of its mask, otherwise
  // the panel would be drawn twice.
  reward.setDepth(UiRoot::kCameraDepth + 10);
  reward.setClears(false);
  reward.setCullingMask(1u << kRewardPanelLayer);
  top.AddComponent<FixedCameraWidth>();
}

// Play elements -------------------------------------------------------------------------------

void vise(Scene& scene) {
  World& world = scene.world();
  // If the template can't be instantiated, a bare object takes its place under the same name. The
  // ceiling then has no art, but the code below and a lookup by name still find an object.
  GameObject* v = world.Instantiate("Play/vise", nullptr, "vise");
  if (!v) v = &scene.CreateObject("vise");
  // Where the ceiling starts; the board moves it from the first frame on.
  constexpr float start = LauncherPainter::kTopEdgeOfGun + 0.62f * 12.0f;
  v->transform().setLocalPosition({0, start, 0});
}

// What animateAim needs from one frame to the next. These are handles rather than pointers because
// the routine outlives the function that fills them, and the hint may be destroyed with the
// launcher it is later attached to.
struct AimParts {
  Ref<LineRenderer> line;
  std::vector<Ref<GameObject>> dots;
  Ref<GameObject> hint;
  Ref<GameObject> hand;
};

// Each frame after the launcher has drawn its aim line: glowing dots march along it, and the
// first-time hint's hand bobs while it shows.
Routine animateAim(AimParts parts) {
  for (;;) {
    LineRenderer* line = parts.line.get();
    if (!line) co_return;
    const double time = World::current() ? World::current()->time().time : 0.0;
    // The launcher's line stays as a soft glow under the dots.
    const Color head = line->startColor(), tail = line->endColor();
    // The alpha is set to a fixed value, not multiplied, so running this each frame doesn't fade
    // the line to nothing. The colours read above supply only red, green and blue to the dots,
    // whose alpha is worked out separately.
    line->setStartColor(head.withAlpha(0.28f));
    line->setEndColor(tail.withAlpha(0.18f));

    // Length is measured in the plane, without depth. With fewer than two points the total stays
    // 0, the loop below places no dot and the clean-up after it hides whatever was showing.
    const std::vector<Vec3>& points = line->positions();
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += (points[i] - points[i - 1]).xy().length();
    // The first dot's distance from the muzzle end grows by 0.9 units a second and wraps at one
    // spacing, every 0.3 seconds. At the wrap each dot takes the place its neighbour ahead had
    // reached. Size and colour depend on the distance alone, so the jump isn't visible and the row
    // seems to flow on without end.
    const float phase = static_cast<float>(std::fmod(time * 0.9, static_cast<double>(kAimDotSpacing)));
    std::size_t used = 0;
    std::size_t segment = 1;
    float segmentStart = 0;
    for (float along = phase; points.size() >= 2 && along < total && used < parts.dots.size();
         along += kAimDotSpacing) {
      // Moves on to the segment that contains this distance. Since distances only grow within a
      // frame, the search continues from the last segment instead of starting over. For points
      // (0,0), (0,1), (1,1) and a distance of 1.25, the first segment ends at 1, so segment 2
      // starts at 1 and the dot lands a quarter of the way along it, at (0.25, 1).
      while (segment + 1 < points.size() &&
             segmentStart + (points[segment] - points[segment - 1]).xy().length() < along) {
        segmentStart += (points[segment] - points[segment - 1]).xy().length();
        ++segment;
      }
      const Vec3 a = points[segment - 1], b = points[segment];
      const float length = (b - a).xy().length();
      // Two equal points in a row give a segment of length 0, which would divide by zero; the dot
      // then sits on its start. The clamp absorbs rounding at the far end of the line.
      const float t = length > 0 ? std::clamp((along - segmentStart) / length, 0.0f, 1.0f) : 0.0f;
      const float f = total > 0 ? along / total : 0.0f;
      if (GameObject* dot = parts.dots[used].get()) {
        dot->transform().setLocalPosition({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0});
        // Dots shrink and fade with the share of the path behind them: scale 1.35 and full alpha
        // at the start, 1.075 and 0.775 halfway, nearing 0.8 and 0.55 at the end.
        dot->transform().setLocalScale(1.35f - 0.55f * f);
        if (auto* r = dot->GetComponent<SpriteRenderer>()) {
          const Color c{head.r + (tail.r - head.r) * f, head.g + (tail.g - head.g) * f, head.b + (tail.b - head.b) * f,
                        1.0f - 0.45f * f};
          r->setColor(c);
        }
        dot->SetActive(true);
      }
      // Counts the slot even if its dot is gone, so a destroyed dot leaves a gap in the row and
      // the others keep their spacing.
      ++used;
    }
    // The pool is reused each frame, so dots left over from a longer line must be switched off
    // here, or they would stay where they last were.
    for (std::size_t i = used; i < parts.dots.size(); ++i)
      if (GameObject* dot = parts.dots[i].get(); dot && dot->activeSelf()) dot->SetActive(false);

    // The launcher doesn't exist yet when the hint is built, so this looks for it by name each
    // frame until it appears. Inactive objects count too, since the launcher may be hidden at that
    // time. Once the hint has a parent the search stops.
    if (GameObject* hint = parts.hint.get(); hint && !hint->parent())
      if (GameObject* launcher = World::current() ? World::current()->Find("gun", FindInactive::Include) : nullptr)
        hint->SetParent(launcher, true);
    if (GameObject* hint = parts.hint.get(); hint && hint->activeInHierarchy())
      if (GameObject* hand = parts.hand.get()) {
        // Only the height is replaced, swinging between -0.49 and -0.35 roughly once a second. The
        // middle, -0.42, is the height tapToFireHint gives the hand; change both together or the
        // hand jumps when the hint appears.
        const Vec3 p = hand->transform().localPosition();
        hand->transform().setLocalPosition({p.x, -0.42f + 0.07f * static_cast<float>(std::sin(time * 6.0)), p.z});
      }
    co_await WaitNextFrame();
  }
}

void aimer(Scene& scene, GameObject& tapToFire) {
  GameObject& o = scene.CreateObject("Aimer");
  auto& line = o.AddComponent<LineRenderer>();
  o.AddComponent<Aimer>();
  line.setStartWidth(0.17f);
  line.setEndWidth(0.1f);
  AimParts parts;
  parts.line = &line;
  const auto dot = sprite("Play/aim dot");
  for (int i = 0; i < kAimDots; ++i) {
    GameObject& d = o.CreateChild("dot " + TextFormat::integer(i + 1));
    d.setLayer(Aimer::OBJECT_LAYER);
    auto& r = d.AddComponent<SpriteRenderer>(dot);
    r.setSortingLayer(Aimer::SORTING_LAYER_ON_TOP);
    r.setSortingOrder(2);
    // Dots start hidden, and the routine switches on as many as the current line needs. Creating
    // them all here avoids making objects while the player aims.
    d.SetActive(false);
    parts.dots.emplace_back(&d);
  }
  parts.hint = &tapToFire;
  // Looked up by name, so the child made in tapToFireHint must keep the name "hand"; without it
  // the hint still shows but nothing bobs.
  parts.hand = tapToFire.Find("hand");
  scene.world().startRoutine(o, animateAim(std::move(parts)));
}

// It stands above the danger meter; once the launcher exists it rides on it, so that it hides
// with the play elements.
GameObject& tapToFireHint(Scene& scene, const Look& look) {
  GameObject& hint = scene.CreateObject("tap to fire");
  hint.transform().setLocalPosition({1.5f, -2.35f, 0});
  hint.AddComponent<DrawOrder>(kOrderHint);
  plate(hint, {2.6f, 0.62f}, look.body, look.trim, 0.04f);
  hudText(hint, "label", "Tap to fire", 0.3f, Color::white(), {0.2f, 0.02f});
  GameObject& hand = hint.CreateChild("hand");
  hand.transform().setLocalPosition({-0.95f, -0.42f, 0});
  hand.AddComponent<UiImage>(sprite("Play/tap hand")).setSize({0.6f, 0.84f});
  hand.GetComponent<UiImage>()->setPivot({0.45f, 0.9f});
  // Hidden from the start. The label, the hand and the plate are children or parts of this one
  // object, so a single switch shows or hides the whole hint.
  hint.SetActive(false);
  return hint;
}

// The pieces keep their animation and frame for a renderer: each frame their sprites show them.
Routine showPieceFrames(Ref<GameManager> manager) {
  for (;;) {
    GameManager* m = manager.get();
    if (!m) co_return;
    // Pieces in a hidden container are skipped and get their right frame once it is active again.
    // The container is read anew each frame, so it may be set or replaced after the routine has
    // started.
    if (GameObject* container = m->zibbosContainerObject.get(); container && container->activeInHierarchy())
      for (GameObject* object : container->children()) {
        const auto* piece = object->GetComponent<Zibbo>();
        GameObject* art = piece ? piece->sprite.get() : nullptr;
        auto* animator = art ? art->GetComponent<SpriteAnimator>() : nullptr;
        if (!animator || !animator->sheet()) continue;
        const int index = piece->animationIndex(), frame = piece->animationFrame();
        const SpriteAnimation* clip = animator->sheet()->animation(index);
        // A piece can name an animation or frame its sheet doesn't have. It then keeps the picture
        // it last showed, instead of reading past the end of the clip.
        if (!clip || frame < 0 || static_cast<std::size_t>(frame) >= clip->frames.size()) continue;
        // The piece decides its frame; the animator only displays it. Play selects the clip and
        // frame, and Stop keeps the animator from advancing on its own clock. Checking isPlaying
        // also catches an animator that something else has started. A piece already showing the
        // right frame costs just the comparison.
        if (animator->animationIndex() != index || animator->frameIndex() != frame || animator->isPlaying()) {
          animator->Play(index, frame);
          animator->Stop();
        }
      }
    co_await WaitNextFrame();
  }
}

// Goodie bar ----------------------------------------------------------------------------------

struct GoodieButton {
  Ref<GameObject> container;
  // Exactly one of image and animator is filled, depending on whether the icon pulses. Build
  // therefore wires images for the bomb, row builder and wildcard slots and animators for the
  // danger bar and push roof slots.
  Ref<UiImage> image;
  Ref<SpriteAnimator> animator;
  Ref<TextRenderer> count;
};

GoodieButton goodieButton(GameObject& bar, std::string name, float x, std::string_view icon, bool pulses,
                          std::function<void()> use) {
  GoodieButton out;
  SpriteButton& b = button(bar, std::move(name), "", "slot", {0.9f, 0.9f}, {x, 0.02f}, std::move(use));
  GameObject& o = b.gameObject();
  out.container = &o;
  if (pulses) {
    // The icon is the animator's: the trigger "scale" swells it for attention.
    GameObject& i = o.CreateChild("icon");
    i.transform().setLocalScale(0.6f);
    i.AddComponent<SpriteRenderer>();
    auto& animator = i.AddComponent<SpriteAnimator>();
    // The pulsing icon comes from a sheet named after the picture plus " pulse", for example
    // "Goodies/DANGERBAR pulse", so a new pulsing goodie needs that sheet as well as its still
    // picture.
    animator.setSheet(sheet(std::string(icon) + " pulse"));
    out.animator = &animator;
  } else {
    out.image = &picture(o, "icon", sprite(icon), {0.68f, 0.68f}, {0, 0});
  }
  GameObject& badge = o.CreateChild("badge");
  badge.transform().setLocalPosition({0.3f, -0.3f, 0});
  auto& disc = badge.AddComponent<UiImage>(UiSkin::disc(), Palette::ink());
  disc.setSize({0.42f, 0.42f});
  GameObject& fill = badge.CreateChild("fill");
  fill.AddComponent<UiImage>(UiSkin::disc(), Palette::uiRed()).setSize({0.35f, 0.35f});
  SpriteText& count = text(badge, "count", "+", 0.24f, Color::white(), {0, 0.01f});
  count.setBold(true);
  out.count = &count;
  return out;
}

struct GoodieBar {
  Ref<GameObject> bar;
  GoodieButton bomb, joker, wildcard, danger, push;
};

GoodieBar goodieBar(Scene& scene, const Look& look) {
  GameObject& a = anchor(scene, "goodies anchor", ScreenPlacement::Vertical::Bottom, {0, 0.53f});
  GameObject& bar = a.CreateChild("goodiesBar");
  bar.AddComponent<DrawOrder>(kOrderHud);
  plate(bar, {6.3f, 0.98f}, look.body, look.trim);
  // Presses on the bar are the bar's, never an aim.
  bar.GetComponent<UiImage>()->setRaycastTarget(true);
  GoodieBar out;
  out.bar = &bar;
  // Slots stand 1.25 apart and are 0.9 wide, leaving 0.35 between neighbours. The outer ones end
  // at 2.95 from the centre, inside the plate's half width of 3.15, so a sixth slot would need a
  // new spacing.
  out.bomb = goodieButton(bar, "button bomb", -2.5f, "Goodies/BOMB", false, [] {
    if (GameManager* m = gm()) m->loadGunWithBomb();
  });
  out.joker = goodieButton(bar, "button row builder", -1.25f, "Goodies/JOKER", false, [] {
    if (GameManager* m = gm()) m->loadGunWithJoker();
  });
  out.wildcard = goodieButton(bar, "button wildcard", 0.0f, "Goodies/WILDCARD", false, [] {
    if (GameManager* m = gm()) m->loadGunWithWildcard();
  });
  out.danger = goodieButton(bar, "button danger bar", 1.25f, "Goodies/DANGERBAR", true, [] {
    if (GameManager* m = gm()) m->emptyDangerBar();
  });
  out.push = goodieButton(bar, "button push roof", 2.5f, "Goodies/PUSHROOF", true, [] {
    if (GameManager* m = gm()) m->pushViseUp();
  });
  return out;
}

// Info bars -----------------------------------------------------------------------------------

void infoBars(Scene& scene, const Look& look) {
  GameObject& top = anchor(scene, "top info anchor", ScreenPlacement::Vertical::Top, {0, -0.36f});
  SlidingPanel& bar =
      SlidingPanel::Create(top, "top info bar", {0, 0, 0}, {6.5f, 0.72f}, "panel", {0, 1.3f, 0}, kOrderHud + 40);
  GameObject& b = bar.gameObject();
  plate(b, {6.5f, 0.72f}, look.body, look.trim);
  // Build gives the controller no handles to these labels, which leaves their names as the way to
  // find them; renaming one here means changing the lookup as well. The texts are placeholders
  // until the controller writes the round's own.
  hudText(b, "label game mode", "Type: Classic", 0.19f, look.trim, {-3.0f, 0.14f}, TextAlignment::Left);
  hudText(b, "label difficulty", "Difficulty: Medium", 0.19f, kWhiteSoft, {-3.0f, -0.14f}, TextAlignment::Left);
  hudText(b, "label score", "SCORE: 0", 0.3f, kGold, {0.45f, 0.1f});
  hudText(b, "label zibbo used", "USED: 0", 0.18f, kWhiteSoft, {0.45f, -0.2f});
  button(b, "button pause", "", "pause", {0.58f, 0.58f}, {2.86f, 0}, [] {
    if (GameManager* m = gm()) m->OpenPausePanel();
  });

  // A strip over the goodie bar for hints; the play screen keeps it dismissed during play.
  GameObject& bottom = anchor(scene, "bottom info anchor", ScreenPlacement::Vertical::Bottom, {0, 1.36f});
  SlidingPanel& strip =
      SlidingPanel::Create(bottom, "bottom info bar", {0, 0, 0}, {5.2f, 0.5f}, "panel", {0, -2.4f, 0}, kOrderHud + 60);
  plate(strip.gameObject(), {5.2f, 0.5f}, look.body, look.trim, 0.04f);
  hudText(strip.gameObject(), "label hint", "Drag to aim, tap to fire", 0.22f, Color::white(), {0, 0.01f});
  // The strip is put away without its slide, so it doesn't flash over the goodie bar when the
  // screen opens.
  strip.DismissImmediate();
}

// Style bonus ---------------------------------------------------------------------------------

void styleBonus(Scene& scene) {
  GameObject& style = scene.CreateObject("style");
  GameObject& stars = style.CreateChild("stars container");
  const auto sparkle = sheet("Play/stars");
  // The first star leads; the others follow a frame behind, in an arc above the words.
  struct Place {
    float x, y, scale;
  };
  const std::array<Place, StyleBonus::NUM_STARS> places{
      {{0.0f, 0.62f, 1.25f}, {-0.62f, 0.38f, 0.9f}, {0.62f, 0.38f, 0.9f}, {-1.02f, 0.02f, 0.7f}, {1.02f, 0.02f, 0.7f}}};
  for (int i = 0; i < StyleBonus::NUM_STARS; ++i) {
    GameObject& s = stars.CreateChild("stars " + TextFormat::integer(i + 1));
    // The table must keep up with StyleBonus::NUM_STARS: too many rows don't compile, while
    // missing rows are filled with zeros and would give a star of scale 0 that can't be seen.
    const Place& p = places[static_cast<std::size_t>(i)];
    s.transform().setLocalPosition({p.x, p.y, 0});
    s.transform().setLocalScale(p.scale);
    s.AddComponent<SpriteRenderer>().setSortingOrder(kOrderEffects + 2);
    s.AddComponent<SpriteAnimator>().setSheet(sparkle);
  }
  GameObject& points = style.CreateChild("bonus points");
  points.AddComponent<SpriteRenderer>().setSortingOrder(kOrderEffects + 1);
  points.AddComponent<SpriteAnimator>().setSheet(sheet("Play/bonus points"));

  const auto burst = sheet("Play/firework");
  const std::array<std::uint32_t, 5> tints{0xFFE27A, 0xFF8FA8, 0x8FD0FF, 0xB8FF9A, 0xD7A8FF};
  for (int i = 0; i < StyleBonus::NUM_FIREWORKS; ++i) {
    GameObject& f = scene.CreateObject("firework " + TextFormat::integer(i + 1));
    auto& r = f.AddComponent<SpriteRenderer>();
    r.setSortingOrder(kOrderEffects);
    // Five tints are shared out in turn, so a sixth firework would get the first colour again and
    // the number of fireworks can change freely.
    r.setColor(Palette::hex(tints[static_cast<std::size_t>(i) % tints.size()]));
    f.AddComponent<SpriteAnimator>().setSheet(burst);
    // Fireworks are separate objects in the scene, not children of "style", so hiding or moving
    // the style object has no effect on them and each is switched on by itself.
    f.SetActive(false);
  }
}

void countdown(Scene& scene) {
  GameObject& o = scene.CreateObject("countdown");
  o.transform().setLocalScale(1.15f);
  o.AddComponent<SpriteRenderer>().setSortingOrder(kOrderCountdown);
  o.AddComponent<SpriteAnimator>().setSheet(sheet("Play/countdown"));
  // The push at the end sends it tumbling up and off the screen; no gravity brings it back.
  auto& body = o.AddComponent<Rigidbody2D>();
  body.setMass(CountDownAnimation::BODY_MASS);
  body.setGravityScale(CountDownAnimation::BODY_GRAVITY_SCALE);
  body.setInertia(2.5f);
  o.AddComponent<CountDownAnimation>();
}

// Pause panel ---------------------------------------------------------------------------------

// A panel whose one optional row may be hidden by its owner: the rows below move up over it
// and the frame shortens from the bottom.
struct CloseUp {
  Ref<GameObject> panel, optional, frame;
  Vec2 frameCentre, frameSize;
  std::vector<Ref<GameObject>> below;
  // One height for the whole list: the objects in below must stand in a single row, since each
  // keeps its own x but gets this y. The lift is added to it while the optional row is hidden.
  float belowY = 0;
  float lift = 0;
};

Routine closeUpOverHiddenRow(CloseUp parts) {
  int shown = -1;
  for (;;) {
    GameObject* panel = parts.panel.get();
    GameObject* optional = parts.optional.get();
    if (!panel || !optional) co_return;
    // While the panel is closed the last known state is kept, so nothing moves. The value -1 means
    // never laid out, which forces one layout the first time the panel is open, whichever state
    // the row is in.
    const int now = panel->activeSelf() ? (optional->activeSelf() ? 1 : 0) : shown;
    if (now != shown && now >= 0) {
      const float lift = now == 1 ? 0.0f : parts.lift;
      if (GameObject* frame = parts.frame.get()) {
        // Raising the centre by half the lift while cutting the height by all of it keeps the top
        // edge still. With a lift of 0.85 the centre goes from -0.1 to 0.325 and the height from
        // 7.9 to 7.05: the top stays at 3.85 and the bottom rises from -4.05 to -3.2.
        frame->transform().setLocalPosition({parts.frameCentre.x, parts.frameCentre.y + lift * 0.5f, 0});
        if (auto* skin = frame->GetComponent<UiImage>()) skin->setSize({parts.frameSize.x, parts.frameSize.y - lift});
      }
      for (const auto& ref : parts.below)
        if (GameObject* o = ref.get())
          o->transform().setLocalPosition({o->transform().localPosition().x, parts.belowY + lift, 0});
      shown = now;
    }
    co_await WaitNextFrame();
  }
}

void pausePanel(Scene& scene) {
  GameObject& pause = anchor(scene, "pause", ScreenPlacement::Vertical::Middle, {0, 0});
  pause.AddComponent<DrawOrder>(kOrderPause);
  auto& panel = pause.AddComponent<PausePanel>();
  // The listeners below capture this handle by value, not the local reference, which is gone when
  // this function returns. A press that comes after the panel is destroyed then finds an empty
  // handle and does nothing.
  Ref<PausePanel> pp(&panel);
  GameObject& p = pause.CreateChild("pause panel");
  panel.panelPause = &p;
  GameObject& frame = framedPanel(p, 0.62f, "panel", {5.9f, 7.9f}, {0, -0.1f});

  // The mascot is optional: if its template is missing, spriteTobb stays unset and the rest of the
  // panel is built as usual.
  if (GameObject* mascot = scene.world().Instantiate("Tobb/mascot", &p, "mascot")) {
    mascot->transform().setLocalPosition({-1.95f, 3.85f, 0});
    mascot->transform().setLocalScale(0.8f);
    panel.spriteTobb = mascot;
  }
  GameObject& balloon = p.CreateChild("balloon");
  balloon.transform().setLocalPosition({0.8f, 4.4f, 0});
  plate(balloon, {2.7f, 0.66f}, Palette::cream(), kInk, 0.04f);
  text(balloon, "text", "Taking a break?", 0.24f, kInk, {0, 0.02f}).setBold(true);
  panel.goBallon = &balloon;
  text(p, "title", "Paused", 0.56f, kInk, {0.55f, 3.2f}).setBold(true);

  GameObject& options = p.CreateChild("options");
  const auto caption = [](GameObject& parent, std::string value, float x, float y, float size = 0.3f) {
    text(parent, "caption", std::move(value), size, kInk, {x, y}, TextAlignment::Left).setBold(true);
  };
  GameObject& rows = options.CreateChild("captions");
  caption(rows, "Music", -2.5f, 2.3f);
  SpriteToggleButton& music = onOffSwitch(options, "button music", {1.95f, 2.3f}, 0);
  music.onStateChanged().AddListener([pp](int) {
    if (pp) pp->OnButtonMusic();
  });
  panel.buttonMusicOnOff = &music;
  caption(rows, "Sound effects", -2.5f, 1.48f);
  SpriteToggleButton& sfx = onOffSwitch(options, "button sfx", {1.95f, 1.48f}, 0);
  sfx.onStateChanged().AddListener([pp](int) {
    if (pp) pp->OnButtonSound();
  });
  panel.buttonSoundOnOff = &sfx;

  caption(rows, "Controls", -2.5f, 0.66f);
  SpriteButton& controls = button(options, "button controls", "", "button yellow", {2.7f, 0.66f}, {1.15f, 0.66f}, [pp] {
    if (pp) pp->OnButtonControls();
  });
  // Sized so that "<size=50>" reads as small capitals.
  SpriteText& controlsText =
      text(controls.gameObject(), "button controls text", std::string(PausePanel::CONTROLS_TEXT_TAP_AND_DRAG), 70,
           Color::fromRgba8(104, 58, 8), {0, 0.03f});
  controlsText.setBold(true);
  // Font size times scale gives the visible size: 70 becomes 0.294, close to the captions' 0.3,
  // and a passage marked as size 50 becomes 0.21. Changing the scale alone resizes both.
  controlsText.gameObject().transform().setLocalScale(0.0042f);
  panel.ControlsText = &controlsText;

  // The track: the wide button steps forward, the small one back.
  button(options, "button previous music", "\xE2\x97\x80", "button blue", {0.74f, 0.66f}, {-2.13f, -0.18f}, [pp] {
    if (pp) pp->OnButtonPreviousTrack();
  });
  SpriteButton& next = button(options, "button change music", "", "button blue", {4.3f, 0.66f}, {0.55f, -0.18f}, [pp] {
    if (pp) pp->OnButtonNextTrack();
  });
  SpriteText& track = text(next.gameObject(), "label game music", "", 0.27f, Color::white(), {-0.15f, 0.03f});
  track.setBold(true);
  track.setShadow(Color{0, 0, 0, 0.45f}, {0, -0.025f});
  SpriteText& arrow = text(next.gameObject(), "arrow", "\xE2\x96\xB6", 0.26f, Color::white(), {1.85f, 0.05f});
  arrow.setBold(true);
  arrow.setShadow(Color{0, 0, 0, 0.45f}, {0, -0.025f});
  panel.labelMusicPlaying = &track;

  button(p, "button instructions", "How to play", "button blue", {3.0f, 0.62f}, {0, -1.0f}, [pp] {
    if (pp) pp->OnButtonInstructions();
    PausePanel::TurnOff();
    InstructionManager_Addin::Show();
  });

  // The aim line's switches; the panel hides them when this game has no laser aim.
  SpriteToggleButton& laser = onOffSwitch(p, "laser toggle", {-0.45f, -1.85f}, 0);
  // State 0 means on, so the comparison turns the switch's state into the flag the panel expects.
  // The switch for the full path below works the same way but starts in state 1, off.
  laser.onStateChanged().AddListener([pp](int state) {
    if (pp) pp->OnAimerOn(state == 0);
  });
  caption(laser.gameObject(), "Aim line", -2.05f, 0, 0.3f);
  // The second switch and both captions hang under the first, so hiding the laser toggle removes
  // the whole row at once. Their positions are relative to it: -0.45 + 2.4 = 1.95 and -0.45 - 2.05
  // = -2.5, the same columns as the switches and captions above.
  SpriteToggleButton& full = onOffSwitch(laser.gameObject(), "button full aim path", {2.4f, 0}, 1);
  full.onStateChanged().AddListener([pp](int state) {
    if (pp) pp->showFullAimerPath(state == 0);
  });
  caption(full.gameObject(), "Full", -1.35f, 0, 0.3f);
  panel.laserToggleContainer = &laser.gameObject();

  SpriteButton& yes = button(p, "button resume", "Resume", "button green", {2.5f, 0.86f}, {-1.33f, -3.05f}, [pp] {
    if (pp) pp->OnButtonResume();
  });
  SpriteButton& no = button(p, "button quit", "Quit", "button red", {2.5f, 0.86f}, {1.33f, -3.05f}, [pp] {
    if (pp) pp->OnButtonQuit();
  });
  panel.goButtonYes = &yes.gameObject();
  panel.goButtonNo = &no.gameObject();
  // Only this child is switched off. The "pause" object above it stays active here, and it carries
  // the PausePanel component and the layout routine, so both are there before the panel is first
  // opened.
  p.SetActive(false);
  CloseUp fit{
      &p, &laser.gameObject(), &frame, {0, -0.1f}, {5.9f, 7.9f}, {&yes.gameObject(), &no.gameObject()}, -3.05f, 0.85f};
  scene.world().startRoutine(pause, closeUpOverHiddenRow(std::move(fit)));
}

}  // namespace

void GameScene::Build(Scene& scene) {
  World& world = scene.world();
  UiArtSkins::define();
  UiSound::setClickHook(&AudioManager::PlayButtonClick);
  // The look is read once, at build time. The piece set has to be chosen before Build runs; a
  // later change doesn't recolour bars that already exist.
  const Look look = lookFor(GameSetup::zibboSet);

  // The event system first, so that a tap reaches the buttons before the play screen reads it.
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  cameras(scene);
  scene.CreateObject("Zibbo Set Manager").AddComponent<ZibboSetManager>();
  vise(scene);
  styleBonus(scene);
  const GoodieBar bar = goodieBar(scene, look);
  // The hint is built first because the aim routine takes over its handle, animates its hand and
  // later hangs it on the launcher.
  aimer(scene, tapToFireHint(scene, look));
  infoBars(scene, look);
  countdown(scene);

  pausePanel(scene);
  GameObject& tobb = anchor(scene, "tobb anchor", ScreenPlacement::Vertical::Middle, {0, -0.4f});
  TobbPanel::Create(tobb, {0, 0, 0}, kOrderTobb);

  UiRoot& root = UiBuilder::Root(scene, UiRoot::kDefaultDesignHeight);
  root.gameObject().AddComponent<FixedUIRootWidth>();
  GameCompleteLayout::Build(scene, root.gameObject(), kOrderGameComplete);
  LoadingAnimation::Create(root.gameObject());
  GameObject* messagePanel = RateUsMessage::Instantiate(root.gameObject());
  InstructionManager_Addin::Create(root.gameObject());

  GameObject& controller = scene.CreateObject("Game Manager");
  auto& manager = controller.AddComponent<GameManager>();
  world.startRoutine(controller, showPieceFrames(Ref<GameManager>(&manager)));
  // The controller's references are filled in from here on, after the component has been added, so
  // code that runs during AddComponent can't count on them being set.
  manager.rateUsMessagePanel = messagePanel;
  GameStoreLayout::Build(scene, manager, kOrderStore);
  GameObject& congrats = anchor(scene, "bonus congrats anchor", ScreenPlacement::Vertical::Middle, {0, 0});
  bonusCongrats& reward = bonusCongrats::Create(congrats, kOrderCongrats);
  congrats.setLayer(kRewardPanelLayer);
  // The layer is assigned to the panel as well as to its anchor, because the play camera doesn't
  // draw it and the reward camera draws nothing else. Parts added to the panel later need the same
  // layer to be seen.
  DrawOrder::assign(reward.gameObject(), kOrderCongrats, kRewardPanelLayer);
  manager.bonusCongratsPanel = &reward.gameObject();
  // Its back button is the play screen's, which also tells the offers that it closed.
  reward.closeCongratsPanelButton->setPlaysClickSound(false);
  reward.setBackButtonAction([] {
    if (GameManager* m = gm()) m->OnCongratsBackButton();
  });
  manager.goodiebarBombContainer = bar.bomb.container;
  manager.goodiebarBombImage = bar.bomb.image;
  manager.bombCountLabel = bar.bomb.count;
  manager.goodiebarRowBuilderContainer = bar.joker.container;
  manager.goodiebarRowBuilderImage = bar.joker.image;
  manager.jokerCountLabel = bar.joker.count;
  manager.goodiebarWildCardContainer = bar.wildcard.container;
  manager.goodiebarWildCardImage = bar.wildcard.image;
  manager.wildcardCountLabel = bar.wildcard.count;
  manager.goodiebarDangerBarContainer = bar.danger.container;
  manager.dangerbarCountLabel = bar.danger.count;
  manager.dangerGoodieAnimator = bar.danger.animator;
  manager.goodiebarPushBarContainer = bar.push.container;
  manager.pushRoofCountLabel = bar.push.count;
  manager.viseGoodieAnimator = bar.push.animator;
  // Each picture sits at the index of its enum value, and its path comes from the enumerator's
  // name, so GoodieTypes::BOMB loads "Goodies/BOMB". Renaming an enumerator therefore also changes
  // the picture it looks for. An entry whose picture is missing is null.
  for (int g = 0; g < static_cast<int>(manager.goodieSprites.size()); ++g)
    manager.goodieSprites[static_cast<std::size_t>(g)] =
        sprite("Goodies/" + std::string(enumName(static_cast<GoodieTypes>(g))));
  manager.goodiebarClassicStoneSprite = sprite("Goodies/classic stone");
  manager.goodiebarClassicRowBuilderSprite = sprite("Goodies/classic row builder");
  manager.goodiebarClassicWildCardSprite = sprite("Goodies/classic wildcard");

  // The pre-game rewarded-video offer, over play and the store, under the end of game.
  GameObject& offer = anchor(scene, "rewarded video offer anchor", ScreenPlacement::Vertical::Middle, {0, -0.2f});
  offer.AddComponent<DrawOrder>(kOrderGameComplete - 20);
  rewardedVideoOffer& offerPanel = rewardedVideoOffer::Create(offer);
  // The offer and the controller refer to each other, so the offer can only be connected once the
  // controller exists. The same holds for the tutorial panel below, whose Create takes the
  // controller.
  offerPanel.gameManager = &manager;
  manager.RewardedVideoOfferPanel = &offerPanel.gameObject();
  manager.TutorialMsgPanel = &TutorialMessage::Create(root.gameObject(), manager).gameObject();
}

}  // namespace zibbo
