#pragma once
// The toaster. Bread let go in its slot stands on top; a tap on the toaster pushes it down with a click (the
// toaster then shows the slices glowing in its slots), and after a moment it pops up again as toast with a
// spring, a little jump and a celebration. A tap with nothing in the slot clicks and jiggles the lever.
// Toast toasts again as toast; the bread's own reset (setMySpriteOnReset) makes it bread again.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/Interactable.h"

namespace game {

class ForToasting : public engine::Component {
 public:
  static constexpr float kToastSeconds = 2.0f;  // down in the slot
  static constexpr float kPopHeight = 0.9f;     // how high the toast jumps out, world units
  static constexpr float kPopSeconds = 0.25f;   // up, and the same again to land

  engine::Ref<engine::SceneObject> slotPoint;    // the slot's point: its child is the bread
  engine::SpriteRef toastSprite;                 // the bread's picture once toasted
  engine::SpriteRef workingSprite;               // the toaster's picture while the slices are inside
  engine::AudioClipRef downSound, popSound;      // the lever going down, the spring at the end
  engine::AudioClipRef emptySound;               // a tap with nothing to toast
  engine::Ref<engine::SceneObject> celebration;  // an instance of the shared celebration, shown on a pop

  [[nodiscard]] bool isToasting() const { return toasting_; }

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

  static void describe(engine::TypeBuilder<ForToasting>& t);

 private:
  void pressed();
  engine::Task toastAndPop(engine::Ref<Interactable> bread);
  static void showItem(Interactable& item, bool on);

  engine::Ref<engine::SpriteRenderer> picture_;
  engine::Ref<engine::BoxCollider> zone_;
  engine::SpriteRef idleSprite_;
  engine::Vec3 restScale_{1, 1, 1};
  bool toasting_ = false;
  bool tapped_ = false;
  int targetId_ = 0;
};

}  // namespace game
