/*
 * Runs a juicer from fruit to poured juice. A press on the ready machine starts juice(), which
 * locks the parts, fades the juice in and, when the fade completes, marks the jug as filled.
 * StartFilling() and StopFilling() then tip the jug and set it back, while repeated calls to
 * EmptyMe() lower the level. `isEmpty` links the two halves: juicing needs it true, pouring needs
 * it false, and only a drained jug makes the machine ready again.
 */
#include "game/gadgets/JuicerMachine.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/ContentError.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteTweens.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/framework/Interactable.h"
#include "game/gadgets/GadgetSupport.h"
#include "game/gadgets/ShowCelebration.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

using gadgets::levelHeight;
using gadgets::setLevelHeight;

namespace {

Interactable& itemIn(engine::SceneObject& slot, const char* what) {
  if (slot.childCount() == 0) engine::missing(std::string(what) + " holds nothing");
  return slot.child(0).requireComponent<Interactable>();
}

}  // namespace

// The position in this list is also the index into juiceLayerImages and ParticleColor, so all
// three must keep the same order: an "Orange" gives 2 and takes the third picture and the third
// colour. An unknown tag gives -1.
int JuicerMachine::fruitIndex(const engine::SceneObject& fruit) {
  static constexpr const char* kFruits[] = {"Apple", "Banana", "Orange", "Melon"};
  for (int i = 0; i < 4; ++i)
    if (fruit.compareTag(kFruits[i])) return i;
  return -1;
}

void JuicerMachine::start() {
  myCollider = &object().requireComponent<engine::BoxCollider>();
  if (tapHint) tapHint->setActive(false);
}

// Needs an empty jug on myChild, a fruit on JuicerChild and no juicing under way. The bid, the
// press and the tap hint share this test, so the hint shows only when the machine can run.
bool JuicerMachine::readyToJuice() const {
  return isEmpty && !juicing_ && myCollider && myCollider->enabled() && gadgets::hasChild(*myChild) &&
         gadgets::hasChild(*JuicerChild);
}

// Returning nullptr declines the press, so a machine that is not ready does not claim it.
void JuicerMachine::onEnable() {
  targetId_ = gadgets::bidForPresses(*this, [this](engine::Vec2 p) -> const engine::SceneObject* {
    engine::BoxCollider* zone = myCollider.get();
    if (!zone || GameManager::Instance(context())->ForUI || !readyToJuice() ||
        !gadgets::boxContains(*zone, p))
      return nullptr;
    return &object();
  });
}

void JuicerMachine::onDisable() {
  engine().pointer().removePressTarget(targetId_);
}

void JuicerMachine::update() {
  engine::Engine& e = engine();
  const engine::PointerRouter::Primary pointer = e.pointer().primary();
  // A press on the settings panel is not a press on the machine behind it.
  const bool forUi = GameManager::Instance(context())->ForUI;
  if (pointer.down && !forUi) {
    const engine::Vec2 p = gadgets::pointerWorld(e);
    // Only a press the machine owns: a fruit drawn in front of it takes the press instead.
    if (pointer.event.isFor(this) && readyToJuice() && gadgets::boxContains(*myCollider, p)) juice();
    // Unlike the juicing press, this one asks only where the press fell, not who owns it. The box
    // tested belongs to whatever the jug currently hangs from, so a jug without a parent is
    // skipped.
    if (JUG->parent() && gadgets::boxContains(JUG->parent()->requireComponent<engine::BoxCollider>(), p))
      JUGCollider->setActive(true);
  }
  if (pointer.up && JUG->parent() &&
      gadgets::boxContains(JUG->parent()->requireComponent<engine::BoxCollider>(), gadgets::pointerWorld(e)))
    JUGCollider->setActive(false);
  if (tapHint) {
    const bool show = readyToJuice();
    // Switches the hint only when its state differs, not on every frame.
    if (tapHint->activeSelf() != show) tapHint->setActive(show);
  }
}

