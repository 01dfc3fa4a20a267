/*
 * Turns presses on a pad into key tones, counts them, and runs the call that follows as a
 * coroutine. A press is first claimed through the pointer router, then picked up in the frame
 * update and mapped to a key. The ringing flag is shared by the key presses, the coroutine and the
 * handset's touch listener: it silences counting, keeps the ring loop going and decides whether a
 * lift is an answer.
 */
#include "game/gadgets/PhoneDial.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"
#include "game/framework/CameraController.h"
#include "game/framework/ContainerContents.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"
#include "game/gadgets/GadgetSupport.h"
#include "game/gadgets/ShowCelebration.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
void dialSound(engine::Context& c, const engine::AudioClipRef& clip) {
  if (!clip) return;
  if (SoundManager* s = SoundManager::instance(c).get()) s->PlayEffect(clip);
}
}  // namespace

void PhoneDial::start() {
  if (Interactable* item = handset ? handset->getComponent<Interactable>() : nullptr)
    liftId_ = item->OnTouchDown.add(this, [this] {
      // The flag is already set during the 0.6 s before the first ring, so a lift in that pause
      // answers too.
      if (ringing) answer();
    });
}

void PhoneDial::onEnable() {
  // The pad takes a press only where it is drawn on top, so a handset lying over it is lifted instead.
  targetId_ = gadgets::bidForPresses(*this, [this](engine::Vec2 p) -> const engine::SceneObject* {
    // With input locked or an item in hand the pad makes no claim, so the press is left to others.
    if (GameManager::Instance(context())->InputLocked() || ItemMover::selectedItem(context())) return nullptr;
    return keyAt(p) >= 0 ? &object() : nullptr;
  });
}

void PhoneDial::onDisable() {
  engine().pointer().removePressTarget(targetId_);
  targetId_ = 0;
  if (ringing) stopRinging();
}

int PhoneDial::keyAt(engine::Vec2 p) const {
  auto* box = getComponent<engine::BoxCollider>();
  if (!box || !gadgets::boxContains(*box, p)) return -1;
  const engine::Rect r = colliderBounds(*box);
  const int cols = std::max(1, columns), rws = std::max(1, rows);
  const float w = r.max.x - r.min.x, h = r.max.y - r.min.y;
  if (w <= 0 || h <= 0) return -1;
  // Rows count down from the top edge because world y grows upward. On a pad 3 wide and 2 high
  // with 3 columns and 2 rows, a point 2.5 from the left and 0.5 below the top gives column 2, row
  // 0, key 2. A point exactly on the right edge computes column 3, which the clamp brings back to
  // 2.
  const int col = std::clamp(static_cast<int>((p.x - r.min.x) / w * static_cast<float>(cols)), 0, cols - 1);
  const int row = std::clamp(static_cast<int>((r.max.y - p.y) / h * static_cast<float>(rws)), 0, rws - 1);
  return row * cols + col;
}

void PhoneDial::update() {
  engine::Engine& e = engine();
  if (gadgets::pressedOn(e, *this)) {
    CameraController::stop(context()) = true;
    press(keyAt(e.pointer().primary().event.world));
  }
  // The camera held still by a press is freed on release, but not while input is locked.
  if (e.pointer().primary().up && !GameManager::Instance(context())->InputLocked())
    CameraController::stop(context()) = false;
}

void PhoneDial::press(int key) {
  if (key < 0) return;
  // Fewer tones than keys wrap round: with 4 tones, key 5 plays tone 1.
  if (!keyTones.empty()) dialSound(context(), keyTones[static_cast<size_t>(key) % keyTones.size()]);
  // A quick second press would otherwise start its nod from a half-shrunk pad.
  engine().tweens().kill(object());
  transform().setLocalScale({1, 1, 1});
  engine::tween::scale(object(), {0.92f, 0.92f, 1}, 0.06f).loops(2, engine::LoopType::Yoyo);
  if (ringing) return;  // a key pressed while it rings only beeps
  if (++digitsDialled < digitsToCall) return;
  digitsDialled = 0;
  // Must be set before the coroutine starts, since its loop runs only while this is true.
  ringing = true;
  startCoroutine(ring());
}

engine::Task PhoneDial::ring() {
  co_await engine::wait(kDialToRingSeconds);
  for (int i = 0; i < ringsBeforeGivingUp && ringing; ++i) {
    dialSound(context(), ringSound);
    if (engine::SceneObject* h = handset.get()) {
      // Only while it lies on its cradle: in a hand it is not to be pulled about.
      if (auto* item = h->getComponent<Interactable>(); item && item->ChildOfPAO) {
        engine().tweens().kill(*h);
        // Starts each shake upright, whatever angle the killed one left. Eight swings of 0.05 s
        // take 0.4 s, well inside the 1 s gap between rings.
        h->transform().setLocalEulerAngles({0, 0, 0});
        engine::tween::rotateLocal(*h, {0, 0, kShakeDegrees}, 0.05f).loops(8, engine::LoopType::Yoyo);
      }
    }
    co_await engine::wait(kRingGapSeconds);
  }
  // Nobody answered: with 4 rings this comes 4.6 s after the last key.
  if (ringing) stopRinging();
}

void PhoneDial::stopRinging() {
  ringing = false;
  // A shake under way ends by itself, upright (an even number of swings).
  stopAllCoroutines();
}

void PhoneDial::answer() {
  // Ends the waiting coroutine first, so no further ring sounds over the hello.
  stopRinging();
  ++callsAnswered;
  dialSound(context(), helloSound);
  gadgets::showCelebration(celebration.get());
}

void PhoneDial::describe(engine::TypeBuilder<PhoneDial>& t) {
  t.field("keyTones", &PhoneDial::keyTones)
      .field("columns", &PhoneDial::columns)
      .field("rows", &PhoneDial::rows)
      .field("digitsToCall", &PhoneDial::digitsToCall)
      .field("ringsBeforeGivingUp", &PhoneDial::ringsBeforeGivingUp)
      .field("ringSound", &PhoneDial::ringSound)
      .field("helloSound", &PhoneDial::helloSound)
      .field("handset", &PhoneDial::handset)
      .field("celebration", &PhoneDial::celebration)
      .field("digitsDialled", &PhoneDial::digitsDialled)
      .field("ringing", &PhoneDial::ringing)
      .field("callsAnswered", &PhoneDial::callsAnswered);
}

}  // namespace game
