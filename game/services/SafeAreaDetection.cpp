#include "game/services/SafeAreaDetection.h"

#include <algorithm>

#include "engine/platform/Device.h"
#include "engine/runtime/Engine.h"

namespace game {

// Ids start at 1, which leaves 0 free for SafeAreaPanel to mean "not subscribed".
int SafeAreaChanged::add(Handler handler) {
  handlers_.emplace_back(nextId_, std::move(handler));
  return nextId_++;
}

void SafeAreaChanged::remove(int id) {
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void SafeAreaChanged::raise(const engine::Rect& safeArea) {
  // A copy: a panel that is refitted may switch other panels (and so their subscriptions) on or off.
  auto handlers = handlers_;
  // A handler removed earlier in this round is skipped; one added meanwhile waits for the next
  // raise.
  for (auto& [id, handler] : handlers)
    if (std::any_of(handlers_.begin(), handlers_.end(), [id = id](const auto& h) { return h.first == id; }))
      handler(safeArea);
}

void SafeAreaDetection::awake() {
  _safeArea = engine().device().safeArea();
}

void SafeAreaDetection::update() {
  const engine::Rect now = engine().device().safeArea();
  if (now.min == _safeArea.min && now.max == _safeArea.max) return;
  _safeArea = now;
  if (!OnSafeAreaChanged(context()).empty()) OnSafeAreaChanged(context()).raise(now);
}

}  // namespace game
