/*
 * Turns pointer input on the item being handled into one stage of the sauce game, choosing the
 * branch by the item's object name. A press goes to downReactions, drag steps go to dragReactions,
 * which passes them on to beatStep, spoonStep or pourCream, and a release goes to upReactions.
 * Progress is shared with the rest of the scene: the beater publishes its count in the scene's
 * TimerCounter, and the spoon reads and raises the GameManager's counter to know which scoop it is
 * on. When the beating is complete or a scoop is poured, the step takes the handle off its own
 * item and starts the scene's next sequence or the pouring clip.
 */
#include "game/minigames/sauce_mixing/Sauce2drag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/sauce_mixing/Sauce2.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kBeaterName = "Beeter";
constexpr const char* kSpoonName = "Spoon";
// The cream bowls' names, by their index in Sauce2.SideBowls.
constexpr const char* kBowlNames[Sauce2::kCreams] = {"WhiteCeamBowl", "BrownCeamBowl", "PinkBowl",
                                                     "Blue Bowl", "YellowBowl"};
// One constant serves the delayed call, its cancelling and the registration in describe, so the
// three spellings cannot drift apart.
constexpr const char* kRemoveCircleAnimation = "RemoveCicleAnimation";
constexpr const char* kArrowToBowl = "ArrowPointingMaterial";
constexpr const char* kArrowToBottle = "ArrowPointingBottle";
constexpr const char* kSpoonPourClip = "SpoonMaterialAnimation";

constexpr float kCircleAgainDelay = 1.3f;
// Both orders lie above 19, the highest rest order below, and the cream stays one above its bowl.
constexpr int kHeldBowlOrder = 25, kHeldCreamOrder = 26;
// A bowl's own orders and its cream's, back at rest after an early release.
constexpr int kRestOrders[Sauce2::kCreams][2] = {{9, 11}, {12, 13}, {14, 15}, {16, 17}, {18, 19}};
constexpr engine::Vec3 kScoopOnSpoon{-0.81f, -0.84f, 0};
constexpr engine::Vec3 kScoopFull{1, 1, 0};
// The mixed sauce left in the bowl once the spoon has taken scoop 1, 2, 3 and 4.
constexpr float kSauceLeft[Sauce2::kScoops] = {0.8f, 0.6f, 0.4f, 0};
constexpr engine::Vec3 kSpoonOverBottle{6.4f, 4.93f, 0};

struct MixStep {
  int count;
  float sauce, creams;
};
// Opacities change only at even counts, and each pair adds up to 1, so the mixed sauce fades in
// exactly as the creams fade out.
constexpr MixStep kMixSteps[] = {
    {2, 0.2f, 0.8f}, {4, 0.4f, 0.6f}, {6, 0.6f, 0.4f}, {8, 0.8f, 0.2f}, {10, 1, 0}};

bool inside(engine::Vec3 p, float minX, float maxX, float minY, float maxY) {
  return p.x > minX && p.x < maxX && p.y > minY && p.y < maxY;
}

void setOrder(engine::SceneObject& o, int order) {
  o.requireComponent<engine::SpriteRenderer>().sortingOrder = order;
}

void setOpacity(engine::SceneObject& o, float a) {
  o.requireComponent<engine::SpriteRenderer>().color = {1, 1, 1, a};
}

}  // namespace

// The match is exact, so a renamed bowl object also needs its entry in kBowlNames changed. The
// index also selects the rest orders, the pour and the popup hint; with -1 the handlers skip their
// bowl reactions.
int Sauce2drag::bowlIndex(std::string_view name) {
  for (int i = 0; i < Sauce2::kCreams; ++i)
    if (name == kBowlNames[i]) return i;
  return -1;
}

bool Sauce2drag::inPourZone(engine::Vec3 w) {
  return inside(w, kPourMinX, kPourMaxX, kPourMinY, kPourMaxY);
}
bool Sauce2drag::inScoopZone(engine::Vec3 w) {
  return inside(w, kScoopMinX, kScoopMaxX, kScoopMinY, kScoopMaxY);
}
bool Sauce2drag::inBottleZone(engine::Vec3 w) {
  return inside(w, kBottleMinX, kBottleMaxX, kBottleMinY, kBottleMaxY);
}

// Only listed counts match. Count 4 gives 0.4 and 0.6; count 5 gives -1 twice, which beatStep
// takes as "leave the opacities as they are".
std::pair<float, float> Sauce2drag::mixOpacitiesFor(int count) {
  for (const MixStep& s : kMixSteps)
    if (s.count == count) return {s.sauce, s.creams};
  return {-1, -1};
}

