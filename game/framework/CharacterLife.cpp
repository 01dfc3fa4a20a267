/*
 * Drives a character's small behaviours: faces, blinking, eating, drinking, sleeping, giggling and
 * what its hands show. Faces work in two layers: moodFace_ is the lasting one, and override_
 * covers it while chewing or asleep until endOverride uncovers it. Presses and releases arrive
 * through the CharacterManager's events, while clipForPlacing turns the sleep clip into falling
 * asleep or waking. Each frame update ends a timed override, feeds from the selected item and
 * blinks; lateUpdate shifts the faces towards that item, moves the waving hand and then fits the
 * hands to what they hold.
 */
#include "game/framework/CharacterLife.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Clock.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/framework/CharacterFood.h"
#include "game/framework/CharacterManager.h"
#include "game/framework/ItemMover.h"
#include "game/framework/PlacingObjectDataEventHandler.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr float kWaveLift = 0.7f;    // how high a waving hand goes (local units)
constexpr float kWaveSwing = 0.22f;  // and how far it swings to each side
constexpr int kWaves = 3;

// The box around what a thing shows (around its position when it shows nothing).
engine::Rect shownBox(const engine::SceneObject& o) {
  engine::Rect box;
  bool any = false;
  for (engine::SpriteRenderer* s : o.getComponentsInChildren<engine::SpriteRenderer>(false)) {
    if (!s->enabled() || !s->sprite) continue;
    engine::Rect b = s->bounds();
    // The first picture seeds the box. Growing a default Rect instead would let that Rect's own
    // corners into the result.
    if (!any) {
      box = b;
    } else {
      box.min = {std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y)};
      box.max = {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y)};
    }
    any = true;
  }
  // With nothing shown the box has no size, so its centre is the object's position and distances
  // to it still work.
  if (!any) {
    const engine::Vec3 p = o.transform().position();
    return {{p.x, p.y}, {p.x, p.y}};
  }
  return box;
}

engine::Vec3 shownCentre(const engine::SceneObject& o) {
  const engine::Vec2 c = shownBox(o).center();
  return {c.x, c.y, 0};
}

bool isInstrument(const engine::SceneObject& o) {
  return o.name() == PlacingObjectDataEventHandler::kGuitar ||
         o.name() == PlacingObjectDataEventHandler::kDrum;
}

const engine::SpriteRenderer* pictureOf(const engine::SceneObject* o) {
  return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}
}  // namespace

CharacterManager* CharacterLife::manager() const {
  return getComponent<CharacterManager>();
}

// The order matters: openEyes_ and blinkSprites are indexed by it, and shownFace returns the first
// active face in it. Without a manager all four entries are null.
std::array<engine::SceneObject*, 4> CharacterLife::faces() const {
  CharacterManager* m = manager();
  if (!m) return {};
  return {m->Smile.get(), m->Sad.get(), m->Surprise.get(), m->Normal.get()};
}

// The asleep and chewing faces are not searched, so this gives null while one of them covers the
// mood.
engine::SceneObject* CharacterLife::shownFace() const {
  for (engine::SceneObject* f : faces())
    if (f && f->activeSelf()) return f;
  return nullptr;
}

void CharacterLife::start() {
  moodFace_ = shownFace();
  // look places each face at its home plus a shift, so the homes have to be recorded before any
  // shift is applied.
  for (engine::SceneObject* f : faces())
    if (f) faceHomes_.emplace_back(f, f->transform().localPosition());
  for (engine::SceneObject* f : {asleepFace.get(), chewFace.get()})
    if (f) faceHomes_.emplace_back(f, f->transform().localPosition());
  const auto all = faces();
  for (size_t i = 0; i < all.size(); ++i)
    if (const engine::SpriteRenderer* s = pictureOf(all[i])) openEyes_[i] = s->sprite;
  // Characters of a room do not blink all at once.
  blinkTimer_ = blinkEverySeconds * (0.4f + 0.15f * static_cast<float>(object().name().size() % 5));
}

void CharacterLife::onEnable() {
  if (CharacterManager* m = manager()) {
    downId_ = m->OnTouchDown.add(this, [this] { pressed(); });
    endId_ = m->OnTouchEnded.add(this, [this] { released(); });
  }
}

void CharacterLife::onDisable() {
  if (CharacterManager* m = manager()) {
    m->OnTouchDown.remove(downId_);
    m->OnTouchEnded.remove(endId_);
  }
}

