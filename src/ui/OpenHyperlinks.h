#pragma once
// Opens the links of a rich text when they are tapped: the text's <link="..."> under the tap
// is opened as an address. It takes its text and the UI root (the canvas) it sits in when
// created, and the root's camera for the hit test; a text outside any root is tested with the
// camera on top that sees it.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TextRenderer.h"
#include "ui/UiEventHandler.h"
#include "ui/UiRoot.h"

namespace zibbo {

class OpenHyperlinks : public Component, public UiEventHandler {
 public:
  void Awake() override;
  void LateUpdate() override;

  unsigned handledEvents() const override { return PointerClick; }
  void OnPointerClick(PointerEventData& data) override;

  // The link under a screen point; empty when there is none.
  std::string linkAt(Vec2 screenPoint) const;

  TextRenderer* text() const { return text_.get(); }
  UiRoot* pCanvas() const { return canvas_.get(); }
  Camera* pCamera() const { return camera_.get(); }

 private:
  void fitCollider();

  Ref<TextRenderer> text_;
  Ref<UiRoot> canvas_;
  Ref<Camera> camera_;
};

}  // namespace zibbo
