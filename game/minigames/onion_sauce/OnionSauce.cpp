/*
 * Drives the onion-sauce scene as a chain of tween completions and delayed calls, where each link
 * ends by switching on the control the player needs next. The drag handles call in through
 * ButterBowlListeners, OnionBowlListeners and finishFrying, and the buttons through the three
 * button functions. The bowl and stove steps take away the handle or collider that started them,
 * so a step does not start twice. Apart from TimerCounter, which the spoon's handle advances, no
 * variable records the current step: progress lives in which handles and colliders exist.
 */
#include "game/minigames/onion_sauce/OnionSauce.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTweens.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/minigames/drag_handle/AfterRatePrompt.h"
#include "game/minigames/onion_sauce/OnionSauceDrag.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/RatePrompt.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

constexpr const char* kButterArrowClip = "ButterBowlAnim";
constexpr const char* kGreenArrowClip = "GreenButonAnim";
constexpr const char* kOnionArrowClip = "OnionBowlAnim";
constexpr const char* kRedArrowClip = "RedButtonAnim";
// The delayed methods are found by name. The same constants go to invoke and to the op table in
// describe, so both sides must stay on them.
constexpr const char* kEnablePanButterlayer = "EnablePanButterlayer";
constexpr const char* kEnablePanOnionLayer = "EnablePanOnionLayer";
constexpr const char* kMetingCheese = "MetingCheese";
constexpr const char* kChangeScene = "ChangeScene";

// Where the arrow stands at each step (world units).
constexpr engine::Vec3 kArrowAtButterBowl{-4.89f, -0.85f, 0};
constexpr engine::Vec3 kArrowAtGreenButton{1.47f, -3.03f, 0};
constexpr engine::Vec3 kArrowAtOnionBowl{4.92f, 0.27f, 0};
constexpr engine::Vec3 kArrowAtRedButton{2.38f, -3.03f, 0};

// The bowls pour from above the pan, tilted towards its middle, and are set down aside afterwards.
constexpr engine::Vec3 kButterPourAt{-1.34f, 2.78f, 0};
constexpr engine::Vec3 kOnionPourAt{1.91f, 2.78f, 0};
constexpr engine::Vec3 kButterTilt{0, 0, -40};
constexpr engine::Vec3 kOnionTilt{0, 0, 40};
constexpr engine::Vec3 kButterBowlAside{-4.89f, -2.34f, 0};
constexpr engine::Vec3 kOnionBowlAside{4.87f, -1.21f, 0};
constexpr float kButterLayerRestY = 1.49f;
constexpr engine::Vec3 kGrown{1, 1, 0};
// Serves both as zero scale for emptying the cups and as zero rotation for setting the bowls
// upright.
constexpr engine::Vec3 kGone{0, 0, 0};

constexpr float kTiltSeconds = 0.5f;
constexpr float kCupEmptySeconds = 0.3f;
constexpr float kPourDelay = 0.4f;
constexpr float kStepSeconds = 0.5f;
constexpr float kMeltDelay = 2.0f;
// Local coordinates, used with moveLocalY and moveLocalX, unlike the arrow and pour positions,
// which are world units.
constexpr float kSpoonLiftY = 3.64f, kSpoonAwayX = 15.67f;
constexpr float kHopDelay = 0.3f;

engine::Tween linear(engine::Tween t) {
  t.ease(engine::Ease::Linear);
  return t;
}

// Starts one tween per direct child and leaves the parent's own scale alone, so the cup object
// itself keeps its size while its contents vanish.
void scaleChildren(engine::SceneObject& parent, engine::Vec3 to, float seconds) {
  for (engine::SceneObject* child : parent.children()) linear(engine::tween::scale(*child, to, seconds));
}

}  // namespace

bool OnionSauce::inPanRegion(engine::Vec3 w) {
  return w.x > kPanMinX && w.x < kPanMaxX && w.y > kPanMinY && w.y < kPanMaxY;
}

// --- Scene start ---

