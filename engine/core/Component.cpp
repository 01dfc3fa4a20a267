/*
 * Reaches the engine through the owner: object to world, world to context, context to scheduler.
 * Delayed calls and coroutines are handed to that scheduler along with the component, which keeps
 * no record of them itself. Named operations are looked up in the type registry.
 */
#include "engine/core/Component.h"

#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

// owner_ starts null and is not checked, so a component's constructor must not call this or
// context().
Transform& Component::transform() const {
  return owner_->transform();
}
Context& Component::context() const {
  return owner_->world().context();
}
Engine& Component::engine() const {
  return context().owner();
}

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // The flag is already changed here, so the world sees the new state; a component no longer alive
  // changes only its flag.
  if (alive()) owner_->world().enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && alive() && owner_->activeInHierarchy();
}

std::string Component::describe() const {
  return (typeName_.empty() ? std::string("component") : typeName_) + " on \"" + owner_->path() + "\"";
}

void Component::invoke(std::string_view operation, float delaySeconds) {
  context().scheduler().invoke(*this, operation, delaySeconds);
}
void Component::invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
  context().scheduler().invoke(*this, operation, delaySeconds, repeatSeconds);
}
void Component::cancelInvoke(std::string_view operation) {
  context().scheduler().cancel(*this, operation);
}
void Component::cancelInvoke() {
  context().scheduler().cancelAll(*this);
}
bool Component::isInvoking(std::string_view operation) const {
  return context().scheduler().isPending(*this, operation);
}

bool Component::callOperation(std::string_view operation) {
  const TypeInfo* t = TypeRegistry::global().find(*this);
  const auto* op = t ? t->operation(operation) : nullptr;
  if (!op) {
    log(describe() + " has no operation \"" + std::string(operation) + "\"");
    return false;
  }
  // A string_view need not end in a zero byte, so c_str() needs this copy.
  std::string moment(operation);
  context().guard(this, moment.c_str(), [&] { (*op)(static_cast<void*>(this)); });
  // True means the operation was found, not that it succeeded.
  return true;
}

void Component::startCoroutine(Task task) {
  context().scheduler().start(*this, std::move(task));
}
void Component::stopAllCoroutines() {
  context().scheduler().stopAll(*this);
}

}  // namespace engine
