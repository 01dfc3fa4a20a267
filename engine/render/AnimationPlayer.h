#pragma once
// Plays animation clips on its object and the object's children. Its clip list is the "controller":
// each clip is a state by its name, the first is the default state. Time advances in the render
// world's update with scaled time, so a time scale of 0 freezes every animation.
//
// A disabled player (or one on a hidden object) does not advance; enabling it again resumes where it
// was. Playing the clip that is already playing continues it; any other clip starts from its beginning.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class RenderWorld;

class AnimationPlayer : public Component {
 public:
  std::vector<AnimationClipRef> clips;  // the states; the first is the default
  bool playOnStart = true;              // plays the default state when the component starts
  float speed = 1;                      // playback rate; 0 holds the current pose

  static void describe(TypeBuilder<AnimationPlayer>& t);
  using Component::describe;

  ~AnimationPlayer() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;

  /// Plays the state (clip) of that name. An unknown name writes one log line and changes nothing.
  void play(std::string_view stateName);
  /// Plays the selected clip, or the default state when none is selected.
  void play();
  /// Selects a clip of the list as the current one, stopped at its beginning (the playing clip itself
  /// stays as it is). An unknown name writes one log line and clears the selection.
  void selectClip(std::string_view clipName);
  /// Selects and plays a clip that need not be in the list.
  void playClip(const AnimationClipRef& clip);
  /// Plays the current clip again from its beginning.
  void restart();
  /// Stops where it is; the pose stays. Playing again starts the clip from its beginning.
  void stop();
  /// No clip: nothing plays until a clip is selected or a state played.
  void clearClip();

  [[nodiscard]] bool isPlaying() const { return playing_; }
  [[nodiscard]] const AnimationClipRef& currentClip() const { return current_; }
  /// Empty when no clip is selected.
  [[nodiscard]] const std::string& currentClipName() const;
  /// The first clip of the list (the default state), or nullptr.
  [[nodiscard]] AnimationClipRef firstClip() const { return clips.empty() ? nullptr : clips.front(); }
  /// Seconds into the current clip.
  [[nodiscard]] float time() const { return time_; }
  [[nodiscard]] AnimationClipRef findClip(std::string_view name) const;

  /// Called by the render world each frame with scaled seconds.
  void advance(float scaledDt);

 private:
  void begin(AnimationClipRef clip);
  void apply(const AnimationClip& clip, float time);
  /// Finds each track's object (and its sprite renderer) once per clip played, not every frame.
  void bind(const AnimationClipRef& clip);
  // Fires the events in [from, to) (to included when `inclusiveEnd`); false if an event changed what
  // plays, so the caller must not go on with the old clip.
  bool fireEvents(const AnimationClip& clip, float from, float to, bool inclusiveEnd);

  AnimationClipRef current_;
  float time_ = 0;
  bool playing_ = false;
  unsigned generation_ = 0;  // bumped whenever what plays changes (events may change it)
  friend class RenderWorld;
  RenderWorld* registeredIn_ = nullptr;
  size_t renderSlot_ = 0;                  // where it stands in the render world's list while registered
  std::vector<Ref<Component>> receivers_;  // scratch list for events, kept to reuse its storage
  struct BoundTrack {
    Ref<SceneObject> object;  // empty: the path names no object (the track does nothing)
    Ref<Component> renderer;  // its SpriteRenderer, for colour and picture tracks
  };
  AnimationClipRef boundClip_;
  std::vector<BoundTrack> bound_;  // one per track of boundClip_
};

}  // namespace engine
