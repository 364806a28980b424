#pragma once
// Draws the local ad service's adverts over every scene with the UI kit: a full-screen card
// "Advertisement" that takes every tap, with a close button and, for a rewarded video, a bar
// that fills while it plays; and a banner strip along the bottom. It lives on a persistent
// object with a camera of its own above every other, and is the registered AdPresenter.
#include <functional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/AdPresenter.h"

namespace zibbo {

class Camera;
class GameObject;
class SpriteText;
class UiImage;
class World;

class AdPlaceholderPresenter : public Component, public AdPresenter {
 public:
  // The layer only its camera draws.
  static constexpr int kLayer = 29;
  static constexpr float kCameraDepth = 1000;

  static AdPlaceholderPresenter& Create(World& world);

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void showAdvert(const Advert& advert, std::function<void()> closePressed) override;
  void hideAdvert() override;
  void showBanner() override;
  void hideBanner() override;

  bool advertShown() const;
  bool bannerShown() const;
  // The close button's press, as a tap on it does.
  void pressClose();

 private:
  void build();
  void fitCamera();

  Advert advert_;
  std::function<void()> closePressed_;
  Ref<Camera> camera_;
  Ref<GameObject> card_, banner_, barTrack_;
  Ref<UiImage> barFill_, backdrop_, strip_, rim_;
  Ref<SpriteText> subtitle_, hint_;
  float barWidth_ = 0;
};

}  // namespace zibbo