void CharacterLife::play(const engine::AudioClipRef& clip) {
  if (!clip) return;
  if (SoundManager* s = SoundManager::instance(context()).get()) s->PlayEffect(clip);
}

// ---- faces ----

void CharacterLife::showFace(engine::SceneObject* face) {
  // Mood faces and special faces are switched together, so showing one from either group hides the
  // rest of both.
  for (engine::SceneObject* f : faces())
    if (f) f->setActive(f == face);
  for (engine::SceneObject* f : {asleepFace.get(), chewFace.get()})
    if (f) f->setActive(f == face);
}

void CharacterLife::showOverride(engine::SceneObject* face) {
  if (!face) return;
  // The mood is saved only when nothing covers it yet. If sleep follows chewing, shownFace finds
  // no mood face, and saving that null would leave no face to return to on waking.
  if (!override_) moodFace_ = shownFace();
  override_ = face;
  showFace(face);
}

void CharacterLife::endOverride() {
  if (!override_) return;
  override_.reset();
  showFace(moodFace_.get());
}

void CharacterLife::restoredFromMemory() {
  // A blink caught as the room was left would close the eyes for good: each face opens its eyes again.
  blinking_.reset();
  blinkLeft_ = 0;
  const auto all = faces();
  for (size_t i = 0; i < all.size(); ++i)
    if (engine::SpriteRenderer* s = all[i] ? all[i]->getComponent<engine::SpriteRenderer>() : nullptr;
        s && openEyes_[i])
      s->sprite = openEyes_[i];
  override_.reset();
  overrideLeft_ = 0;
  biteTimer_ = gulpTimer_ = 0;
  // When an override was showing, no mood face is active; the remembered one is then kept, with
  // Normal and after it Smile as fallbacks.
  if (engine::SceneObject* mood = shownFace()) moodFace_ = mood;
  if (!moodFace_)
    if (CharacterManager* m = manager()) moodFace_ = m->Normal ? m->Normal.get() : m->Smile.get();
  if (isAsleep) {
    // Which face she fell asleep with is not seen (the closed eyes hide it): woken, she smiles.
    if (CharacterManager* m = manager(); m && m->Smile) moodFace_ = m->Smile.get();
    overrideLeft_ = -1;
    override_ = asleepFace;
    showFace(asleepFace.get());
    return;
  }
  showFace(moodFace_.get());
}

// ---- sleeping ----

void CharacterLife::FallAsleep() {
  isAsleep = true;
  biteTimer_ = gulpTimer_ = 0;
  // update counts down only values above zero, so -1 makes the sleeping face last until WakeUp. It
  // also replaces the time left from a chew that sleep interrupts.
  overrideLeft_ = -1;
  showOverride(asleepFace.get());
}

void CharacterLife::WakeUp() {
  if (!isAsleep) return;
  isAsleep = false;
  endOverride();
}

std::string CharacterLife::clipForPlacing(const std::string& clip) {
  if (clip != kSleepClip) return clip;
  // The flag is used up by one placing: after a tap on a sleeper the next sleep clip becomes the
  // awake one, and the one after that puts the character to sleep again.
  if (wakeOnPlacing_) {
    wakeOnPlacing_ = false;
    WakeUp();
    return kAwakeInBedClip;
  }
  FallAsleep();
  return clip;
}

void CharacterLife::lifted() {
  WakeUp();
}

void CharacterLife::pressed() {
  pressedAt_ = transform().position();
  // Remembered at the press because lifted may wake the character before the release, when
  // isAsleep would no longer tell how it was found.
  pressedAsleep_ = isAsleep;
  wakeOnPlacing_ = false;
}

void CharacterLife::released() {
  const engine::Vec3 now = transform().position();
  // Ending farther than kTapSlop from where the press began counts as a drag, which neither
  // giggles nor changes the next placing.
  if (std::hypot(now.x - pressedAt_.x, now.y - pressedAt_.y) > kTapSlop) return;
  if (pressedAsleep_) {
    // Put back where it lay, it lies there awake.
    wakeOnPlacing_ = true;
    WakeUp();
    play(giggleSound);
    return;
  }
  Giggle();
}

// ---- reactions ----

