#pragma once
// What makes a room's character feel alive, beside its CharacterManager:
// - food (CharacterFood) the child holds to its mouth is eaten in bites, with crumbs, a munch and a
//   chewing face; a meal finished gets the celebration;
// - a drink (CharacterDrink) held to its mouth is drunk, gulp by gulp, until it is empty;
// - laid where the placing plays "Sleep" (a bed) it closes its eyes and sleeps until it is lifted off or
//   tapped awake, and then lies there with its eyes open;
// - tapped, it giggles and waves an empty hand; it blinks now and then and looks at a thing held near it;
// - a hand holding something shows a closed hand drawn over it, and a held thing that would cover the
//   face is let down in the hand until the face is clear;
// - dressed anew (a dress and shoes both put on), it gets the celebration.
// The faces are CharacterManager's; `asleepFace` and `chewFace` are shown in place of them for a while.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAsset.h"
#include "game/state/RoomMemory.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class CharacterManager;

class CharacterLife : public engine::Component, public RoomRestorable {
 public:
  static constexpr float kReach = 0.25f;       // world units from the mouth to the edge of a held thing
  static constexpr float kBiteSeconds = 0.6f;  // held at the mouth this long for each bite
  static constexpr float kGulpSeconds = 0.5f;  // a gulp sound this often while drinking
  static constexpr float kChewSeconds = 0.45f;
  static constexpr float kLookRange = 4;     // a held thing nearer than this to the head is looked at
  static constexpr float kLookShift = 0.1f;  // how far the face turns towards it (local units)
  static constexpr float kTapSlop = 0.3f;    // a press let go this near where it lifted is a tap
  static constexpr float kBlinkSeconds = 0.15f;
  static constexpr float kWaveSeconds = 0.9f;
  static constexpr const char* kSleepClip = "Sleep";
  // Woken, it lies on where it slept with its eyes open: the sitting pose, played at a pillow, floated
  // above the mattress.
  static constexpr const char* kAwakeInBedClip = "Sleep";
  /// A hand area drawn with "roomHand_X" closes with "characterHandClosed_X".
  static constexpr const char* kOpenHandPrefix = "roomHand";
  static constexpr const char* kClosedHandPrefix = "characterHandClosed";

  engine::Ref<engine::SceneObject> mouth;        // where held food is eaten
  engine::Ref<engine::ParticleEffect> crumbs;    // a burst at each bite
  engine::Ref<engine::SceneObject> celebration;  // shown again for each finished meal or outfit
  engine::Ref<engine::SceneObject> asleepFace;   // closed eyes
  engine::Ref<engine::SceneObject> chewFace;     // a full mouth, shown a moment after a bite
  std::vector<engine::SpriteRef> blinkSprites;   // closed-eye pictures of Smile, Sad, Surprise, Normal
  engine::AudioClipRef munchSound, gulpSound, giggleSound;
  float blinkEverySeconds = 3.5f;

  // Read by scripts and the bed.
  bool isAsleep = false;
  int mealsEaten = 0;
  int drinksDrunk = 0;
  int giggles = 0;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void lateUpdate() override;
  /// A room entered anew: one left asleep sleeps on (its closed eyes), any other shows its mood face with
  /// open eyes, whatever passing face (a chew, a blink) was showing when the room was left.
  void restoredFromMemory() override;

  void FallAsleep();
  void WakeUp();
  void Giggle();
  void Celebrate();
  /// A garment was put on: a dress (true) or shoes (false).
  void garmentPutOn(bool dress);
  /// Lifted by the finger: whatever it did in bed, it is up now.
  void lifted();
  /// The clip a placing that asks for `clip` plays: a character tapped awake lies on, awake.
  [[nodiscard]] std::string clipForPlacing(const std::string& clip);

  static void describe(engine::TypeBuilder<CharacterLife>& t);

 private:
  struct Hand {
    engine::Ref<engine::SceneObject> area;
    engine::SpriteRef open, closed;
    bool holding = false;
  };
  CharacterManager* manager() const;
  [[nodiscard]] std::array<engine::SceneObject*, 4> faces() const;
  [[nodiscard]] engine::SceneObject* shownFace() const;
  void showFace(engine::SceneObject* face);
  void showOverride(engine::SceneObject* face);
  void endOverride();
  void feed(engine::SceneObject& held, float dt);
  void look(const engine::SceneObject* held);
  void blink(float dt);
  void captureHands();
  void keepHands();
  void wave(float dt);
  void play(const engine::AudioClipRef& clip);
  void pressed();
  void released();

  std::vector<Hand> hands_;
  bool handsKnown_ = false;
  engine::Ref<engine::SceneObject> moodFace_;  // the face shown when no override is
  engine::Ref<engine::SceneObject> override_;
  float overrideLeft_ = 0;  // seconds; <0: until ended
  float biteTimer_ = 0;
  float gulpTimer_ = 0;
  float blinkTimer_ = 0;
  float blinkLeft_ = 0;
  engine::Ref<engine::SpriteRenderer> blinking_;
  engine::SpriteRef blinkOpen_;
  float waveLeft_ = 0;
  engine::Ref<engine::SceneObject> waving_;
  engine::Vec3 waveSet_, waveBase_;
  std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Vec3>> faceHomes_;
  std::array<engine::SpriteRef, 4> openEyes_;  // each face's picture as the room starts
  engine::Vec3 pressedAt_;
  bool pressedAsleep_ = false;
  bool wakeOnPlacing_ = false;
  bool dressChanged_ = false, shoesChanged_ = false;
  int downId_ = 0, endId_ = 0;
};

}  // namespace game
