#pragma once
// Rooms that remember: leaving a room and coming back (through a door, the menu or a new start of the
// game) finds everything as it was left.
//
// A room is remembered as its differences from the room freshly loaded: when the room has started, the
// state the engine knows of every object (active flag, parent, local position, rotation and scale) and
// every described field of its components (the ones scene files set, sprites and sorting orders
// included) is taken as the room's baseline; what differs from it later is written, keyed by each
// object's path in the fresh room, as one text in the settings store ("RoomMemory.<scene>"), so it is
// written atomically with the settings and goes wherever they go (the browser's storage included).
//
// What is read back must fit the room as it loads now: the format's version, the room's name, the shape
// of the room (its objects' paths and their components' types) and every path, component and field are
// checked before anything is applied. Anything that does not fit gives one log line and the room as
// freshly loaded, never a room restored by halves: a field that cannot be set after the checks puts back
// everything applied before it.
//
// What the room's animations drive (an idle's breathing, a blink) is left to them: an animator is put back
// in the state it was playing instead. Left out too: the user interface (canvases and what is under them),
// persistent objects, scene doors (a room is always entered with its doors shut), and the camera and the
// character panel themselves (the panel starts closed; what it holds is remembered). Baseline objects that
// are gone are taken out again.
//
// Things made while playing (a cookie the jar handed out) are remembered whole: the template each was made
// from, the thing it lies in, and every state of its objects. Coming back, each is made again from its
// template, started, and given that state, before the room's own differences are applied (which may
// refer to it). A copy whose template or objects do not fit any more is a memory that does not fit.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class Component;
class Context;
class Engine;
class SceneObject;
class SettingsStore;
class TweenManager;
class World;
struct TypeInfo;
}  // namespace engine

namespace game {

/// A component whose room put it back as it was left hears of it once everything is in place (before the
/// room is drawn), so that what it runs by itself can go on from its public state: a sequence that was
/// under way when the room was left (a can filling, a dish baking, food coming back after it was eaten)
/// is not running in the room entered anew. Only components of objects that were put back are told.
class RoomRestorable {
 public:
  virtual ~RoomRestorable() = default;
  virtual void restoredFromMemory() = 0;
};

/// One room's baseline and what differs from it.
class RoomSnapshot {
 public:
  static constexpr int kVersion = 1;
  /// At most this many things made while playing are remembered (the newest): each is written whole.
  static constexpr std::size_t kMaxCopies = 40;

  /// The template of that name in the room, or nullptr (a copy's template, when it is made again).
  using TemplateFinder = std::function<engine::PrefabRef(const std::string&)>;

  /// The objects a room leaves out, by the registered names of their components' types (the layers
  /// above know the rooms' types; the user interface is always left out).
  struct LeaveOut {
    std::vector<std::string> withSubtree;  // the object and everything under it (scene doors)
    std::vector<std::string> ownState;     // the object's own state only, not its children's
    /// Boolean fields remembered only when true: a lock a timed sequence holds while it runs (an item
    /// that may not be dragged while it digs) must not outlive the sequence, which a room left and
    /// entered again does not resume.
    std::vector<std::string> onlyWhenTrue;
    /// Things made while playing are remembered when their object has a component of one of these types
    /// (the things a child carries), never a passing effect (a puff of dust, a celebration).
    std::vector<std::string> copiesWith;
  };

  /// Takes the room standing in `world` now (every object that is not persistent) as its baseline.
  /// An object moving under a tween then (a panel's character shrinking into its slot) takes its place
  /// in the baseline once the tween is over (see settle).
  /// `templates` finds the templates copies are made from again (without it no copy is remembered).
  static std::unique_ptr<RoomSnapshot> take(engine::World& world, std::string room,
                                            const LeaveOut& leaveOut = {},
                                            const engine::TweenManager* tweens = nullptr,
                                            TemplateFinder templates = {});
  /// Takes the transforms of objects whose tweens have ended since take() into the baseline.
  void settle();

  [[nodiscard]] const std::string& room() const { return room_; }
  /// A digest of the room's shape: its objects' keys and their components' types.
  [[nodiscard]] const std::string& shape() const { return shape_; }
  /// How many objects the baseline remembers the state of.
  [[nodiscard]] std::size_t objectCount() const { return objects_.size(); }

  /// The document of what differs from the baseline now ({"version", "room", "shape", "objects"}).
  [[nodiscard]] nlohmann::json differences() const;

  /// Checks `text` (a document written by differences()) against this room and applies it. On any
  /// problem nothing stays changed and the reason is returned; std::nullopt when it was applied.
  /// `restored` is told how many objects were put back as they were left.
  std::optional<std::string> restore(const std::string& text, std::size_t* restored = nullptr);

  /// The key of an object of the baseline ("Room/Table/Apple", "Room/Ball#1" for the second sibling of
  /// that name), or empty.
  /// A thing made while playing has the key "+N" (the Nth copy remembered, oldest first), its parts
  /// "+N/Part", while differences() or restore() names them.
  [[nodiscard]] std::string keyOf(const engine::SceneObject* o) const;
  [[nodiscard]] engine::SceneObject* objectOf(const std::string& key) const;