bool Sauce2drag::isBeater() const {
  return object().name() == kBeaterName;
}
bool Sauce2drag::isSpoon() const {
  return object().name() == kSpoonName;
}

// The pointer handlers work through sauce2, so this has to find the scene before the first press.
void Sauce2drag::findController() {
  sauce2 = engine().world().findComponent<Sauce2>();
}

// --- Pointer handlers ---

void Sauce2drag::downReactions() {
  Sauce2& scene = *sauce2;
  playEffect(&SoundManager::ItemPick);
  scene.PopUp->setActive(false);
  if (isBeater()) {
    RemoveCircleAnimation();
    invoke(kRemoveCircleAnimation, kCircleAgainDelay);
  } else if (isSpoon()) {
    scene.showSpoonHint(false);
    // The spoon's player stays off while it is held; either upReactions or the pour in spoonStep
    // switches it on again.
    object().requireComponent<engine::AnimationPlayer>().setEnabled(false);
    scene.ArrowIndication->setActive(true);
    scene.pointArrow(kArrowToBowl);
    object().child(0).transform().setLocalPosition(kScoopOnSpoon);
  } else if (bowlIndex(object().name()) >= 0) {
    setOrder(object(), kHeldBowlOrder);
    setOrder(object().child(0), kHeldCreamOrder);
  }
}

// Items other than the beater follow the base class unchanged. The beater is held within its box:
// an x of 3.5, for example, becomes 2.94.
engine::Vec3 Sauce2drag::dragPosition(engine::Vec3 pointer) {
  engine::Vec3 p = MiniGameDrag::dragPosition(pointer);
  if (!isBeater()) return p;
  // The beater's clamp is in its parent's frame: it goes there as a local position.
  engine::Vec3 local{std::clamp(p.x, kBeaterMinX, kBeaterMaxX), std::clamp(p.y, kBeaterMinY, kBeaterMaxY), 0};
  // Without a parent, local and world positions are the same, so the clamped point can be returned
  // directly.
  engine::SceneObject* parent = object().parent();
  return parent ? parent->transform().transformPoint(local) : local;
}

void Sauce2drag::dragReactions() {
  if (isBeater()) {
    beatStep();
    return;
  }
  if (isSpoon()) {
    spoonStep();
    return;
  }
  int i = bowlIndex(object().name());
  if (i >= 0 && inPourZone(transform().position())) pourCream(i);
}

// Called from a drag step, so the pour starts while the bowl is still held. This handle keeps no
// record of a pour; ending the drag is left to the scene's sequence.
void Sauce2drag::pourCream(int i) {
  Sauce2& scene = *sauce2;
  scene.BowlIndication->setActive(false);
  switch (i) {
    case 0:
      scene.WhiteCream();
      break;
    case 1:
      scene.BrownCream();
      break;
    case 2:
      scene.PinkCream();
      break;
    case 3:
      scene.BlueCream();
      break;
    case 4:
      scene.YellowCream();
      break;
    default:
      break;
  }
}

// The two zones do not overlap: the scoop zone ends at x 0.14 and the bottle zone begins at 2.63.
// One step can therefore fill the spoon or empty it, but not both, and SauceApplied carries the
// result from one to the other.
void Sauce2drag::spoonStep() {
  Sauce2& scene = *sauce2;
  GameManager& gm = *GameManager::Instance(context());
  engine::Vec3 at = transform().position();
  if (inScoopZone(at)) {
    scene.pointArrow(kArrowToBottle);
    // The same child serves every scoop, so its place, size and visibility are set again each
    // time.
    engine::SceneObject& scoop = object().child(0);
    scoop.transform().setLocalPosition(kScoopOnSpoon);
    scoop.transform().setLocalScale(kScoopFull);
    scoop.setActive(true);
    // The counter rises only on a pour, so going through the bowl twice with one scoop does not
    // use up more sauce. At counter 1 the sauce shrinks to 0.6 however often the spoon passes. A
    // counter outside 0 to 3 loads nothing.
    if (gm.counter >= 0 && gm.counter < Sauce2::kScoops) {
      SauceApplied = true;
      float left = kSauceLeft[gm.counter];
      scene.MixtureInBowl->transform().setLocalScale({left, left, left});
    }
  }
  if (!(inBottleZone(at) && SauceApplied)) return;
  const int scoop = gm.counter;
  playEffect(&SoundManager::ItemDrop);
  scene.removeHandle(object());
  // The zone tests use the world position, but this target is in the spoon's parent's frame.
  transform().setLocalPosition(kSpoonOverBottle);
  auto& pourClip = object().requireComponent<engine::AnimationPlayer>();
  pourClip.setEnabled(true);
  pourClip.selectClip(kSpoonPourClip);
  pourClip.play();
  // Pours made at counter 0, 1 and 2 raise it and point back to the bowl. The one made at 3 leaves
  // the counter alone and hands over to PackingBottle.
  if (scoop < Sauce2::kScoops - 1) {
    scene.ArrowIndication->setActive(true);
    scene.pointArrow(kArrowToBowl);
    gm.counter += 1;
  } else {
    scene.ArrowIndication->setActive(false);
    scene.MixtureInBowl->transform().setLocalScale({0, 0, 0});
    scene.PackingBottle();
  }
  SauceApplied = false;
}

