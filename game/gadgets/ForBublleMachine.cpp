/*
 * Matches the tag of whatever touches the machine against four toy colours and writes the
 * configured colour to the bubble effect. The tag is stored in the same step, so colouredBy names
 * the last match.
 */
#include "game/gadgets/ForBublleMachine.h"

#include "engine/physics/Collider.h"

namespace game {

void ForBublleMachine::onTriggerEnter(engine::Collider& other) {
  const engine::SceneObject& toy = other.object();
  const engine::Color* colour = toy.compareTag("Blue")     ? &BlueColor
                                : toy.compareTag("Red")    ? &RedColor
                                : toy.compareTag("Purple") ? &PurpleColor
                                : toy.compareTag("Green")  ? &GreenColor
                                                           : nullptr;
  // An object with another tag changes nothing: after a toy tagged Blue, an untagged one leaves
  // the bubbles blue and colouredBy at "Blue".
  if (!colour) return;
  myBubbles->startColor = *colour;
  colouredBy = toy.tag();
}

void ForBublleMachine::describe(engine::TypeBuilder<ForBublleMachine>& t) {
  t.field("myBubbles", &ForBublleMachine::myBubbles)
      .field("BlueColor", &ForBublleMachine::BlueColor)
      .field("RedColor", &ForBublleMachine::RedColor)
      .field("PurpleColor", &ForBublleMachine::PurpleColor)
      .field("GreenColor", &ForBublleMachine::GreenColor)
      .field("colouredBy", &ForBublleMachine::colouredBy);
}

}  // namespace game
