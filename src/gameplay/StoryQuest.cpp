/*
 * Keeps one lazily made quest object and eight lesson titles in function-local statics, while the
 * level and the control scheme live in PlayerData and are read afresh on each call. The first
 * Instance() call stores the object and then words title 0 for the saved control scheme. The reset
 * hook undoes both.
 */
#include "gameplay/StoryQuest.h"

#include <memory>

#include "core/Services.h"
#include "profile/PlayerData.h"

namespace zibbo {

namespace {

std::unique_ptr<StoryQuest>& slot() {
  static std::unique_ptr<StoryQuest> s;
  return s;
}

constexpr std::array<std::string_view, 8> kTitles = {
    "",  // the control-scheme text
    "Watch The DANGER BAR",
    "Use the WALLS!",
    "Tap STONE on bottom to destroy the Dullbones!",
    "Tap ROW BUILDER to spread out & infiltrate the Dullbones!",
    "Tap WILD CARD on bottom match any 2 Zibbos you touch!",
    "Tap the Danger capsule on bottom to empty the Danger Bar!",
    "Tap the Vice button on the bottom to push the ceiling up!",
};

void resetTitles(std::array<std::string, 8>& titles) {
  for (std::size_t i = 0; i < titles.size(); ++i) titles[i] = std::string(kTitles[i]);
}

// Destroys the object, so a reference taken from Instance() before a reset must not be used after
// it. Title 0 is worded again when the next Instance() call makes a new object.
ResetHooks::Registrar resetStoryQuest("StoryQuest", [] {
  slot().reset();
  resetTitles(StoryQuest::titles());
});

}  // namespace

std::array<std::string, 8>& StoryQuest::titles() {
  static std::array<std::string, 8> t = [] {
    std::array<std::string, 8> fresh;
    resetTitles(fresh);
    return fresh;
  }();
  return t;
}

StoryQuest& StoryQuest::Instance() {
  auto& s = slot();
  if (!s) {
    // Stored before the title update, which may come back here through the control scheme.
    s.reset(new StoryQuest());
    s->UpdateTutorialAimTitle();
  }
  return *s;
}

std::int32_t StoryQuest::level() const { return PlayerData::StoryQuestLevel(); }

void StoryQuest::setLevel(std::int32_t value) { PlayerData::setStoryQuestLevel(value); }

bool StoryQuest::IsClassicZibbos() const { return level() < 3; }

bool StoryQuest::getMixMode() const {
  const std::int32_t l = level();
  // The upper bound is excluded: 180 and 302 mix the sets, 179 and 303 do not.
  return l >= 180 && l < 303;
}

void StoryQuest::UpdateTutorialAimTitle() {
  auto& t = titles();
  if (t.empty()) return;
  t[0] = std::string(PlayerData::controlScheme() == Controls::TAP_AND_DRAG ? AIM_THEN_TAP_TO_FIRE_TEXT
                                                                           : HOLD_THEN_RELEASE_TO_FIRE_TEXT);
}

}  // namespace zibbo
