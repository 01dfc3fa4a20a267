#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// pickOrder packs (layer, order, creation) into one number: 8 bits of layer, 32 of order, 23 of
// creation serial. Serials past 2^23 tie on creation, which only matters between equal orders.
constexpr int kSerialBits = 23;
constexpr int kOrderBits = 32;
constexpr uint64_t kSerialMax = (uint64_t{1} << kSerialBits) - 1;
constexpr long long kNoSprite = -1;

// A room registers thousands of renderers: each knows its place in the list, so neither joining nor
// leaving looks through the list.
template <class T>
void addOnce(std::vector<T*>& list, T& item, RenderWorld* world, RenderWorld* T::*in, size_t T::*slotOf) {
  if (item.*in == world) return;
  item.*slotOf = list.size();
  list.push_back(&item);
  item.*in = world;
}
template <class T>
void removeFrom(std::vector<T*>& list, T& item, RenderWorld* world, RenderWorld* T::*in, size_t T::*slotOf) {
  if (item.*in != world) return;
  item.*in = nullptr;
  // Order is rebuilt by sorting, so the cheap swap-and-pop removal is fine.
  const size_t slot = item.*slotOf;
  if (slot >= list.size() || list[slot] != &item) return;
  T* last = list.back();
  list[slot] = last;
  (*last).*slotOf = slot;
  list.pop_back();
}
}  // namespace

RenderWorld::RenderWorld(Context& engine) : engine_(engine) {}

RenderWorld::~RenderWorld() {
  // Components that outlive this world must not call back into it.
  for (Renderer* r : renderers_) r->registeredIn_ = nullptr;
  for (AnimationPlayer* p : players_) p->registeredIn_ = nullptr;
  for (ParticleEffect* e : effects_) e->effectsIn_ = nullptr;
}

void RenderWorld::addRenderer(Renderer& r) {
  addOnce(renderers_, r, this, &Renderer::registeredIn_, &Renderer::renderSlot_);
}
void RenderWorld::removeRenderer(Renderer& r) {
  removeFrom(renderers_, r, this, &Renderer::registeredIn_, &Renderer::renderSlot_);
}
void RenderWorld::addPlayer(AnimationPlayer& p) {
  addOnce(players_, p, this, &AnimationPlayer::registeredIn_, &AnimationPlayer::renderSlot_);
}
void RenderWorld::removePlayer(AnimationPlayer& p) {
  removeFrom(players_, p, this, &AnimationPlayer::registeredIn_, &AnimationPlayer::renderSlot_);
}
void RenderWorld::addEffect(ParticleEffect& e) {
  addOnce(effects_, e, this, &ParticleEffect::effectsIn_, &ParticleEffect::effectSlot_);
}
void RenderWorld::removeEffect(ParticleEffect& e) {
  removeFrom(effects_, e, this, &ParticleEffect::effectsIn_, &ParticleEffect::effectSlot_);
}

int RenderWorld::layerIndexOf(Renderer& r) const {
  if (r.cachedLayerIndex_ < 0 || r.cachedLayerName_ != r.sortingLayerName) {
    r.cachedLayerName_ = r.sortingLayerName;
    r.cachedLayerIndex_ = layers_.index(r.sortingLayerName);
  }
  return r.cachedLayerIndex_;
}

void RenderWorld::update(float scaledDt) {
  if (!(scaledDt > 0)) return;
  // Snapshots: animation events and active tracks may enable, disable or destroy components. Memory of
  // destroyed components lives to the end of the frame, so the pointers stay valid here.
  playerSnapshot_.assign(players_.begin(), players_.end());
  for (AnimationPlayer* p : playerSnapshot_)
    if (p->alive() && p->isActiveAndEnabled()) p->advance(scaledDt);
  effectSnapshot_.assign(effects_.begin(), effects_.end());
  for (ParticleEffect* e : effectSnapshot_)
    if (e->alive() && e->isActiveAndEnabled()) e->advance(scaledDt);
}

void RenderWorld::collect(DrawList& out) {
  out.clear();
  const Camera& camera = engine_.system<Camera>();
  out.cameraPosition = camera.position();
  out.cameraHalfHeight = camera.halfHeight();
  out.cameraPans = camera.pans();
  sorted_.clear();
  for (Renderer* r : renderers_)
    if (r->alive()) sorted_.push_back({layerIndexOf(*r), r->sortingOrder, r->creationSerial(), r});
  std::sort(sorted_.begin(), sorted_.end(), [](const SortEntry& a, const SortEntry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.serial < b.serial;
  });
  for (const SortEntry& e : sorted_) e.renderer->emit(out);
}

long long RenderWorld::pickOrder(const SceneObject& object) const {
  auto* sr = object.getComponent<SpriteRenderer>();
  if (!sr) return kNoSprite;
  uint64_t layer = static_cast<uint64_t>(std::clamp(layerIndexOf(*sr), 0, 255));
  uint64_t order = static_cast<uint64_t>(static_cast<int64_t>(sr->sortingOrder) - INT32_MIN);
  uint64_t serial = std::min(sr->creationSerial(), kSerialMax);
  return static_cast<long long>((layer << (kOrderBits + kSerialBits)) | (order << kSerialBits) | serial);
}

}  // namespace engine
