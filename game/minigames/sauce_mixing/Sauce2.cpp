/*
 * Runs the sauce-mixing scene: five cream bowls poured in a fixed order, then beating, bottling
 * and a closing banner. One index ties a bowl to its row in kPours, its hint under PopUp and its
 * entry in MaterialInBowl. pourStep walks a bowl through its pour and hands the turn to the next
 * bowl or, after the fifth, to the beater. MixingTwoPasts and PackingBottle open the two later
 * stages, each a chain of tweens in which a step starts when the one before completes. A
 * Sauce2drag handle marks the thing whose turn it is.
 */
#include "game/minigames/sauce_mixing/Sauce2.h"

#include <optional>

#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/minigames/drag_handle/AfterRatePrompt.h"
#include "game/minigames/sauce_mixing/Sauce2drag.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/RatePrompt.h"
#include "game/shell/ChainProgress.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// A bowl pressed out of its turn wiggles: swings of this many degrees each way, each this long.
constexpr float kWiggleDegrees = 9, kWiggleSeconds = 0.09f;
// Must stay odd: the yoyo starts at +9 degrees and has to end at -9 for the closing tween to bring
// the bowl back to 0 smoothly.
constexpr int kWiggleSwings = 3;

// Passed to invoke and registered under the same constants in describe, which is how the delayed
// calls find their methods.
constexpr const char* kSpoonRemoved = "SpoonRemoved";
constexpr const char* kChangeScene = "ChangeScene";
constexpr int kLevelAfterChain2 = 3;

constexpr engine::Vec3 kPopUpShown{1, 1, 0};
constexpr engine::Vec3 kUpright{0, 0, 0};
constexpr float kPopUpSeconds = 0.5f;
constexpr float kPourStepSeconds = 0.3f;
constexpr float kCreamSettleSeconds = 0.5f;
constexpr float kClearSeconds = 0.5f;

// One cream bowl's pour: where it tilts (P, T), where its cream slides to (C), where the cream settles
// in the mixing bowl (M, none for the last), where the bowl rests afterwards (R over D, linear or
// not) and its sorting orders there (S).
struct CreamPour {
  engine::Vec3 tiltAt;
  float tilt;
  engine::Vec3 creamTo;
  std::optional<engine::Vec3> settleAt;
  engine::Vec3 restAt;
  float restSeconds;
  bool restLinear;
  int bowlOrder, creamOrder;
};
// Row order is turn order. The first three bowls tilt by -50 degrees and the last two by +50 from
// further right. The resting orders climb from 9 and 11 to 18 and 19, so a bowl set down later is
// drawn over the earlier ones.
const CreamPour kPours[Sauce2::kCreams] = {
    {{0.78f, 1.37f, 0},
     -50,
     {2.5f, -1.71f, 0},
     engine::Vec3{0.21f, 0.14f, 0},
     {-4.92f, -0.94f, 0},
     0.3f,
     true,
     9,
     11},
    {{0.78f, 1.37f, 0},
     -50,
     {2.42f, -1.69f, 0},
     engine::Vec3{-0.92f, 0.17f, 0},
     {-3.15f, -2.45f, 0},
     0.3f,
     true,
     12,
     13},
    {{0.78f, 1.37f, 0},
     -50,
     {2.74f, -1.36f, 0},
     engine::Vec3{0.56f, 0.37f, 0},
     {-4.97f, -3.95f, 0},
     0.3f,
     false,
     14,
     15},
    {{2.41f, 1.67f, 0},
     50,
     {-3.01f, -1.48f, 0},
     engine::Vec3{-0.71f, 0.42f, 0},
     {4.89f, -3.95f, 0},
     0.3f,
     false,
     16,
     17},
    {{2.41f, 1.67f, 0}, 50, {-3.24f, -1.47f, 0}, std::nullopt, {5.34f, -0.97f, 0}, 0.5f, false, 18, 19},
};

