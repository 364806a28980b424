/*
 * Scripts the lesson tips and forced launcher pieces of the tutorial by borrowing from StoryQuest.
 * The default titles and the piece rules come from its static functions, asked with the tutorial's
 * own position and shot count. The titles are one array shared by all Tutorial objects, so the
 * constructor's rewording of entry 0 lasts until the reset hook or another construction.
 */
#include "gameplay/modes/Tutorial.h"

#include "core/Services.h"
#include "gameplay/modes/StoryQuest.h"
#include "profile/PlayerData.h"

namespace zibbo {

namespace {

// The first three lesson titles of the story quest are the tutorial's.
void resetTitles(std::array<std::string, Tutorial::NUM_OF_TITLES>& titles) {
  for (std::size_t i = 0; i < titles.size(); ++i) titles[i] = StoryQuest::defaultTitle(static_cast<std::int32_t>(i));
}

const ResetHooks::Registrar resetTutorial("Tutorial", [] { resetTitles(Tutorial::titles()); });

}  // namespace

std::array<std::string, Tutorial::NUM_OF_TITLES>& Tutorial::titles() {
  static std::array<std::string, NUM_OF_TITLES> t = [] {
    std::array<std::string, NUM_OF_TITLES> fresh;
    // Fills a local array, because calling titles() here would re-enter the static's own
    // initialisation.
    resetTitles(fresh);
    return fresh;
  }();
  return t;
}

Tutorial::Tutorial(GameManagerInterface* gameManager) : Story(gameManager) {
  titles()[0] = std::string(StoryQuest::aimTitle(PlayerData::controlScheme()));
}

std::string Tutorial::GetTitle() const {
  return step >= 0 && step < NUM_OF_TITLES ? titles()[static_cast<std::size_t>(step)] : std::string();
}

bool Tutorial::OverideInitialZibbo() const { return StoryQuest::OverideInitialZibboAt(position()); }

ZibboTypeEnum Tutorial::GetOverideInitialZibbo() const { return StoryQuest::GetOverideInitialZibboAt(position()); }

bool Tutorial::OverideZibboOnDeck() const { return StoryQuest::OverideZibboOnDeckAt(position(), numOfZibbosShot); }

ZibboTypeEnum Tutorial::GetOverideZibboOnDeckAndIncrementZibboShot() {
  // Asks with the count before it grows, so the first call after a reset is shot 0.
  const ZibboTypeEnum type = StoryQuest::GetOverideZibboOnDeckAt(position(), numOfZibbosShot);
  ++numOfZibbosShot;
  return type;
}

}  // namespace zibbo