void Sauce2drag::beatStep() {
  Sauce2& scene = *sauce2;
  SoundManager* sound = SoundManager::instance(context()).get();
  const double now = engine().clock().time();
  if (!movedThisStep()) {
    // Short gaps count as movement. After a last move at 5.00 s, a still step at 5.06 changes
    // nothing, while one at 5.12 stops the bowl and pauses the sound. The mixing_ flag keeps the
    // pause from being repeated on later still steps.
    if (now - lastMoved_ < kStoppedAfter) return;
    scene.setBowlAnimation(false);
    if (sound && mixing_) sound->MixingSoundPause();
    mixing_ = false;
    return;
  }
  lastMoved_ = now;
  if (sound && !mixing_) sound->MixingSoundStart(sound->MixingSound);
  mixing_ = true;
  scene.setBowlAnimation(true);
  // Only moving steps get this far, so holding the beater still adds nothing. With a fixed step of
  // 0.02 s each one adds 0.1, and about ten of them raise the count by one.
  Timer += engine().clock().fixedDeltaTime() * kBeatRate;
  scene.TimerCounter = static_cast<int>(std::floor(Timer));
  auto [sauce, creams] = mixOpacitiesFor(scene.TimerCounter);
  if (sauce >= 0) {
    setOpacity(*scene.MixtureInBowl, sauce);
    for (auto& cream : scene.MaterialInBowl)
      if (cream) setOpacity(*cream, creams);
  }
  // The opacities for count 10 are already applied above, so the creams are fully faded before the
  // scene clears the table.
  if (scene.TimerCounter >= kBeaten) {
    scene.setBowlAnimation(false);
    if (sound) sound->MixingSoundStop();
    scene.removeHandle(object());
    Sauce2::setHint(*scene.CircleIndication, false);
    scene.MixingTwoPasts();
  }
  markStepHandled();
}

void Sauce2drag::upReactions() {
  Sauce2& scene = *sauce2;
  if (isBeater()) {
    // The press's second hiding of the circle is called off: after a short drag it would take away the
    // only hint that the beating is not done.
    cancelInvoke(kRemoveCircleAnimation);
    Sauce2::setHint(*scene.CircleIndication, true);
  } else if (isSpoon()) {
    // SauceApplied is left as it is, so a spoon let go with a scoop on it is still loaded at the
    // next press.
    object().requireComponent<engine::AnimationPlayer>().setEnabled(true);
    scene.ArrowIndication->setActive(false);
    scene.showSpoonHint(true);
    object().child(0).transform().setLocalPosition(kScoopOnSpoon);
  } else if (int i = bowlIndex(object().name()); i >= 0) {
    setOrder(object(), kRestOrders[i][0]);
    setOrder(object().child(0), kRestOrders[i][1]);
    // The press hid the popup, so a bowl released before pouring brings its hint back.
    scene.popUpHint(i);
  }
  // This runs for every item. Clearing mixing_ makes the beater's next moving step start the sound
  // again.
  scene.setBowlAnimation(false);
  if (SoundManager* s = SoundManager::instance(context()).get()) s->MixingSoundPause();
  mixing_ = false;
}

// --- Delayed calls ---

void Sauce2drag::RemoveCircleAnimation() {
  Sauce2::setHint(*sauce2->CircleIndication, false);
}

void Sauce2drag::describe(engine::TypeBuilder<Sauce2drag>& t) {
  t.base<MiniGameDrag>()
      .field("sauce2", &Sauce2drag::sauce2)
      .field("Timer", &Sauce2drag::Timer)
      .field("SauceApplied", &Sauce2drag::SauceApplied)
      .op(kRemoveCircleAnimation, &Sauce2drag::RemoveCircleAnimation);
}

}  // namespace game
