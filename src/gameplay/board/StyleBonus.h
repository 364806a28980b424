#pragma once
// The style-bonus award on screen: the points sprite and five stars drifting from where the
// award was made, and a burst of fireworks for large awards. It keeps the frames and places
// for a renderer and moves the scene's objects when the scene has them.
#include <array>
#include <cstdint>

#include "engine/Handle.h"
#include "engine/Vec.h"

namespace zibbo {

class GameManagerInterface;
class GameObject;

class StyleBonus {
 public:
  static constexpr std::int32_t NUM_STARS = 5;
  static constexpr std::int32_t STYLE_MULTIPLIER = 5;
  static constexpr std::int32_t NUM_FIREWORKS = 10;
  // The smallest award that sets off fireworks.
  static constexpr std::int32_t FIREWORKS_MIN_POINTS = 176;

  explicit StyleBonus(GameManagerInterface* gameManagerIn);

  // Finds the scene's firework, star and bonus-points objects and hides them.
  void InitSceneObjects();
  void playStyleBonusAnimation(std::int32_t points, float x, float y);
  void UpdateStyle(float deltaTime);
  void draw();
  std::int32_t getStyleFrame() const;
  void resize(Rect /*playfield*/) {}

  const float STARS_DURATION = 1.25f;
  const std::int32_t NUM_STARS_FRAMES = 8;
  const float STYLE_VELOCITY_MAGNITUDE_X = 0.36f;
  const float STYLE_VELOCITY_MAGNITUDE_Y = 0.36f;
  const float FIREWORK_X_MIN = -2.25f;
  const float FIREWORK_X_MAX = 2.25f;
  const float FIREWORK_Y_MIN = 1.0f;
  const float FIREWORK_Y_MAX = 3.5f;
  const float FIREWORK_MIN_SCALE_PERCENT = 0.6f;
  const float FIREWORK_MAX_SCALE_PERCENT = 1.3f;
  const float FIREWORK_MIN_TIME_STEP = 0.0f;
  const float FIREWORK_MAX_TIME_STEP = 0.25f;
  const std::int32_t NUM_FIREWORKS_FRAMES = 8;
  const float FIREWORK_DURATION = 1.0f;

  bool styleAnimationPlaying = false;
  float styleX = 0, styleY = 0;
  std::int32_t stylePoints = 0;
  float styleTimer = 0;
  float styleVelocityX = 0, styleVelocityY = 0;
  bool fireworksActive = false;

  // What is on screen.
  bool bonusPointsVisible = false;
  std::int32_t bonusPointsFrame = 0;
  bool starsVisible = false;
  std::array<std::int32_t, NUM_STARS> starFrames{};
  std::array<bool, NUM_FIREWORKS> fireworkVisible{};
  std::array<std::int32_t, NUM_FIREWORKS> fireworkFrames{};
  std::array<float, NUM_FIREWORKS> fireworkX{};
  std::array<float, NUM_FIREWORKS> fireworkY{};
  std::array<float, NUM_FIREWORKS> fireworkScale{};
  std::array<float, NUM_FIREWORKS> fireworksDelays{};

  GameManagerInterface* gameManager;

 private:
  void setUpFireworks();
  void hideAll();
  static void place(const Ref<GameObject>& object, float x, float y);
  static void show(const Ref<GameObject>& object, bool visible);

  std::array<Ref<GameObject>, NUM_FIREWORKS> fireworks_{};
  std::array<Ref<GameObject>, NUM_STARS> stars_{};
  Ref<GameObject> starsContainer_;
  Ref<GameObject> bonusPoints_;
};

}  // namespace zibbo
