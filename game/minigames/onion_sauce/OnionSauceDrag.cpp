/*
 * Turns the press, drag and release hooks of MiniGameDrag into calls on the OnionSauce controller,
 * choosing the behaviour by the name of the object the handle sits on. A bowl is tested against
 * the pan region while it is dragged, so its pour does not wait for the release. The spoon goes
 * through stirStep, which keeps sound and animation in line with the movement, and then fry, which
 * advances the controller's TimerCounter until finishFrying takes over.
 */
#include "game/minigames/onion_sauce/OnionSauceDrag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/onion_sauce/OnionSauce.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// item() compares these with the object's name, so renaming an object in the scene turns its
// handle into Item::Other, which plays the pick sound but does nothing else on a press or drag.
constexpr const char* kButterBowlName = "ButterBowl";
constexpr const char* kOnionBowlName = "OnionBowl";
constexpr const char* kSpoonName = "Spoon";
constexpr const char* kGravyState = "Gravy";
constexpr int kFried1At = 8, kFried2At = 9;

// Sorting orders of a bowl while carried and at rest: the bowl, the children of its group child and its
// single sprite child. The butter bowl keeps its depth; the onion bowl is lifted above it.
struct BowlDepth {
  int groupChild, singleChild;
  int liftedBowl, liftedGroup, liftedSingle;
  int restBowl, restGroup, restSingle;
};
// The group and single child swap places between the bowls: children 1 and 2 for the butter, 2 and
// 1 for the onion.
constexpr BowlDepth kButterDepth{1, 2, 16, 17, 19, 16, 17, 19};
constexpr BowlDepth kOnionDepth{2, 1, 19, 20, 21, 12, 13, 14};

void setOrder(engine::SceneObject& o, int order) {
  o.requireComponent<engine::SpriteRenderer>().sortingOrder = order;
}

}  // namespace

bool OnionSauceDrag::overPan(engine::Vec3 w) {
  return w.x > kStirMinX && w.x < kStirMaxX && w.y > kStirMinY && w.y < kStirMaxY;
}

OnionSauceDrag::Item OnionSauceDrag::item() const {
  const std::string& name = object().name();
  if (name == kButterBowlName) return Item::ButterBowl;
  if (name == kOnionBowlName) return Item::OnionBowl;
  if (name == kSpoonName) return Item::Spoon;
  return Item::Other;
}

void OnionSauceDrag::findController() {
  // The handlers dereference this without a test, so the world must hold an OnionSauce before the
  // first press.
  onionSauce = engine().world().findComponent<OnionSauce>();
}

void OnionSauceDrag::setBowlDepth(bool lifted) {
  // Anything but the butter bowl gets the onion's numbers, so callers must filter out the spoon
  // and Item::Other first, as downReactions and upReactions do.
  const BowlDepth& d = item() == Item::ButterBowl ? kButterDepth : kOnionDepth;
  engine::SceneObject& bowl = object();
  bowl.child(0).setActive(!lifted);
  setOrder(bowl, lifted ? d.liftedBowl : d.restBowl);
  for (engine::SceneObject* piece : bowl.child(d.groupChild).children())
    setOrder(*piece, lifted ? d.liftedGroup : d.restGroup);
  setOrder(bowl.child(d.singleChild), lifted ? d.liftedSingle : d.restSingle);
}

// --- Pointer handlers ---

void OnionSauceDrag::downReactions() {
  OnionSauce& scene = *onionSauce;
  if (item() == Item::Spoon) {
    scene.setCircle(false);
    playEffect(&SoundManager::ItemPick);
    return;
  }
  playEffect(&SoundManager::ItemPick);
  if (item() == Item::Other) return;
  scene.ArrowIndication->setActive(false);
  setBowlDepth(true);
}