void CharacterLife::Giggle() {
  ++giggles;
  play(giggleSound);
  if (CharacterManager* m = manager(); m && m->Smile) {
    moodFace_ = m->Smile.get();
    // While an override covers the face only moodFace_ changes, and the smile appears when the
    // override ends.
    if (!override_) showFace(moodFace_.get());
  }
  // The first empty hand waves.
  for (auto it = hands_.rbegin(); it != hands_.rend(); ++it)
    if (engine::SceneObject* area = it->area.get(); area && !it->holding) {
      // A wave in progress is undone first. If the same hand waves again, its raised place would
      // otherwise be read as the new base and the hand would stay too high.
      if (engine::SceneObject* w = waving_.get(); w && waveLeft_ > 0)
        w->transform().setLocalPosition(waveBase_);
      waving_ = area;
      waveBase_ = waveSet_ = area->transform().localPosition();
      waveLeft_ = kWaveSeconds;
      break;
    }
}

void CharacterLife::Celebrate() {
  if (engine::SceneObject* c = celebration.get()) {
    // Switching it off first makes an already active celebration go through activation again.
    c->setActive(false);
    c->setActive(true);
  }
}

void CharacterLife::garmentPutOn(bool dress) {
  (dress ? dressChanged_ : shoesChanged_) = true;
  // Both kinds must have changed since the last celebration, in either order; two dresses in a row
  // count once. The flags are then cleared, so the next celebration needs a new pair.
  if (!dressChanged_ || !shoesChanged_) return;
  dressChanged_ = shoesChanged_ = false;
  Celebrate();
  Giggle();
}

// ---- every frame ----

void CharacterLife::feed(engine::SceneObject& held, float dt) {
  const engine::Vec3 at = mouth ? mouth->transform().position() : transform().position();
  // Touching the mouth with any part of its picture is enough.
  const engine::Rect box = shownBox(held);
  // Each distance is zero while the mouth lies within the box on that axis. For a box from x 2 to
  // 4, a mouth at 1 or at 5 gives 1, and a mouth at 3 gives 0.
  const float dx = std::max({box.min.x - at.x, 0.0f, at.x - box.max.x});
  const float dy = std::max({box.min.y - at.y, 0.0f, at.y - box.max.y});
  if (std::hypot(dx, dy) > kReach) {
    // Moving out of reach discards a partly timed bite, so the next one needs the full
    // kBiteSeconds near the mouth.
    biteTimer_ = gulpTimer_ = 0;
    return;
  }
  if (auto* food = held.getComponent<CharacterFood>(); food && !food->eaten()) {
    biteTimer_ += dt;
    if (biteTimer_ < kBiteSeconds) return;
    biteTimer_ = 0;
    play(munchSound);
    if (crumbs) {
      crumbs->stop();
      crumbs->play();
    }
    overrideLeft_ = kChewSeconds;
    showOverride(chewFace.get());
    // This has to follow showOverride, which may store the face shown before the bite in
    // moodFace_. Set earlier, the smile would be overwritten.
    if (CharacterManager* m = manager(); m && m->Smile) moodFace_ = m->Smile.get();
    if (food->TakeBite()) {
      ++mealsEaten;
      Celebrate();
    }
    return;
  }
  // CharacterDrink is not itself a component type, so each component is tested for it. The first
  // live one that holds a drink is sipped and ends the search.
  for (auto& comp : held.components()) {
    auto* drink = dynamic_cast<CharacterDrink*>(comp.get());
    if (!drink || !comp->alive() || !drink->hasDrink()) continue;
    // The sound plays on the first sip and again each time kGulpSeconds of sipping has run out,
    // while the drink itself goes down every frame.
    if (gulpTimer_ <= 0) {
      play(gulpSound);
      gulpTimer_ = kGulpSeconds;
    }
    gulpTimer_ -= dt;
    if (drink->Sip(dt)) {
      ++drinksDrunk;
      gulpTimer_ = 0;
      if (CharacterManager* m = manager(); m && m->Smile) {
        moodFace_ = m->Smile.get();
        if (!override_) showFace(moodFace_.get());
      }
    }
    return;
  }
}

