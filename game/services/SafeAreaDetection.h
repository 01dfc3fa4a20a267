#pragma once
// Watches the device's safe area (the part of the screen free of cut-outs and rounded corners) and
// announces every change, a rotation for instance, to the panels that fit themselves to it.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// Handlers take the new safe area in screen pixels (origin bottom-left).
class SafeAreaChanged {
 public:
  using Handler = std::function<void(const engine::Rect&)>;
  /// Returns an id for remove.
  int add(Handler handler);
  void remove(int id);
  [[nodiscard]] bool empty() const { return handlers_.empty(); }
  /// Runs every handler, in the order they were added; a handler may add or remove others meanwhile.
  void raise(const engine::Rect& safeArea);

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

class SafeAreaDetection : public engine::Component {
 public:
  /// What SafeAreaDetection keeps for the whole session (one per engine: see Context::session).
  struct Session {
    SafeAreaChanged OnSafeAreaChanged;
  };
  static SafeAreaChanged& OnSafeAreaChanged(engine::Context& c) {
    return c.session<Session>().OnSafeAreaChanged;
  }

  void awake() override;
  void update() override;

  static void describe(engine::TypeBuilder<SafeAreaDetection>& t) {}

 private:
  engine::Rect _safeArea;  // the last safe area seen
};

}  // namespace game
