/*
 * Builds a hidden advert card and a hidden banner once, in Awake, and afterwards shows and hides
 * them by switching those two objects on and off. showAdvert stores the advert and its close
 * callback, LateUpdate turns the clock time since the advert opened into the bar's width, and
 * pressClose passes the press to the callback. The card itself stays up until hideAdvert is
 * called. The parts are held as Refs and checked before use, so one that is gone is skipped.
 */
#include "AdPlaceholderPresenter.h"

#include <algorithm>
#include <string>

#include "art/Palette.h"
#include "core/Clock.h"
#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "frontend/UiArtSkins.h"
#include "ui/DrawOrder.h"
#include "ui/SpriteButton.h"
#include "ui/SpriteText.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"

namespace zibbo {

namespace {

// The smallest half height of the view; fitCamera raises it on narrow screens.
constexpr float kBaseSize = 5.12f;
constexpr float kHalfWidthNeeded = 3.0f;  // the card and a margin
constexpr float kBannerHeight = 0.9f;

const Color kInk = Color::fromRgba8(58, 40, 96);
const Color kMuted = Color::fromRgba8(120, 108, 150);

SpriteText& caption(GameObject& parent, std::string name, std::string text, float size, Color color, Vec2 at) {
  return SpriteText::Create(parent, std::move(name), std::move(text), size, color, at);
}

UiImage& fill(GameObject& parent, std::string name, Color color, Vec2 size, Vec2 at) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().setLocalPosition({at.x, at.y, 0});
  auto& image = o.AddComponent<UiImage>(UiSkin::roundedRect(), color);
  image.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.008f);
  image.setSize(size);
  return image;
}

}  // namespace

AdPlaceholderPresenter& AdPlaceholderPresenter::Create(World& world) {
  GameObject& o = world.persistentScene().CreateObject("Ad Presenter");
  return o.AddComponent<AdPlaceholderPresenter>();
}

void AdPlaceholderPresenter::Awake() {
  build();
  // Provided after build, so whoever finds the service gets a presenter whose card and banner
  // exist.
  Services::provide<AdPresenter>(this);
}

void AdPlaceholderPresenter::OnDestroy() {
  // Withdraws the service only while it is still this object, so a presenter registered later
  // stays in place.
  if (Services::find<AdPresenter>() == this) Services::provide<AdPresenter>(nullptr);
}

void AdPlaceholderPresenter::build() {
  UiArtSkins::define();
  GameObject& root = gameObject();
  GameObject& cam = root.CreateChild("Ad Camera");
  cam.transform().setLocalPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  camera.setDepth(kCameraDepth);
  // Keeps what the other cameras have drawn, so the game stays visible around the banner.
  camera.setClears(false);
  camera.setCullingMask(1u << kLayer);
  camera.setOrthographicSize(kBaseSize);
  camera_ = &camera;

  GameObject& card = root.CreateChild("advert");
  // Under the card, the whole screen: no tap reaches the game while an advert shows.
  GameObject& back = card.CreateChild("backdrop");
  auto& backdrop = back.AddComponent<UiImage>(nullptr, Color{0.05f, 0.04f, 0.1f, 0.97f});
  backdrop.setRaycastTarget(true);
  backdrop_ = &backdrop;
  GameObject& face = card.CreateChild("card");
  auto& panel = face.AddComponent<UiImage>();
  panel.setSkin("panel", SpriteButton::kBorderScale * 1.4f);
  panel.setSize({5.5f, 7.6f});
  caption(card, "title", "Advertisement", 0.5f, kInk, {0, 2.95f});
  subtitle_ = &caption(card, "subtitle", "", 0.3f, kMuted, {0, 2.3f});
  if (GameObject* mascot = world().Instantiate("Tobb/mascot", &card, "mascot")) {
    mascot->transform().setLocalPosition({0, 0.55f, 0});
    mascot->transform().setLocalScale(1.35f);
  }
  GameObject& track = card.CreateChild("progress");
  track.transform().setLocalPosition({0, -1.75f, 0});
  barWidth_ = 4.3f;
  fill(track, "track", Color{0.12f, 0.08f, 0.24f, 0.9f}, {barWidth_ + 0.12f, 0.42f}, {0, 0});
  // The bar starts at the track's left end, and the pivot on its left edge makes it grow to the
  // right only.
  UiImage& bar = fill(track, "bar", Palette::gold(), {0.01f, 0.3f}, {-barWidth_ / 2, 0});
  bar.setPivot({0, 0.5f});
  barFill_ = &bar;
  barTrack_ = &track;
  hint_ = &caption(card, "hint", "", 0.27f, kInk, {0, -2.45f});
  hint_->setWrapWidth(4.6f);
  SpriteButton& close = SpriteButton::Create(card, "close", "", "close", {0.82f, 0.82f});
  close.gameObject().transform().setLocalPosition({2.35f, 3.4f, 0});
  close.setPlaysClickSound(true);
  // The listener holds a Ref, not a bare this, so a press after the component is gone does
  // nothing.
  Ref<AdPlaceholderPresenter> self(this);
  close.onClick().AddListener([self] {
    if (self) self->pressClose();
  });
  card.SetActive(false);
  card_ = &card;

  GameObject& banner = root.CreateChild("banner");
  GameObject& band = banner.CreateChild("strip");
  auto& strip = band.AddComponent<UiImage>(nullptr, Color{0.1f, 0.07f, 0.22f, 0.96f});
  strip.setRaycastTarget(true);
  strip_ = &strip;
  GameObject& edge = banner.CreateChild("rim");
  edge.transform().setLocalPosition({0, kBannerHeight / 2, 0});
  rim_ = &edge.AddComponent<UiImage>(nullptr, Palette::gold());
  caption(banner, "text", "Advertisement  \xC2\xB7  your banner here", 0.28f, Color::white(), {0, 0.02f});
  banner.SetActive(false);
  banner_ = &banner;
  // Comes last because it sizes the backdrop, strip and rim, which have no size yet and must be
  // stored by now.
  fitCamera();
}

