/*
 * Moves a drink between full and empty and swaps its picture to match. Sip adds up drinking time
 * until sipSeconds empties the cup. Fill brings the drink back, called by update when the held cup
 * overlaps fillFrom, by the timer Sip starts when there is no fillFrom, by an item reset or on a
 * room restore.
 */
#include "game/framework/CharacterCup.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/framework/ItemMover.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr const char* kFill = "Fill";

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.max.x && a.max.x > b.min.x && a.min.y < b.max.y && a.max.y > b.min.y;
}
}  // namespace

void CharacterCup::start() {
  sprite_ = getComponent<engine::SpriteRenderer>();
  if (sprite_ && !fullSprite) fullSprite = sprite_->sprite;
  show();
}

void CharacterCup::restoredFromMemory() {
  drunk_ = 0;
  if (!isFull && !fillFrom) {
    Fill();
    return;
  }
  show();
}

void CharacterCup::show() {
  if (engine::SpriteRenderer* s = sprite_.get()) {
    const engine::SpriteRef& picture = isFull ? fullSprite : emptySprite;
    if (picture) s->sprite = picture;
  }
}

bool CharacterCup::Sip(float seconds) {
  if (!isFull) return false;
  drunk_ += seconds;
  // Time adds up across separate sips: with sipSeconds 1, sips of 0.4 return false twice, and the
  // third reaches 1.2 and empties the cup.
  if (drunk_ < sipSeconds) return false;
  isFull = false;
  drunk_ = 0;
  show();
  if (!fillFrom) invoke(kFill, refillSeconds);
  return true;
}

void CharacterCup::Fill() {
  // A timer left running could refill a cup that had been filled early and emptied again.
  cancelInvoke(kFill);
  drunk_ = 0;
  if (isFull) return;
  isFull = true;
  show();
}

void CharacterCup::update() {
  if (isFull || !fillFrom || !sprite_) return;
  if (ItemMover::selectedItem(context()).get() != &object()) return;
  auto* source = fillFrom->getComponent<engine::SpriteRenderer>();
  if (!source || !source->sprite || !sprite_->sprite) return;
  if (!overlaps(sprite_->bounds(), source->bounds())) return;
  Fill();
  if (fillSound)
    if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(fillSound);
}

void CharacterCup::describe(engine::TypeBuilder<CharacterCup>& t) {
  t.field("fullSprite", &CharacterCup::fullSprite)
      .field("emptySprite", &CharacterCup::emptySprite)
      .field("sipSeconds", &CharacterCup::sipSeconds)
      .field("fillFrom", &CharacterCup::fillFrom)
      .field("fillSound", &CharacterCup::fillSound)
      .field("refillSeconds", &CharacterCup::refillSeconds)
      .field("isFull", &CharacterCup::isFull);
  t.op("Fill", &CharacterCup::Fill);
}

}  // namespace game
