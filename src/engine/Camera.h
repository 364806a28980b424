#pragma once
// An orthographic camera looking along -z from its object's position (rotation is ignored).
// Its size is half the visible height in world units; its viewport is a rectangle of the
// screen in fractions (0..1 from the bottom-left). Screen points are pixels from the
// bottom-left corner of the screen whose size the world's input snapshot holds.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec.h"

namespace zibbo {

class World;

class Camera : public Component {
 public:
  Camera();

  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float size);
  Rect rect() const { return rect_; }
  void setRect(Rect viewport) { rect_ = viewport; }
  // Cameras draw in increasing depth; a later camera draws over an earlier one.
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  // One bit per object layer (0..31).
  std::uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  bool seesLayer(int layer) const;
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color c) { backgroundColor_ = c; }
  // A camera that does not clear draws over what earlier cameras drew.
  bool clears() const { return clears_; }
  void setClears(bool clears) { clears_ = clears; }

  // The viewport in screen pixels, clamped to the screen.
  Rect pixelRect() const;
  float pixelWidth() const { return pixelRect().width; }
  float pixelHeight() const { return pixelRect().height; }
  // Viewport width over height in pixels.
  float aspect() const;
  // Screen pixels per world unit.
  float pixelsPerUnit() const;

  // z of a screen or viewport point is the distance in front of the camera, as the result's z
  // of the reverse conversions is.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;

  std::uint64_t creationOrder() const { return creationOrder_; }
  ~Camera() override;

  // The world's active cameras in drawing order.
  static std::vector<Camera*> allCameras(const World& world);
  // The first camera whose object is named "Main Camera", else the first to draw.
  static Camera* main(const World& world);
  // The last camera to draw that sees the layer: the one whose picture is on top.
  static Camera* forLayer(const World& world, int layer);

 private:
  Rect pixelRectFor(int screenWidth, int screenHeight) const;

  float orthographicSize_ = 5.0f;
  Rect rect_{0, 0, 1, 1};
  float depth_ = 0.0f;
  std::uint32_t cullingMask_ = 0xFFFFFFFFu;
  Color backgroundColor_ = Color::fromRgba8(49, 77, 121);
  bool clears_ = true;
  std::uint64_t creationOrder_;
  friend class World;
  World* world_ = nullptr;  // whose list of cameras holds this one
};

}  // namespace zibbo
