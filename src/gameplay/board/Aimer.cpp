/*
 * Colours the two ends of a line from the world clock. Awake finds the LineRenderer on the same
 * object and sets its fixed style, and Update then recolours both ends from the current phase.
 * Without a line component both return early, so the pointer stays null and nothing is drawn from
 * here.
 */
#include "gameplay/board/Aimer.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/World.h"

namespace zibbo {

namespace {

constexpr Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

Color blend(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

Color Aimer::startColorAt(float p) { return blend(kRed, kYellow, p); }

Color Aimer::endColorAt(float p) { return blend(kYellow, kRed, p); }

float Aimer::pingPong(double time) {
  // Time 0.5 gives 0.5, while 3.25 leaves 1.25 after the fold and comes back as 0.75.
  const double t = std::fmod(time, 2.0);
  return static_cast<float>(t <= 1.0 ? t : 2.0 - t);
}

void Aimer::Awake() {
  spotlightLine = gameObject().GetComponent<LineRenderer>();
  if (!spotlightLine) return;
  spotlightLine->setStartWidth(LINE_WIDTH);
  spotlightLine->setEndWidth(LINE_WIDTH);
  spotlightLine->setSortingLayer(SORTING_LAYER_ON_TOP);
  spotlightLine->setSortingOrder(1);
  gameObject().setLayer(OBJECT_LAYER);
  const float p = pingPong(world().time().time);
  spotlightLine->setStartColor(endColorAt(p));
  spotlightLine->setEndColor(endColorAt(p));
}

void Aimer::Update() {
  if (!spotlightLine) return;
  const float p = pingPong(world().time().time);
  spotlightLine->setStartColor(startColorAt(p));
  spotlightLine->setEndColor(endColorAt(p));
}

}  // namespace zibbo