void CharacterLife::look(const engine::SceneObject* held) {
  engine::Vec3 shift{0, 0, 0};
  if (held && !isAsleep) {
    const engine::Vec3 from = mouth ? mouth->transform().position() : transform().position();
    const engine::Vec3 to = shownCentre(*held);
    const float dx = to.x - from.x, dy = to.y - from.y, d = std::hypot(dx, dy);
    // The shift has the fixed length kLookShift whatever the distance: an item 3 right and 4 up is
    // 5 away and gives 0.6 and 0.8 of it. The lower limit also avoids dividing by zero.
    if (d > 0.01f && d < kLookRange) shift = {dx / d * kLookShift, dy / d * kLookShift, 0};
  }
  // Places are worked out from home, not from the current place, so shifts do not add up, and a
  // zero shift brings the faces back.
  for (auto& [face, home] : faceHomes_)
    if (engine::SceneObject* f = face.get()) f->transform().setLocalPosition(home + shift);
}

void CharacterLife::blink(float dt) {
  if (blinkLeft_ > 0) {
    blinkLeft_ -= dt;
    if (blinkLeft_ > 0) return;
    // The renderer is remembered from the start of the blink, so its eyes open again even if
    // another face has taken over meanwhile.
    if (engine::SpriteRenderer* s = blinking_.get()) s->sprite = blinkOpen_;
    blinking_.reset();
    return;
  }
  blinkTimer_ -= dt;
  if (blinkTimer_ > 0) return;
  blinkTimer_ = blinkEverySeconds;
  // The timer has already been restarted, so a blink that falls due under an override or in sleep
  // is skipped, not held back.
  if (override_ || isAsleep) return;
  const auto all = faces();
  for (size_t i = 0; i < all.size() && i < blinkSprites.size(); ++i) {
    if (!all[i] || !all[i]->activeSelf() || !blinkSprites[i]) continue;
    auto* s = all[i]->getComponent<engine::SpriteRenderer>();
    if (!s) continue;
    blinking_ = s;
    // Eyes found closed (a blink the room was left in) open again after this blink.
    blinkOpen_ = s->sprite == blinkSprites[i] && openEyes_[i] ? openEyes_[i] : s->sprite;
    s->sprite = blinkSprites[i];
    blinkLeft_ = kBlinkSeconds;
  }
}

void CharacterLife::captureHands() {
  // After every start: the character finds its hand areas when it starts.
  CharacterManager* m = manager();
  // handsKnown_ stays false here, so the search is tried again on the next frame.
  if (!m) return;
  for (auto& area : m->arrayOfHands) {
    Hand h;
    h.area = area;
    if (auto* s = pictureOf(area.get()); s && s->sprite) {
      h.open = s->sprite;
      // The closed picture is looked up by swapping the prefix and keeping the rest of the name. A
      // picture without the open prefix gets no closed partner, and the hand then keeps its
      // picture while holding.
      const std::string& name = s->sprite->name;
      if (name.rfind(kOpenHandPrefix, 0) == 0)
        h.closed = engine().assets().get<engine::SpriteAsset>(
            kClosedHandPrefix + name.substr(std::string(kOpenHandPrefix).size()));
    }
    hands_.push_back(h);
  }
  handsKnown_ = true;
}

void CharacterLife::keepHands() {
  if (!handsKnown_) captureHands();
  const auto* face = pictureOf(override_ ? override_.get() : shownFace());
  for (Hand& h : hands_) {
    engine::SceneObject* area = h.area.get();
    if (!area) continue;
    auto* picture = area->getComponent<engine::SpriteRenderer>();
    // The item hangs two levels down: the area's first child is the holding point, and that
    // point's first child is what the hand holds.
    engine::SceneObject* point = area->childCount() > 0 ? &area->child(0) : nullptr;
    engine::SceneObject* held = point && point->childCount() > 0 ? &point->child(0) : nullptr;
    h.holding = held != nullptr;
    if (!picture) continue;
    if (held && h.closed) picture->sprite = h.closed;
    if (!held && h.open) picture->sprite = h.open;
    if (!held) continue;
    // The closed hand is drawn over what it holds.
    int top = picture->sortingOrder - 1;
    for (engine::Renderer* r : held->getComponentsInChildren<engine::Renderer>(false))
      if (r->sortingLayerName == picture->sortingLayerName) top = std::max(top, r->sortingOrder);
    // Only renderers on the hand's own layer count. A hand at order 5 holding an item at 7 goes to
    // 8; with an item at 3 it stays at 5.
    if (picture->sortingOrder <= top) picture->sortingOrder = top + 1;
    // What the hand holds never hides the face: it is let down in the hand until the face is clear. An
    // instrument is held the way its playing clip holds it.
    if (!face || !face->sprite || isInstrument(*held)) continue;
    const engine::Rect f = face->bounds();
    for (engine::SpriteRenderer* s : held->getComponentsInChildren<engine::SpriteRenderer>(false)) {
      if (!s->enabled() || !s->sprite) continue;
      const engine::Rect b = s->bounds();
      const bool overlaps = b.min.x < f.max.x && b.max.x > f.min.x && b.min.y < f.max.y && b.max.y > f.min.y;
      if (!overlaps || isAsleep) continue;
      // The overlap is in world units and the item's place is local, hence the division: an item
      // top at 3 over a face bottom at 2.5, with a point scale of 0.5, is lowered by 1. The
      // minimum keeps a scale of zero from dividing.
      const float scale = std::max(0.01f, std::abs(point->transform().lossyScale().y));
      engine::Vec3 p = held->transform().localPosition();
      held->transform().setLocalPosition({p.x, p.y - (b.max.y - f.min.y) / scale, p.z});
      // One overlapping picture is handled per frame, since the bounds of the others were affected
      // by the move; any overlap left is measured afresh next time.
      break;
    }
  }
}

