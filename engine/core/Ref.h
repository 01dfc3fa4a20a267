#pragma once
// Weak references to scene objects and components. Everything that is not the scene holds these.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/ContentError.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? target->handle() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : handle_(other.handle_) {}

  /// The target, or nullptr once it is destroyed (or never set).
  [[nodiscard]] T* get() const {
    if (!handle_ || !handle_->ptr) return nullptr;
    return static_cast<T*>(handle_->ptr);
  }
  /// The checked accessor: a gone target ends the current callback with one log line.
  T* operator->() const { return &checked(); }
  T& operator*() const { return checked(); }
  T& checked(const char* what = nullptr) const {
    T* p = get();
    if (!p) missing(std::string("missing ") + (what ? what : "reference"));
    return *p;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { handle_.reset(); }

 private:
  template <class U>
  friend class Ref;
  template <class U, class V>
  friend Ref<U> refCast(const Ref<V>&);
  std::shared_ptr<ObjectHandle> handle_;
};

template <class U, class V>
Ref<U> refCast(const Ref<V>& r) {
  return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
