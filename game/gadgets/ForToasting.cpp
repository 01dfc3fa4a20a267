/*
 * Takes taps through the press router and toasts one piece of bread at a time. update handles the
 * pointer and hands a tap to pressed(), which either jiggles the toaster or starts the toastAndPop
 * coroutine. That hides the bread, waits, then shows it again with a new picture and hops it up
 * and down with two chained tweens. The bread is held as a Ref and fetched anew after each wait,
 * because it may be gone by then.
 */
#include "game/gadgets/ForToasting.h"

#include "engine/input/PointerRouter.h"
#include "engine/physics/Collider.h"
#include "engine/render/SortingTools.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/framework/CameraController.h"
#include "game/gadgets/GadgetSupport.h"
#include "game/gadgets/ShowCelebration.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

void ForToasting::onEnable() {
  targetId_ = gadgets::bidForPresses(*this, [this](engine::Vec2 p) -> const engine::SceneObject* {
    engine::BoxCollider* zone = zone_.get();
    if (!zone || GameManager::Instance(context())->ForUI || !gadgets::boxContains(*zone, p)) return nullptr;
    return &object();
  });
}

void ForToasting::onDisable() {
  engine().pointer().removePressTarget(targetId_);
}

void ForToasting::start() {
  picture_ = &object().requireComponent<engine::SpriteRenderer>();
  zone_ = &object().requireComponent<engine::BoxCollider>();
  // The picture and scale at rest are kept here, as toasting and the jiggle change both and must
  // put them back.
  idleSprite_ = picture_->sprite;
  restScale_ = transform().localScale();
  toasting_ = false;
  tapped_ = false;
}

void ForToasting::update() {
  const engine::PointerRouter::Primary pointer = engine().pointer().primary();
  if (pointer.down && pointer.event.isFor(this) && !GameManager::Instance(context())->ForUI) {
    // The finger is the toaster's until it lifts: it lifts nothing else and pans nothing.
    CameraController::stop(context()) = true;
    engine().pointer().claim(pointer.event.pointerId, *this);
    tapped_ = true;
    pressed();
  }
  if (pointer.up && tapped_) {
    CameraController::stop(context()) = false;
    tapped_ = false;
  }
}

void ForToasting::pressed() {
  // A tap during the toasting wait still belongs to the toaster, but does nothing.
  if (toasting_) return;
  engine::SceneObject& point = slotPoint.checked("ForToasting.slotPoint");
  Interactable* bread = point.childCount() > 0 ? point.child(0).getComponent<Interactable>() : nullptr;
  if (!bread) {
    gadgets::playEffect(emptySound);
    // The jiggle works from the scale saved at start, not the present one, so quick taps cannot
    // build up: 6% wider and 6% lower in 0.12 s, then back in the same time.
    const engine::Vec3 rest = restScale_;
    engine::tween::scale(object(), {rest.x * 1.06f, rest.y * 0.94f, rest.z}, 0.12f)
        .onComplete(this, [this, rest] { engine::tween::scale(object(), rest, 0.12f); });
    return;
  }
  startCoroutine(toastAndPop(engine::Ref<Interactable>(bread)));
}

// The collider goes with the sprites, so hidden bread cannot be touched either.
void ForToasting::showItem(Interactable& item, bool on) {
  engine::forEachSprite(item.object(),
                        [on](engine::SpriteRenderer& s, const engine::SceneObject&) { s.setEnabled(on); });
  if (auto* c = item.getComponent<engine::Collider>()) c->setEnabled(on);
}

engine::Task ForToasting::toastAndPop(engine::Ref<Interactable> bread) {
  toasting_ = true;
  // Dragging is barred from here until the bread has landed or is found to have left the slot;
  // each way out with the bread still there must allow it again.
  bread->isAllowToDrag = false;
  showItem(*bread, false);
  picture_->sprite = workingSprite ? workingSprite : idleSprite_;
  gadgets::playEffect(downSound);
  co_await engine::wait(kToastSeconds);

  // The toaster is put back before the bread is looked at, so it is ready for the next tap even if
  // the bread is gone.
  picture_->sprite = idleSprite_;
  toasting_ = false;
  Interactable* item = bread.get();
  if (!item) co_return;
  if (item->object().parent() != slotPoint.get()) {
    // Sent home meanwhile (the room tidied up): it comes back as it went in, and nothing pops.
    showItem(*item, true);
    item->isAllowToDrag = true;
    co_return;
  }
  // Swapped while the bread is still hidden, so the change of picture is not seen.
  if (toastSprite)
    if (auto* s = item->getComponent<engine::SpriteRenderer>()) s->sprite = toastSprite;
  showItem(*item, true);
  gadgets::playEffect(popSound);
  gadgets::showCelebration(celebration.get());
  engine::tween::moveLocal(item->object(), {0, kPopHeight, 0}, kPopSeconds).onComplete(this, [this, bread] {
    Interactable* up = bread.get();
    if (!up) return;
    // The second tween starts when the first ends, so the hop takes 0.25 s up and 0.25 s down, and
    // only the landing gives dragging back.
    engine::tween::moveLocal(up->object(), {0, 0, 0}, kPopSeconds).onComplete(this, [bread] {
      if (Interactable* landed = bread.get()) landed->isAllowToDrag = true;
    });
  });
}

void ForToasting::describe(engine::TypeBuilder<ForToasting>& t) {
  t.field("slotPoint", &ForToasting::slotPoint)
      .field("toastSprite", &ForToasting::toastSprite)
      .field("workingSprite", &ForToasting::workingSprite)
      .field("downSound", &ForToasting::downSound)
      .field("popSound", &ForToasting::popSound)
      .field("emptySound", &ForToasting::emptySound)
      .field("celebration", &ForToasting::celebration)
      .field("toasting", &ForToasting::toasting_);
}

}  // namespace game
