/*
 * Runs the operations bound to a tap, on press or on release depending on onRelease, finding each
 * by component and operation name when the tap happens.
 */
#include "engine/input/TapBinding.h"

#include "engine/core/Engine.h"

namespace engine {

void TapBinding::describe(TypeBuilder<TapBinding>& t) {
  t.field("onTap", &TapBinding::onTap).field("onRelease", &TapBinding::onRelease);
}

void TapBinding::onPointerDown() {
  if (!onRelease) fire();
}

void TapBinding::onPointerUp() {
  if (onRelease) fire();
}

void TapBinding::fire() {
  const std::vector<ButtonBinding> bindings = onTap;  // a handler may change the list
  for (const ButtonBinding& b : bindings) {
    Component* target = b.target.get();
    // Each binding has its own guard, and a lost target or unknown operation is raised inside it.
    // Without a target, this component stands in as the guarded one.
    engine().guard(target ? target : this, "tap", [&] {
      if (!target) missing("the " + b.component + " bound to this tap (for " + b.operation + ")");
      const TypeInfo* type = TypeRegistry::global().find(b.component);
      const auto* op = type ? type->operation(b.operation) : nullptr;
      if (!op) missing("operation " + b.component + "." + b.operation);
      (*op)(static_cast<void*>(target));
    });
  }
}

}  // namespace engine
