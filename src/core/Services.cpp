/*
 * The tables and the mutex are function-local statics, so they are built at first use and hooks
 * can register during static initialisation.
 */
#include "core/Services.h"

namespace zibbo {

std::unordered_map<std::type_index, void*>& Services::table() {
  static std::unordered_map<std::type_index, void*> t;
  return t;
}

std::mutex& Services::mutex() {
  static std::mutex m;
  return m;
}

std::vector<ResetHooks::Hook>& ResetHooks::hooks() {
  static std::vector<Hook> h;
  return h;
}

void ResetHooks::add(std::string name, std::function<void()> reset) {
  for (auto& h : hooks()) {
    // A repeated name keeps its place and takes the newer function.
    if (h.name == name) {
      h.reset = std::move(reset);
      return;
    }
  }
  hooks().push_back({std::move(name), std::move(reset)});
}

void ResetHooks::resetAll() {
  for (auto& h : hooks()) h.reset();
}

}  // namespace zibbo