// The clear-away and the finale (local positions).
constexpr float kBeaterUpY = 2.36f, kOffTableX = 18, kBowlAsideX = -2.04f, kBottleInX = 3.72f;
constexpr float kPackingDelay = 1.3f;
constexpr float kSpoonAwayX = 15.83f, kCapOnY = 2.64f;
constexpr engine::Vec3 kBowlAway{18, -2.09f, 0};
constexpr engine::Vec3 kBottleCentre{-0.25f, -1.16f, 0};
constexpr engine::Vec3 kBannerScale{0.9f, 0.9f, 0};
constexpr float kHopDelay = 0.3f;

engine::Tween linear(engine::Tween t) {
  t.ease(engine::Ease::Linear);
  return t;
}

void setOrder(engine::SceneObject& o, int order) {
  o.requireComponent<engine::SpriteRenderer>().sortingOrder = order;
}

}  // namespace

// For places where the bowl has to exist. update and MixingTwoPasts walk SideBowls directly and
// skip empty entries instead.
engine::SceneObject& Sauce2::sideBowl(int i) const {
  return engine::at(SideBowls, i, "SideBowls").checked("SideBowls entry");
}

// --- Scene start ---

void Sauce2::update() {
  if (GameManager::Instance(context())->ForUI || !engine().input().pointerDown()) return;
  const engine::SceneObject* hit = engine().pointer().objectAt(engine().input().pointerPosition());
  for (auto& ref : SideBowls) {
    engine::SceneObject* bowl = ref.get();
    if (!bowl || hit != bowl) continue;
    // The bowl whose turn it is has a handle; a poured one has lost its collider and is not hit.
    if (bowl->getComponent<Sauce2drag>()) return;
    // A bowl gets its handle only when its pop-up has finished growing, so the right bowl pressed
    // too early also wiggles.
    wiggle(*bowl);
    if (SoundManager* s = SoundManager::instance(context()).get(); s && uhOhSound) s->PlayEffect(uhOhSound);
    return;
  }
}

void Sauce2::wiggle(engine::SceneObject& bowl) {
  std::erase_if(wiggling_, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
  // A bowl already in the list is left alone; a second set of rotation tweens would pull against
  // the first.
  for (auto& r : wiggling_)
    if (r.get() == &bowl) return;
  wiggling_.emplace_back(&bowl);
  // Held as a Ref because the bowl may be gone by the time a later tween completes. Each stage
  // tests it and, if it is empty, goes straight to done.
  engine::Ref<engine::SceneObject> target(&bowl);
  auto done = [this, target] {
    std::erase_if(wiggling_,
                  [&](const engine::Ref<engine::SceneObject>& r) { return r.get() == target.get(); });
  };
  // Swings out to +9 degrees in 0.045 s, makes three passes of 0.09 s between +9 and -9, and
  // returns to 0 in another 0.045 s, 0.36 s in all.
  engine::tween::rotate(bowl, {0, 0, kWiggleDegrees}, kWiggleSeconds / 2)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this, target, done] {
        if (!target) return done();
        engine::tween::rotate(*target, {0, 0, -kWiggleDegrees}, kWiggleSeconds)
            .ease(engine::Ease::Linear)
            .loops(kWiggleSwings, engine::LoopType::Yoyo)
            .onComplete(this, [this, target, done] {
              if (!target) return done();
              engine::tween::rotate(*target, {0, 0, 0}, kWiggleSeconds / 2)
                  .ease(engine::Ease::Linear)
                  .onComplete(this, done);
            });
      });
}

void Sauce2::start() {
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->HideBanner();
  GameManager::Instance(context())->counter = 0;
  afterRatePrompt(*this, &Sauce2::beginMixing);
}

void Sauce2::beginMixing() {
  PopUp->setActive(true);
  // The first bowl becomes draggable after this 0.5 s growth. Later bowls get the same treatment
  // through popUpHint.
  engine::tween::scale(*PopUp, kPopUpShown, kPopUpSeconds).onComplete(this, [this] {
    PopUp->child(0).setActive(true);
    addHandle(sideBowl(0));
  });
}

