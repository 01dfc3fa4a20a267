#pragma once
// A garden thing that answers a tap and does nothing else: the sun smiles, a bush rustles, the music mat
// chimes. Each tap plays its sound, swells it and springs it back (a bush shakes from side to side as
// well), and may show another picture for a moment or puff some particles. It bids for presses on its
// own box as high as it is drawn there, so an item lying in front of it is lifted instead, and a larger
// trigger reaching over it (the mud patch's, which the can's spout meets) does not swallow the tap. It
// leaves the room free to pan: a swipe that begins on a bush rustles it and moves the garden along.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class GardenTapToy : public engine::Component {
 public:
  static constexpr float kSwellSeconds = 0.1f;
  static constexpr float kSpringSeconds = 0.18f;
  static constexpr float kShakeSeconds = 0.08f;

  engine::AudioClipRef tapSound;
  float squash = 0.12f;         // share of its size it swells by at a tap
  float wiggleDegrees = 0;      // a shake about z at each tap (0: none)
  engine::SpriteRef tapSprite;  // shown for tapSpriteSeconds after a tap (none: the picture stays)
  float tapSpriteSeconds = 1.5f;
  engine::Ref<engine::ParticleEffect> particles;  // played at each tap (optional)
  int taps = 0;                                   // taps answered so far

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

  /// One answer, as a tap gives it.
  void Tap();

  static void describe(engine::TypeBuilder<GardenTapToy>& t);

 private:
  engine::Task answer();

  engine::Ref<engine::SpriteRenderer> picture_;
  engine::SpriteRef restSprite_;
  engine::Vec3 restScale_{1, 1, 1};
  engine::Vec3 restAngles_;
  int targetId_ = 0;
};

}  // namespace game
