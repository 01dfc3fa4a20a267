#pragma once
// An item tied to a fixed spot by a drawn cord (a telephone's handset): it can be hung on a listed area,
// or it slides back to where it started; it never falls to the floor.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/Interactable.h"
#include "game/framework/ThreadRenderer.h"

namespace game {

class AttacherObjects : public Interactable {
 public:
  static constexpr float kSlideSeconds = 0.25f;

  engine::Ref<engine::SceneObject> startingStaticPoint;
  engine::Ref<engine::SceneObject> endingMovingPoint;
  engine::PrefabRef ThreadTemplate;
  engine::Color threadColor{0.23f, 0.16f, 0.1f, 1};
  float threadWidth = 0.08f;

  void onEnable() override;
  void start() override;
  void update() override;
  void ResetAttacherObject();

  [[nodiscard]] ThreadRenderer* thread() const { return threadUsing.get(); }

  static void describe(engine::TypeBuilder<AttacherObjects>& t);

 protected:
  [[nodiscard]] float dropRadius() const override;
  [[nodiscard]] bool triesArea(const PlacingObjectData* area) const override;
  bool placeInto(int index, PlacingObjectData& area, bool byRay) override;
  [[nodiscard]] bool standsOnGround() const override { return false; }
  [[nodiscard]] bool goesStraightToGround() const override { return false; }
  void dropNowhere() override;

 private:
  engine::Ref<ThreadRenderer> threadUsing;
  engine::Ref<engine::SceneObject> endPoint;
  engine::Vec3 initialPosition;
};

}  // namespace game
