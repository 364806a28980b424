/*
 * Appends a record for each frame start, camera pass, draw and frame end, so a test can read back
 * the sequence. beginCamera sets the camera that later draws are filed under, until the next pass
 * or frame. Records pile up over frames until clear(). Partial frames are logged as a plain
 * BeginFrame and clips leave no record, as the base class's defaults handle both.
 */
#include "engine/RecordingRenderBackend.h"

#include "engine/Camera.h"
#include "engine/Renderer.h"

namespace zibbo {

namespace {
RecordingRenderBackend::Call make(RecordingRenderBackend::Kind kind, const Camera* camera = nullptr,
                                  const Renderer* source = nullptr) {
  RecordingRenderBackend::Call c;
  c.kind = kind;
  c.camera = camera;
  c.source = source;
  return c;
}
}  // namespace

void RecordingRenderBackend::beginFrame(int width, int height) {
  width_ = width;
  height_ = height;
  camera_ = nullptr;
  calls_.push_back(make(Kind::BeginFrame));
}

void RecordingRenderBackend::beginCamera(const CameraPass& pass) {
  camera_ = pass.camera;
  Call c = make(Kind::Camera, camera_);
  c.pass = pass;
  calls_.push_back(std::move(c));
}

void RecordingRenderBackend::drawSprite(const SpriteDraw& draw) {
  Call c = make(Kind::Sprite, camera_, draw.source);
  c.sprite = draw;
  calls_.push_back(std::move(c));
}

void RecordingRenderBackend::drawLine(const LineDraw& draw) {
  Call c = make(Kind::Line, camera_, draw.source);
  // Copied because the draw holds only spans, whose storage the sender may reuse for its next
  // line.
  c.points.assign(draw.points.begin(), draw.points.end());
  c.widths.assign(draw.widths.begin(), draw.widths.end());
  c.colors.assign(draw.colors.begin(), draw.colors.end());
  calls_.push_back(std::move(c));
}

void RecordingRenderBackend::drawText(const TextDraw& draw) {
  Call c = make(Kind::Text, camera_, draw.source);
  c.textDraw = draw;
  c.text = std::string(draw.text);
  // The view is emptied so that no record points at characters that may be gone; `text` has the
  // copy.
  c.textDraw.text = {};
  calls_.push_back(std::move(c));
}

void RecordingRenderBackend::endFrame() { calls_.push_back(make(Kind::EndFrame)); }

std::vector<RecordingRenderBackend::Call> RecordingRenderBackend::draws() const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.kind == Kind::Sprite || c.kind == Kind::Line || c.kind == Kind::Text) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingRenderBackend::drawnNames(bool cameras) const {
  std::vector<std::string> out;
  for (const Call& c : calls_) {
    // Names are read from the live objects now, not when the call was recorded, so cameras and
    // sources must still exist. Draws without a source are left out.
    if (c.kind == Kind::Camera && cameras && c.camera) out.push_back("camera:" + c.camera->gameObject().name());
    if ((c.kind == Kind::Sprite || c.kind == Kind::Line || c.kind == Kind::Text) && c.source)
      out.push_back(c.source->gameObject().name());
  }
  return out;
}

}  // namespace zibbo
