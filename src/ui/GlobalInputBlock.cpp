/*
 * Keeps one flag for the whole program; calls do not nest, so the last setBlocked wins.
 */
#include "ui/GlobalInputBlock.h"

#include "core/Services.h"

namespace zibbo {

namespace {
bool gBlocked = false;
const ResetHooks::Registrar reset("GlobalInputBlock", [] { gBlocked = false; });
}  // namespace

void GlobalInputBlock::setBlocked(bool blocked) { gBlocked = blocked; }

bool GlobalInputBlock::blocked() { return gBlocked; }

}  // namespace zibbo