// --- The creams ---

void Sauce2::WhiteCream() {
  // The five cream methods differ only in the index they pass, which must match the bowl's place
  // in SideBowls.
  pourCream(0);
}
void Sauce2::BrownCream() {
  pourCream(1);
}
void Sauce2::PinkCream() {
  pourCream(2);
}
void Sauce2::BlueCream() {
  pourCream(3);
}
void Sauce2::YellowCream() {
  pourCream(4);
}

void Sauce2::pourCream(int i) {
  // An index outside 0 to 4 is ignored before it can reach kPours or the children of PopUp.
  if (i < 0 || i >= kCreams) return;
  if (i == 0) {
    // For the first bowl PopUp itself stays active and just its child is hidden. popUpHint resets
    // the scale to zero before the next hint, so either state works as a starting point.
    PopUp->child(0).setActive(false);
  } else {
    PopUp->setActive(false);
    PopUp->child(i).setActive(false);
  }
  // Done before the first tween, so the player can no longer drag the bowl while the pour moves
  // it.
  removeHandle(sideBowl(i));
  pourStep(i, PourStep::TiltPlace);
}

// Each step of a pour starts when the tween of the step before completes.
void Sauce2::pourStep(int i, PourStep step) {
  // With the table's times, a pour takes 2.0 s for the first four bowls: five steps of 0.3 s and
  // 0.5 s for the cream to settle. The fifth takes 1.7 s, as it skips the settling but rests over
  // 0.5 s.
  const CreamPour& pour = kPours[i];
  engine::SceneObject& bowl = sideBowl(i);
  // Builds the completion callback for a following step. It captures the index by value, since it
  // runs after this call has returned.
  auto next = [this, i](PourStep n) { return [this, i, n] { pourStep(i, n); }; };
  switch (step) {
    case PourStep::TiltPlace:
      engine::tween::moveLocal(bowl, pour.tiltAt, kPourStepSeconds).onComplete(this, next(PourStep::Tilt));
      return;
    case PourStep::Tilt:
      linear(engine::tween::rotateLocal(bowl, {0, 0, pour.tilt}, kPourStepSeconds))
          .onComplete(this, next(PourStep::CreamOut));
      return;
    case PourStep::CreamOut:
      linear(engine::tween::moveLocal(bowl.child(0), pour.creamTo, kPourStepSeconds))
          .onComplete(this, next(PourStep::CreamIn));
      return;
    case PourStep::CreamIn: {
      // The cream that slid out of the side bowl is swapped for the separate object in the mixing
      // bowl, which then moves to its settling place.
      bowl.child(0).setActive(false);
      engine::SceneObject& poured =
          engine::at(MaterialInBowl, i, "MaterialInBowl").checked("MaterialInBowl entry");
      poured.setActive(true);
      if (pour.settleAt)
        engine::tween::moveLocal(poured, *pour.settleAt, kCreamSettleSeconds)
            .onComplete(this, next(PourStep::TiltBack));
      else
        pourStep(i, PourStep::TiltBack);
      return;
    }
    case PourStep::TiltBack:
      linear(engine::tween::rotateLocal(bowl, kUpright, kPourStepSeconds))
          .onComplete(this, next(PourStep::Rest));
      return;
    case PourStep::Rest: {
      engine::Tween rest = engine::tween::moveLocal(bowl, pour.restAt, pour.restSeconds);
      if (pour.restLinear) rest.ease(engine::Ease::Linear);
      rest.onComplete(this, next(PourStep::NextTurn));
      return;
    }
    case PourStep::NextTurn:
      // Changed only once the bowl is at rest, so it keeps its carrying order during the whole
      // pour.
      setOrder(bowl, pour.bowlOrder);
      setOrder(bowl.child(0), pour.creamOrder);
      if (i + 1 < kCreams) {
        // After bowl 0 this shows hint 1 and gives bowl 1 its handle once the hint is fully grown.
        // After bowl 4 there is no next bowl and the beater takes the turn.
        popUpHint(i + 1, [this, i] { addHandle(sideBowl(i + 1)); });
        return;
      }
      Beater->setActive(true);
      addHandle(*Beater);
      setHint(*CircleIndication, true);
      return;
  }
}

