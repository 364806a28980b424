/*
 * Checks the widgets under the UI root in two ways. Some tests render the world into a recording
 * backend and examine the sprites, tints and clip rectangles it was handed; others send taps and
 * typing through the fixture's pointer and frames, and compare the widget's state with what its
 * listeners heard. Drawing and stepping are separate: draw() renders without advancing time, and
 * frame() advances time without rendering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/FrameRenderer.h"
#include "engine/RecordingRenderBackend.h"
#include "engine/SpriteRenderer.h"
#include "engine/UrlOpener.h"
#include "ui/CanvasGroup.h"
#include "ui/OpenHyperlinks.h"
#include "ui/RectMask.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"
#include "ui/UiToggleButton.h"

namespace zibbo {
namespace {

// Keeps the clip rectangles asked for, besides the draws.
class ClipRecorder : public RecordingRenderBackend {
 public:
  // A null rectangle means no clip. It is kept as four times -1, so that giving the clip back
  // counts as an entry too.
  void setClip(const Rect* r) override { clips.push_back(r ? *r : Rect{-1, -1, -1, -1}); }
  std::vector<Rect> clips;
};

std::shared_ptr<const Sprite> square(int size) {
  auto image = std::make_shared<Image>(size, size);
  // Each byte at 255 makes every pixel white with full alpha.
  std::fill(image->rgba.begin(), image->rgba.end(), 255);
  return Sprite::whole(image, 100.0f);
}

class WidgetsTest : public test::UiFixture {
 protected:
  // Both records are emptied first, so a test sees just what the latest render did.
  void draw() {
    backend.clear();
    backend.clips.clear();
    renderer.render(world, backend);
  }
  // Picks the sprites one renderer drew, in drawing order. The renderer's address identifies it,
  // so other widgets in the same picture do not disturb the counts.
  std::vector<RecordingRenderBackend::Call> spritesOf(const Renderer& r) const {
    std::vector<RecordingRenderBackend::Call> out;
    for (const auto& c : backend.draws())
      if (c.kind == RecordingRenderBackend::Kind::Sprite && c.source == &r) out.push_back(c);
    return out;
  }
  // Corner 1 lies to the right of corner 0 and corner 3 above it, so the two differences are width
  // and height. This holds for pictures that are not turned.
  static Vec2 sizeOf(const SpriteDraw& d) { return {d.corners[1].x - d.corners[0].x, d.corners[3].y - d.corners[0].y}; }

  ClipRecorder backend;
  FrameRenderer renderer;
};

TEST_F(WidgetsTest, ASkinWithABorderIsCutInNineAndItsCornersKeepTheirSize) {
  UiImage& image = UiBuilder::Fill(rootObject(), "panel", Color::white());
  image.setSprite(square(64));
  image.setBorder(UiImage::Border::all(16), 1.0f);
  image.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
  draw();
  auto parts = spritesOf(image);
  // The parts run row by row from the top left to the bottom right, so 4 is the middle and 8 the
  // last corner. The middle gets what the borders leave: 200 - 32 = 168 by 100 - 32 = 68, cut from
  // 64 - 32 = 32 pixels of the picture.
  ASSERT_EQ(parts.size(), 9u);
  EXPECT_EQ(sizeOf(parts[0].sprite), (Vec2{16, 16}));   // a corner
  EXPECT_EQ(sizeOf(parts[4].sprite), (Vec2{168, 68}));  // the middle
  EXPECT_EQ(parts[4].sprite.sprite->width(), 32);
  // Drawn at the rectangle: 200x100 around the screen's centre.
  EXPECT_EQ(parts[0].sprite.corners[3], (Vec2{150, 550}));
  EXPECT_EQ(parts[8].sprite.corners[1], (Vec2{350, 450}));

  // Borders wider than the rectangle shrink together; the middle goes.
  image.gameObject().GetComponent<RectTransform>()->setSizeDelta({20, 20});
  draw();
  parts = spritesOf(image);
  // 16 + 16 is more than 20, so each border shrinks to 10. The middle and the four edges then have
  // no size left and are not drawn.
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(sizeOf(parts[0].sprite), (Vec2{10, 10}));

  image.setBorder({});
  draw();
  EXPECT_EQ(spritesOf(image).size(), 1u);
}

TEST_F(WidgetsTest, MasksClipTheirContentAndGroupsFadeIt) {
  RectTransform& view = UiBuilder::Rect(rootObject(), "view");
  view.place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 200});
  view.gameObject().AddComponent<RectMask>();
  UiImage& item = UiBuilder::Fill(view.gameObject(), "item", Color{1, 0, 0, 0.8f});
  auto& group = view.gameObject().AddComponent<CanvasGroup>(0.5f);
  draw();
  ASSERT_EQ(backend.clips.size(), 2u);  // set, then given back
  // The view is 300x200 around (250, 500), so its lower left corner is (100, 400).
  EXPECT_EQ(backend.clips[0], (Rect{100, 400, 300, 200}));
  // The group is on the parent, and its alpha multiplies the item's own: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(spritesOf(item).at(0).sprite.tint.a, 0.4f);
  group.setAlpha(0);
  draw();
  // At zero alpha the item is left out, not drawn transparent.
  EXPECT_TRUE(spritesOf(item).empty());
}

// A splash over a screen still being made: what it hides whole is neither laid out nor drawn,
// the world under the UI included; anything it lets through keeps everything drawn.
TEST_F(WidgetsTest, APictureHidingTheWholeScreenLeavesWhatLiesUnderItUndrawn) {
  GameObject& eye = world.CreateObject("world camera");
  eye.transform().setLocalPosition({0, 0, -10});
  Camera& worldCamera = eye.AddComponent<Camera>();
  worldCamera.setOrthographicSize(5);
  // Without the UI layer this camera shows just the world, so the ball is drawn by it and the page
  // by the UI.
  worldCamera.setCullingMask(worldCamera.cullingMask() & ~(1u << UiRoot::kLayer));
  GameObject& ball = world.CreateObject("ball");
  ball.AddComponent<SpriteRenderer>(square(10));
  UiImage& page = UiBuilder::Fill(rootObject(), "page", Color{1, 1, 1, 0.5f});
  UiText& label = UiBuilder::Text(rootObject(), "label", "Under the splash", 30);
  // Made after the page and the label, so it is drawn over them. The logo is its child and comes
  // on top of it, which is why it must be laid out in every case.
  UiImage& splash = UiBuilder::Fill(rootObject(), "splash", Color::fromRgba8(24, 14, 48));
  UiText& logo = UiBuilder::Text(splash.gameObject(), "logo", "Zibbo", 60);
  auto opaqueSquare = square(4);
  // Both squares have the same solid pixels. Only the flag set on the other one differs, so the
  // flag decides what counts as hiding, not the pixels.
  auto clearSquare = square(4);
  std::const_pointer_cast<Sprite>(opaqueSquare)->setOpaque(true);
  RectTransform& rect = *splash.gameObject().GetComponent<RectTransform>();

  // The cases that hide come first: a label once measured keeps its size.
  const struct {
    const char* what;
    std::function<void()> change;
    bool hides;
  } cases[] = {
      {"a plain colour over the whole screen", [] {}, true},
      {"an opaque picture", [&] { splash.setSprite(opaqueSquare); }, true},
      {"larger than the screen", [&] { rect.stretch(-20, -20, -20, -20); }, true},
      {"a picture that may let through", [&] { splash.setSprite(clearSquare); }, false},
      {"almost opaque",
       [&] {
         splash.setColor(Color{0.1f, 0.1f, 0.2f, 0.99f});
       },
       false},
      {"pressed to half strength",
       [&] {
         splash.setStateTint(Color{1, 1, 1, 0.5f});
       },
       false},
      {"in a faded group", [&] { splash.gameObject().AddComponent<CanvasGroup>(0.9f); }, false},
      {"a pixel short of the edge", [&] { rect.stretch(0, 1, 0, 0); }, false},
      {"turned", [&] { splash.transform().setLocalRotation(5); }, false},
      {"clipped by a mask", [&] { rootObject().AddComponent<RectMask>(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to a plain full-screen cover, then the case's change.
    splash.setSprite(nullptr);
    splash.setColor(Color::fromRgba8(24, 14, 48));
    splash.setStateTint(Color::white());
    rect.stretch(0, 0, 0, 0);
    splash.transform().setLocalRotation(0);
    // Groups and masks added by earlier cases stay on their objects, so they are made harmless
    // here, or they would spoil the cases after them.
    if (auto* group = splash.gameObject().GetComponent<CanvasGroup>()) group->setAlpha(1);
    if (auto* mask = rootObject().GetComponent<RectMask>()) mask->setEnabled(false);
    c.change();
    label.setText(std::string("Under the splash ") + c.what);
    draw();
    EXPECT_FALSE(spritesOf(splash).empty());

    // Comparing with the flag tests both directions: nothing drawn when the splash hides it,
    // something drawn when it does not.
    EXPECT_EQ(spritesOf(page).empty(), c.hides);
    EXPECT_EQ(spritesOf(*ball.GetComponent<SpriteRenderer>()).empty(), c.hides);
    // The hidden label is not even measured.
    EXPECT_EQ(label.textSize().x == 0, c.hides);
    EXPECT_GT(logo.textSize().x, 0);
  }
}

TEST_F(WidgetsTest, AFadeCanBeStopped) {
  auto& group = rootObject().AddComponent<CanvasGroup>(1.0f);
  group.Fade(0, 0.5f);
  frames(15);
  EXPECT_TRUE(group.fading());
  group.StopFade();
  const float a = group.alpha();
  // 15 frames are 0.25 s, half of the fade. One frame changes alpha by 1/30, about 0.033, so the
  // tolerance allows for one frame more or less.
  EXPECT_NEAR(a, 0.5f, 0.04f);
  // Long enough for the fade to have reached 0 had it gone on.
  frames(30);
  EXPECT_FLOAT_EQ(group.alpha(), a);
  group.Fade(1, 0.2f);
  frames(15);
  EXPECT_FLOAT_EQ(group.alpha(), 1);
  EXPECT_FALSE(group.fading());
}

TEST_F(WidgetsTest, TappedLinksOpenAndPlainTextDoesNot) {
  UrlOpener opener;
  // The opener is declared first so that it outlives the service that points to it.
  ScopedService<UrlOpener> service(&opener);
  UiText& text = UiBuilder::Text(rootObject(), "rules", "Read <link=\"https://example.com/rules\">this</link> now", 20,
                                 Color::white(), TextAlignment::Left);
  text.setVerticalAlignment(VerticalAlignment::Top);
  text.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100});
  auto& links = text.gameObject().AddComponent<OpenHyperlinks>();
  EXPECT_EQ(links.pCanvas(), root);
  draw();  // lays the text out: ten units a character, from (-200, 50)
  // Tags take no room: "Read " covers 0 to 50 and "this" 50 to 90. So 70 is on the link, while 20
  // and 120 below fall on the plain words to either side.
  tap(screen({-200 + 70, 38}));
  ASSERT_EQ(opener.opened().size(), 1u);
  EXPECT_EQ(opener.opened()[0], "https://example.com/rules");
  tap(screen({-200 + 20, 38}));
  tap(screen({-200 + 120, 38}));
  EXPECT_EQ(opener.opened().size(), 1u);
}

TEST_F(WidgetsTest, TogglesFlipAndTellTheirListeners) {
  UiToggle& toggle = UiBuilder::Toggle(rootObject(), "sound", "Sound", false, {200, 50});
  std::vector<bool> heard;
  toggle.onValueChanged().AddListener([&](bool on) { heard.push_back(on); });
  tap(screen({0, 0}));
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(toggle.gameObject().Find("box/check")->activeSelf());
  // The second argument keeps the listeners from being told; the check mark still follows, and
  // heard stays at its single entry.
  toggle.setIsOn(false, false);
  EXPECT_FALSE(toggle.gameObject().Find("box/check")->activeSelf());
  EXPECT_EQ(heard, std::vector<bool>{true});

  UiToggleButton& music = UiBuilder::ToggleButton(rootObject(), "music", {200, 60});
  // Moved up, clear of the first toggle, so that each tap reaches one of them.
  music.gameObject().GetComponent<RectTransform>()->setAnchoredPosition({0, 200});
  std::vector<int> states;
  music.onStateChanged().AddListener([&](int s) { states.push_back(s); });
  tap(screen({0, 200}));
  EXPECT_EQ(music.StateName(), "Off");
  EXPECT_EQ(music.gameObject().Find("label")->GetComponent<UiText>()->text(), "Off");
  // The global input block is the 2D toolkit's; this one keeps working.
  GlobalInputBlock::setBlocked(true);
  tap(screen({0, 200}));
  EXPECT_EQ(states, (std::vector<int>{1, 0}));
}

TEST_F(WidgetsTest, AnInputFieldTakesTypingWhileSelected) {
  UiInputField& field = UiBuilder::InputField(rootObject(), "name", "Your name", {300, 60});
  field.setCharacterLimit(4);
  std::vector<std::string> ended;
  field.onEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });
  world.input().textInput = "ab";
  frame();
  EXPECT_EQ(field.text(), "");  // not selected yet

  tap(screen({0, 0}));
  EXPECT_TRUE(field.isFocused());
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &field.gameObject());
  world.input().textInput = "J\xC3\xA9r\xC3\xB4me";  // six characters, eight bytes
  frame();
  // The limit of 4 counts characters, not bytes: four characters are kept, in six bytes.
  EXPECT_EQ(field.text(), "J\xC3\xA9r\xC3\xB4");
  world.input().erasePressed = true;
  frame();
  // Erasing takes the whole last character, both of its bytes.
  EXPECT_EQ(field.text(), "J\xC3\xA9r");
  EXPECT_FALSE(field.gameObject().Find("placeholder")->activeSelf());
  world.input().submitPressed = true;
  frame();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"J\xC3\xA9r"});

  // Tapping elsewhere ends an edit too.
  tap(screen({0, 0}));
  tap(screen({0, 400}));
  EXPECT_FALSE(field.isFocused());
  // The second edit typed nothing, yet its end is reported as well.
  EXPECT_EQ(ended.size(), 2u);
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace zibbo