void OnionSauce::start() {
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->HideBanner();
  // The spoon's handle is created later with its own Timer at 0, so the count and the timer start
  // out equal.
  TimerCounter = 0;
  afterRatePrompt(*this, &OnionSauce::beginCooking);
}

void OnionSauce::beginCooking() {
  showArrow(kArrowAtButterBowl, kButterArrowClip);
  ButterBowl->addComponent<OnionSauceDrag>();
}

// --- Bound in the scene ---

void OnionSauce::GreenButtonFunction() {
  playEffect(&SoundManager::buttonClick);
  ArrowIndication->setActive(false);
  // With the collider off, a second press cannot queue MetingCheese again.
  GreenButton->requireComponent<engine::Collider>().setEnabled(false);
  CookingBubbles->setActive(true);
  CookingBubbles->requireComponent<engine::AnimationPlayer>().setEnabled(true);
  SmokeParticle->setActive(true);
  if (SoundManager* s = SoundManager::instance(context()).get()) s->FrySoundStart(s->FrySound);
  // The onion bowl becomes draggable 2.5 s after the press: this 2.0 s wait plus the 0.5 s
  // cross-fade in MetingCheese.
  invoke(kMetingCheese, kMeltDelay);
}

void OnionSauce::RedButtonFunction() {
  if (SoundManager* s = SoundManager::instance(context()).get()) s->FrySoundStop();
  playEffect(&SoundManager::buttonClick);
  ArrowIndication->setActive(false);
  RedButton->requireComponent<engine::Collider>().setEnabled(false);
  CookingBubbles->setActive(false);
  CookingBubbles->requireComponent<engine::AnimationPlayer>().setEnabled(false);
  SmokeParticle->setActive(false);
  // Nested so that the spoon goes straight up first and sideways second. The play button appears
  // 1.0 s after the press, once both 0.5 s moves are done.
  engine::tween::moveLocalY(*Spoon, kSpoonLiftY, kStepSeconds).onComplete(this, [this] {
    engine::tween::moveLocalX(*Spoon, kSpoonAwayX, kStepSeconds).onComplete(this, [this] {
      Playbutton->setActive(true);
      // Medal is tested because a scene may leave it unset. The other object references are used
      // without a test and must be filled in.
      if (engine::SceneObject* medal = Medal.get()) medal->setActive(true);
      Particle1->play();
      playEffect(&SoundManager::WorkingComplete);
    });
  });
}

void OnionSauce::PlaybuttonFunction() {
  playEffect(&SoundManager::buttonClick);
  invoke(kChangeScene, kHopDelay);
}

// --- Called by the drag handles ---

void OnionSauce::ButterBowlListeners() {
  engine::SceneObject& bowl = *ButterBowl;
  // The handle has to go before the bowl is moved: the pour position (-1.34, 2.78) lies inside
  // inPanRegion, so a handle still dragging would match again, restart the pour and pull against
  // the tweens.
  removeHandle(bowl);
  bowl.child(0).setActive(false);
  bowl.transform().setPosition(kButterPourAt);
  linear(engine::tween::rotateLocal(bowl, kButterTilt, kTiltSeconds)).onComplete(this, [this] {
    scaleChildren(*ButterCup, kGone, kCupEmptySeconds);
    invoke(kEnablePanButterlayer, kPourDelay);
  });
}

void OnionSauce::OnionBowlListeners() {
  // Mirrors the butter pour from the other side, tilting by +40 instead of -40 degrees. Child 0
  // stays hidden until EnablePanOnionLayer has set the bowl down again.
  engine::SceneObject& bowl = *OnionBowl;
  removeHandle(bowl);
  ArrowIndication->setActive(false);
  bowl.child(0).setActive(false);
  bowl.transform().setPosition(kOnionPourAt);
  linear(engine::tween::rotateLocal(bowl, kOnionTilt, kTiltSeconds)).onComplete(this, [this] {
    scaleChildren(*OnionCup, kGone, kCupEmptySeconds);
    invoke(kEnablePanOnionLayer, kPourDelay);
  });
}