engine::Vec3 OnionSauceDrag::dragPosition(engine::Vec3 pointer) {
  engine::Vec3 p = MiniGameDrag::dragPosition(pointer);
  if (item() == Item::Spoon) {
    // A pointer that would put the spoon at (3, 1) leaves it at (1.63, 1). Within this clamp x
    // always satisfies overPan, and so does the lower y bound, so stirring depends on y being
    // below 0.29.
    p.x = std::clamp(p.x, kSpoonMinX, kSpoonMaxX);
    p.y = std::clamp(p.y, kSpoonMinY, kSpoonMaxY);
  }
  return p;
}

void OnionSauceDrag::dragReactions() {
  OnionSauce& scene = *onionSauce;
  switch (item()) {
    case Item::ButterBowl:
    case Item::OnionBowl:
      if (!OnionSauce::inPanRegion(transform().position())) return;
      scene.FrypanIndication->setActive(false);
      if (item() == Item::ButterBowl)
        scene.ButterBowlListeners();
      else
        scene.OnionBowlListeners();
      return;
    case Item::Spoon:
      if (overPan(transform().position())) stirStep();
      return;
    case Item::Other:
      return;
  }
}

void OnionSauceDrag::stirStep() {
  OnionSauce& scene = *onionSauce;
  scene.setSauceAnimator(true);
  auto& gravy = scene.MeltingButterLayer->requireComponent<engine::AnimationPlayer>();
  SoundManager* sound = SoundManager::instance(context()).get();
  const double now = engine().clock().time();
  if (!movedThisStep()) {
    // If the last movement was at 5.00 s, a still step at 5.05 s changes nothing, while one at
    // 5.12 s pauses the sound and freezes the sauce. Before the first movement lastMoved_ is -1,
    // so a still spoon counts as stopped at once.
    if (now - lastMoved_ < kStoppedAfter) return;
    if (sound && mixing_) sound->MixingSoundPause();
    mixing_ = false;
    gravy.speed = 0;
    return;
  }
  lastMoved_ = now;
  gravy.speed = 1;
  // Started only on the change from still to moving; without the mixing_ test the loop would
  // restart on each moving step.
  if (sound && !mixing_) sound->MixingSoundStart(sound->MixingSound);
  mixing_ = true;
  scene.BowlOnionLayer->setActive(false);
  gravy.play(kGravyState);
  fry();
  markStepHandled();
}

void OnionSauceDrag::fry() {
  OnionSauce& scene = *onionSauce;
  if (scene.TimerCounter < OnionSauce::kFriedSteps) {
    // Five steps per second make 10 steps in 2 s of movement, with the sprites changing at 1.6 s
    // and 1.8 s. The equality tests below need the count to pass through 8 and 9, which holds
    // while a fixed step is shorter than 0.2 s.
    Timer += engine().clock().fixedDeltaTime() * kFryRate;
    scene.TimerCounter = static_cast<int>(std::floor(Timer));
    if (scene.TimerCounter == kFried1At) scene.setSauceSprite(scene.FriedLayer1);
    if (scene.TimerCounter == kFried2At) scene.setSauceSprite(scene.FriedLayer2);
    return;
  }
  scene.finishFrying();
}

void OnionSauceDrag::upReactions() {
  OnionSauce& scene = *onionSauce;
  // Timer is left alone here, so frying resumes where it stopped when the spoon is picked up
  // again.
  if (SoundManager* s = SoundManager::instance(context()).get()) s->MixingSoundStop();
  mixing_ = false;
  scene.setSauceAnimator(false);
  if (item() == Item::Spoon) {
    scene.setCircle(true);
    return;
  }
  if (item() == Item::Other) return;
  scene.ArrowIndication->setActive(true);
  setBowlDepth(false);
}

void OnionSauceDrag::describe(engine::TypeBuilder<OnionSauceDrag>& t) {
  t.base<MiniGameDrag>()
      .field("onionSauce", &OnionSauceDrag::onionSauce)
      .field("Timer", &OnionSauceDrag::Timer);
}

}  // namespace game
