#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Scheduler.h"

namespace engine {

Transform& Component::transform() const {
  return owner_->transform();
}
Engine& Component::engine() const {
  return owner_->world().engine();
}

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (alive()) owner_->world().enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && alive() && owner_->activeInHierarchy();
}

std::string Component::describe() const {
  return (typeName_.empty() ? std::string("component") : typeName_) + " on \"" + owner_->path() + "\"";
}

void Component::invoke(std::string_view operation, float delaySeconds) {
  engine().scheduler().invoke(*this, operation, delaySeconds);
}
void Component::invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
  engine().scheduler().invoke(*this, operation, delaySeconds, repeatSeconds);
}
void Component::cancelInvoke(std::string_view operation) {
  engine().scheduler().cancel(*this, operation);
}
void Component::cancelInvoke() {
  engine().scheduler().cancelAll(*this);
}
bool Component::isInvoking(std::string_view operation) const {
  return engine().scheduler().isPending(*this, operation);
}

bool Component::callOperation(std::string_view operation) {
  const TypeInfo* t = TypeRegistry::global().find(*this);
  const auto* op = t ? t->operation(operation) : nullptr;
  if (!op) {
    log(describe() + " has no operation \"" + std::string(operation) + "\"");
    return false;
  }
  std::string moment(operation);
  engine().guard(this, moment.c_str(), [&] { (*op)(static_cast<void*>(this)); });
  return true;
}

void Component::startCoroutine(Task task) {
  engine().scheduler().start(*this, std::move(task));
}
void Component::stopAllCoroutines() {
  engine().scheduler().stopAll(*this);
}

}  // namespace engine
