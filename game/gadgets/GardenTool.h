#pragma once
// The release check the garden's hand tools share: at the release the tool is locked, and 0.5 s later
// (the framework has placed it by then) it acts only if it now lies in the mud patch; elsewhere it is
// simply draggable again.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/SceneObject.h"
#include "game/framework/Interactable.h"

namespace game {

class GardenTool : public engine::Component {
 public:
  static constexpr float kSettleSeconds = 0.5f;

  void start() override;
  void onDestroy() override;

 protected:
  /// The tool's item (the one whose release is watched).
  [[nodiscard]] virtual Interactable* toolItem() = 0;
  /// Runs once the tool lies in the patch `mud` (the root of its transform, tagged "MudArea").
  virtual void actOn(engine::SceneObject& mud) = 0;

 private:
  engine::Task releaseCheck();
  engine::Ref<Interactable> watched_;
  int endedId_ = 0;
};

}  // namespace game
