/*
 * Runs the scene as a chain of callbacks followed by a repeating timer. start leads through
 * beginCutting and knifeArrived to firstBurgerArrived, the last two each waiting for a tween to
 * end; the blade's first good cut then calls SpawnBurgers, which reschedules itself. The blade's
 * code raises BurgerCutCounter, and update watches it and starts the end sequence once. obj and
 * TagCheckPending link a launch to update, which gives the new burger the tag by which the blade
 * recognises it.
 */
#include "game/minigames/burger_cutting/BurgerCutting.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/minigames/burger_cutting/BurgerCuttingDrag.h"
#include "game/minigames/drag_handle/AfterRatePrompt.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/RatePrompt.h"
#include "game/shell/LoadingMenuScene.h"
#include "game/shell/SceneNames.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// The blade's code tells burgers apart by these tags and has its own copies of the strings, so
// both must change together. The names must match those of the instantiated templates, suffix
// included, or update sets no tag.
constexpr const char* kNormalBurgerTag = "NormalBurger";
constexpr const char* kBurnBurgerTag = "BurnBurger";
constexpr const char* kNormalBurgerName = "NormalBurger(Clone)";
constexpr const char* kBurnBurgerName = "BurnBurger(Clone)";
constexpr const char* kSpawnBurgers = "SpawnBurgers";
constexpr const char* kChangeScene = "ChangeScene";

constexpr engine::Vec3 kKnifeRest{3.72f, -2.63f, 0};
constexpr engine::Vec3 kKnifeGone{14.08f, -0.04f, 0};
constexpr engine::Vec3 kFirstBurgerSpot{-0.69f, 1.485369f, 0};
constexpr float kKnifeSlideSeconds = 0.8f;
constexpr float kFirstBurgerSeconds = 1;
constexpr float kLaunchEverySeconds = 2;
constexpr float kSideImpulseShare = 0.2f;  // of startForce, for the outer spawners
constexpr float kChangeSceneDelay = 0.3f;
constexpr int kFirstBurgerSpawner = 1;
constexpr int kLeftSpawner = 0;   // its burgers drift right
constexpr int kRightSpawner = 2;  // its burgers drift left

}  // namespace

// --- Scene start ---

void BurgerCutting::start() {
  if (MobAdsNetwork::instance(context())) MobAdsNetwork::instance(context())->HideBanner();
  OneTimeFunction = false;
  ShowCounter();
  afterRatePrompt(*this, &BurgerCutting::beginCutting);
}

void BurgerCutting::beginCutting() {
  engine::tween::moveLocal(*Knife, kKnifeRest, kKnifeSlideSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this] { knifeArrived(); });
}

void BurgerCutting::knifeArrived() {
  engine::SceneObject& knife = *Knife;
  knife.requireComponent<engine::AnimationPlayer>().setEnabled(true);
  // The drag handle is added only now, so the knife cannot be dragged by it while it slides in.
  knife.addComponent<BurgerCuttingDrag>();
  knife.requireComponent<engine::BoxCollider>().isTrigger = true;

  // The first burger only floats up to wait for the knife: no rigid body, so it does not fall.
  engine::SceneObject& spawner = *engine::at(Spawners, kFirstBurgerSpawner, "Spawners");
  const engine::PrefabRef& first = engine::at(BurgerTemplates, 0, "BurgerTemplates");
  if (!first) engine::missing("BurgerTemplates entry 0 is empty");
  engine::SceneObject* burger = engine().world().instantiate(*first, spawner.transform().position());
  burger->addComponent<engine::BoxCollider>()->isTrigger = true;
  // Tagged at once, because update sets tags only while TagCheckPending is on, and it is
  // SpawnBurgers that turns it on, not this step.
  burger->setTag(kNormalBurgerTag);
  obj = burger;
  engine::tween::move(*burger, kFirstBurgerSpot, kFirstBurgerSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this] { firstBurgerArrived(); });
}

void BurgerCutting::firstBurgerArrived() {
  engine::SceneObject& pointer = *Pointer;
  pointer.setActive(true);
  pointer.requireComponent<engine::AnimationPlayer>().setEnabled(true);
  // The hand stays on duty until the tenth cut: its HintFor shows the move (pick up the knife, stroke it
  // through the burger) once nothing covers the screen, and again whenever the child stops for a while.
}

// --- Every frame ---

void BurgerCutting::update() {
  // The flag stays on until a good cut clears it, so the same tag may be set on many frames, which
  // changes nothing. obj may be empty by then, hence the test.
  if (TagCheckPending)
    if (engine::SceneObject* burger = obj.get()) {
      if (burger->name() == kBurnBurgerName)
        burger->setTag(kBurnBurgerTag);
      else if (burger->name() == kNormalBurgerName)
        burger->setTag(kNormalBurgerTag);
    }
  // At least, not exactly: two burgers cut in one physics step would otherwise jump past the goal and
  // the game would never end.
  if (!endStarted_ && BurgerCutCounter >= kGoalCount) runEndSequence();
}

