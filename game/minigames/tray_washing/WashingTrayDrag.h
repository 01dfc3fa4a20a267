#pragma once
// The drag handle of the three washing tools, added to each one once it has slid in. Rubbing counts only
// on moving steps of the movement detector with the tool inside the tray's area: a tool held still, or
// moved beside the tray, makes no progress. The rubbing time lives on this handle, so it survives a
// release and a new pick-up of the same tool.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/minigames/drag_handle/MiniGameDrag.h"
#include "game/shell/HintFor.h"

namespace game {

class WashingTray;

class WashingTrayDrag : public MiniGameDrag, public HintFor::Gesture {
 public:
  /// A finger on the item drags it (unless the scene has switched the item off).
  [[nodiscard]] const char* gestureOn(const engine::SceneObject& target) const override {
    return &target == &object() && !dragOff ? "drag" : nullptr;
  }

  // The tray's area (world units, open bounds) that the tool's position must be in to count.
  static constexpr float kAreaMinX = -4.27f, kAreaMaxX = 0.14f, kAreaMinY = -1.7f, kAreaMaxY = -0.13f;
  static constexpr int kHeldSortingOrder = 25;
  static constexpr int kStreamHeldOrder = 26, kStreamOrder = 13;
  static constexpr float kRubRate = 8;      // rubbing time per second of physics step
  static constexpr int kNeverCounter = 11;  // the counter value at which rubbing stops adding time

  enum class Stage { None, Soap, Brush, Cloth };
  /// The stage a tool of this name carries out.
  [[nodiscard]] static Stage stageOf(const std::string& toolName);
  /// The counter value that ends a stage.
  [[nodiscard]] static int doneAt(Stage stage);
  /// Opacities for a stage at a counter value: soap-line layer and bubble layer; negative where the
  /// layer keeps its opacity.
  struct LayerAlphas {
    float soapLines = -1, bubbles = -1;
  };
  [[nodiscard]] static LayerAlphas alphasFor(Stage stage, int counter);
  [[nodiscard]] static bool inTrayArea(engine::Vec3 world);

  engine::Ref<WashingTray> washingtray;
  engine::Vec3 newpos;                          // no operation reads it
  engine::Ref<engine::SceneObject> Dragobject;  // the tool itself, set at each press

  [[nodiscard]] float rubbingTime() const { return Timer; }

  static void describe(engine::TypeBuilder<WashingTrayDrag>& t);

 protected:
  void findController() override;
  void downReactions() override;
  void dragReactions() override;
  void upReactions() override;

 private:
  void showOwnHand(bool on);
  void rub();
  void setOwnAnimation(bool on);

  float Timer = 0;       // this tool's rubbing time
  int SortingOrder = 0;  // the tool's sorting order before the press
};

}  // namespace game
