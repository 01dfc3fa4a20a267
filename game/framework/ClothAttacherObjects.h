#pragma once
// A dress or a pair of shoes: an item that lies folded on shelves, in the wardrobe and on the floor and
// unfolds in the hand. Dropped on a character that accepts clothes it is put on: the character's garment
// and this one swap, so this item now is what the character wore, folded, and falls to the floor.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteAsset.h"
#include "game/framework/Interactable.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class ClothAttacherObjects : public Interactable {
 public:
  static constexpr const char* kDressTag = "Dress";
  static constexpr const char* kShoesTag = "Shoes";

  std::vector<engine::Ref<engine::Collider>> myFoldedArea;
  std::vector<engine::SpriteRef> arrayOfFoldedTextures;
  std::vector<engine::SpriteRef> arrayofUnFoldedTexture;
  int currentIndexHolding = 0;
  std::string targetObjectTag = "Character";

  void start() override;
  void DetectNearestGround(bool onGround) override;
  void OnLifted() override;
  void OnResetMe() override;
  void GoToGround();

  /// Shows the folded (or unfolded) picture of the variant held and fits the box collider to it.
  void applyLook(bool folded);

  static void describe(engine::TypeBuilder<ClothAttacherObjects>& t);

 protected:
  [[nodiscard]] float dropRadius() const override;
  [[nodiscard]] bool triesArea(const PlacingObjectData* area) const override;
  Handled dropOntoObject(engine::SceneObject& o) override;
  bool placeInto(int index, PlacingObjectData& area, bool byRay) override;
  [[nodiscard]] bool firstGroundWins() const override { return true; }
  [[nodiscard]] bool goesStraightToGround() const override { return false; }
  void standOn(engine::SceneObject& ground) override;
  void fallOnto(engine::SceneObject& ground) override;

 private:
  bool putOn(engine::SceneObject& wearer);
  [[nodiscard]] bool isFoldedArea(const engine::Collider& c) const;
  void hideFirstChild();
  void settled();

  engine::Ref<engine::SpriteRenderer> mySpriteRenderer;
};

}  // namespace game
