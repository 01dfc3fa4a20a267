/*
 * Watches, frame by frame, for the box to come to rest in a character's hand, then moves its two
 * parts onto that character's grips and sends the box home switched off. The start method records
 * how the parts draw in the box, update raises them above the character, and SendHome puts the
 * recorded look back. The carrier's enabled flag links the steps: update does nothing while it is
 * off, so one drop gives one hand-out.
 */
#include "game/framework/PairHandOut.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tween.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"
#include "game/state/SoundManager.h"

namespace game {

// Climbs from the parent, so the box's own tag is not considered, and returns the nearest tagged
// ancestor or null.
engine::SceneObject* PairHandOut::holdingCharacter() const {
  for (engine::SceneObject* o = object().parent(); o; o = o->parent())
    if (o->compareTag(Interactable::kCharacterTag)) return o;
  return nullptr;
}

namespace {

// Depth first: a child is tested before its own descendants, and they before its next sibling. The
// root's name is not tested.
engine::SceneObject* descendantEndingWith(engine::SceneObject& root, const std::string& suffix) {
  for (engine::SceneObject* child : root.children()) {
    const std::string& name = child->name();
    // The length test must come first, as the unsigned subtraction would wrap on a shorter name.
    // For "LilyRightGrip" and "RightGrip" the comparison starts at 13 - 9 = 4.
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      return child;
    if (engine::SceneObject* found = descendantEndingWith(*child, suffix)) return found;
  }
  return nullptr;
}

engine::SpriteRenderer* spriteOf(HandlingTwoItems& part) {
  return part.object().getComponent<engine::SpriteRenderer>();
}

}  // namespace

// Has to run before the first hand-out, which overwrites these values. A part that is unset or has
// no sprite is skipped.
void PairHandOut::start() {
  for (auto [part, look] : {std::pair{leftPart.get(), &leftLook_}, std::pair{rightPart.get(), &rightLook_}})
    if (engine::SpriteRenderer* s = part ? spriteOf(*part) : nullptr)
      *look = {s->sortingLayerName, s->sortingOrder};
}

void PairHandOut::update() {
  auto* carrier = getComponent<Interactable>();
  if (!carrier || !carrier->enabled() || !carrier->ChildOfPAO) return;
  // While the finger still holds the box it has not been dropped, so the hand-out waits.
  if (ItemMover::selectedItem(context()).get() == &object()) return;
  engine::SceneObject* character = holdingCharacter();
  if (!character) return;
  engine::SceneObject* left = descendantEndingWith(*character, leftGrip);
  engine::SceneObject* right = descendantEndingWith(*character, rightGrip);
  // A character drawn without grips keeps the box in its hand like any other item.
  if (!left || !right) return;

  // In the hands the maracas draw over the whole character, whatever layer it stands in.
  const engine::SpriteRenderer* top = nullptr;
  // Compares the order alone, not the layer; on a tie the first sprite found wins. A highest order
  // of 12 puts both parts at 13, in that sprite's layer.
  for (const engine::SpriteRenderer* s : character->getComponentsInChildren<engine::SpriteRenderer>(false))
    if (!top || s->sortingOrder > top->sortingOrder) top = s;
  for (auto [part, grip] : {std::pair{&leftPart.checked("PairHandOut.leftPart"), left},
                            std::pair{&rightPart.checked("PairHandOut.rightPart"), right}}) {
    engine::SceneObject& o = part->object();
    if (engine::SpriteRenderer* s = spriteOf(*part); s && top) {
      s->sortingLayerName = top->sortingLayerName;
      s->sortingOrder = top->sortingOrder + 1;
    }
    // Parented before the moves, because the zero position and angles are relative to the grip.
    // The part glides into place but turns upright at once.
    o.setParent(grip, true);
    engine::tween::moveLocal(o, {0, 0, 0}, kIntoHandSeconds);
    o.transform().setLocalEulerAngles({0, 0, 0});
    part->SetInHands();
  }
  if (handOutSound)
    if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(handOutSound);

  // The empty box goes home and stays there, not draggable, until the maracas come back into it.
  carrier->ResetMe();
  carrier->isAllowToDrag = false;
  // This is what stops update from handing out again on the next frame.
  carrier->setEnabled(false);
  if (auto* box = getComponent<engine::Collider>()) box->setEnabled(false);
}

// The left part stands for the pair: it alone is asked whether it is out and told to go back,
// while the drawing look is restored on both.
void PairHandOut::SendHome() {
  HandlingTwoItems& part = leftPart.checked("PairHandOut.leftPart");
  if (!part.isHanded) return;
  if (homeSound)
    if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(homeSound);
  part.BackToInitial();
  for (auto [p, look] : {std::pair{leftPart.get(), &leftLook_}, std::pair{rightPart.get(), &rightLook_}})
    if (engine::SpriteRenderer* s = p ? spriteOf(*p) : nullptr) {
      s->sortingLayerName = look->layer;
      s->sortingOrder = look->order;
    }
}

void PairHandOut::describe(engine::TypeBuilder<PairHandOut>& t) {
  t.field("leftPart", &PairHandOut::leftPart)
      .field("rightPart", &PairHandOut::rightPart)
      .field("leftGrip", &PairHandOut::leftGrip)
      .field("rightGrip", &PairHandOut::rightGrip)
      .field("handOutSound", &PairHandOut::handOutSound)
      .field("homeSound", &PairHandOut::homeSound);
  t.op("SendHome", &PairHandOut::SendHome);
}

}  // namespace game
