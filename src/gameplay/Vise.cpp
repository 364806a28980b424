#include "gameplay/Vise.h"

#include "gameplay/GameplayManager.h"
#include "gameplay/ZibboBoard.h"

namespace zibbo {

Vise::Vise(GameManagerInterface* /*gameManagerIn*/, GameplayManager* gameplayManagerIn)
    : gameplayManager(gameplayManagerIn), zibboBoard(gameplayManagerIn->zibboBoard.get()) {}

// The ceiling object and its animation come with the ceiling's own rules.
void Vise::draw() {}

}  // namespace zibbo