// --- After the beating ---

void Sauce2::MixingTwoPasts() {
  // The beater rises before it slides off. The side bowls then leave while the mixing bowl moves
  // aside, and the bottle comes in last, so the spoon becomes usable 2.0 s after the call.
  engine::tween::moveLocalY(*Beater, kBeaterUpY, kClearSeconds).onComplete(this, [this] {
    engine::tween::moveLocalX(*Beater, kOffTableX, kClearSeconds).onComplete(this, [this] {
      for (auto& bowl : SideBowls)
        if (bowl) engine::tween::moveLocalX(*bowl, kOffTableX, kClearSeconds);
      // The separate creams are destroyed before the mixing bowl moves, so none stays behind at
      // the old place.
      for (auto& poured : MaterialInBowl)
        if (poured) engine().world().destroy(poured.get());
      engine::tween::moveLocalX(*Bowl, kBowlAsideX, kClearSeconds).onComplete(this, [this] {
        Spoon->setActive(true);
        engine::tween::moveLocalX(*SauceBottle, kBottleInX, kClearSeconds).onComplete(this, [this] {
          // The handle and spoonRest_ must both be set before showSpoonHint, which refuses to show
          // the circle without a handle and places it at that position.
          addHandle(*Spoon);
          Spoon->requireComponent<engine::AnimationPlayer>().setEnabled(true);
          spoonRest_ = Spoon->transform().position();
          showSpoonHint(true);
        });
      });
    });
  });
}

void Sauce2::PackingBottle() {
  showSpoonHint(false);
  // The play button follows 3.8 s after this call: 1.3 s of delay, four 0.5 s moves in
  // SpoonRemoved and 0.5 s for the banner.
  invoke(kSpoonRemoved, kPackingDelay);
}

void Sauce2::SpoonRemoved() {
  // Removed before the spoon slides away, so a finger still on it cannot hold it back. With the
  // handle gone, a later showSpoonHint(true) also has no effect.
  removeHandle(*Spoon);
  engine::tween::moveLocalX(*Spoon, kSpoonAwayX, kClearSeconds).onComplete(this, [this] {
    SauceCap->setActive(true);
    engine::tween::moveLocalY(*SauceCap, kCapOnY, kClearSeconds).onComplete(this, [this] {
      // Waits until the spoon is off the table and the cap is on, so its disappearance is not seen
      // as a jump.
      Spoon->setActive(false);
      engine::tween::moveLocal(*Bowl, kBowlAway, kClearSeconds).onComplete(this, [this] {
        engine::tween::moveLocal(*SauceBottle, kBottleCentre, kClearSeconds).onComplete(this, [this] {
          playEffect(&SoundManager::WorkingComplete);
          completeChain(engine().settings(), kLevelAfterChain2);  // saved now, not at the next screen
          YouDidit->setActive(true);
          linear(engine::tween::scale(YouDidit->child(0), kBannerScale, kClearSeconds))
              .onComplete(this, [this] { PlayButton->setActive(true); });
        });
      });
    });
  });
}

void Sauce2::PlayButtonFunction() {
  playEffect(&SoundManager::buttonClick);
  invoke(kChangeScene, kHopDelay);
}

void Sauce2::ChangeScene() {
  LoadingMenuScene::HopTo(scenes::kSelection);
  // Passes the same level that SpoonRemoved has already recorded at the end of its chain.
  completeChain(engine().settings(), kLevelAfterChain2);
}

// --- Helpers ---