  struct Field {
    std::string name;
    nlohmann::json base;  // references written as keys
    bool onlyWhenTrue = false;
  };
  struct ComponentState {
    engine::Ref<engine::Component> component;
    const engine::TypeInfo* type = nullptr;
    std::string typeName;
    bool enabled = true;
    std::vector<Field> fields;
  };
  struct ObjectState {
    std::string key;
    engine::Ref<engine::SceneObject> object;
    /// What an animation of the room drives (AnimationTrack::Property bits): the animation has it, not
    /// the child, so it is neither compared nor put back.
    unsigned animated = 0;
    bool settling = false;  // its transform is not in the baseline yet: a tween was moving it
    bool active = true;
    std::string parent;  // key; empty for a root
    nlohmann::json position, rotation, scale;
    std::vector<ComponentState> components;
  };

 private:
  RoomSnapshot() = default;
  /// The field's value with references written as keys; std::nullopt when it refers to something the
  /// baseline does not know (it cannot be remembered).
  std::optional<nlohmann::json> fieldValue(const engine::Component& c, const engine::TypeInfo& type,
                                           std::size_t field) const;
  struct Apply;
  /// The state of `o` as the baseline notes it, keyed `key`.
  [[nodiscard]] ObjectState capture(engine::SceneObject& o, const std::string& key, unsigned animated) const;
  /// The copies remembered now, named "+N": their roots and templates, oldest first; their objects'
  /// keys are known to keyOf() and objectOf() until forgetCopies().
  struct CopyRoot {
    engine::SceneObject* object;
    std::string templateName;
  };
  std::vector<CopyRoot> nameCopies() const;
  /// Names `root` and its own parts (not the things lying in it) "+index...".
  void nameCopy(engine::SceneObject& root, std::size_t index) const;
  /// Every own part of a named copy with its key.
  [[nodiscard]] std::vector<std::pair<engine::SceneObject*, std::string>> partsOf(engine::SceneObject& root,
                                                                                  std::size_t index) const;
  void forgetCopies() const;
  [[nodiscard]] bool ownPart(const engine::SceneObject& child) const;
  [[nodiscard]] nlohmann::json copyState(engine::SceneObject& root, std::size_t index) const;
  std::optional<std::string> restoreEntries(
      const std::vector<std::pair<std::string, const nlohmann::json*>>& entries,
      std::vector<ObjectState>& copies, std::size_t* restored);

  engine::World* world_ = nullptr;
  const engine::TweenManager* tweens_ = nullptr;
  std::string room_, shape_;
  std::vector<ObjectState> objects_;
  std::vector<std::pair<const engine::SceneObject*, std::string>> keys_;         // sorted by pointer
  std::vector<std::pair<std::string, engine::Ref<engine::SceneObject>>> byKey_;  // sorted by key
  LeaveOut leaveOut_;
  TemplateFinder templates_;
  // The keys of the copies named now (see nameCopies()), sorted as keys_ and byKey_ are.
  mutable std::vector<std::pair<const engine::SceneObject*, std::string>> copyKeys_;
  mutable std::vector<std::pair<std::string, engine::Ref<engine::SceneObject>>> copyByKey_;
  mutable std::vector<const engine::SceneObject*> copyRoots_;  // sorted
};

/// The rooms' memory in the settings store, and the room open now.
class RoomMemory {
 public:
  static constexpr const char* kKeyPrefix = "RoomMemory.";
  /// A remembered room takes at most this much of the settings file (its text as the file holds it, quotes
  /// escaped); a larger one is not stored (one log line). Three rooms stay well within the file's limit.
  static constexpr std::size_t kMaxTextBytes = 192 * 1024;

  struct Session {
    std::unique_ptr<RoomSnapshot> open;  // the room playing now
    std::string lastStored;              // what was last stored for it (no write when nothing changed)
    std::string arrivingFrom;            // the room left through a door, until the next room opens
    bool tooLargeSaid = false;
  };

  /// The room has started: takes its baseline and brings back what was remembered of it, with one log
  /// line saying which.
  static void open(engine::Engine& e, const std::string& room, const RoomSnapshot::LeaveOut& leaveOut);
  /// Stores what differs in the open room now, when it changed since the last time.
  static void remember(engine::Engine& e);
  /// The room goes (its dispatcher is destroyed): nothing more is taken from it.
  static void close(engine::Engine& e, const RoomSnapshot* which = nullptr);
  /// Forgets every room; the open one is no longer remembered either until it opens again.
  static void tidyUp(engine::Engine& e);
  /// Whether a room is open now.
  [[nodiscard]] static bool roomOpen(engine::Context& c);

  /// A door is taking the child from `room`: the next room puts its camera at its door back there.
  static void leavingThroughDoor(engine::Context& c, const std::string& room);
  /// The room just left through a door, once (empty otherwise).
  static std::string takeArrivingFrom(engine::Context& c);

  [[nodiscard]] static std::string keyFor(const std::string& room) { return kKeyPrefix + room; }
};

}  // namespace game
