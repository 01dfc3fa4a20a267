#include "game/framework/CharacterFood.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/framework/ItemMover.h"

namespace game {

namespace {
constexpr const char* kRespawn = "Respawn";
}  // namespace

void CharacterFood::start() {
  sprite_ = getComponent<engine::SpriteRenderer>();
  if (sprite_) wholeSprite_ = sprite_->sprite;
  givenScale_ = setScale_ = transform().localScale();
}

float CharacterFood::shrink() const {
  if (!biteSprites.empty() || bites_ == 0 || eaten()) return 1;
  return 1 - kShrinkPerBite * static_cast<float>(bites_);
}

void CharacterFood::lateUpdate() {
  if (biteSprites.empty() && bites_ > 0 && !eaten()) {
    engine::Vec3 now = transform().localScale();
    if (now != setScale_) givenScale_ = now;
    const float f = shrink();
    setScale_ = {givenScale_.x * f, givenScale_.y * f, givenScale_.z};
    transform().setLocalScale(setScale_);
  }
}

void CharacterFood::showBites() {
  if (!sprite_) return;
  if (eaten() && emptySprite) {
    sprite_->sprite = emptySprite;
    return;
  }
  const size_t shown = static_cast<size_t>(bites_) - 1;
  if (bites_ > 0 && shown < biteSprites.size() && biteSprites[shown]) sprite_->sprite = biteSprites[shown];
}

bool CharacterFood::TakeBite() {
  if (eaten()) return false;
  if (bites_ == 0) givenScale_ = setScale_ = transform().localScale();
  ++bites_;
  showBites();
  if (!eaten()) return false;
  if (!emptySprite) {
    // All gone: out of the child's fingers and home, unseen until it comes back.
    if (ItemMover* mover = ItemMover::instance(context()).get()) mover->takeFromFinger(object());
    auto* item = getComponent<Interactable>();
    transform().setLocalScale(givenScale_);
    if (item) item->ResetMe();
    // Hidden after the reset, which switches the item's collider back on.
    setShown(false);
    bites_ = kBites;  // the reset made it whole; it stays eaten until it comes back
  }
  invoke(kRespawn, respawnSeconds);
  return true;
}

void CharacterFood::setShown(bool shown) {
  hidden_ = !shown;
  for (engine::Renderer* r : object().getComponentsInChildren<engine::Renderer>(true)) r->setEnabled(shown);
  for (engine::Collider* c : object().getComponents<engine::Collider>()) c->setEnabled(shown);
}

void CharacterFood::Respawn() {
  bites_ = 0;
  if (sprite_) sprite_->sprite = wholeSprite_;
  if (hidden_) {
    setShown(true);
    if (auto* item = getComponent<Interactable>()) item->ResetMe();
  }
}

void CharacterFood::restoredFromMemory() {
  if (eaten() || hidden_) {
    // Its coming back was a timer of the room left: it comes back now. A memory that says it is gone
    // but not eaten is made whole all the same, never left unseen under a finger.
    cancelInvoke(kRespawn);
    hidden_ = true;
    Respawn();
    return;
  }
  if (bites_ <= 0) {
    bites_ = 0;
    return;
  }
  // Without bite pictures the bites are the scale it was found at: the whole size is worked back from it.
  const engine::Vec3 now = transform().localScale();
  const float f = shrink();
  setScale_ = now;
  givenScale_ = f > 0 ? engine::Vec3{now.x / f, now.y / f, now.z} : now;
}

void CharacterFood::onItemReset() {
  if (hidden_) return;  // eaten: it is shown again when it comes back
  cancelInvoke(kRespawn);
  bites_ = 0;
  if (sprite_ && wholeSprite_) sprite_->sprite = wholeSprite_;
}

void CharacterFood::describe(engine::TypeBuilder<CharacterFood>& t) {
  t.field("biteSprites", &CharacterFood::biteSprites)
      .field("emptySprite", &CharacterFood::emptySprite)
      .field("respawnSeconds", &CharacterFood::respawnSeconds);
  t.op("Respawn", &CharacterFood::Respawn);
  // For scripts and tests to read; what a scene sets there is overwritten at the first bite.
  t.field("bitesTaken", &CharacterFood::bites_).field("isGone", &CharacterFood::hidden_);
}

}  // namespace game
