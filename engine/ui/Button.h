#pragma once
// A tappable user-interface element. A click is the primary pointer going down and up over the same
// interactable button (UiSystem decides that); then the handlers bound in the scene file run, in their
// order, and after them the listeners added in code, in the order they were added. Each handler runs at
// the callback boundary on its own: one that fails is logged and the others still run.
//
// In a scene file:
//   {"type": "Button", "onClick": [{"object": "Manager", "component": "Menu", "operation":
//   "PlayFunction"}]}
// The object path, the component type, the operation and the component on that object are all checked
// when the scene loads; a mistake is a content error naming the field.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteAsset.h"

namespace engine {

/// One handler of a button bound in content: a named operation of a component on a scene object.
struct ButtonBinding {
  Ref<Component> target;  // resolved when the scene loads
  std::string component;  // registered type name, as written
  std::string operation;  // operation name, as written
};

/// Runs one binding at the callback boundary; `owner` is named in the log line when its target is gone.
void runBinding(const ButtonBinding& binding, Component& owner, const char* moment);

template <>
struct FieldCodec<ButtonBinding> {
  static ButtonBinding read(const nlohmann::json& j, LoadContext& ctx);
  static FieldValue write(const ButtonBinding& b);
  static SceneObject* objectAt(const ButtonBinding& b, int);
};

class Button : public Component {
 public:
  static void describe(TypeBuilder<Button>& t);
  using Component::describe;

  bool interactable = true;                        // false: taps on it do nothing (and it looks faded)
  std::vector<ButtonBinding> onClick;              // handlers bound in the scene file
  SpriteRef pressedSprite;                         // shown by the Image while pressed; none: darken instead
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};      // multiplies the Image's colour while pressed
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // multiplies it while not interactable

  /// Returns an id for removeListener.
  int addListener(std::function<void()> listener);
  void removeListener(int id);
  /// Removes the listeners added in code; the scene's bindings stay.
  void removeAllListeners();
  [[nodiscard]] size_t listenerCount() const { return listeners_.size(); }

  /// Runs every handler now, each at the callback boundary. The caller has checked that a click is due.
  void invokeClick();

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListener_ = 1;
};

}  // namespace engine
