// One frame of a play-screen-sized scene drawn with the software renderer at 540x960: a
// background, 129 piece sprites, 40 labels and an aim line, drawn whole. Goal: a median of 4 ms
// or less. And the same frame again, where nothing changed: kept, compared, not drawn; it
// should cost microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "MedianFrame.h"
#include "engine/Camera.h"
#include "engine/LineRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "engine/sdl/SdlDisplay.h"

namespace {

using namespace zibbo;

// Paints a shaded disc with a soft rim into a 62x62 image. The centre, 30.5, lies between pixels
// 30 and 31, so the disc is symmetric in an even-sized image.
std::shared_ptr<const Image> pieceImage(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto img = std::make_shared<Image>(62, 62);
  for (int y = 0; y < 62; ++y)
    for (int x = 0; x < 62; ++x) {
      const float d = std::hypot(x - 30.5f, y - 30.5f);
      std::uint8_t* p = img->pixel(x, y);
      // Darkens from the centre outwards: half brightness at a distance of 30. The farthest
      // corner, about 43 away, still gives roughly 0.28, so the casts below never see a negative
      // value.
      const float shade = 1.0f - d / 60.0f;
      p[0] = static_cast<std::uint8_t>(r * shade);
      p[1] = static_cast<std::uint8_t>(g * shade);
      p[2] = static_cast<std::uint8_t>(b * shade);
      // Opaque up to a distance of 30, clear from 31 on, and a ramp between: 30.5 gives 127. The
      // clamp keeps the value within a byte.
      p[3] = static_cast<std::uint8_t>(std::clamp(31.0f - d, 0.0f, 1.0f) * 255.0f);
    }
  return img;
}

void buildScene(World& world) {
  GameObject& cam = world.CreateObject("Main Camera");
  cam.transform().setLocalPosition({0, 0, 10});
  // Half the visible height: the view is 10.24 units tall and, at 540x960, 5.76 wide.
  cam.AddComponent<Camera>().setOrthographicSize(5.12f);

  auto bg = std::make_shared<Image>(270, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 270; ++x) {
      std::uint8_t* p = bg->pixel(x, y);
      p[0] = 20;
      p[1] = static_cast<std::uint8_t>(30 + y / 8);
      p[2] = static_cast<std::uint8_t>(60 + x / 6);
      p[3] = 255;
    }
  // 270 pixels over 5.76 units is 46.875 pixels a unit, so the 480 rows span 10.24 units and the
  // image just fills the view.
  auto& back = world.CreateObject("background").AddComponent<SpriteRenderer>(Sprite::whole(bg, 270 / 5.76f));
  back.setSortingLayer(-1);

  const std::vector<std::shared_ptr<const Sprite>> pieces = {
      Sprite::whole(pieceImage(230, 60, 60)),  Sprite::whole(pieceImage(60, 200, 80)),
      Sprite::whole(pieceImage(70, 110, 240)), Sprite::whole(pieceImage(240, 210, 60)),
      Sprite::whole(pieceImage(190, 80, 220)), Sprite::whole(pieceImage(60, 210, 220))};
  for (int i = 0; i < 129; ++i) {
    const int row = i / 9, col = i % 9;
    GameObject& o = world.CreateObject("zibbo");
    // Nine to a row, odd rows moved right by 0.31, half the column step, as in a honeycomb. 129
    // pieces make 14 full rows and a last one of three.
    o.transform().setLocalPosition({-2.79f + col * 0.62f + (row % 2) * 0.31f, 4.8f - row * 0.54f, 0});
    // The six sprites are shared in turn, so 129 objects use only six piece images.
    o.AddComponent<SpriteRenderer>(pieces[static_cast<std::size_t>(i) % pieces.size()]);
  }
  for (int i = 0; i < 40; ++i) {
    GameObject& o = world.CreateObject("label");
    // The integer division is meant: four labels to a line, ten lines, from y -2.2 down to -4.72.
    o.transform().setLocalPosition({-2.0f + (i % 4) * 1.3f, -2.2f - (i / 4) * 0.28f, 0});
    auto& t = o.AddComponent<TextRenderer>(i % 3 == 0 ? "<b>Score</b> 12,345" : "Level " + std::to_string(i + 1));
    t.setFontSize(0.2f + (i % 3) * 0.04f);
  }
  auto& aim = world.CreateObject("aim").AddComponent<LineRenderer>();
  std::vector<Vec3> points;
  // Climbs from y -3.47 to 4.13 in 19 steps while swaying up to 1.2 units sideways, so the line
  // bends all the way up.
  for (int i = 0; i < 20; ++i) points.push_back({-0.03f + std::sin(i * 0.3f) * 1.2f, -3.47f + i * 0.4f, 0});
  aim.SetPositions(points);
  aim.setStartWidth(0.06f);
  aim.setEndWidth(0.02f);
  aim.setEndColor(Color::white().withAlpha(0));
}

// The scene drawn once: textures and text uploaded, as after the first frame.
std::unique_ptr<SdlDisplay> drawnOnce(World& world, benchmark::State& state) {
  buildScene(world);
  auto display = SdlDisplay::offscreen(540, 960);
  if (!display) {
    // The null return tells the benchmark to leave before its timing loop; the error is already
    // recorded here.
    state.SkipWithError("no software renderer");
    return nullptr;
  }
  display->renderFrame(world);
  return display;
}

void BM_DrawFrame(benchmark::State& state) {
  World world;
  auto display = drawnOnce(world, state);
  if (!display) return;
  const double median = bench::medianFrameMilliseconds(state, [&] {
    // Without this the renderer would find the scene unchanged and keep the last frame, and the
    // loop would time the comparison instead of the drawing.
    display->invalidate();
    display->renderFrame(world);
  });
  state.counters["draws"] = static_cast<double>(display->frameRenderer().drawCount());
  std::printf("draw frame (130 sprites, 40 labels, a line; software 540x960): median %.2f ms (goal <= 4 ms)\n", median);
}
BENCHMARK(BM_DrawFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
  World world;
  auto display = drawnOnce(world, state);
  if (!display) return;
  // Taken after the untimed first frame, so a higher count later can only come from the loop.
  const long presented = display->presentedFrames();
  const double median = bench::medianFrameMilliseconds(state, [&] { display->renderFrame(world); });
  // Guards the meaning of the figure: if a frame was presented, the time is not that of an
  // unchanged frame, and the run is marked as an error.
  if (display->presentedFrames() != presented) state.SkipWithError("an unchanged frame was presented");
  std::printf(
      "unchanged frame (the same scene again, nothing drawn or presented): median %.1f us (goal: microseconds)\n",
      median * 1000.0);
}
BENCHMARK(BM_UnchangedFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
