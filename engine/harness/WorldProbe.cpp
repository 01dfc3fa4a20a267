/*
 * Gives engine test scenes results that a script can read: operations called by name run a tween
 * or a physics query and leave the outcome in plain fields. Query results are replaced on each
 * call, while the tween, event, click and trigger counts add up.
 */
#include "engine/harness/WorldProbe.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"

namespace engine {

// The strings are the names used for lookup, so renaming one breaks the scripts and scene bindings
// that mention it.
void WorldProbe::describe(TypeBuilder<WorldProbe>& t) {
  t.field("mover", &WorldProbe::mover)
      .field("tweenTarget", &WorldProbe::tweenTarget)
      .field("tweenSeconds", &WorldProbe::tweenSeconds)
      .field("tweensDone", &WorldProbe::tweensDone)
      .field("queryPoint", &WorldProbe::queryPoint)
      .field("queryRadius", &WorldProbe::queryRadius)
      .field("queryHits", &WorldProbe::queryHits)
      .field("firstQueryHit", &WorldProbe::firstQueryHit)
      .field("rayOrigin", &WorldProbe::rayOrigin)
      .field("rayHits", &WorldProbe::rayHits)
      .field("firstRayHit", &WorldProbe::firstRayHit)
      .field("lastRayHit", &WorldProbe::lastRayHit)
      .field("animEvents", &WorldProbe::animEvents)
      .field("clicks", &WorldProbe::clicks)
      .op("TweenMover", &WorldProbe::TweenMover)
      .op("QueryPoint", &WorldProbe::QueryPoint)
      .op("CastRay", &WorldProbe::CastRay)
      .op("AnimEvent", &WorldProbe::AnimEvent)
      .op("Clicked", &WorldProbe::Clicked);
}

void WorldProbe::TweenMover() {
  // This starts the tween; tweensDone rises when the completion callback runs. Linear easing keeps
  // midpoints predictable: going from x = 0 to x = 4 in 1 second, the mover is at x = 2 after half
  // a second.
  tween::move(*mover, tweenTarget, tweenSeconds).ease(Ease::Linear).onComplete(this, [this] {
    ++tweensDone;
  });
}

void WorldProbe::QueryPoint() {
  auto hits = engine().physics().overlapCircle(queryPoint, queryRadius);
  queryHits = static_cast<int>(hits.size());
  // An empty result clears the name, so a miss does not show the object of an earlier query.
  firstQueryHit = hits.empty() ? std::string() : hits.front()->object().name();
}

void WorldProbe::CastRay() {
  auto hits = engine().physics().raycast(rayOrigin, {1, 0});
  rayHits = static_cast<int>(hits.size());
  firstRayHit = hits.empty() ? std::string() : hits.front().collider->object().name();
  // With exactly one hit, front and back are the same entry and both names match.
  lastRayHit = hits.empty() ? std::string() : hits.back().collider->object().name();
}

void TriggerCounter::describe(TypeBuilder<TriggerCounter>& t) {
  t.field("enters", &TriggerCounter::enters)
      .field("exits", &TriggerCounter::exits)
      .field("lastOther", &TriggerCounter::lastOther);
}

void TriggerCounter::onTriggerEnter(Collider& other) {
  ++enters;
  lastOther = other.object().name();
}

void TriggerCounter::onTriggerExit(Collider&) {
  // lastOther is left alone, so it still names the last collider that entered.
  ++exits;
}

void registerWorldProbeTypes() {
  TypeRegistry::global().add<WorldProbe>("WorldProbe");
  TypeRegistry::global().add<TriggerCounter>("TriggerCounter");
}

}  // namespace engine