void CharacterLife::wave(float dt) {
  engine::SceneObject* w = waving_.get();
  if (!w || waveLeft_ <= 0) return;
  // The clips may set the hand's place each frame; what they set is the place the wave starts from.
  const engine::Vec3 now = w->transform().localPosition();
  if (now != waveSet_) waveBase_ = now;
  waveLeft_ -= dt;
  if (waveLeft_ <= 0) {
    w->transform().setLocalPosition(waveBase_);
    waving_.reset();
    return;
  }
  // t runs from 0 to 1 over the wave. The lift rises and falls once while the swing makes kWaves
  // full cycles: at t = 0.25 the hand is about 0.49 up, with a swing of -0.22.
  const float t = 1 - waveLeft_ / kWaveSeconds;
  const float lift = kWaveLift * std::sin(3.14159265f * t);
  const float swing = kWaveSwing * std::sin(2 * 3.14159265f * kWaves * t);
  // Hands on the negative side swing mirrored, so either hand moves outward first.
  const float side = waveBase_.x < 0 ? -1.0f : 1.0f;
  waveSet_ = {waveBase_.x + side * swing, waveBase_.y + lift, waveBase_.z};
  w->transform().setLocalPosition(waveSet_);
}

void CharacterLife::update() {
  const float dt = engine().clock().deltaTime();
  if (override_ && overrideLeft_ > 0) {
    overrideLeft_ -= dt;
    if (overrideLeft_ <= 0) endOverride();
  }
  engine::SceneObject* held = ItemMover::selectedItem(context()).get();
  // The dragged item can be this character, which must not be fed to itself.
  if (held == &object()) held = nullptr;
  if (held && !isAsleep) feed(*held, dt);
  blink(dt);
}

void CharacterLife::lateUpdate() {
  engine::SceneObject* held = ItemMover::selectedItem(context()).get();
  look(held == &object() ? nullptr : held);
  wave(engine().clock().deltaTime());
  // This comes last so that held items are measured against the face after look has shifted it and
  // the hands after wave has moved them.
  keepHands();
}

void CharacterLife::describe(engine::TypeBuilder<CharacterLife>& t) {
  t.field("mouth", &CharacterLife::mouth)
      .field("crumbs", &CharacterLife::crumbs)
      .field("celebration", &CharacterLife::celebration)
      .field("asleepFace", &CharacterLife::asleepFace)
      .field("chewFace", &CharacterLife::chewFace)
      .field("blinkSprites", &CharacterLife::blinkSprites)
      .field("munchSound", &CharacterLife::munchSound)
      .field("gulpSound", &CharacterLife::gulpSound)
      .field("giggleSound", &CharacterLife::giggleSound)
      .field("blinkEverySeconds", &CharacterLife::blinkEverySeconds)
      .field("isAsleep", &CharacterLife::isAsleep)
      .field("mealsEaten", &CharacterLife::mealsEaten)
      .field("drinksDrunk", &CharacterLife::drinksDrunk)
      .field("giggles", &CharacterLife::giggles);
  t.op("FallAsleep", &CharacterLife::FallAsleep)
      .op("WakeUp", &CharacterLife::WakeUp)
      .op("Giggle", &CharacterLife::Giggle)
      .op("Celebrate", &CharacterLife::Celebrate);
}

}  // namespace game
