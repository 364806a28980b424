#pragma once
// A library loaded at run time by its name, rather than linked: what a feature used by few
// runs needs is mapped only when one first asks for it. It stays loaded for good.
#include <string>

namespace zibbo {

class SharedLibrary {
 public:
  explicit SharedLibrary(const char* soname);
  // Loaded, and every function asked for so far found.
  bool usable() const { return error_.empty(); }
  // Why not: the loader's word, or the first function missing.
  const std::string& error() const { return error_; }

  // Points `to` at the function `name`, or at nothing (and error() says so).
  template <typename Function>
  void find(Function& to, const char* name) {
    to = reinterpret_cast<Function>(symbol(name));
  }

 private:
  void* symbol(const char* name);

  std::string name_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace zibbo
