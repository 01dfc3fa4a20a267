#pragma once
// A dispenser (the toy box): each tap hands out the next item of its stock, dropped at a fixed point or
// straight into the finger. A finite one then only hands out what has come back into it.
// With `objectToGenerate` set it never runs out: each tap hands out a new copy of that template instead of
// its stock (give the copy deleteOnReset, so that one put back or let go nowhere goes away again).
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ObjectGenerator : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> arrayOfObjectsHolding;
  bool isObjectToHideAutoAtStart = false;
  int currentIndexToActive = 0;
  engine::Ref<engine::SceneObject> instantiationPoint;
  bool isGenerateInfinite = true;
  bool isObjectPickWhenClick = false;
  engine::AudioClipRef tappingSound;
  engine::PrefabRef objectToGenerate;

  void start() override;
  void onPointerDown() override;
  void onPointerUp() override;

  static void describe(engine::TypeBuilder<ObjectGenerator>& t);

 private:
  void dropAtPoint(engine::SceneObject& item);
  void handOut(engine::SceneObject& item);
};

}  // namespace game
