#pragma once
// A pet's cage with a sliding gate and two lamps: a tap on the shown zone slides the gate shut (red lamp)
// or open (green lamp). While shut, the items at the anchor points of its areas stay where they are.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/Collider.h"

namespace game {

class CellDoorHandler : public engine::Component {
 public:
  static constexpr float kGateSeconds = 0.5f;
  static constexpr float kGateClosedX = 1.55f;
  static constexpr float kGateOpenX = -1.37f;

  engine::Ref<engine::Collider> OpenState, CloseState;
  std::vector<engine::Ref<engine::Collider>> AreaToEffect;
  engine::Ref<engine::SceneObject> Gate, GreenLight, RedLight;
  bool isOpen = false;
  engine::AudioClipRef OpenSound, CloseSound;

  void onEnable() override;
  void onDisable() override;
  void start() override;

  void OnTouchBegin(const engine::PointerEvent& press);
  void OnTouchEnded();

  static void describe(engine::TypeBuilder<CellDoorHandler>& t);

 private:
  void LockCell();
  void UnlockCell();
  void setAreas(bool allowed);

  bool working = false;
  bool isFirst = false;
  /// The zone a press at `world` lands on, or nullptr.
  [[nodiscard]] engine::SceneObject* hitZone(engine::Vec2 world);
  int beginId_ = 0, endedId_ = 0, targetId_ = 0;
};

}  // namespace game