void Sauce2::popUpHint(int i, std::function<void()> then) {
  engine::SceneObject& popUp = *PopUp;
  // Zeroed before activation; after an earlier hint the pop-up is still at full size and would
  // flash up before growing.
  popUp.transform().setLocalScale({0, 0, 0});
  popUp.setActive(true);
  // Only this child is switched on. Hiding the previous one is left to pourCream, which must have
  // run for the bowl before.
  popUp.child(i).setActive(true);
  engine::Tween grow = engine::tween::scale(popUp, kPopUpShown, kPopUpSeconds);
  if (then) grow.onComplete(this, std::move(then));
}

void Sauce2::setHint(engine::SceneObject& hint, bool on) {
  hint.setActive(on);
  hint.requireComponent<engine::AnimationPlayer>().setEnabled(on);
}

void Sauce2::pointArrow(const char* clip) {
  auto& arrow = ArrowIndication->requireComponent<engine::AnimationPlayer>();
  arrow.selectClip(clip);
  arrow.play();
}

// The beater's circle moves on to the spoon: after the beating nothing else would say what comes next.
void Sauce2::showSpoonHint(bool on) {
  // A request to show is turned into hide when the spoon has no handle, so the circle cannot point
  // at a spoon that is not in play.
  on = on && Spoon->getComponent<Sauce2drag>();
  if (on) CircleIndication->transform().setPosition(spoonRest_);
  setHint(*CircleIndication, on);
}

void Sauce2::setBowlAnimation(bool on) {
  Bowl->requireComponent<engine::AnimationPlayer>().setEnabled(on);
}

void Sauce2::addHandle(engine::SceneObject& thing) {
  // Does not look for an existing handle, so call it once per turn; removeHandle takes away a
  // single one.
  thing.addComponent<Sauce2drag>();
}

void Sauce2::removeHandle(engine::SceneObject& thing) {
  engine::World& world = engine().world();
  if (auto* handle = thing.getComponent<Sauce2drag>()) world.destroy(handle);
  // Without its collider a poured bowl is no longer hit by the pointer, which is what keeps update
  // from wiggling it.
  if (auto* collider = thing.getComponent<engine::BoxCollider>()) world.destroy(collider);
}

void Sauce2::describe(engine::TypeBuilder<Sauce2>& t) {
  t.field("SideBowls", &Sauce2::SideBowls)
      .field("uhOhSound", &Sauce2::uhOhSound)
      .field("glideBackSound", &Sauce2::glideBackSound)
      .field("MaterialInBowl", &Sauce2::MaterialInBowl)
      .field("PopUp", &Sauce2::PopUp)
      .field("Beater", &Sauce2::Beater)
      .field("Bowl", &Sauce2::Bowl)
      .field("MixtureInBowl", &Sauce2::MixtureInBowl)
      .field("SauceBottle", &Sauce2::SauceBottle)
      .field("Spoon", &Sauce2::Spoon)
      .field("PlayButton", &Sauce2::PlayButton)
      .field("SauceCap", &Sauce2::SauceCap)
      .field("CircleIndication", &Sauce2::CircleIndication)
      .field("ArrowIndication", &Sauce2::ArrowIndication)
      .field("YouDidit", &Sauce2::YouDidit)
      .field("BowlIndication", &Sauce2::BowlIndication)
      .field("TimerCounter", &Sauce2::TimerCounter);
  // pourCream takes an index and is not registered; the five named methods are its entry points
  // for callers that go by name.
  t.op("WhiteCream", &Sauce2::WhiteCream)
      .op("BrownCream", &Sauce2::BrownCream)
      .op("PinkCream", &Sauce2::PinkCream)
      .op("BlueCream", &Sauce2::BlueCream)
      .op("YellowCream", &Sauce2::YellowCream)
      .op("MixingTwoPasts", &Sauce2::MixingTwoPasts)
      .op("PackingBottle", &Sauce2::PackingBottle)
      .op(kSpoonRemoved, &Sauce2::SpoonRemoved)
      .op("PlayButtonFunction", &Sauce2::PlayButtonFunction)
      .op(kChangeScene, &Sauce2::ChangeScene);
}

}  // namespace game
