#pragma once
// The onion-sauce scene, first of chain 2: the butter bowl goes onto the pan, the green button lights
// the stove, the melted butter takes the onion, the spoon stirs until the onions are fried, the red
// button puts the stove out and the play button leads on to the sauce mixing. An arrow (or, for the
// stirring, a circle) shows the next action at every step.
//
// The bowls and the spoon are moved by OnionSauceDrag handles, each added only when its step comes and
// removed, with the item's box collider, when the step is done.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAsset.h"

namespace game {

class OnionSauce : public engine::Component {
 public:
  // The pan region a carried bowl must reach (world units, open bounds); the bowl pours at once. It takes
  // in the pan's own picture (down to its bottom rim), not only the air above it: a child puts the bowl
  // on the pan.
  static constexpr float kPanMinX = -2.44f, kPanMaxX = 2.64f, kPanMinY = -1.8f, kPanMaxY = 2.99f;
  static constexpr int kFriedSteps = 10;

  engine::Ref<engine::SceneObject> ButterBowl;       // "ButterBowl": child 0 rests, 1 the butter, 2 the front
  engine::Ref<engine::SceneObject> OnionBowl;        // "OnionBowl": child 0 rests, 1 the front, 2 the onion
  engine::Ref<engine::SceneObject> BowlButterLayer;  // butter pieces in the pan; its children grow in
  engine::Ref<engine::SceneObject> MeltingButterLayer;  // the sauce: a sprite and the animator state "Gravy"
  engine::Ref<engine::SceneObject> BowlOnionLayer;      // raw onion in the pan
  engine::Ref<engine::SceneObject> Spoon;               // "Spoon", shown once the onion is in
  engine::Ref<engine::SceneObject> CookingBubbles;      // with an animation player
  engine::Ref<engine::SceneObject> GreenButton;         // stove on; capsule collider
  engine::Ref<engine::SceneObject> RedButton;           // stove off; capsule collider
  engine::Ref<engine::SceneObject> SmokeParticle;
  engine::Ref<engine::SceneObject> Circleindication;  // over the pan while stirring is expected
  engine::Ref<engine::SceneObject> ArrowIndication;   // clips per step, see the .cpp
  engine::Ref<engine::SceneObject> Playbutton;
  engine::Ref<engine::SceneObject> Medal;             // optional: the medal that pops up with the play button
  engine::Ref<engine::SceneObject> ButterCup;         // the butter inside the bowl; its children shrink
  engine::Ref<engine::SceneObject> OnionCup;          // the onion inside the bowl; its children shrink
  engine::Ref<engine::SceneObject> FrypanIndication;  // where to hold a carried bowl
  engine::Ref<engine::ParticleEffect> Particle1;      // success sparkle
  engine::SpriteRef FriedLayer1, FriedLayer2;         // the sauce at frying steps 8 and 9 (and the end)
  int TimerCounter = 0;                               // whole frying steps done, 0 to 10
  engine::AudioClipRef glideBackSound;                // a bowl let go beside the pan slides home to this

  [[nodiscard]] static bool inPanRegion(engine::Vec3 world);

  // Scene start.
  void start() override;
  /// The first step, once the rate prompt (if the start opened it) is closed.
  void beginCooking();

  // Bound in the scene.
  void GreenButtonFunction();
  void RedButtonFunction();
  void PlaybuttonFunction();

  // Called by the drag handles.
  void ButterBowlListeners();
  void OnionBowlListeners();
  /// The onions are done: the spoon stays, the red button takes over.
  void finishFrying();

  // Delayed calls.
  void EnablePanButterlayer();
  void EnablePanOnionLayer();
  void MetingCheese();
  void ChangeScene();

  /// Puts the arrow at `world`, shows it and plays `clip`.
  void showArrow(engine::Vec3 world, const char* clip);
  /// Shows or hides the stirring circle together with its animation.
  void setCircle(bool on);
  void setSauceSprite(const engine::SpriteRef& sprite);
  /// Enables or disables the sauce's animator.
  void setSauceAnimator(bool on);
  /// Takes an item out of play: its drag handle and its box collider go.
  void removeHandle(engine::SceneObject& item);

  static void describe(engine::TypeBuilder<OnionSauce>& t);
};

}  // namespace game
