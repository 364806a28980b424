#pragma once
// One drawn row of the daily leaderboard: the player's picture, name and score on a
// background. Two row templates: the sliding menu's "ScoreEntrySlidingMenu" (the word SCORE
// over the number, rows in alternating colours) and the plain "ScoreEntry".
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec.h"
#include "online/scores/GameStateManager.h"

namespace zibbo {

class UiImage;
class UiText;
class World;

class LeaderboardEntry : public Component {
 public:
  static constexpr std::string_view kSlidingMenuTemplate = "Leaderboard/ScoreEntrySlidingMenu";
  static constexpr std::string_view kTemplate = "Leaderboard/ScoreEntry";
  static constexpr float kRowWidth = 480;
  static constexpr float kRowHeight = 92;

  Ref<UiText> Name;
  Ref<UiText> Score;
  Ref<UiImage> Background;
  Ref<UiImage> ProfilePicture;
  Color evenColor = Color::white();
  Color oddColor = Color::fromRgba8(70, 70, 70, 255);

  // Fills the row for the entry at `rank` (from 1); the rank itself is not shown.
  void SetupElement(int rank, const GameStateManager::ScoreEntry& entry, bool isSlidingMenu);

  // Both row templates, once per world.
  static void RegisterTemplates(World& world);
};

}  // namespace zibbo