void JuicerMachine::juice() {
  engine::SpriteRenderer& juiceSprite = juiceLayer->requireComponent<engine::SpriteRenderer>();
  Interactable& jug = itemIn(*myChild, "JuicerMachine.myChild");
  Interactable& fruit = itemIn(*JuicerChild, "JuicerMachine.JuicerChild");
  const int kind = fruitIndex(fruit.object());
  // A fruit with an unknown tag leaves setLayer as it was, so the juice takes the picture and
  // colour of the previous value.
  if (kind >= 0) setLayer = kind;
  const engine::SpriteRef& picture = engine::at(juiceLayerImages, setLayer, "JuicerMachine.juiceLayerImages");

  // isEmpty stays true until the fade ends, so this flag is what tells readyToJuice() that a run
  // has already begun.
  juicing_ = true;
  myCollider->setEnabled(false);
  gadgets::playEffect(JuicerSound);
  juiceSprite.color = {1, 1, 1, 0};
  // The level is set to full at once while the juice is still transparent: it appears by fading
  // in, not by rising.
  setLevelHeight(juiceSprite, kJugFull);
  juiceSprite.sprite = picture;
  button->flipX = true;
  jug.isAllowToDrag = false;
  Cap->setCurrentState(lockerState::close);
  Cap->setEnabled(false);
  if (workingAnimation)
    if (auto* animator = getComponent<engine::AnimationPlayer>()) animator->play(workingAnimation->name);

  // The fruit and the jug are held as Refs because either may be destroyed before the fade ends;
  // the callback then skips the missing one.
  engine::Ref<Interactable> juicedFruit(&fruit);
  engine::Ref<Interactable> filledJug(&jug);
  engine::colorTo(juiceSprite, {1, 1, 1, 1}, kJuiceSeconds).onComplete(this, [this, juicedFruit, filledJug] {
    juicing_ = false;
    if (Interactable* f = juicedFruit.get()) f->ResetMe();
    isEmpty = false;
    if (Interactable* j = filledJug.get()) j->isAllowToDrag = true;
    button->flipX = false;
    Cap->setEnabled(true);
    myCollider->setEnabled(true);
    // The stream gets its colour here, before isEmpty allows any pouring to be started.
    pouring->startColor = engine::at(ParticleColor, setLayer, "JuicerMachine.ParticleColor");
    gadgets::showCelebration(celebration.get());
    if (auto* animator = getComponent<engine::AnimationPlayer>()) {
      if (idleAnimation)
        animator->play(idleAnimation->name);
      else if (workingAnimation)
        animator->stop();
    }
  });
}

// The stream starts only once the jug has finished tipping. An empty jug does not tip at all.
void JuicerMachine::StartFilling() {
  if (isEmpty) return;
  filling_ = true;
  engine::tween::rotate(*JUG, {0, 0, kPouringAngle}, kTiltSeconds).onComplete(this, [this] {
    // The glass may have gone again while the jug was tipping.
    if (!filling_ || isEmpty) return;
    pouring->play();
    gadgets::playEffect(pouringSound);
  });
}

void JuicerMachine::StopFilling() {
  // Cleared so that a tilt which completes after this call does not start the stream.
  filling_ = false;
  pouring->stop();
  engine::tween::rotate(*JUG, {0, 0, 0}, kTiltBackSeconds);
}

// Meant to be called once per frame while pouring: each call removes one frame's share, so the
// speed does not depend on the frame rate. The call that reaches the bottom only clamps the level
// to 0, and the next one sets isEmpty. With 0.01 left and a step of 0.02, the first call gives 0
// and the second marks the jug empty.
void JuicerMachine::EmptyMe() {
  engine::SpriteRenderer& juiceSprite = juiceLayer->requireComponent<engine::SpriteRenderer>();
  const float h = levelHeight(juiceSprite);
  if (h > 0)
    setLevelHeight(juiceSprite, std::max(0.0f, h - kPourPerSecond * engine().clock().deltaTime()));
  else
    isEmpty = true;
}

// The private juicing_ is listed too, under the name "juicing" without the underscore.
void JuicerMachine::describe(engine::TypeBuilder<JuicerMachine>& t) {
  t.field("myChild", &JuicerMachine::myChild)
      .field("JuicerChild", &JuicerMachine::JuicerChild)
      .field("button", &JuicerMachine::button)
      .field("Cap", &JuicerMachine::Cap)
      .field("juiceLayer", &JuicerMachine::juiceLayer)
      .field("JUG", &JuicerMachine::JUG)
      .field("JUGCollider", &JuicerMachine::JUGCollider)
      .field("juiceLayerImages", &JuicerMachine::juiceLayerImages)
      .field("juiceGlassLayerImages", &JuicerMachine::juiceGlassLayerImages)
      .field("ParticleColor", &JuicerMachine::ParticleColor)
      .field("setLayer", &JuicerMachine::setLayer)
      .field("isEmpty", &JuicerMachine::isEmpty)
      .field("pouring", &JuicerMachine::pouring)
      .field("JuicerSound", &JuicerMachine::JuicerSound)
      .field("tapHint", &JuicerMachine::tapHint)
      .field("workingAnimation", &JuicerMachine::workingAnimation)
      .field("idleAnimation", &JuicerMachine::idleAnimation)
      .field("pouringSound", &JuicerMachine::pouringSound)
      .field("celebration", &JuicerMachine::celebration)
      .field("juicing", &JuicerMachine::juicing_);
}

}  // namespace game