void OnionSauce::finishFrying() {
  // Reached from the handle's fry on the first moving step after the count has hit 10. The frying
  // sound takes over from the mixing loop because the stove is still on; RedButtonFunction stops
  // it.
  setSauceAnimator(false);
  removeHandle(*Spoon);
  RedButton->requireComponent<engine::Collider>().setEnabled(true);
  showArrow(kArrowAtRedButton, kRedArrowClip);
  setSauceSprite(FriedLayer2);
  if (SoundManager* s = SoundManager::instance(context()).get()) {
    s->MixingSoundStop();
    s->FrySoundStart(s->FrySound);
  }
  setCircle(false);
}

// --- Delayed calls ---

void OnionSauce::EnablePanButterlayer() {
  engine::SceneObject& layer = *BowlButterLayer;
  // The last piece is recognised by name, so the layer needs at least one child, and no other
  // piece may share that name or the bowl's return would start more than once.
  const std::string lastName = layer.child(layer.childCount() - 1).name();
  // A copy: the loop starts tweens whose callbacks may change the tree.
  std::vector<engine::SceneObject*> pieces = layer.children();
  for (engine::SceneObject* piece : pieces) {
    linear(engine::tween::scale(*piece, kGrown, kStepSeconds));
    // With pieces a, b and c, all three get a growth tween, but the code below runs for c alone.
    if (piece->name() != lastName) continue;
    layer.setActive(true);
    // The bowl swings upright while the pieces grow and then moves aside, so the green button
    // becomes pressable 1.0 s after this method starts.
    linear(engine::tween::rotateLocal(*ButterBowl, kGone, kStepSeconds)).onComplete(this, [this] {
      linear(engine::tween::move(*ButterBowl, kButterBowlAside, kStepSeconds)).onComplete(this, [this] {
        ArrowIndication->setActive(true);
        ButterBowl->child(0).setActive(true);
        linear(engine::tween::moveLocalY(*BowlButterLayer, kButterLayerRestY, kStepSeconds));
        GreenButton->requireComponent<engine::Collider>().setEnabled(true);
        showArrow(kArrowAtGreenButton, kGreenArrowClip);
      });
    });
  }
}

void OnionSauce::MetingCheese() {
  // The pieces fade from 1 to 0 over the same 0.5 s in which the sauce below fades from 0 to 1, so
  // the two cross-fade. The explicit start values make the result independent of the alpha set
  // before.
  for (engine::SceneObject* piece : BowlButterLayer->children())
    linear(engine::fadeTo(piece->requireComponent<engine::SpriteRenderer>(), 0, kStepSeconds).from(1.0f));
  MeltingButterLayer->setActive(true);
  auto& sauce = MeltingButterLayer->requireComponent<engine::SpriteRenderer>();
  linear(engine::fadeTo(sauce, 1, kStepSeconds).from(0.0f)).onComplete(this, [this] {
    // Added on completion, so the onion cannot be dropped in before the sauce is fully visible.
    OnionBowl->addComponent<OnionSauceDrag>();
    showArrow(kArrowAtOnionBowl, kOnionArrowClip);
  });
}

void OnionSauce::EnablePanOnionLayer() {
  // Three 0.5 s tweens in a row: the onion grows, the bowl swings upright, the bowl moves aside.
  // The spoon therefore appears 1.5 s after the call, with the bowl out of its way.
  linear(engine::tween::scale(*BowlOnionLayer, kGrown, kStepSeconds)).onComplete(this, [this] {
    linear(engine::tween::rotateLocal(*OnionBowl, kGone, kStepSeconds)).onComplete(this, [this] {
      linear(engine::tween::move(*OnionBowl, kOnionBowlAside, kStepSeconds)).onComplete(this, [this] {
        Spoon->setActive(true);
        OnionBowl->child(0).setActive(true);
        Spoon->addComponent<OnionSauceDrag>();
        setCircle(true);
      });
    });
  });
}

void OnionSauce::ChangeScene() {
  LoadingMenuScene::HopTo(scenes::kSauceMixing);
}

