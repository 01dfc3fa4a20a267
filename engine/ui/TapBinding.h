#pragma once
// Binds a tap on this object's collider to named operations in the scene file, as buttons bind clicks:
//   {"type": "TapBinding", "onTap": [{"object": "Manager", "component": "Tray", "operation": "Open"}]}
// A tap is the pointer going down on the collider and coming up again; where it comes up does not matter,
// as with the drag events that follow the finger off the item.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace engine {

class TapBinding : public Component {
 public:
  static void describe(TypeBuilder<TapBinding>& t);
  using Component::describe;

  std::vector<ButtonBinding> onTap;  // handlers, checked when the scene loads
  bool onRelease = true;             // false: the handlers run when the pointer goes down

  void onPointerDown() override;
  void onPointerUp() override;

 private:
  void fire();
};

}  // namespace engine
