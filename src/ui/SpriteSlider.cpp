/*
 * Builds a slider from a track, a fill and a knob, and keeps both moving parts in step with one
 * value. Presses and drags go to follow, which turns the pointer position into a value for
 * setValue; that clamps it, redraws through show and then tells listeners.
 */
#include "ui/SpriteSlider.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/SpriteButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"

namespace zibbo {

SpriteSlider& SpriteSlider::Create(GameObject& parent, std::string name, float width, float height) {
  GameObject& o = parent.CreateChild(std::move(name));
  const float track = height * 0.36f;
  auto& back = o.AddComponent<UiImage>(UiSkin::roundedRect(), Color::fromRgba8(40, 36, 70, 200));
  // Corners come out at half the track's height, giving round ends: height 0.5 makes a 0.18 track
  // with 0.09 corners.
  back.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), track * 0.5f / UiSkin::kRoundedBorder);
  back.setSize({width, track});
  GameObject& f = o.CreateChild("fill");
  f.transform().setLocalPosition({-width * 0.5f, 0, 0});
  auto& fill = f.AddComponent<UiImage>(UiSkin::roundedRect(), Color::fromRgba8(255, 196, 40));
  fill.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), track * 0.5f / UiSkin::kRoundedBorder);
  // Pivoted at its left edge, the fill grows rightwards from the track's left end.
  fill.setPivot({0, 0.5f});
  fill.setSize({0, track});
  GameObject& k = o.CreateChild("knob");
  auto& knob = k.AddComponent<UiImage>();
  knob.setSkin("knob", SpriteButton::kBorderScale);
  if (!UiSkin::defined("knob")) {
    knob.setSprite(UiSkin::disc());
    knob.setBorder({});
    knob.setColor(Color::white());
  }
  knob.setSize({height, height});
  auto& slider = o.AddComponent<SpriteSlider>();
  slider.width_ = width;
  slider.height_ = height;
  slider.knob_ = &k;
  slider.fill_ = &fill;
  // Half a knob overhangs the track at 0 and at 1, so the area is one knob longer than the track.
  slider.setHitArea({width + height, height * 1.4f});
  slider.show();
  return slider;
}

void SpriteSlider::setValue(float value, bool notify) {
  value = std::clamp(value, 0.0f, 1.0f);
  const bool changed = value != value_;
  value_ = value;
  show();
  if (changed && notify) onValueChanged_.Invoke(value_);
}

void SpriteSlider::follow(const PointerEventData& data) {
  if (!takesInput()) return;
  const Camera* cam = data.pressEventCamera ? data.pressEventCamera : Camera::forLayer(world(), gameObject().layer());
  if (!cam || width_ <= 0) return;
  const Vec3 w = cam->ScreenToWorldPoint({data.position.x, data.position.y, 0});
  // The world point is put at the slider's own depth, then made local: at width 4, a local x of -1
  // gives -1 / 4 + 0.5 = 0.25.
  const Vec3 local = transform().inverseTransformPoint({w.x, w.y, transform().position().z});
  setValue(local.x / width_ + 0.5f, true);
}

void SpriteSlider::show() {
  if (GameObject* k = knob_.get()) k->transform().setLocalPosition({(value_ - 0.5f) * width_, 0, 0});
  if (UiImage* f = fill_.get()) f->setSize({value_ * width_, f->size().y});
}

}  // namespace zibbo
