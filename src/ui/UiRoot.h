#pragma once
// The root of a retained-mode UI: a layout rectangle the height of its design height in UI
// units and as wide as the screen's aspect makes it, drawn by a camera of its own over the
// world's cameras. Everything below it is on the UI layer, draws in hierarchy order and
// follows the screen when its size changes.
#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace zibbo {

class Camera;
class RectTransform;
class UiImage;
class World;

class UiRoot : public Component {
 public:
  static constexpr int kLayer = 5;
  static constexpr int kDefaultDesignHeight = 1024;
  static constexpr float kCameraDepth = 100;

  explicit UiRoot(int designHeight = kDefaultDesignHeight) : designHeight_(designHeight) {}

  int designHeight() const { return designHeight_; }
  // Lays everything out again for the new height.
  void setDesignHeight(int height);
  Camera* camera() const;
  RectTransform* rectTransform() const;
  // Screen pixels per UI unit.
  float pixelsPerUnit() const;

  void Awake() override;
  void LateUpdate() override { refresh(); }
  // Follows the screen's size, puts everything on the UI layer, renumbers the draw order and
  // keeps pointer targets over their rectangles. The event system calls it before each test.
  void refresh();
  // Every layout rectangle below places itself again.
  void RecomputeLayout();

  // The root above (or on) an object.
  static UiRoot* of(const GameObject& object);
  static void RefreshAll(const World& world);

 private:
  int designHeight_;
  Ref<Camera> camera_;
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
  int laidOutDesign_ = 0;
  // The images below, as they stood at this structure version.
  std::uint64_t imagesAt_ = 0;
  std::vector<UiImage*> images_;
};

}  // namespace zibbo
