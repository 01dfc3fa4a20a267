#pragma once
// A list of handlers called in the order they were added: the events of a scene-wide dispatcher (a touch
// began, moved, ended) and the per-object events of game components.
//
//   engine::MulticastEvent<engine::Vec3> TouchBegin;
//   int id = TouchBegin.add(this, [this](engine::Vec3 p) { OnTouchBegin(p); });   // when enabled
//   TouchBegin.remove(id);                                                          // when disabled
//   TouchBegin.raise({x, y, 0});
//
// Rules callers may rely on:
// - Each handler may name an owner. A handler whose owner is gone is skipped and dropped, so an event
//   that outlives a scene (one kept for the whole session) never calls into freed memory even if a
//   subscriber never got to remove itself.
// - Handlers added while the event is being raised run from the next raise on; handlers removed while it
//   is raised do not run any more, even in the raise under way.
// - Raising an event without handlers does nothing.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class MulticastEvent {
 public:
  using Handler = std::function<void(Args...)>;

  /// Returns an id for remove(); never 0.
  int add(Object* owner, Handler fn) {
    entries_.push_back({nextId_, Ref<Object>(owner), owner != nullptr, std::move(fn)});
    return nextId_++;
  }
  int add(Handler fn) { return add(nullptr, std::move(fn)); }
  /// Removes one handler; an unknown id (or 0) is ignored.
  void remove(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.removed = true;
    if (raising_ == 0) compact();
  }
  void clear() {
    for (auto& e : entries_) e.removed = true;
    if (raising_ == 0) compact();
  }
  /// Handlers that would run now (owners alive, not removed).
  [[nodiscard]] size_t size() const {
    size_t n = 0;
    for (auto& e : entries_)
      if (live(e)) ++n;
    return n;
  }

  void raise(Args... args) {
    raiseEach([&](const Handler& h) { h(args...); });
  }
  /// Calls `call(handler)` for each live handler: lets the caller put every handler at the callback
  /// boundary on its own, so that one failing handler does not keep the others from running.
  template <class Call>
  void raiseEach(Call&& call) {
    ++raising_;
    const size_t n = entries_.size();  // those added meanwhile wait for the next raise
    for (size_t i = 0; i < n; ++i) {
      if (!live(entries_[i])) continue;
      Handler h = entries_[i].fn;  // the entry may move if a handler adds another
      call(h);
    }
    if (--raising_ == 0) compact();
  }

 private:
  struct Entry {
    int id;
    Ref<Object> owner;
    bool owned;
    Handler fn;
    bool removed = false;
  };
  static bool live(const Entry& e) { return !e.removed && (!e.owned || e.owner.get() != nullptr); }
  void compact() {
    std::erase_if(entries_, [](const Entry& e) { return !live(e); });
  }

  std::vector<Entry> entries_;
  int nextId_ = 1;
  int raising_ = 0;
};

}  // namespace engine
