/*
 * Holds one process-wide click callback that may be unset, in which case playClick does nothing,
 * and registers a reset that empties it.
 */
#include "ui/UiSound.h"

#include "core/Services.h"

namespace zibbo {

namespace {
std::function<void()>& hook() {
  static std::function<void()> h;
  return h;
}
const ResetHooks::Registrar reset("UiSound", [] { hook() = nullptr; });
}  // namespace

void UiSound::setClickHook(std::function<void()> h) { hook() = std::move(h); }

void UiSound::playClick() {
  if (hook()) hook()();
}

}  // namespace zibbo
