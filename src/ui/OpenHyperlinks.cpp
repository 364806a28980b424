/*
 * Keeps a box collider fitted to the text so that taps reach it, and turns each click into the
 * link under it. Awake looks up the text, root and camera once and adds a collider if there is
 * none; LateUpdate refits it every frame, so later changes of size are followed. A click goes
 * through linkAt to the URL opener service, and a click beside the links does nothing.
 */
#include "ui/OpenHyperlinks.h"

#include "core/Log.h"
#include "core/Services.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "engine/UrlOpener.h"
#include "ui/RectTransform.h"
#include "ui/UiRoot.h"

namespace zibbo {

void OpenHyperlinks::Awake() {
  text_ = GetComponent<TextRenderer>();
  canvas_ = UiRoot::of(gameObject());
  camera_ = canvas_ ? canvas_->camera() : nullptr;
  if (!GetComponent<BoxCollider2D>()) gameObject().AddComponent<BoxCollider2D>();
  fitCollider();
}

void OpenHyperlinks::LateUpdate() { fitCollider(); }

// Taps anywhere on the text reach it: over its layout rectangle, or over the text as drawn.
void OpenHyperlinks::fitCollider() {
  auto* collider = GetComponent<BoxCollider2D>();
  if (!collider) return;
  if (const auto* rt = GetComponent<RectTransform>()) {
    const Rect r = rt->rect();
    collider->setSize({r.width, r.height});
    // The rectangle is measured from the pivot, the offset to its centre: 200 by 50 with pivot (0,
    // 0) gives (100, 25).
    collider->setOffset({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  } else if (const TextRenderer* t = text_.get()) {
    collider->setSize(t->textSize());
  }
}

std::string OpenHyperlinks::linkAt(Vec2 screenPoint) const {
  const TextRenderer* t = text_.get();
  if (!t) return {};
  if (const Camera* c = camera_.get()) return t->FindLink(screenPoint, *c);
  return t->FindLink(screenPoint);
}

void OpenHyperlinks::OnPointerClick(PointerEventData& data) {
  const std::string link = linkAt(data.position);
  if (link.empty()) return;
  if (auto* opener = Services::find<UrlOpener>())
    opener->openURL(link);
  else
    log::warning("no way to open the link " + link);
}

}  // namespace zibbo
