#include "engine/core/EngineTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/harness/ScriptProbe.h"
#include "engine/harness/WorldProbe.h"
#include "engine/input/TapBinding.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void registerEngineTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerPhysicsTypes();
  registerRenderTypes();
  registerAudioTypes();
  registerUiTypes();
  TypeRegistry::global().add<TapBinding>("TapBinding");
  ScriptProbe::registerType();
  registerWorldProbeTypes();
  // A box added in code without a size fits the object's picture, as mini-games expect of their items.
  BoxCollider::spriteSize = [](const SceneObject& o) -> std::optional<Vec2> {
    auto* sr = o.getComponent<SpriteRenderer>();
    if (!sr || !sr->sprite) return std::nullopt;
    return sr->sprite->worldSize();
  };
}

void installAssetLoaders(AssetCatalogue& assets) {
  installRenderAssets(assets);
  installAudioAssets(assets);
  installUiAssets(assets);
}

}  // namespace engine