// --- Helpers ---

void OnionSauce::showArrow(engine::Vec3 world, const char* clip) {
  engine::SceneObject& arrow = *ArrowIndication;
  arrow.transform().setPosition(world);
  arrow.setActive(true);
  arrow.requireComponent<engine::AnimationPlayer>().play(clip);
}

void OnionSauce::setCircle(bool on) {
  Circleindication->setActive(on);
  Circleindication->requireComponent<engine::AnimationPlayer>().setEnabled(on);
}

// Called by the spoon's handle at frying steps 8 and 9, and once more by finishFrying, which
// settles on the step 9 picture.
void OnionSauce::setSauceSprite(const engine::SpriteRef& sprite) {
  MeltingButterLayer->requireComponent<engine::SpriteRenderer>().sprite = sprite;
}

void OnionSauce::setSauceAnimator(bool on) {
  MeltingButterLayer->requireComponent<engine::AnimationPlayer>().setEnabled(on);
}

// Each part is looked up first, so calling this on an item that has already lost one or both does
// nothing more. The stove buttons have no box collider and are switched off through their collider
// instead.
void OnionSauce::removeHandle(engine::SceneObject& item) {
  engine::World& world = engine().world();
  if (auto* handle = item.getComponent<OnionSauceDrag>()) world.destroy(handle);
  if (auto* collider = item.getComponent<engine::BoxCollider>()) world.destroy(collider);
}

void OnionSauce::describe(engine::TypeBuilder<OnionSauce>& t) {
  t.field("ButterBowl", &OnionSauce::ButterBowl)
      .field("OnionBowl", &OnionSauce::OnionBowl)
      .field("BowlButterLayer", &OnionSauce::BowlButterLayer)
      .field("MeltingButterLayer", &OnionSauce::MeltingButterLayer)
      .field("BowlOnionLayer", &OnionSauce::BowlOnionLayer)
      .field("Spoon", &OnionSauce::Spoon)
      .field("CookingBubbles", &OnionSauce::CookingBubbles)
      .field("GreenButton", &OnionSauce::GreenButton)
      .field("RedButton", &OnionSauce::RedButton)
      .field("SmokeParticle", &OnionSauce::SmokeParticle)
      .field("Circleindication", &OnionSauce::Circleindication)
      .field("ArrowIndication", &OnionSauce::ArrowIndication)
      .field("Playbutton", &OnionSauce::Playbutton)
      .field("Medal", &OnionSauce::Medal)
      .field("ButterCup", &OnionSauce::ButterCup)
      .field("OnionCup", &OnionSauce::OnionCup)
      .field("FrypanIndication", &OnionSauce::FrypanIndication)
      .field("Particle1", &OnionSauce::Particle1)
      .field("FriedLayer1", &OnionSauce::FriedLayer1)
      .field("FriedLayer2", &OnionSauce::FriedLayer2)
      .field("TimerCounter", &OnionSauce::TimerCounter)
      .field("glideBackSound", &OnionSauce::glideBackSound);
  // The string is the registered name, and some differ from the method's spelling
  // ("GreenButtonFuncton", "ButterBowlListners"). Keep the strings when renaming a method, or
  // bindings by the old name no longer match. beginCooking and finishFrying are called directly
  // and need no entry.
  t.op("GreenButtonFuncton", &OnionSauce::GreenButtonFunction)
      .op("RedButtonFunction", &OnionSauce::RedButtonFunction)
      .op("PlaybuttonFunction", &OnionSauce::PlaybuttonFunction)
      .op("ButterBowlListners", &OnionSauce::ButterBowlListeners)
      .op("OnionBowlListners", &OnionSauce::OnionBowlListeners)
      .op(kEnablePanButterlayer, &OnionSauce::EnablePanButterlayer)
      .op(kEnablePanOnionLayer, &OnionSauce::EnablePanOnionLayer)
      .op(kMetingCheese, &OnionSauce::MetingCheese)
      .op(kChangeScene, &OnionSauce::ChangeScene);
}

}  // namespace game
