#pragma once
// A picker of its own beside MainScript's events: the object drawn on top under the primary pointer (by the
// pointer router's rule) gets its ActionHandler's press, drag and release actions.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/TouchLocation.h"

namespace game {

class TouchController : public engine::Component {
 public:
  /// What TouchController keeps for the whole session (one per engine: see Context::session).
  struct Session {
    engine::Ref<TouchController> instance;  // the one created last
    /// While true the controller ignores all input; cleared when the scene starts.
    bool IsStop = false;
    /// Nothing adds to it; kept for pickers that follow several fingers.
    std::vector<TouchLocation> touches;
  };
  static engine::Ref<TouchController>& instance(engine::Context& c) { return c.session<Session>().instance; }
  static bool& IsStop(engine::Context& c) { return c.session<Session>().IsStop; }
  static std::vector<TouchLocation>& touches(engine::Context& c) { return c.session<Session>().touches; }

  void awake() override;
  void start() override;
  void update() override;

  /// The object to pick at a world point: of the colliders within 0.1 whose object has a sprite above
  /// order 0, the one drawn on top (PointerRouter::pick); nullptr when none is.
  [[nodiscard]] engine::SceneObject* gettingtheSelectedObject(engine::Vec2 world) const;
  /// The highest sorting order over the sprite renderers of the object and its descendants, inactive ones
  /// included; -1 without any.
  [[nodiscard]] static int GetHighestSortingOrder(const engine::SceneObject& object);

  [[nodiscard]] engine::SceneObject* selected() const { return SelectedItem.get(); }

  static void describe(engine::TypeBuilder<TouchController>& t);

 private:
  engine::Ref<engine::SceneObject> SelectedItem;
  bool stop = false;
  bool onTouchMove = false;
};

}  // namespace game
