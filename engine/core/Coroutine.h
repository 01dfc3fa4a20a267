#pragma once
// Timed sequences written as C++20 coroutines:
//
//   engine::Task Blink::run() {
//     co_await engine::wait(0.5f);        // scaled seconds: frozen while the time scale is 0
//     co_await engine::waitRealtime(1);   // unscaled seconds
//     co_await engine::waitFrames(1);     // the next frame
//   }
//
// A sequence belongs to the component that started it (Component::startCoroutine) and is stopped when
// that component is destroyed or its object is deactivated. Each step runs at the callback boundary.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, Scaled, Realtime, Frames };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  float amount = 0;  // seconds, or a frame count
};

class Task {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
  [[nodiscard]] bool done() const { return !handle_ || handle_.done(); }
  [[nodiscard]] WaitRequest& wait() { return handle_.promise().wait; }
  /// Runs the sequence to its next wait; rethrows what the body threw.
  void resume() {
    handle_.promise().wait = {};
    handle_.resume();
    if (auto e = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(e);
  }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept { h.promise().wait = request; }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled time.
inline WaitAwaiter wait(float seconds) {
  return {{WaitKind::Scaled, seconds}};
}
/// Waits `seconds` of unscaled (real) time.
inline WaitAwaiter waitRealtime(float seconds) {
  return {{WaitKind::Realtime, seconds}};
}
/// Waits `frames` frames (1 = resume on the next frame).
inline WaitAwaiter waitFrames(int frames = 1) {
  return {{WaitKind::Frames, static_cast<float>(frames)}};
}

}  // namespace engine
