#pragma once
// Sprite and line renderers, sorting layers, animation players and particles.
//
// Renderers, players and effects register themselves while enabled on an object active in the
// hierarchy; a frame works on those lists only and never walks the scene.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SortingLayers.h"

namespace engine {
class Context;
class SceneObject;
class Renderer;
class AnimationPlayer;
class ParticleEffect;

class RenderWorld {
 public:
  /// Reads the extra sorting layers of the content's build.json (if there is one).
  explicit RenderWorld(Context& engine);
  ~RenderWorld();
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  /// Advances animation players and particle effects by scaled seconds (0 freezes them).
  void update(float scaledDt);
  /// Fills `out` with the world items of this frame (the UI system appends the canvas): it clears
  /// the lists first, then adds every registered renderer in drawing order.
  void collect(DrawList& out);
  /// Higher is drawn later (on top): sorting layer, then order, then creation. Objects without a sprite
  /// renderer sort below every sprite. Used by pointer picking.
  [[nodiscard]] long long pickOrder(const SceneObject& object) const;

  [[nodiscard]] const SortingLayers& sortingLayers() const { return layers_; }
  SortingLayers& sortingLayers() { return layers_; }

  // Registration, called by the components themselves.
  void addRenderer(Renderer& r);
  void removeRenderer(Renderer& r);
  void addPlayer(AnimationPlayer& p);
  void removePlayer(AnimationPlayer& p);
  void addEffect(ParticleEffect& e);
  void removeEffect(ParticleEffect& e);

 private:
  int layerIndexOf(Renderer& r) const;

  struct SortEntry {
    int layer;
    int order;
    uint64_t serial;
    Renderer* renderer;
  };

  Context& engine_;
  SortingLayers layers_;
  std::vector<Renderer*> renderers_;
  std::vector<AnimationPlayer*> players_;
  std::vector<ParticleEffect*> effects_;
  // Kept between frames so a frame allocates nothing once they have grown.
  std::vector<SortEntry> sorted_;
  std::vector<AnimationPlayer*> playerSnapshot_;
  std::vector<ParticleEffect*> effectSnapshot_;
};
}  // namespace engine
