#pragma once
// The vegetable-cutting scene's controller. The whole scene is one chain of tweens and delayed calls: a
// four-picture countdown, an onion that grows in and is chopped by four knife taps, a tomato whose leaf is
// pulled off with a tap before four more knife taps chop it, then the play button that leads on to lettuce
// washing. The player only taps; the knife's collider is on only while a tap is expected, so taps can never
// overlap a running step.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAsset.h"

namespace engine {
class Collider;
}

namespace game {

class CuttingVeg : public engine::Component {
 public:
  static constexpr int kTapsPerVegetable = 4;  // for five slices: the last tap cuts two

  engine::Ref<engine::SceneObject> CountDownTimer;   // shows the countdown pictures (Image or SpriteRenderer)
  engine::Ref<engine::SceneObject> Onion;            // the whole onion, hidden and at scale 0 at first
  engine::Ref<engine::SceneObject> Knife;            // hidden at first; its box collider takes the taps
  engine::Ref<engine::SceneObject> Tomato;           // child 0 is its leaf; its collider takes the leaf tap
  engine::Ref<engine::SceneObject> CutOnionParent;   // parent of the chopped onion pieces
  engine::Ref<engine::SceneObject> CutTomatoParent;  // parent of the chopped tomato pieces
  engine::Ref<engine::SceneObject> PlayButton;       // shown at the end
  engine::Ref<engine::SceneObject> Medal;            // optional: the medal that pops up with the play button
  /// Optional: the finished vegetables on a plate, popped in on the board with the play button, so the end
  /// shows what was made rather than an empty board.
  engine::Ref<engine::SceneObject> showcase;
  engine::Ref<engine::SceneObject> Indication;  // tap hint next to the knife, with an animation player
  engine::Ref<engine::SceneObject> TomatoLeaveIndication;   // tap hint on the leaf, with an animation player
  std::vector<engine::SpriteRef> CountDownSprites;          // at least four
  std::vector<engine::Ref<engine::SceneObject>> onionList;  // whole slices in cutting order; five
  std::vector<engine::Ref<engine::SceneObject>> CutOnionList;  // chopped pieces, same order; five
  std::vector<engine::Ref<engine::SceneObject>> TomatoList;
  std::vector<engine::Ref<engine::SceneObject>> CutTomatoList;
  int KnifeButtoncounter = 1;                     // the next knife tap within the current vegetable, 1 to 4
  bool TomatoPart = false;                        // the tomato is being cut
  bool OnionPart = false;                         // the onion is being cut
  engine::Ref<engine::ParticleEffect> Particle1;  // played at the end

  // Scene start.
  void start() override;
  /// The first step, once the rate prompt (if the start opened it) is closed.
  void beginCountDown();

  // Pointer handlers (bound in the scene to taps on the knife's and the tomato's colliders).
  void knifeClick();
  void TomatoLeaveRemoved();
  // The play button's handler.
  void playButtonFunction();

  // Named operations reached by delayed calls.
  void RemoveCountDown1();
  void RemoveCountDown2();
  void RemoveCountDown3();
  void EnableCuttingObject();
  void TomatoCuttingItemEnable();
  void ChangeScene();

  static void describe(engine::TypeBuilder<CuttingVeg>& t);

 private:
  enum class Vegetable { Onion, Tomato };

  void showCountDownPicture(int index);
  void nextCountDownPicture(int index, const char* nextOperation);
  void onionGrown();
  void knifeArrived();

  void cutStep(Vegetable v);
  void afterCut(Vegetable v, int tap);
  void onionCut();
  void tomatoCut();
  void knifeGone();

  std::vector<engine::Ref<engine::SceneObject>>& slicesOf(Vegetable v);
  std::vector<engine::Ref<engine::SceneObject>>& piecesOf(Vegetable v);
  engine::Collider& knifeCollider() const;
  engine::Collider& tomatoCollider() const;
  void showIndicationAt(float worldX);
  void hideIndication();
};

}  // namespace game
