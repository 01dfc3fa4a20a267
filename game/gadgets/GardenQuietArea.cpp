/*
 * Polls the placing area's points each frame and stops its looping sound on the frame the last
 * child is gone, by comparing this frame's finding with the one kept in `holding`.
 */
#include "game/gadgets/GardenQuietArea.h"

#include "engine/core/SceneObject.h"

namespace game {

void GardenQuietArea::start() {
  area_ = &object().requireComponent<PlacingObjectData>();
}

void GardenQuietArea::update() {
  PlacingObjectData* area = area_.get();
  if (!area) return;
  bool now = false;
  for (auto& point : area->arrayOfPoints)
    if (engine::SceneObject* p = point.get(); p && p->childCount() > 0) now = true;
  // Only the change from held to empty stops the sound, so an area that simply stays empty is left
  // alone.
  if (holding && !now) area->StopLoopSound();
  holding = now;
  engine::AudioSource* source = area->myAudioSource.get();
  looping = source && source->isPlaying();
}

void GardenQuietArea::describe(engine::TypeBuilder<GardenQuietArea>& t) {
  t.field("holding", &GardenQuietArea::holding).field("looping", &GardenQuietArea::looping);
}

}  // namespace game
