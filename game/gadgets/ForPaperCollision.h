#pragma once
// A sheet of paper: a pencil touching it draws its picture in over 4 s, an eraser wipes it out in 2 s and
// a new random picture waits, transparent, to be drawn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class ForPaperCollision : public engine::Component {
 public:
  static constexpr const char* kPencilTag = "Pencile";
  static constexpr const char* kEraserTag = "Eraser";
  static constexpr float kDrawPerSecond = 0.25f;
  static constexpr float kErasePerSecond = 0.5f;

  std::vector<engine::SpriteRef> myChangingImages;
  float pictureOpacity = 0;  // how far the picture is drawn, mirrored for playthrough scripts
  engine::Ref<engine::SceneObject> celebration;  // shown each time a picture is drawn to its end

  void start() override;
  void onTriggerStay(engine::Collider& other) override;

  static void describe(engine::TypeBuilder<ForPaperCollision>& t);

 private:
  void showRandomPicture();
  engine::Ref<engine::SpriteRenderer> myRenderer;
};

}  // namespace game
