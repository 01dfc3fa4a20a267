/*
 * Advancing moves the clip's time on, writes the sampled pose to the bound objects, then calls the
 * events whose times were passed. Selecting, starting, stopping and clearing raise generation_,
 * which is how the event loop notices that an operation it called changed what plays. Bindings are
 * made lazily, on the first pose written for a clip other than the bound one, and run parallel to
 * that clip's tracks. The pose must be written while current_ is still the advancing clip, so
 * before its events run.
 */
#include "engine/render/AnimationPlayer.h"

#include <cmath>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// A frame far longer than a looping clip fires each cycle's events at most this many times.
constexpr int kMaxEventCycles = 64;
const std::string kNoClipName;

// Channels whose bit is clear keep the value read from the transform, so a mask of 2 changes y
// alone and separate tracks can drive x and y of one object.
void writeChannels(Vec3& v, uint8_t channels, const std::array<float, 4>& value) {
  if (channels & 1) v.x = value[0];
  if (channels & 2) v.y = value[1];
  if (channels & 4) v.z = value[2];
}
}  // namespace

void AnimationPlayer::describe(TypeBuilder<AnimationPlayer>& t) {
  t.field("clips", &AnimationPlayer::clips);
  t.field("playOnStart", &AnimationPlayer::playOnStart);
  t.field("speed", &AnimationPlayer::speed);
  t.op("Play", [](AnimationPlayer& p) { p.play(); });
  t.op("Stop", &AnimationPlayer::stop);
}

AnimationPlayer::~AnimationPlayer() {
  if (registeredIn_) registeredIn_->removePlayer(*this);
}

void AnimationPlayer::onEnable() {
  context().system<RenderWorld>().addPlayer(*this);
}

void AnimationPlayer::onDisable() {
  if (registeredIn_) registeredIn_->removePlayer(*this);
}

// A clip selected or played before this runs is left alone, even if it is stopped.
void AnimationPlayer::start() {
  if (playOnStart && !current_) play();
}

AnimationClipRef AnimationPlayer::findClip(std::string_view name) const {
  for (const auto& c : clips)
    if (c && c->name == name) return c;
  return nullptr;
}

const std::string& AnimationPlayer::currentClipName() const {
  return current_ ? current_->name : kNoClipName;
}

void AnimationPlayer::play(std::string_view stateName) {
  AnimationClipRef clip = findClip(stateName);
  if (!clip) {
    log(describe() + " has no state \"" + std::string(stateName) + "\"");
    return;
  }
  playClip(clip);
}

void AnimationPlayer::play() {
  AnimationClipRef clip = current_ ? current_ : firstClip();
  if (clip) playClip(clip);
}

// A stopped or finished current clip passes the second test and so starts over from 0; only one
// still playing is left to run on.
void AnimationPlayer::playClip(const AnimationClipRef& clip) {
  if (!clip) return;
  if (clip == current_ && playing_) return;
  begin(clip);
}

void AnimationPlayer::selectClip(std::string_view clipName) {
  if (current_ && current_->name == clipName) return;
  AnimationClipRef clip = findClip(clipName);
  if (!clip) log(describe() + " has no clip \"" + std::string(clipName) + "\"");
  current_ = std::move(clip);
  time_ = 0;
  playing_ = false;
  ++generation_;
}

void AnimationPlayer::restart() {
  if (current_)
    begin(current_);
  else
    play();
}

void AnimationPlayer::stop() {
  playing_ = false;
  ++generation_;
}

void AnimationPlayer::clearClip() {
  current_ = nullptr;
  time_ = 0;
  playing_ = false;
  ++generation_;
}

void AnimationPlayer::begin(AnimationClipRef clip) {
  current_ = std::move(clip);
  time_ = 0;
  playing_ = true;
  ++generation_;
}

