#pragma once
// A place things are brought to lights up while one of them is carried: faint as soon as it is picked up,
// brighter the nearer it comes, full once it is over the place, so a child sees where the thing is going
// before letting go. It goes dark when the thing is let go (or the game takes it over).
//
// The glow is `glow` when one is given (a highlight drawn for the place), else a warm halo made from the
// zone's own picture, drawn just behind it a little larger (an object named "<zone> glow"). The glow's object
// is shown while something is carried, with its picture's opacity as strong as the nearest carried thing is
// near. Nearness is measured from the carried
// thing's position to the box of the zone's picture.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class ZoneGlow : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> items;  // the things carried to this place
  engine::Ref<engine::SceneObject> glow;                // optional: the picture that glows
  /// Optional: an item is for this place only while it has one of these tags (a burnt patty for the bin)...
  std::vector<std::string> tags;
  /// ...or never while it has one of these (a burnt patty is not for the plate).
  std::vector<std::string> refusedTags;
  float reach = 5;      // world units from the zone's edge where the glow begins to brighten
  float faint = 0.35f;  // the glow's strength while the thing is still far away
  float haloScale = 1.12f;
  engine::Color haloColor{1, 0.86f, 0.25f, 1};

  void start() override;
  void lateUpdate() override;
  void onDisable() override;

  /// Whether `item` is one of the things carried here, as it is now (see `tags`).
  [[nodiscard]] bool lists(const engine::SceneObject& item) const;
  /// The middle of the zone's picture (its position without one), world units.
  [[nodiscard]] engine::Vec2 centre() const;
  /// 0 when none of the items is carried; else faint..1 by the nearest carried item's distance.
  [[nodiscard]] float strength() const { return strength_; }
  /// `faint`..1 for a thing `distance` world units outside the zone (0: over it).
  [[nodiscard]] static float strengthAt(float distance, float reach, float faint);

  static void describe(engine::TypeBuilder<ZoneGlow>& t);

 private:
  [[nodiscard]] engine::SpriteRenderer* zonePicture() const;
  [[nodiscard]] engine::SceneObject* glowObject() const;
  void show(float strength);
  engine::SpriteRenderer* glowPicture_ = nullptr;
  engine::Ref<engine::SceneObject> madeHalo_;
  float baseAlpha_ = 1;
  float strength_ = 0;
};

}  // namespace game
