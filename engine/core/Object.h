#pragma once
// Base of everything a weak reference can point at (scene objects and components).
#include <memory>
#include <string>

namespace engine {

class Object;

/// Shared by an object and every weak reference to it; the object clears `ptr` the moment it is
/// destroyed, so references read as gone at once even though the memory lives to the end of the frame.
struct ObjectHandle {
  Object* ptr = nullptr;
};

class Object {
 public:
  Object() : handle_(std::make_shared<ObjectHandle>(ObjectHandle{this})) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { handle_->ptr = nullptr; }

  [[nodiscard]] const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }
  /// True until destroy() was asked for.
  [[nodiscard]] bool alive() const { return alive_; }
  /// A short description for log lines ("object \"Handle\"", "Spinner on \"Manager\"").
  [[nodiscard]] virtual std::string describe() const = 0;

 protected:
  void markGone() {
    alive_ = false;
    handle_->ptr = nullptr;
  }

 private:
  std::shared_ptr<ObjectHandle> handle_;
  // A copy of "handle_->ptr is set" in the object itself: the frame's walks over every object ask alive()
  // of each, and the handle lives in an allocation of its own. Derived classes put their first small
  // fields in the padding after it.
  bool alive_ = true;
};

}  // namespace engine
