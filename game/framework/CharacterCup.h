#pragma once
// A cup with a drink in it (milk) that a character drinks when it is held to its mouth: `sipSeconds` of
// gulping empty it, and it shows `emptySprite`. It is full again when it is held against `fillFrom` (the
// milk bottle), with `fillSound`, or, without a `fillFrom`, `refillSeconds` after it was emptied. A reset of
// the item fills it too.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteAsset.h"
#include "game/framework/CharacterFood.h"
#include "game/framework/Interactable.h"
#include "game/state/RoomMemory.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class CharacterCup : public engine::Component,
                     public ItemResetListener,
                     public CharacterDrink,
                     public RoomRestorable {
 public:
  engine::SpriteRef fullSprite;  // optional: shown while full (else the picture the scene gives it)
  engine::SpriteRef emptySprite;
  float sipSeconds = 1;
  engine::Ref<engine::SceneObject> fillFrom;  // optional: held against it, the cup fills
  engine::AudioClipRef fillSound;
  float refillSeconds = 4;  // without fillFrom
  bool isFull = true;       // read by scripts

  void start() override;
  void update() override;

  [[nodiscard]] bool hasDrink() const override { return isFull; }
  bool Sip(float seconds) override;
  void Fill();
  void onItemReset() override { Fill(); }
  /// Found empty in a room entered anew: one that fills by itself has filled meanwhile.
  void restoredFromMemory() override;

  static void describe(engine::TypeBuilder<CharacterCup>& t);

 private:
  void show();

  engine::Ref<engine::SpriteRenderer> sprite_;
  float drunk_ = 0;  // seconds of sipping so far
};

}  // namespace game
