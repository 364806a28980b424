/*
 * Runs one style award at a time as a timed show of stars, a points sprite and fireworks.
 * playStyleBonusAnimation sets the start values and restarts the timer, UpdateStyle moves the
 * timer and the drift on, and draw turns the timer into frames and places. The latter two do
 * nothing unless styleAnimationPlaying is set, and UpdateStyle clears it at the end. A new award
 * during a running one takes over the shared timer and position.
 */
#include "gameplay/board/StyleBonus.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/SpriteAnimator.h"
#include "engine/World.h"
#include "frontend/AudioClipExtension.h"
#include "frontend/AudioManager.h"
#include "gameplay/board/GameManagerInterface.h"
#include "gameplay/modes/Options.h"

namespace zibbo {

namespace {
// Inactive objects must be included: hideAll deactivates them, so a repeated InitSceneObjects
// would miss them otherwise.
GameObject* findObject(std::string_view name) {
  World* world = World::current();
  return world ? world->Find(name, FindInactive::Include) : nullptr;
}

// Shows that frame of the object's first animation and holds it there.
void showFrame(const Ref<GameObject>& object, std::int32_t frame) {
  GameObject* o = object.get();
  auto* animator = o ? o->GetComponent<SpriteAnimator>() : nullptr;
  const SpriteAnimation* clip = animator && animator->sheet() ? animator->sheet()->animation(0) : nullptr;
  if (!clip || clip->frames.empty()) return;
  // A frame past the end shows the last one: 7 on a five-frame animation gives 4.
  const auto last = static_cast<std::int32_t>(clip->frames.size()) - 1;
  animator->Play(0, std::clamp(frame, 0, last));
  animator->Stop();
}
}  // namespace

StyleBonus::StyleBonus(GameManagerInterface* gameManagerIn) : gameManager(gameManagerIn) { InitSceneObjects(); }

void StyleBonus::InitSceneObjects() {
  for (std::size_t i = 0; i < fireworks_.size(); ++i)
    fireworks_[i] = findObject("firework " + TextFormat::integer(static_cast<std::int64_t>(i) + 1));
  // Cleared first, so that a scene without these objects leaves no references from an earlier
  // call.
  starsContainer_ = nullptr;
  bonusPoints_ = nullptr;
  stars_.fill(nullptr);
  if (GameObject* style = findObject("style")) {
    if (GameObject* container = style->Find("stars container")) {
      starsContainer_ = container;
      for (std::size_t i = 0; i < stars_.size(); ++i)
        stars_[i] = container->Find("stars " + TextFormat::integer(static_cast<std::int64_t>(i) + 1));
    }
    bonusPoints_ = style->Find("bonus points");
  }
  hideAll();
}

void StyleBonus::playStyleBonusAnimation(std::int32_t points, float x, float y) {
  stylePoints = points;
  styleTimer = 0;
  styleAnimationPlaying = true;
  styleX = x;
  styleY = y;
  // The upper bounds are inclusive: 50 points give 0 repeats, 51 give 1, 150 give 2 and 151 give
  // 3.
  const std::int32_t repeats = points <= 50 ? 0 : points <= 100 ? 1 : points <= 150 ? 2 : 3;
  AudioManager::PlayAudioClip(AudioManager::clip(&AudioManager::fanfare02), repeats);
  // Awards right of 1.6 drift left and the others right, while the vertical drift is the same for
  // both.
  styleVelocityX = x > 1.6f ? -STYLE_VELOCITY_MAGNITUDE_X : STYLE_VELOCITY_MAGNITUDE_X;
  styleVelocityY = STYLE_VELOCITY_MAGNITUDE_Y;
  fireworksActive = points >= FIREWORKS_MIN_POINTS && gameManager->options().mode != GameModeEnum::TimeAttack;
  fireworkVisible.fill(false);
  if (fireworksActive) setUpFireworks();
  // Story mode leaves the points sprite out and shows the stars, with fireworks if the award is
  // large enough.
  if (gameManager->options().mode != GameModeEnum::Story) {
    bonusPointsVisible = true;
    bonusPointsFrame = getStyleFrame();
    place(bonusPoints_, x, y);
    show(bonusPoints_, true);
  }
  place(starsContainer_, x, y);
  starsVisible = true;
  show(starsContainer_, true);
}

void StyleBonus::setUpFireworks() {
  // The delays add up, so steps of 0.1 and 0.2 start fireworks at 0.1 and 0.3. The last delay is
  // therefore the largest, which UpdateStyle relies on for the end time.
  float delay = 0;
  for (std::size_t i = 0; i < fireworks_.size(); ++i) {
    const float scale = gameManager->randomNumber(FIREWORK_MIN_SCALE_PERCENT, FIREWORK_MAX_SCALE_PERCENT);
    const float dx = gameManager->randomNumber(FIREWORK_X_MIN, FIREWORK_X_MAX);
    const float c1 = gameManager->randomNumber(0.0f, 1.0f);
    const float dy = gameManager->randomNumber(FIREWORK_Y_MIN, FIREWORK_Y_MAX);
    const float c2 = gameManager->randomNumber(0.0f, 1.0f);
    const float step = gameManager->randomNumber(FIREWORK_MIN_TIME_STEP, FIREWORK_MAX_TIME_STEP);
    // Mirroring flips the offset to the other side of the award. With styleX 2 and dx 1.5 the sum
    // 3.5 is over 3.2, so the firework goes to 0.5 whatever c1 is.
    const bool mirrored = (styleX > dx && c1 < 0.5f) || styleX + dx > 3.2f;
    fireworkX[i] = mirrored ? styleX - dx : styleX + dx;
    fireworkY[i] = c2 < 0.5f ? styleY - dy : styleY + dy;
    fireworkScale[i] = scale;
    delay += step;
    fireworksDelays[i] = delay;
    place(fireworks_[i], fireworkX[i], fireworkY[i]);
    if (GameObject* firework = fireworks_[i].get()) firework->transform().setLocalScale(scale);
  }
}

void StyleBonus::UpdateStyle(float deltaTime) {
  if (!styleAnimationPlaying) return;
  styleTimer += deltaTime;
  // The last firework plays out in full: with a last delay of 1.2 the show ends after 2.2 seconds.
  const float end = FIREWORK_DURATION + (fireworksActive ? fireworksDelays.back() : 0.0f);
  if (styleTimer > end) {
    styleAnimationPlaying = false;
    hideAll();
  } else if (styleTimer < STARS_DURATION) {
    // Drift stops after STARS_DURATION, about 0.45 units along each axis, and the stars stay there
    // while later fireworks play.
    styleX += styleVelocityX * deltaTime;
    styleY += styleVelocityY * deltaTime;
  }
}

void StyleBonus::draw() {
  if (!styleAnimationPlaying) return;
  const auto frames = static_cast<float>(NUM_STARS_FRAMES);
  // At 0.5 seconds this is 0.5 / 1.25 * 8 = 3.2, so frame 3. The cap holds frame 7 once the stars'
  // time is over.
  const auto f = static_cast<std::int32_t>(std::floor(std::min(styleTimer / STARS_DURATION * frames, frames - 1)));
  for (std::size_t i = 0; i < starFrames.size(); ++i) {
    // The first star leads and the others follow one frame behind, never below 0.
    const std::int32_t frame = i == 0 ? f : std::max(0, f - 1);
    if (starFrames[i] != frame) starFrames[i] = frame;
    showFrame(stars_[i], starFrames[i]);
  }
  if (bonusPointsVisible) showFrame(bonusPoints_, bonusPointsFrame);
  place(starsContainer_, styleX, styleY);
  place(bonusPoints_, styleX, styleY);
  if (!fireworksActive) return;
  const auto fireworkFramesCount = static_cast<float>(NUM_FIREWORKS_FRAMES);
  for (std::size_t i = 0; i < fireworkVisible.size(); ++i) {
    const float delay = fireworksDelays[i];
    if (styleTimer > delay && styleTimer < delay + FIREWORK_DURATION) {
      // The flag is still false only on the first drawn frame of a burst, so the sound plays once
      // per firework. It has to be tested before the next line sets it.
      if (!fireworkVisible[i]) AudioClipExtension::Play2D(AudioManager::clip(&AudioManager::fireworks1));
      fireworkVisible[i] = true;
      // Frames count from the firework's own start: 0.5 seconds after its delay gives frame 4.
      fireworkFrames[i] = static_cast<std::int32_t>(std::floor(
          std::min((styleTimer - delay) / FIREWORK_DURATION * fireworkFramesCount, fireworkFramesCount - 1)));
      show(fireworks_[i], true);
      showFrame(fireworks_[i], fireworkFrames[i]);
    } else if (styleTimer >= delay + FIREWORK_DURATION) {
      fireworkVisible[i] = false;
      show(fireworks_[i], false);
    }
  }
}

// Integer division makes steps of 25 points: 176 gives 35, then 30, then frame 6, and 200 or more
// gives 7. Awards under 5 points give -1, which showFrame raises to 0.
std::int32_t StyleBonus::getStyleFrame() const { return std::min((stylePoints / 5 - 5) / 5, 7); }

void StyleBonus::hideAll() {
  bonusPointsVisible = starsVisible = false;
  fireworkVisible.fill(false);
  show(starsContainer_, false);
  show(bonusPoints_, false);
  for (const auto& firework : fireworks_) show(firework, false);
}

void StyleBonus::place(const Ref<GameObject>& object, float x, float y) {
  if (GameObject* o = object.get()) {
    // The depth is read back and kept, so moving an object leaves its z as it was.
    const Vec3 p = o->transform().localPosition();
    o->transform().setLocalPosition({x, y, p.z});
  }
}

void StyleBonus::show(const Ref<GameObject>& object, bool visible) {
  if (GameObject* o = object.get()) o->SetActive(visible);
}

}  // namespace zibbo