void BurgerCutting::runEndSequence() {
  // Set first because the counter stays at or above the goal from now on: without it the next
  // frame would start another slide, and a later one would reach for a knife that knifeLeft has
  // destroyed.
  endStarted_ = true;
  cancelInvoke(kSpawnBurgers);
  engine::SceneObject& knife = *Knife;
  if (auto* drag = knife.getComponent<BurgerCuttingDrag>()) engine().world().destroy(drag);
  if (auto* box = knife.getComponent<engine::BoxCollider>()) engine().world().destroy(box);
  // The goal is reached by a cut, when the knife is normally still held, so the blade is hidden
  // here without waiting for a release.
  Blade->setActive(false);
  Pointer->setActive(false);
  engine::tween::moveLocal(knife, kKnifeGone, kKnifeSlideSeconds)
      .ease(engine::Ease::Linear)
      .onComplete(this, [this] { knifeLeft(); });
}

void BurgerCutting::knifeLeft() {
  Particle1->play();
  playEffect(&SoundManager::WorkingComplete);
  engine().world().destroy(Knife.get());
  // The label is not refreshed here, so it keeps showing the last count rather than 101.
  BurgerCutCounter = kFinishedCount;
  PlayButton->setActive(true);
  if (engine::SceneObject* medal = Medal.get()) medal->setActive(true);
}

// --- Named operations ---

void BurgerCutting::SpawnBurgers() {
  auto& random = engine().random();
  SpawnerCounter = random.range(0, static_cast<int>(Spawners.size()));
  TemplateCounter = random.range(0, static_cast<int>(BurgerTemplates.size()));
  engine::SceneObject& spawner = *engine::at(Spawners, SpawnerCounter, "Spawners");
  const engine::PrefabRef& chosen = engine::at(BurgerTemplates, TemplateCounter, "BurgerTemplates");
  if (!chosen) engine::missing("BurgerTemplates entry " + std::to_string(TemplateCounter) + " is empty");

  engine::SceneObject* burger = engine().world().instantiate(*chosen, spawner.transform().position());
  auto* box = burger->addComponent<engine::BoxCollider>();
  auto* body = burger->addComponent<engine::Rigidbody>();
  box->isTrigger = true;
  obj = burger;

  engine::Vec3 at = burger->transform().position();
  float side = kSideImpulseShare * static_cast<float>(startForce);
  // The burger still sits exactly where it was created, so comparing positions tells which spawner
  // it came from. With startForce at 13 the side impulse is 0.2 * 13 = 2.6: to the right from
  // spawner 0, to the left from spawner 2, and none from a spawner placed elsewhere.
  if (at == engine::at(Spawners, kLeftSpawner, "Spawners")->transform().position())
    body->addImpulse({side, 0});
  else if (at == engine::at(Spawners, kRightSpawner, "Spawners")->transform().position())
    body->addImpulse({-side, 0});
  // Up is this controller's own up direction, so turning its object turns the launch as well.
  body->addImpulse(transform().up() * static_cast<float>(startForce));

  TagCheckPending = true;
  // Each launch books the next one, and this goes on until runEndSequence cancels it by the same
  // name.
  invoke(kSpawnBurgers, kLaunchEverySeconds);
}

void BurgerCutting::playButtonFunction() {
  playEffect(&SoundManager::buttonClick);
  invoke(kChangeScene, kChangeSceneDelay);
}

void BurgerCutting::ChangeScene() {
  LoadingMenuScene::HopTo(scenes::kVegCutting);
}

// Has to be called after each change that should be seen, as the label does not follow the counter
// by itself. The counter starts at 1 unless the scene data sets another value, so nine good cuts
// bring it to the goal of 10.
void BurgerCutting::ShowCounter() {
  BurgerCutText->text = std::to_string(BurgerCutCounter);
}

void BurgerCutting::describe(engine::TypeBuilder<BurgerCutting>& t) {
  t.field("Knife", &BurgerCutting::Knife)
      .field("Blade", &BurgerCutting::Blade)
      .field("CutBurgerTemplate", &BurgerCutting::CutBurgerTemplate)
      .field("CutBurnBurgerTemplate", &BurgerCutting::CutBurnBurgerTemplate)
      .field("PlayButton", &BurgerCutting::PlayButton)
      .field("Medal", &BurgerCutting::Medal)
      .field("Pointer", &BurgerCutting::Pointer)
      .field("Spawners", &BurgerCutting::Spawners)
      .field("BurgerTemplates", &BurgerCutting::BurgerTemplates)
      .field("Particle1", &BurgerCutting::Particle1)
      .field("SpawnerCounter", &BurgerCutting::SpawnerCounter)
      .field("TemplateCounter", &BurgerCutting::TemplateCounter)
      .field("startForce", &BurgerCutting::startForce)
      .field("obj", &BurgerCutting::obj)
      .field("BurgerCutCounter", &BurgerCutting::BurgerCutCounter)
      .field("BurgerCutText", &BurgerCutting::BurgerCutText)
      .field("TagCheckPending", &BurgerCutting::TagCheckPending)
      .field("OneTimeFunction", &BurgerCutting::OneTimeFunction);
  // The names given to invoke and cancelInvoke must be spelled as they are here.
  t.op("SpawnBurgers", &BurgerCutting::SpawnBurgers)
      .op("playButtonFunction", &BurgerCutting::playButtonFunction)
      .op("ChangeScene", &BurgerCutting::ChangeScene);
}

}  // namespace game
