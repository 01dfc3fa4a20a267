/*
 * Runs the onTap bindings in list order on either the press or the release, as onRelease selects,
 * so one tap does not fire them twice. This component is the owner passed to runBinding.
 */
#include "engine/ui/TapBinding.h"

#include "engine/core/Context.h"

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
  for (const ButtonBinding& b : bindings) runBinding(b, *this, "tap");
}

}  // namespace engine
