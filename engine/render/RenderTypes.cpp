/*
 * Connects the render module to the engine's two registries: component types go into the
 * process-wide type registry under the names content uses, while asset loaders go into the
 * catalogue passed in. The loaders must therefore be installed again for each catalogue, whereas
 * the types are shared by all engines in the process.
 */
#include "engine/render/RenderTypes.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/Animator.h"
#include "engine/render/IkChain.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void registerRenderTypes() {
  auto& types = TypeRegistry::global();
  types.add<Renderer>("Renderer");
  types.add<SpriteRenderer>("SpriteRenderer");
  types.add<LineRenderer>("LineRenderer");
  types.add<IkChain>("IkChain");
  types.add<AnimationPlayer>("AnimationPlayer");
  types.add<Animator>("Animator");
  types.add<ParticleEffect>("ParticleEffect");
}

void installRenderAssets(AssetCatalogue& assets) {
  assets.registerLoader<SpriteAsset>(loadSprite);
  assets.registerLoader<AnimationClip>(loadAnimationClip);
}

}  // namespace engine
