/*
 * Runs a routine to its next wait, clearing the old wait beforehand.
 */
#include "engine/Routine.h"

namespace zibbo {

void Routine::resume() {
  if (done()) return;
  handle_.promise().wait = {};
  handle_.resume();
  // The error is taken out first, so it is thrown once.
  if (auto e = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(e);
}

}  // namespace zibbo
