#pragma once
// Food a character eats when it is held to the character's mouth (CharacterLife takes the bites): three
// bites, each showing the next of `biteSprites` (or, without pictures, the food a size smaller), then the
// food is gone (or, with an `emptySprite`, only its plate is left) and `respawnSeconds` later it is back
// at its start, whole, so a room never runs out of it. A reset of the item makes it whole again.
//
// CharacterDrink is what a character drinks from (a glass with juice in it): it empties as it is sipped
// and can be filled again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteAsset.h"
#include "game/framework/Interactable.h"
#include "game/state/RoomMemory.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class CharacterDrink {
 public:
  virtual ~CharacterDrink() = default;
  /// There is something to drink in it.
  [[nodiscard]] virtual bool hasDrink() const = 0;
  /// Drinks for `seconds`; true when that emptied it.
  virtual bool Sip(float seconds) = 0;
};

class CharacterFood : public engine::Component, public ItemResetListener, public RoomRestorable {
 public:
  static constexpr int kBites = 3;
  /// Without bite pictures, each bite leaves the food this much smaller (of its whole size).
  static constexpr float kShrinkPerBite = 0.2f;

  std::vector<engine::SpriteRef> biteSprites;  // after the first bite, after the second
  engine::SpriteRef emptySprite;               // optional: the plate left when the food is eaten
  float respawnSeconds = 4;                    // seconds from eaten to back at its start

  void start() override;
  void lateUpdate() override;

  /// One bite; returns true when it was the last one (the food is eaten). Nothing once eaten.
  bool TakeBite();
  [[nodiscard]] int bitesTaken() const { return bites_; }
  [[nodiscard]] bool eaten() const { return bites_ >= kBites; }
  /// Back at its start, whole and shown again.
  void Respawn();
  void onItemReset() override;
  /// Found eaten in a room entered anew, it has come back meanwhile: whole at its start, shown and
  /// liftable. Found half eaten, it goes on from the bites it had.
  void restoredFromMemory() override;

  static void describe(engine::TypeBuilder<CharacterFood>& t);

 private:
  void showBites();
  void setShown(bool shown);
  [[nodiscard]] float shrink() const;

  engine::Ref<engine::SpriteRenderer> sprite_;
  engine::SpriteRef wholeSprite_;
  int bites_ = 0;
  bool hidden_ = false;
  // The shrinking rides on whatever scale the item is given (the drag scales it by height): the scale the
  // food last set, and the one it was given before that.
  engine::Vec3 givenScale_{1, 1, 1};
  engine::Vec3 setScale_{1, 1, 1};
};

}  // namespace game
