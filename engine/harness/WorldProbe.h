#pragma once
// Components for engine test scenes (never used by the game): a probe whose operations run the world's
// queries and a tween, and a counter of trigger contacts. Scripts read their fields.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class WorldProbe : public Component {
 public:
  static void describe(TypeBuilder<WorldProbe>& t);

  Ref<SceneObject> mover;  // moved by TweenMover
  Vec3 tweenTarget;        // world position the mover goes to
  float tweenSeconds = 1;  // linear
  int tweensDone = 0;      // completion callbacks that ran
  Vec2 queryPoint;         // QueryPoint looks here
  float queryRadius = 0.1f;
  int queryHits = 0;
  std::string firstQueryHit;  // object name of the first collider found
  Vec2 rayOrigin;             // CastRay shoots from here to the right, without end
  int rayHits = 0;
  std::string firstRayHit;
  std::string lastRayHit;
  int animEvents = 0;  // AnimEvent ran (an animation clip's event calls it)
  int clicks = 0;      // Clicked ran (a button bound in the scene calls it)

  void TweenMover();
  void QueryPoint();
  void CastRay();
  void AnimEvent() { ++animEvents; }
  void Clicked() { ++clicks; }
};

class TriggerCounter : public Component {
 public:
  static void describe(TypeBuilder<TriggerCounter>& t);

  int enters = 0;
  int exits = 0;
  std::string lastOther;  // object name of the last collider that entered

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

/// Registers both types once per process.
void registerWorldProbeTypes();

}  // namespace engine
