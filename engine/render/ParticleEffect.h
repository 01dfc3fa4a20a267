#pragma once
// A particle emitter drawn as sprites. Particles live in the world: once emitted they move on their
// own, whatever the emitter does. They start at the object's position, heading along its up direction
// turned by a random angle within the spread, and use the engine's seeded generator, so a run with
// the same seed shows the same particles.
//
// Each cycle of `duration` seconds emits `burstCount` particles at its start and `rateOverTime` per
// second throughout; a looping effect starts the next cycle at once, a one-shot one stops emitting.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAsset.h"

namespace engine {

class ParticleEffect : public Renderer {
 public:
  float rateOverTime = 10;  // particles per second
  int burstCount = 0;       // particles at the start of each cycle
  float lifetime = 1;       // seconds each particle lives
  float startSpeedMin = 1;  // world units per second
  float startSpeedMax = 2;  // world units per second
  float spreadAngle = 30;   // degrees, the whole cone around the object's up direction
  float gravity = 0;        // world units per second squared, pulling down
  float startSize = 0.2f;   // world units (the sprite's longer side) at birth
  float endSize = 0.2f;     // world units at the end of life
  Color startColor;         // colour at birth
  Color endColor;           // multiplies startColor at the end of life (white: no change)
  SpriteRef sprite;         // none: plain squares
  float duration = 1;       // seconds of one emission cycle
  bool loop = true;         // starts the next cycle when one ends
  bool playOnAwake = true;  // plays each time the effect is enabled (object shown)
  int maxParticles = 1000;  // emission pauses while this many are alive

  static void describe(TypeBuilder<ParticleEffect>& t);
  using Component::describe;

  ~ParticleEffect() override;
  void onEnable() override;
  void onDisable() override;

  /// Starts emitting from the beginning of a cycle; nothing when already emitting.
  void play();
  /// Stops emitting; the particles alive live out their lives.
  void stop();
  /// Removes every particle at once.
  void clear();
  /// From play() until stop(), or, for a one-shot effect, until its last particle died.
  [[nodiscard]] bool isPlaying() const { return playing_; }
  [[nodiscard]] bool isEmitting() const { return emitting_; }
  [[nodiscard]] size_t particleCount() const { return particles_.size(); }

  struct Particle {
    Vec2 position;  // world units
    Vec2 velocity;  // world units per second
    float age = 0;  // seconds
  };
  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

  /// Called by the render world each frame with scaled seconds.
  void advance(float scaledDt);
  void emit(DrawList& out) override;

 private:
  void spawn(int count);

  std::vector<Particle> particles_;
  float cycleTime_ = 0;  // seconds into the current cycle
  float emitCarry_ = 0;  // fraction of a particle owed to the next frame
  bool burstDue_ = false;
  bool emitting_ = false;
  bool playing_ = false;
  friend class RenderWorld;
  RenderWorld* effectsIn_ = nullptr;
  size_t effectSlot_ = 0;  // where it stands in the render world's list of effects while registered
};

}  // namespace engine
