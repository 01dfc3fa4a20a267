#pragma once
// A bed whose own collider is switched off while something lies on it, so a press on the one lying there
// reaches it and not the bed. While a character sleeps on it the room dims (`night`, a shade faded in
// over the room) and a lullaby plays (`lullaby`, while "Music" is on) in place of the background music,
// which is held meanwhile; all of it ends when the sleeper wakes or is taken away, or the room is left.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/RoomMemory.h"

namespace game {

class HandlingBedIssue : public engine::Component, public RoomRestorable {
 public:
  static constexpr float kNightAlpha =
      0.85f;  // the shade's opacity at night (its picture is half see-through)
  static constexpr float kFadeSeconds = 0.6f;

  engine::Ref<engine::SceneObject> myChild;   // the bed's anchor point
  engine::Ref<engine::SpriteRenderer> night;  // optional: the shade
  engine::Ref<engine::AudioSource> lullaby;   // optional: loops while someone sleeps
  bool isNight = false;                       // read by scripts

  void start() override;
  void update() override;
  void onDisable() override;
  /// A room entered anew with someone asleep on the bed is night again (the shade, the lullaby); one
  /// found with nobody asleep is day, whatever the shade was left at.
  void restoredFromMemory() override;

  static void describe(engine::TypeBuilder<HandlingBedIssue>& t);

 private:
  [[nodiscard]] bool someoneSleeps() const;
  void setNight(bool on);

  bool hasChild = false;
  bool nightShown_ = false;                     // what the room shows: isNight as the bed last set it
  engine::Ref<engine::AudioSource> heldMusic_;  // the background music held for the night
};

}  // namespace game