void AdPlaceholderPresenter::fitCamera() {
  Camera* camera = camera_.get();
  if (!camera) return;
  // A zero aspect would break the division below, so 9:16 stands in.
  const float aspect = camera->aspect() > 0 ? camera->aspect() : 9.0f / 16.0f;
  const float size = std::max(kBaseSize, kHalfWidthNeeded / aspect);
  camera->setOrthographicSize(size);
  // As large as the view and no larger: the software renderer pays for every pixel.
  const Vec2 view{2 * size * aspect + 0.2f, 2 * size + 0.2f};
  if (UiImage* backdrop = backdrop_.get()) backdrop->setSize(view);
  if (UiImage* strip = strip_.get()) strip->setSize({view.x, kBannerHeight});
  if (UiImage* rim = rim_.get()) rim->setSize({view.x, 0.05f});
  if (GameObject* banner = banner_.get()) banner->transform().setLocalPosition({0, -size + kBannerHeight / 2, 0});
}

// The fit, draw order and camera masks are redone each frame, advert or not, so a changed view or
// a camera added since is picked up.
void AdPlaceholderPresenter::LateUpdate() {
  fitCamera();
  DrawOrder::assign(gameObject(), 0, kLayer);
  // Only this camera draws the adverts.
  for (Camera* c : Camera::allCameras(world()))
    if (c != camera_.get()) c->setCullingMask(c->cullingMask() & ~(1u << kLayer));
  if (!advertShown() || advert_.videoSeconds <= 0) return;
  const Clock* clock = Services::find<Clock>();
  // Without a clock the time played is 0 and the bar stays at its start. For a 30 second video, 15
  // seconds gives 0.5 and a width of 2.15; past 30 the clamp holds it at 4.3.
  const double played = clock ? clock->realSecondsSinceStart() - advert_.openedAt : 0.0;
  const float done = static_cast<float>(std::clamp(played / advert_.videoSeconds, 0.0, 1.0));
  if (UiImage* bar = barFill_.get()) bar->setSize({std::max(0.01f, barWidth_ * done), 0.3f});
  if (SpriteText* hint = hint_.get())
    hint->setText(done >= 1.0f ? "Reward earned! Close the video to collect it." : "Watch to the end for your reward");
}

void AdPlaceholderPresenter::showAdvert(const Advert& advert, std::function<void()> closePressed) {
  advert_ = advert;
  closePressed_ = std::move(closePressed);
  // A rewarded video with no length is presented as a plain advert, without the bar.
  const bool video = advert.kind == Kind::RewardedVideo && advert.videoSeconds > 0;
  if (SpriteText* subtitle = subtitle_.get()) subtitle->setText(video ? "Rewarded video" : "A word from our sponsor");
  if (SpriteText* hint = hint_.get()) hint->setText(video ? "Watch to the end for your reward" : "Close it to go on");
  if (GameObject* track = barTrack_.get()) track->SetActive(video);
  // Empties the bar an earlier video may have filled, before the card appears.
  if (UiImage* bar = barFill_.get()) bar->setSize({0.01f, 0.3f});
  if (GameObject* card = card_.get()) card->SetActive(true);
  DrawOrder::assign(gameObject(), 0, kLayer);
}

void AdPlaceholderPresenter::hideAdvert() {
  closePressed_ = nullptr;
  if (GameObject* card = card_.get()) card->SetActive(false);
}

void AdPlaceholderPresenter::showBanner() {
  if (GameObject* banner = banner_.get()) banner->SetActive(true);
  DrawOrder::assign(gameObject(), 0, kLayer);
}

void AdPlaceholderPresenter::hideBanner() {
  if (GameObject* banner = banner_.get()) banner->SetActive(false);
}

bool AdPlaceholderPresenter::advertShown() const {
  const GameObject* card = card_.get();
  return card && card->activeSelf();
}

bool AdPlaceholderPresenter::bannerShown() const {
  const GameObject* banner = banner_.get();
  return banner && banner->activeSelf();
}

void AdPlaceholderPresenter::pressClose() {
  // A press with no card up or no callback set is ignored.
  if (advertShown() && closePressed_) closePressed_();
}

}  // namespace zibbo
