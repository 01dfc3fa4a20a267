/*
 * Keeps the counters behind the rating prompt and turns them into one yes or no. App starts,
 * events and whole seconds of play add up in the settings store, while the newest play time waits
 * in the engine's session until it is flushed. ShowIfDue flushes that time, then asks IsDue with
 * the popup's own rules. With no current engine the counting calls do nothing and IsDue says no.
 */
#include "game/services/RatePrompt.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "game/services/RatePopup.h"
#include "game/state/GameManager.h"
#include "game/state/SettingsKeys.h"

namespace game::rate {

namespace {
constexpr const char* kLaunchesKey = keys::kRateLaunches;
constexpr const char* kEventsKey = keys::kRateEvents;
constexpr const char* kPlaySecondsKey = keys::kRatePlaySeconds;
constexpr const char* kDoneKey = keys::kRateDone;
constexpr int kFewestLaunches = 3;
constexpr float kFlushSeconds = 30;
constexpr float kMostPendingSeconds = 1e6f;  // a frame time of a stalled clock stays a whole number of int //
                                             // a tap-sized write every half minute, not one a frame

// The session's play time not yet written; a run that ends between writes loses less than kFlushSeconds.
struct PlayTime {
  float pendingSeconds = 0;
};
float& pendingSecondsOf(engine::Engine& e) {
  return e.session<PlayTime>().pendingSeconds;
}

engine::SettingsStore* store() {
  engine::Engine* e = engine::Engine::currentOrNull();
  return e ? &e->settings() : nullptr;
}

// Writes whole seconds and keeps the fraction for next time: 30.4 pending adds 30 to the store and
// leaves 0.4. Less than one second writes nothing.
void flushPlayTime() {
  engine::SettingsStore* s = store();
  if (!s) return;
  // A store was found, so there is a current engine to dereference here.
  float& pendingSeconds = pendingSecondsOf(*engine::Engine::currentOrNull());
  if (pendingSeconds < 1) return;
  const int whole = static_cast<int>(std::floor(pendingSeconds));
  pendingSeconds -= static_cast<float>(whole);
  s->addInt(kPlaySecondsKey, whole);
}
}  // namespace

void CountAppStart() {
  engine::Engine* e = engine::Engine::currentOrNull();
  if (!e) return;
  pendingSecondsOf(*e) = 0;
  e->settings().addInt(kLaunchesKey, 1);
}

void AddPlayTime(float seconds) {
  engine::Engine* e = engine::Engine::currentOrNull();
  // The negated comparison turns away NaN as well as zero and negative times; isfinite turns away
  // infinity.
  if (!e || !(seconds > 0) || !std::isfinite(seconds)) return;
  float& pendingSeconds = pendingSecondsOf(*e);
  pendingSeconds = std::min(pendingSeconds + seconds, kMostPendingSeconds);
  if (pendingSeconds >= kFlushSeconds) flushPlayTime();
}

void CountEvent() {
  if (engine::SettingsStore* s = store()) s->addInt(kEventsKey, 1);
}

bool IsDue(const RateRules& rules) {
  engine::SettingsStore* s = store();
  if (!s || s->getInt(kDoneKey) == 1) return false;
  // Pending time counts too, so the result does not depend on the last flush: 100 stored and 25
  // pending meet a rule of 120.
  const float played =
      static_cast<float>(s->getInt(kPlaySecondsKey)) + pendingSecondsOf(*engine::Engine::currentOrNull());
  return s->getInt(kLaunchesKey) >= std::max(kFewestLaunches, rules.launches) &&
         s->getInt(kEventsKey) >= rules.events && played >= rules.playSeconds;
}

void Answered(bool rated) {
  engine::SettingsStore* s = store();
  if (!s) return;
  if (rated)
    s->setInt(kDoneKey, 1);
  else
    s->setInt(kEventsKey, 0);
}

void ShowIfDue(std::function<void()> onClosed) {
  flushPlayTime();
  if (GameManager::Instance(engine::Context::current())->ForUI) return;
  RatePopup* popup = RatePopup::instance(engine::Context::current()).get();
  if (!popup || popup->isShown()) return;
  if (!IsDue(popup->rules())) return;
  popup->Show(std::move(onClosed));
}

}  // namespace game::rate
