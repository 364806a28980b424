/*
 * Keeps a static seed and its flag, and registers a reset to 1 and false.
 */
#include "gameplay/modes/MenuComm.h"

#include "core/Services.h"

namespace zibbo {

std::uint32_t MenuComm::seed = 1;
bool MenuComm::used = false;

namespace {
const ResetHooks::Registrar reset("MenuComm", [] { MenuComm::Reset(); });
}  // namespace

void MenuComm::Reset() {
  seed = 1;
  used = false;
}

}  // namespace zibbo
