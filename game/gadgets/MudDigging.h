#pragma once
// The garden's mud patch. Its three placing areas take the tools one step at a time (dig, sow, cover);
// once the hole is covered, watering makes the flower grow. The patch's object is tagged "MudArea" and its
// trigger is what the watering can's spout meets.
//
// Children by index are the patch's pictures: 1 the covered mound, 2 the untouched top (gone at the first
// shovelful), 3 the heap of dug soil (shown while the hole is open).
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAsset.h"

namespace game {

class MudDigging : public engine::Component {
 public:
  static constexpr const char* kMudAreaTag = "MudArea";
  static constexpr float kGrowthPerSecond = 0.1f;

  bool isDug = false;
  bool isSeeded = false;
  bool isReady = false;
  engine::Ref<engine::BoxCollider> DigArea;       // takes the shovel for the first dig
  engine::Ref<engine::BoxCollider> SeedArea;      // takes a seed bag, after the dig
  engine::Ref<engine::BoxCollider> AfterDigArea;  // takes the shovel again to cover the seeds
  engine::Ref<engine::SceneObject> Flower;        // grows by its local scale up to 1
  std::vector<engine::SpriteRef> FlowerImage;     // one picture per kind of seed bag
  // Scale gained per second of watering. A garden for the youngest sets it so that one full can grows
  // a flower from its sprout.
  float growthPerSecond = kGrowthPerSecond;
  // The moment the flower is fully grown is celebrated once (both optional).
  engine::Ref<engine::ParticleEffect> BloomParticles;
  engine::AudioClipRef BloomSound;
  // A celebration (an inactive object that bursts each time it is shown), shown at the bloom; optional.
  engine::Ref<engine::SceneObject> BloomCelebration;

  /// Shows the drop ring drawn on each area only while that area takes its tool: the child sees where
  /// the next tool goes.
  void update() override;

  /// One growth step; called every physics step while the can waters the patch.
  void FlowerGrowing();

  static void describe(engine::TypeBuilder<MudDigging>& t);

 private:
  bool bloomed_ = false;
};

}  // namespace game
