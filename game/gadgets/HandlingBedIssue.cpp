#include "game/gadgets/HandlingBedIssue.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteTweens.h"
#include "game/framework/CharacterLife.h"

namespace game {

void HandlingBedIssue::start() {
  if (engine::SpriteRenderer* shade = night.get()) {
    engine::Color c = shade->color;
    c.a = 0;
    shade->color = c;
    shade->setEnabled(false);
  }
}

bool HandlingBedIssue::someoneSleeps() const {
  for (engine::SceneObject* lying : myChild->children())
    if (auto* life = lying->getComponent<CharacterLife>(); life && life->isAsleep) return true;
  return false;
}

void HandlingBedIssue::setNight(bool on) {
  isNight = on;
  if (engine::SpriteRenderer* shade = night.get()) {
    shade->setEnabled(true);
    engine::Ref<engine::SpriteRenderer> ref(shade);
    engine::fadeTo(*shade, on ? kNightAlpha : 0.0f, kFadeSeconds).onComplete(this, [ref, on] {
      if (!on && ref) ref->setEnabled(false);
    });
  }
  if (engine::AudioSource* music = lullaby.get()) {
    if (on)
      music->play();
    else
      music->stop();
  }
}

void HandlingBedIssue::update() {
  const bool occupied = !myChild->children().empty();
  if (!occupied && hasChild) {
    hasChild = false;
    object().requireComponent<engine::BoxCollider>().setEnabled(true);
  } else if (occupied && !hasChild) {
    hasChild = true;
    object().requireComponent<engine::BoxCollider>().setEnabled(false);
  }
  if (const bool sleeps = someoneSleeps(); sleeps != isNight) setNight(sleeps);
}

void HandlingBedIssue::describe(engine::TypeBuilder<HandlingBedIssue>& t) {
  t.field("myChild", &HandlingBedIssue::myChild)
      .field("night", &HandlingBedIssue::night)
      .field("lullaby", &HandlingBedIssue::lullaby)
      .field("isNight", &HandlingBedIssue::isNight);
}

}  // namespace game
