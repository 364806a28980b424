/*
 * Resolves a library's symbols at load time, keeps them out of the global scope, and reports
 * failure as text.
 */
#include "core/SharedLibrary.h"

#include <dlfcn.h>

namespace zibbo {

SharedLibrary::SharedLibrary(const char* soname) : name_(soname) {
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = name_ + " cannot be loaded: " + (why ? why : "unknown");
  }
}

void* SharedLibrary::symbol(const char* name) {
  void* found = handle_ ? dlsym(handle_, name) : nullptr;
  // The first failure stays, so a failed load is not masked by later lookups.
  if (!found && error_.empty()) error_ = name_ + " lacks " + name;
  return found;
}

}  // namespace zibbo
