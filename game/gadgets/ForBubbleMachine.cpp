/*
 * Matches the tag of whatever enters the trigger to one of four colours, gives that colour to the
 * bubble effect and records the tag.
 */
#include "game/gadgets/ForBubbleMachine.h"

#include "engine/physics/Collider.h"

namespace game {

void ForBubbleMachine::onTriggerEnter(engine::Collider& other) {
  const engine::SceneObject& toy = other.object();
  // A pointer to the colour field lets null stand for a tag that matches none of the four.
  const engine::Color* colour = toy.compareTag("Blue")     ? &BlueColor
                                : toy.compareTag("Red")    ? &RedColor
                                : toy.compareTag("Purple") ? &PurpleColor
                                : toy.compareTag("Green")  ? &GreenColor
                                                           : nullptr;
  // Other objects leave both the bubbles and colouredBy as the last coloured toy set them.
  if (!colour) return;
  myBubbles->startColor = *colour;
  colouredBy = toy.tag();
}

void ForBubbleMachine::describe(engine::TypeBuilder<ForBubbleMachine>& t) {
  t.field("myBubbles", &ForBubbleMachine::myBubbles)
      .field("BlueColor", &ForBubbleMachine::BlueColor)
      .field("RedColor", &ForBubbleMachine::RedColor)
      .field("PurpleColor", &ForBubbleMachine::PurpleColor)
      .field("GreenColor", &ForBubbleMachine::GreenColor)
      .field("colouredBy", &ForBubbleMachine::colouredBy);
}

}  // namespace game
