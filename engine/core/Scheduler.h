#pragma once
// Delayed calls of named operations and running timed sequences, both owned by a component.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Context;

class Scheduler {
 public:
  explicit Scheduler(Context& engine) : engine_(engine) {}

  void invoke(Component& owner, std::string_view operation, float delay, float repeat = -1);
  void cancel(const Component& owner, std::string_view operation);
  void cancelAll(const Component& owner);
  [[nodiscard]] bool isPending(const Component& owner, std::string_view operation) const;
  /// Runs `fn` after `delay` scaled seconds unless `owner` is gone by then (destroy after a delay).
  void after(Ref<Object> owner, float delay, std::function<void()> fn);

  void start(Component& owner, Task task);
  void stopAll(const Component& owner);

  /// Advances delayed calls and sequences by this frame's time.
  void update(float scaledDt, float unscaledDt);
  /// Drops everything (engine shutdown).
  void clear();
  [[nodiscard]] size_t pendingCalls() const { return calls_.size(); }
  [[nodiscard]] size_t runningSequences() const { return tasks_.size(); }

 private:
  struct Call {
    Ref<Object> owner;
    const Component* ownerKey;
    std::string operation;  // empty for `after` callbacks
    std::function<void()> fn;
    double remaining;
    float repeat;
    bool cancelled = false;
    uint64_t addedFrame = 0;  // a call counts down from the frame after the one that made it
  };
  struct Running {
    Ref<Component> owner;
    const Component* ownerKey;
    Task task;
    bool started = false;
    bool stopped = false;
    uint64_t waitFrame = 0;  // the frame in which the current wait began
  };
  void resume(Running& r);
  [[nodiscard]] uint64_t frame() const;

  Context& engine_;
  std::vector<Call> calls_;
  std::deque<Running>
      tasks_;  // a deque: a sequence may start another while it runs, and references stay valid
};

}  // namespace engine
