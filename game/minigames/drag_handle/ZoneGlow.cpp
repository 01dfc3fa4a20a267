/*
 * Lights up a drop zone while an item it accepts is being carried, and brightens it as the item
 * comes nearer. At start it settles on one picture to light: the one under `glow`, or else a halo
 * copied from the zone's own picture. After each frame's updates it takes the strongest value
 * among the carried items and passes it to show, which sets the alpha and switches the glow
 * object. GestureHand uses the same acceptance test and centre to find where a drag should end.
 */
#include "game/minigames/drag_handle/ZoneGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/minigames/drag_handle/MiniGameDrag.h"

namespace game {

using engine::SceneObject;
using engine::SpriteRenderer;

// Falls linearly from 1 at the zone to `faint` at `reach`, and stays there beyond it. With reach 2
// and faint 0.4, a distance of 0.5 gives near 0.75 and a strength of 0.85.
float ZoneGlow::strengthAt(float distance, float reach, float faint) {
  if (!(distance > 0)) return 1;
  if (!(reach > 0)) return faint;
  const float near = 1 - std::min(1.0f, distance / reach);
  return faint + (1 - faint) * near;
}

SpriteRenderer* ZoneGlow::zonePicture() const {
  if (auto* own = object().getComponent<SpriteRenderer>()) return own;
  // Inactive children count too, but the glow's picture is skipped, or the zone would be measured
  // by its own halo.
  for (SpriteRenderer* s : object().getComponentsInChildren<SpriteRenderer>(true))
    if (s != glowPicture_) return s;
  return nullptr;
}

// The item must be in `items` whatever its tags; an empty `tags` admits any tag, and a refused tag
// wins over an admitted one.
bool ZoneGlow::lists(const SceneObject& item) const {
  auto tagged = [&](const std::vector<std::string>& list) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& t) { return item.compareTag(t); });
  };
  if (!tags.empty() && !tagged(tags)) return false;
  if (tagged(refusedTags)) return false;
  return std::any_of(items.begin(), items.end(), [&](const auto& r) { return r.get() == &item; });
}

engine::Vec2 ZoneGlow::centre() const {
  if (const SpriteRenderer* zone = zonePicture(); zone && zone->sprite) return zone->bounds().center();
  const engine::Vec3 p = transform().position();
  return {p.x, p.y};
}

void ZoneGlow::start() {
  if (SceneObject* g = glow.get()) {
    glowPicture_ = g->getComponentInChildren<SpriteRenderer>(true);
  } else if (SpriteRenderer* zone = zonePicture()) {
    // The halo sits with the zone's picture so it follows it, drawn just under it and a little larger.
    SceneObject* halo = engine().world().createObject(object().name() + " glow", &zone->object());
    halo->transform().setLocalPosition({0, 0, 0});
    halo->transform().setLocalScale({haloScale, haloScale, 1});
    auto* s = halo->addComponent<SpriteRenderer>();
    s->sprite = zone->sprite;
    s->sortingLayerName = zone->sortingLayerName;
    s->sortingOrder = zone->sortingOrder - 1;
    s->flipX = zone->flipX;
    s->flipY = zone->flipY;
    s->color = haloColor;
    glowPicture_ = s;
    madeHalo_ = halo;
  }
  if (!glowPicture_) {
    engine::log("ZoneGlow on \"" + object().name() + "\": no picture to glow (give it `glow` or a sprite)");
    setEnabled(false);
    return;
  }
  baseAlpha_ = glowPicture_->color.a;
  strength_ = 0;
  if (SceneObject* g = glowObject()) g->setActive(false);
}

void ZoneGlow::lateUpdate() {
  if (!glowPicture_) return;
  // Checked before the picture is touched, since it goes away with its object.
  if (!glowObject()) {
    glowPicture_ = nullptr;
    return;
  }
  SpriteRenderer* zone = zonePicture();
  const engine::Rect box = zone ? zone->bounds() : engine::Rect{};
  float best = 0;
  for (const auto& ref : items) {
    const SceneObject* item = ref.get();
    if (!item || !item->activeInHierarchy() || !lists(*item)) continue;
    const auto* drag = item->getComponent<MiniGameDrag>();
    // A closed gate also ends carried(), so the glow goes out even with the finger still down.
    if (!drag || !drag->carried()) continue;
    const engine::Vec3 at = item->transform().position();
    float distance = 0;
    if (zone) {
      // Each axis adds nothing while the item is within the box's span: for a span of 1 to 3, x =
      // 0 gives 1 and x = 2 gives 0.
      const float dx = std::max({box.min.x - at.x, at.x - box.max.x, 0.0f});
      const float dy = std::max({box.min.y - at.y, at.y - box.max.y, 0.0f});
      distance = std::sqrt(dx * dx + dy * dy);
    }
    best = std::max(best, strengthAt(distance, reach, faint));
  }
  if (madeHalo_ && zone && best > 0) glowPicture_->sprite = zone->sprite;  // the zone may change its picture
  show(best);
}

void ZoneGlow::onDisable() {
  // No lateUpdate follows to put out a lit glow.
  if (glowPicture_ && strength_ > 0) show(0);
}

void ZoneGlow::show(float strength) {
  if (!glowObject()) {
    glowPicture_ = nullptr;
    return;
  }
  const bool was = strength_ > 0;
  strength_ = strength;
  const bool on = strength > 0;
  // Scaled from the alpha read at start, so repeated calls don't compound; switching off restores
  // it.
  glowPicture_->color.a = baseAlpha_ * (on ? strength : 1);
  // Switched only when the carrying starts or ends, so a game that hides the highlight itself (the thing
  // has arrived) keeps it hidden until the next carry.
  if (SceneObject* g = glowObject(); g && on != was) g->setActive(on);
}

// Nothing when the glow has gone already (the scene is being taken down).
SceneObject* ZoneGlow::glowObject() const {
  return madeHalo_ ? madeHalo_.get() : glow.get();
}

void ZoneGlow::describe(engine::TypeBuilder<ZoneGlow>& t) {
  t.field("items", &ZoneGlow::items)
      .field("glow", &ZoneGlow::glow)
      .field("tags", &ZoneGlow::tags)
      .field("refusedTags", &ZoneGlow::refusedTags)
      .field("reach", &ZoneGlow::reach)
      .field("faint", &ZoneGlow::faint)
      .field("haloScale", &ZoneGlow::haloScale)
      .field("haloColor", &ZoneGlow::haloColor);
}

}  // namespace game
