/*
 * Simulates and draws short-lived particles. While enabled, an effect is registered twice: as a
 * renderer, to be drawn, and as an effect, to be advanced. Each advance moves and ages the living
 * particles, removes the expired ones and then emits new ones; drawing derives size and colour
 * from age alone and changes no particle.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Context.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
// What a particle without a sprite is drawn as: a square of one world unit before sizing.
constexpr float kPlainPixels = SpriteAsset::kPixelsPerUnit;
// Cycles emitted in one frame at most (a tiny duration must not spin).
constexpr int kMaxCyclesPerFrame = 16;
}  // namespace

void ParticleEffect::describe(TypeBuilder<ParticleEffect>& t) {
  t.base<Renderer>();
  t.field("rateOverTime", &ParticleEffect::rateOverTime);
  t.field("burstCount", &ParticleEffect::burstCount);
  t.field("lifetime", &ParticleEffect::lifetime);
  t.field("startSpeedMin", &ParticleEffect::startSpeedMin);
  t.field("startSpeedMax", &ParticleEffect::startSpeedMax);
  t.field("spreadAngle", &ParticleEffect::spreadAngle);
  t.field("gravity", &ParticleEffect::gravity);
  t.field("startSize", &ParticleEffect::startSize);
  t.field("endSize", &ParticleEffect::endSize);
  t.field("startColor", &ParticleEffect::startColor);
  t.field("endColor", &ParticleEffect::endColor);
  t.field("sprite", &ParticleEffect::sprite);
  t.field("duration", &ParticleEffect::duration);
  t.field("loop", &ParticleEffect::loop);
  t.field("playOnAwake", &ParticleEffect::playOnAwake);
  t.field("maxParticles", &ParticleEffect::maxParticles);
  t.op("Play", &ParticleEffect::play);
  t.op("Stop", &ParticleEffect::stop);
}

// Leaves the render world's list so that no pointer to a destroyed effect stays there; the base
// destructor does the same for the renderer list.
ParticleEffect::~ParticleEffect() {
  if (effectsIn_) effectsIn_->removeEffect(*this);
}

void ParticleEffect::onEnable() {
  Renderer::onEnable();
  context().system<RenderWorld>().addEffect(*this);
  if (playOnAwake) play();
}

void ParticleEffect::onDisable() {
  // A hidden effect shows nothing when it comes back but what it emits anew.
  stop();
  clear();
  if (effectsIn_) effectsIn_->removeEffect(*this);
  Renderer::onDisable();
}

// Resets the cycle clock and the fraction owed, so a restart does not depend on where the last run
// stopped. Particles still alive are kept.
void ParticleEffect::play() {
  if (emitting_) return;
  emitting_ = true;
  playing_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
  burstDue_ = true;
}

void ParticleEffect::stop() {
  emitting_ = false;
  playing_ = false;
}

void ParticleEffect::clear() {
  particles_.clear();
}

namespace {
constexpr int kMaxSpawnPerSlice = 1 << 20;  // beyond any maxParticles; keeps a huge rate defined
}  // namespace

void ParticleEffect::spawn(int count) {
  if (count <= 0) return;
  Random& random = context().random();
  const Transform& tr = transform();
  Vec2 origin = tr.position().xy();
  // Velocity is built below by rotating a vector along +x, so the object's up direction lies 90
  // degrees further on.
  float up = tr.rotationZ() + 90.0f;
  float half = std::abs(spreadAngle) * 0.5f;
  size_t room = maxParticles > 0 ? static_cast<size_t>(maxParticles) : 0;
  // Particles that find no room are dropped, not owed: the caller has already taken them off its
  // carry.
  for (int i = 0; i < count && particles_.size() < room; ++i) {
    float angle = up + random.range(-half, half);
    // Sorting the two bounds lets the fields be set in either order.
    float speed =
        random.range(std::min(startSpeedMin, startSpeedMax), std::max(startSpeedMin, startSpeedMax));
    Particle p;
    p.position = origin;
    p.velocity = rotate({speed, 0}, angle);
    particles_.push_back(p);
  }
}

void ParticleEffect::advance(float dt) {
  if (!(dt > 0)) return;  // time scale 0 freezes the effect
  // Existing particles move first; the ones born this frame start at the emitter.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  // Runs before emission, so expired particles free their room under maxParticles for this frame's
  // new ones.
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });

  if (emitting_) {
    // A cycle without length would never use up the frame's time, so it is given one fixed step
    // instead.
    const float cycle = duration > 0 ? duration : Clock::kFixedStep;
    float left = dt;
    // Splits the frame at cycle ends. With a duration of 1, 0.75 s into the cycle, a rate of 10
    // and dt 0.5, the first slice of 0.25 s owes 2.5 particles: 2 are born and 0.5 is carried. The
    // new cycle emits its burst, then its 0.25 s slice brings the carry to 3 and 3 are born.
    for (int n = 0; n < kMaxCyclesPerFrame && emitting_; ++n) {
      if (burstDue_) {
        spawn(burstCount);
        burstDue_ = false;
      }
      float slice = std::min(left, cycle - cycleTime_);
      emitCarry_ += std::max(rateOverTime, 0.0f) * slice;
      int whole = toIntClamped(emitCarry_, 0, kMaxSpawnPerSlice);
      emitCarry_ -= static_cast<float>(whole);
      spawn(whole);
      cycleTime_ += slice;
      left -= slice;
      if (cycleTime_ < cycle) break;
      cycleTime_ = 0;
      if (loop)
        burstDue_ = true;
      else
        emitting_ = false;
      // When a cycle ends exactly with the frame, the next burst stays due and is emitted in the
      // following frame.
      if (!(left > 0)) break;
    }
  }
  // A one-shot effect counts as playing until its last particle is gone.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::emit(DrawList& out) {
  if (particles_.empty()) return;
  Vec2 pixels = sprite ? sprite->pixelSize : Vec2{kPlainPixels, kPlainPixels};
  Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
  // The sprite's longer side in world units; dividing by it makes the size field mean that side. A
  // side of 2 units and a size of 0.5 give a scale of 0.25.
  float side = std::max(pixels.x, pixels.y) / SpriteAsset::kPixelsPerUnit;
  float life = lifetime > 0 ? lifetime : 1;
  for (const Particle& p : particles_) {
    float f = std::clamp(p.age / life, 0.0f, 1.0f);
    float size = lerp(startSize, endSize, f);
    // The tint starts at white, so a newborn particle shows startColor unchanged; with an end
    // alpha of 0, half of the starting alpha is left at mid-life.
    Color tint = lerp(Color::white(), endColor, f);
    DrawSprite d;
    d.sprite = sprite.get();
    d.pixelSize = pixels;
    d.pivot = pivot;
    d.position = p.position;
    d.scale = {size / side, size / side};
    d.color = {startColor.r * tint.r, startColor.g * tint.g, startColor.b * tint.b, startColor.a * tint.a};
    out.add(std::move(d));
  }
}

}  // namespace engine
