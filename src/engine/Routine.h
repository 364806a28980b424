#pragma once
// Routines: C++20 coroutines that run a little each frame, owned by an object and ended with
// it. The first segment runs at once when started; each co_await waits for frame time, real
// time, a number of frames, the end of the frame, a condition, or another routine.
//
//   Routine blink(Zibbo* z) {
//     co_await WaitForSeconds(0.2f);
//     z->open();
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace zibbo {

using RoutineId = std::uint64_t;

class Routine;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, RealSeconds, Frames, EndOfFrame, Until, Child };
  Kind kind = Kind::NextFrame;
  double amount = 0;  // seconds, or frames
  std::function<bool()> condition;
  std::shared_ptr<Routine> child;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    template <typename Awaitable>
    decltype(auto) await_transform(Awaitable&& a) {
      return std::forward<Awaitable>(a);
    }
    // co_await otherRoutine(): run it to completion first.
    auto await_transform(Routine child);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Runs until the next wait; rethrows what the routine threw.
  void resume();
  const RoutineWait& wait() const { return handle_.promise().wait; }
  RoutineWait& wait() { return handle_.promise().wait; }

 private:
  void destroy() {
    if (handle_) std::exchange(handle_, nullptr).destroy();
  }
  Handle handle_;
};

// Awaitables ---------------------------------------------------------------------------------

struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

inline RoutineAwaiter WaitNextFrame() { return {{RoutineWait::Kind::NextFrame, 0, {}, {}}}; }
inline RoutineAwaiter WaitForSeconds(double seconds) { return {{RoutineWait::Kind::Seconds, seconds, {}, {}}}; }
inline RoutineAwaiter WaitForSecondsRealtime(double seconds) {
  return {{RoutineWait::Kind::RealSeconds, seconds, {}, {}}};
}
inline RoutineAwaiter WaitFrames(int frames) {
  return {{RoutineWait::Kind::Frames, static_cast<double>(frames), {}, {}}};
}
inline RoutineAwaiter WaitForEndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, {}, {}}}; }
inline RoutineAwaiter WaitUntil(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Until, 0, std::move(condition), {}}};
}
inline RoutineAwaiter WaitWhile(std::function<bool()> condition) {
  return WaitUntil([c = std::move(condition)] { return !c(); });
}

inline auto Routine::promise_type::await_transform(Routine child) {
  auto shared = std::make_shared<Routine>(std::move(child));
  return RoutineAwaiter{{RoutineWait::Kind::Child, 0, {}, std::move(shared)}};
}

}  // namespace zibbo
