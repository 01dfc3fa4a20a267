/*
 * Runs delayed calls and timed sequences once their waits are over. invoke(), after() and start()
 * append to two lists; update() counts the waits down, runs what is due and drops finished
 * entries, calls before sequences. Cancelling only marks an entry, because a callback may cancel
 * while update() is walking the list by index.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Scheduler::invoke(Component& owner, std::string_view operation, float delay, float repeat) {
  const TypeInfo* t = TypeRegistry::global().find(owner);
  if (!t || !t->operation(operation)) {
    log(owner.describe() + " has no operation \"" + std::string(operation) + "\" to call later");
    return;
  }
  calls_.push_back(
      {Ref<Object>(&owner), &owner, std::string(operation), nullptr, delay, repeat, false, frame()});
}

void Scheduler::cancel(const Component& owner, std::string_view operation) {
  for (auto& c : calls_)
    if (c.ownerKey == &owner && c.operation == operation) c.cancelled = true;
}

void Scheduler::cancelAll(const Component& owner) {
  for (auto& c : calls_)
    if (c.ownerKey == &owner && !c.operation.empty()) c.cancelled = true;
}

bool Scheduler::isPending(const Component& owner, std::string_view operation) const {
  for (auto& c : calls_)
    if (!c.cancelled && c.ownerKey == &owner && c.operation == operation && c.owner.get()) return true;
  return false;
}

void Scheduler::after(Ref<Object> owner, float delay, std::function<void()> fn) {
  // The null key keeps cancel() and isPending() from matching these calls, and -1 means no repeat.
  // Once the owner is gone, update() drops the call without running it.
  calls_.push_back({std::move(owner), nullptr, {}, std::move(fn), delay, -1, false, frame()});
}

void Scheduler::start(Component& owner, Task task) {
  if (!task.valid()) return;
  tasks_.push_back({Ref<Component>(&owner), &owner, std::move(task)});
  // Like any sequence start, the body runs at once up to its first wait.
  Running& r = tasks_.back();
  r.started = true;
  resume(r);
}

void Scheduler::stopAll(const Component& owner) {
  for (auto& r : tasks_)
    if (r.ownerKey == &owner) r.stopped = true;
}

void Scheduler::resume(Running& r) {
  Component* owner = r.owner.get();
  if (!owner) {
    r.stopped = true;
    return;
  }
  // Noted before the body runs, so the wait it asks for is first counted in a later frame.
  r.waitFrame = frame();
  bool ok = engine_.guard(owner, "timed sequence", [&] { r.task.resume(); });
  if (!ok) r.stopped = true;
}

void Scheduler::update(float scaledDt, float unscaledDt) {
  // Delayed calls. New calls made by a callback join the list and first count down next frame.
  const uint64_t now = frame();
  size_t count = calls_.size();
  for (size_t i = 0; i < count; ++i) {
    if (calls_[i].cancelled) continue;
    if (!calls_[i].owner.get()) {
      calls_[i].cancelled = true;
      continue;
    }
    if (calls_[i].addedFrame == now) continue;
    calls_[i].remaining -= scaledDt;
    if (calls_[i].remaining > 1e-5) continue;
    // Copy what is needed: the callback may add calls and reallocate the list.
    std::string op = calls_[i].operation;
    auto fn = calls_[i].fn;
    Object* target = calls_[i].owner.get();
    // Adding keeps the overshoot: 0.1 left, a step of 0.125 and a repeat of 0.5 leave 0.475. This
    // is settled before the callback, so a cancel from inside it holds.
    if (calls_[i].repeat > 0)
      calls_[i].remaining += calls_[i].repeat;
    else
      calls_[i].cancelled = true;
    // An empty operation name marks a call from after(), which carries a function instead.
    if (op.empty()) {
      if (fn) {
        Component* asComponent = dynamic_cast<Component*>(target);
        engine_.guard(asComponent, "delayed call", fn);
      }
    } else if (auto* c = dynamic_cast<Component*>(target)) {
      c->callOperation(op);
    }
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });

  // Timed sequences.
  size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    Running* r = &tasks_[i];
    if (r->stopped) continue;
    if (!r->owner.get()) {
      r->stopped = true;
      continue;
    }
    if (r->task.done()) {
      r->stopped = true;
      continue;
    }
    // Skips sequences already run this frame, such as one started by a delayed call above.
    if (r->waitFrame == now) continue;
    WaitRequest& w = r->task.wait();
    bool due = false;
    switch (w.kind) {
      case WaitKind::None:
        due = true;
        break;
      case WaitKind::Frames:
        // Counts updates, not time: with one update per frame, 3 set in frame 10 is due in frame
        // 13.
        due = (w.amount -= 1) <= 0;
        break;
      case WaitKind::Scaled:
        // The small margin absorbs rounding left by repeated subtraction.
        due = (w.amount -= scaledDt) <= 1e-5;
        break;
      case WaitKind::Realtime:
        due = (w.amount -= unscaledDt) <= 1e-5;
        break;
    }
    if (!due) continue;
    resume(tasks_[i]);  // may push new tasks: re-read by index afterwards
    if (tasks_[i].task.done()) tasks_[i].stopped = true;
  }
  std::erase_if(tasks_, [](const Running& r) { return r.stopped; });
}

uint64_t Scheduler::frame() const {
  return engine_.clock().frameCount();
}

void Scheduler::clear() {
  // Empties the lists at once instead of marking, so it must not run from a callback inside
  // update(), whose loops rely on the size read beforehand.
  calls_.clear();
  tasks_.clear();
}

}  // namespace engine
