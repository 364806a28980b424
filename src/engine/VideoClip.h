#pragma once
// A film: frames drawn on demand by code, shown at a fixed rate, with sound tracks that start
// together with the first frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Image.h"

namespace zibbo {

struct VideoClip {
  // Draws frame `index` (0 .. frameCount-1). An empty image means the frame failed.
  using FrameSource = std::function<Image(int index)>;

  std::string name;
  int frameCount = 0;
  double frameRate = 0.0;  // frames per second
  FrameSource frameSource;
  std::vector<std::shared_ptr<const AudioClip>> audioTracks;

  // Seconds.
  double length() const { return frameRate > 0.0 ? frameCount / frameRate : 0.0; }
};

}  // namespace zibbo