void AnimationPlayer::advance(float scaledDt) {
  if (!playing_ || !current_) return;
  float step = scaledDt * speed;
  if (!(step > 0)) return;           // time scale 0, speed 0 (or a negative speed) hold the pose
  // The copy also keeps the clip's event list alive while fireEvents walks it.
  AnimationClipRef clip = current_;  // an event may replace current_
  const float length = clip->length;
  const float from = time_;
  float to = from + step;
  // The pose is written before the events fire, so an event that moves an animated object has the
  // last word (a clip may end by putting an animated object back where the game wants it next).
  if (clip->loop && length > 0) {
    int cycles = 0;
    float end = to;
    if (end >= length) {
      // With length 1.5, from 1.2 and to 3.2, cycles is 2 and end becomes 0.2; the events then
      // fire over [1.2, 1.5], [0, 1.5] and [0, 0.2).
      cycles = static_cast<int>(std::floor(end / length));
      end -= static_cast<float>(cycles) * length;
      // Float rounding can put the remainder just outside [0, length); it then counts as the start
      // of a cycle.
      if (end >= length || end < 0) end = 0;
    }
    // Stored before the events fire, so that a clip begun by an event keeps its own time of 0.
    time_ = end;
    apply(*clip, time_);
    if (cycles == 0) {
      fireEvents(*clip, from, to, false);
      return;
    }
    // The end is included because the next cycle starts at 0, so an event exactly at the length
    // would otherwise be skipped.
    if (!fireEvents(*clip, from, length, true)) return;
    for (int i = 1; i < std::min(cycles, kMaxEventCycles); ++i)
      if (!fireEvents(*clip, 0, length, true)) return;
    fireEvents(*clip, 0, end, false);
    return;
  }
  // A looping clip of length 0 also comes here and ends at once.
  bool ends = to >= length;
  if (ends) to = length;
  time_ = to;
  apply(*clip, to);
  // Finished before the events run, so an event may play this clip again.
  if (ends) playing_ = false;
  fireEvents(*clip, from, to, ends);
}

void AnimationPlayer::bind(const AnimationClipRef& clip) {
  boundClip_ = clip;
  bound_.clear();
  SceneObject& self = object();
  for (const AnimationTrack& track : clip->tracks) {
    SceneObject* target = track.path.empty() ? &self : self.find(track.path);
    BoundTrack b;
    if (target) {
      b.object = Ref<SceneObject>(target);
      if (auto* sr = target->getComponent<SpriteRenderer>()) b.renderer = Ref<Component>(sr);
    }
    // Pushed even when the target is missing, so that bound_[i] keeps matching tracks[i].
    bound_.push_back(std::move(b));
  }
}

void AnimationPlayer::apply(const AnimationClip& clip, float time) {
  if (boundClip_.get() != &clip) bind(current_);
  for (size_t i = 0; i < clip.tracks.size() && i < bound_.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    SceneObject* target = bound_[i].object.get();
    if (!target) continue;  // a missing (or destroyed) child only loses its own track
    Transform& tr = target->transform();
    using P = AnimationTrack::Property;
    switch (track.property) {
      case P::Position: {
        Vec3 v = tr.localPosition();
        writeChannels(v, track.channels, track.sample(time));
        tr.setLocalPosition(v);
        break;
      }
      case P::Rotation: {
        Vec3 v = tr.localEulerAngles();
        writeChannels(v, track.channels, track.sample(time));
        tr.setLocalEulerAngles(v);
        break;
      }
      case P::Scale: {
        Vec3 v = tr.localScale();
        writeChannels(v, track.channels, track.sample(time));
        tr.setLocalScale(v);
        break;
      }
      case P::Color: {
        // bind stores nothing but a SpriteRenderer in this reference, which the static cast relies
        // on.
        auto* sr = static_cast<SpriteRenderer*>(bound_[i].renderer.get());
        if (!sr) break;
        auto c = track.sample(time);
        if (track.channels & 1) sr->color.r = c[0];
        if (track.channels & 2) sr->color.g = c[1];
        if (track.channels & 4) sr->color.b = c[2];
        if (track.channels & 8) sr->color.a = c[3];
        break;
      }
      case P::Sprite: {
        if (auto* sr = static_cast<SpriteRenderer*>(bound_[i].renderer.get()); sr && !track.sprites.empty())
          sr->sprite = track.sprites[track.stepIndex(time)];
        break;
      }
      case P::Active: {
        if (track.values.empty()) break;
        target->setActive(track.values[track.stepIndex(time)][0] != 0);
        break;
      }
    }
  }
}

bool AnimationPlayer::fireEvents(const AnimationClip& clip, float from, float to, bool inclusiveEnd) {
  const unsigned generation = generation_;
  for (const AnimationEvent& ev : clip.events) {
    if (ev.time < from) continue;
    if (ev.time > to || (ev.time == to && !inclusiveEnd)) break;
    // Collected first: the operation may add or remove components of this object.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object().components()) {
      if (!c->alive()) continue;
      const TypeInfo* type = TypeRegistry::global().find(*c);
      if (type && type->operation(ev.operation)) receivers.emplace_back(c.get());
    }
    if (receivers.empty())
      log("animation event \"" + ev.operation + "\" of clip \"" + clip.name + "\" on \"" + object().path() +
          "\": no component has that operation");
    // Each reference is resolved just before its call, as an earlier receiver may have destroyed
    // this component.
    for (const auto& r : receivers)
      if (Component* c = r.get()) c->callOperation(ev.operation);
    // Checked after each event, not each receiver: the remaining receivers of one event are still
    // called before a change of clip ends the loop.
    if (!alive() || generation_ != generation || !isActiveAndEnabled()) return false;
  }
  return true;
}

}  // namespace engine
