#pragma once
// The burger-cutting scene's controller: slides the knife in, floats the first burger up, launches the
// rest from below the screen once the first one is cut, counts the good cuts and, at ten, slides the
// knife out and shows the play button that leads on to vegetable cutting.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Text.h"

namespace game {

class BurgerCutting : public engine::Component {
 public:
  static constexpr int kGoalCount = 10;
  static constexpr int kFinishedCount = 101;  // parked here once the game is over

  engine::Ref<engine::SceneObject> Knife;  // "knife": box collider and animation player
  engine::Ref<engine::SceneObject>
      Blade;  // the knife's cutting edge, a trigger carrying BurgerCuttingCollider
  engine::PrefabRef CutBurgerTemplate;
  engine::PrefabRef CutBurnBurgerTemplate;
  engine::Ref<engine::SceneObject> PlayButton;
  engine::Ref<engine::SceneObject> Medal;    // optional: the medal that pops up with the play button
  engine::Ref<engine::SceneObject> Pointer;  // pointing-hand hint with an animation player
  std::vector<engine::Ref<engine::SceneObject>> Spawners;  // below the screen; at least three
  std::vector<engine::PrefabRef> BurgerTemplates;          // entry 0 is a good burger
  engine::Ref<engine::ParticleEffect> Particle1;
  int SpawnerCounter = 0;
  int TemplateCounter = 0;
  int startForce = 13;  // newton-seconds of the upward launch impulse

 private:
  engine::Ref<engine::SceneObject> obj;  // the burger created last

 public:
  int BurgerCutCounter = 1;  // shown on screen
  engine::Ref<engine::Text> BurgerCutText;
  bool TagCheckPending = false;  // obj may still need its tag set
  bool OneTimeFunction = false;  // the launching has begun

  // Scene start.
  void start() override;
  /// The first step, once the rate prompt (if the start opened it) is closed.
  void beginCutting();
  // Every frame.
  void update() override;

  // Named operations.
  /// Launches one burger from a random spawner and calls itself again after 2 s.
  void SpawnBurgers();
  /// The play button's handler.
  void playButtonFunction();
  /// Hands over to vegetable cutting (0.3 s after the play button).
  void ChangeScene();

  /// Shows the counter in the on-screen label.
  void ShowCounter();
  [[nodiscard]] engine::SceneObject* lastBurger() const { return obj.get(); }

  static void describe(engine::TypeBuilder<BurgerCutting>& t);

 private:
  void knifeArrived();
  void firstBurgerArrived();
  void runEndSequence();
  void knifeLeft();

  bool endStarted_ = false;
};

}  // namespace game
