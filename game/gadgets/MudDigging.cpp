/*
 * Carries the patch's per-frame work once the tools have set its flags. The update copies the
 * enabled state of the three placing areas onto the ring sprites on the same objects, so whoever
 * switches an area also switches its ring. Growth is driven from outside, and each call adds one
 * time-scaled step to the flower until its bloom is celebrated.
 */
#include "game/gadgets/MudDigging.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/state/SoundManager.h"

namespace game {

void MudDigging::update() {
  for (engine::BoxCollider* area : {DigArea.get(), SeedArea.get(), AfterDigArea.get()}) {
    if (!area) continue;
    if (auto* ring = area->object().getComponent<engine::SpriteRenderer>()) ring->setEnabled(area->enabled());
  }
}

void MudDigging::FlowerGrowing() {
  if (!isReady) return;
  engine::Transform& flower = Flower->transform();
  engine::Vec3 s = flower.localScale();
  // The x scale stands for both axes. At 0.1 per second a flower at 0.4 needs about 6 s of
  // watering.
  if (s.x >= 1) return;
  const float step = growthPerSecond * engine().clock().deltaTime();
  flower.setLocalScale({s.x + step, s.y + step, 1});
  // Tests the scale just written, since s still holds the old one; the flag keeps the bloom to a
  // single time.
  if (!bloomed_ && s.x + step >= 1) {
    bloomed_ = true;
    if (BloomParticles) BloomParticles->play();
    if (BloomSound && SoundManager::instance(context()))
      SoundManager::instance(context())->PlayEffect(BloomSound);
    if (engine::SceneObject* party = BloomCelebration.get()) {
      party->setActive(false);
      party->setActive(true);
    }
  }
}

void MudDigging::describe(engine::TypeBuilder<MudDigging>& t) {
  t.field("isDug", &MudDigging::isDug)
      .field("isSeeded", &MudDigging::isSeeded)
      .field("isReady", &MudDigging::isReady)
      .field("DigArea", &MudDigging::DigArea)
      .field("SeedArea", &MudDigging::SeedArea)
      .field("AfterDigArea", &MudDigging::AfterDigArea)
      .field("Flower", &MudDigging::Flower)
      .field("FlowerImage", &MudDigging::FlowerImage)
      .field("growthPerSecond", &MudDigging::growthPerSecond)
      .field("BloomParticles", &MudDigging::BloomParticles)
      .field("BloomSound", &MudDigging::BloomSound)
      .field("BloomCelebration", &MudDigging::BloomCelebration)
      .field("bloomed", &MudDigging::bloomed_);
  t.op("FlowerGrowing", &MudDigging::FlowerGrowing);
}

}  // namespace game
