/*
 * Checks that what play changes in a room comes back in a fresh engine, and that a memory which
 * does not fit changes nothing. The usual path is: build a Room, let RoomSnapshot::take() record
 * it as the baseline, change things, and read differences() as a JSON document. A second engine
 * then builds the same room, takes its own snapshot and hands the document to restore(). The
 * snapshot has to come before the changes, since differences are measured against it. The settings
 * test goes through RoomMemory instead, with successive engines sharing one settings file in the
 * fixture's directory. The refusal tests pair a bad document with words that its refusal must
 * contain.
 */
#include "game/state/RoomMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptProbe.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "support/GameState.h"

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::Vec3;
using game::RoomMemory;
using game::RoomSnapshot;

namespace {

/// Counts how often its room put it back.
class Resumer : public engine::Component, public game::RoomRestorable {
 public:
  int told = 0;
  void restoredFromMemory() override { ++told; }
};

/// A small room built in code, the same in every engine: a table with a plate, an apple, two balls of one
/// name, a lamp whose light is off, a crumb and a probe whose fields refer to things of the room.
struct Room {
  SceneObject *room, *table, *plate, *apple, *ball, *ball2, *light, *crumb;
  engine::ScriptProbe* probe;
  engine::SpriteRenderer* appleSprite;
  Resumer *appleResumer, *ballResumer;

  explicit Room(engine::Engine& e) {
    engine::World& w = e.world();
    // The objects are built between suspendLifecycle() and resumeLifecycle(), so the light is
    // already off and the probe already has its target when the lifecycle resumes.
    w.suspendLifecycle();
    room = w.createObject("Room");
    table = w.createObject("Table", room);
    plate = w.createObject("Plate", table);
    apple = w.createObject("Apple", room);
    apple->transform().setLocalPosition({-3, 1, 0});
    appleSprite = apple->addComponent<engine::SpriteRenderer>();
    appleSprite->sprite = e.assets().get<engine::SpriteAsset>("roomApple");
    appleSprite->sortingOrder = 10;
    appleResumer = apple->addComponent<Resumer>();
    ball = w.createObject("Ball", room);
    ballResumer = ball->addComponent<Resumer>();
    // It shares its name and parent with the first ball, so a path made of names alone cannot tell
    // the two apart. "Room/Ball" stands for the first one in the documents below.
    ball2 = w.createObject("Ball", room);
    ball2->transform().setLocalPosition({4, 0, 0});
    SceneObject* lamp = w.createObject("Lamp", room);
    light = w.createObject("Light", lamp);
    light->setActive(false);
    crumb = w.createObject("Crumb", room);
    probe = w.createObject("Probe", room)->addComponent<engine::ScriptProbe>();
    // The starting target is a thing of the room, so a later change of target is a change from one
    // reference to another, not from nothing to something.
    probe->target = ball;
    w.resumeLifecycle();
    // One frame has passed before a test takes its snapshot, so the baseline is a room that is
    // already running.
    e.frame(1.0f / 60);
  }
};

class RoomMemoryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testsupport::newGame();
    // The marble's template further down names ScriptProbe as text in its tree, so the type is
    // registered before the tests run.
    engine::ScriptProbe::registerType();
  }
  void SetUp() override {
    engine::setLogToStderr(false);
    // The process id and the test's name together keep test processes running side by side out of
    // each other's settings files. The directory is emptied first, so a test does not start with a
    // memory left by an earlier run.
    dir_ = fs::temp_directory_path() / ("kitchen-rooms-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    engine::setLogToStderr(true);
    // Engines are locals of the test bodies, so they are gone before the directory that holds
    // their settings file is removed.
    fs::remove_all(dir_);
  }
  engine::EngineConfig config() const {
    // Engines made from this within one test share a settings file, which is how a later engine
    // sees what an earlier one stored. The seed is fixed so that they also start alike.
    return {.contentDir = std::string(KITCHEN_TEST_DATA) + "/../../content",
            .settingsFile = dir_ / "settings.json",
            .seed = 1};
  }
  /// What a child did in the room: every kind of change the memory keeps.
  static void play(Room& r) {
    // The apple changes its parent and its place within that parent, so restoring it takes both.
    // The plate itself is unchanged and gets no entry of its own.
    r.apple->setParent(r.plate, false);
    r.apple->transform().setLocalPosition({0, 0.5f, 0});
    r.ball2->transform().setLocalEulerAngles({0, 0, 30});
    r.ball2->transform().setLocalScale({2, 2, 1});
    r.light->setActive(true);
    r.appleSprite->sortingOrder = 3;
    r.appleSprite->color = {1, 0.5f, 0.5f, 1};
    // The probe's references move to things that have changed themselves: the second ball, and in
    // the list the plate and the apple. Restoring has to find the right objects again in another
    // engine.
    r.probe->target = r.ball2;
    r.probe->targets = {r.plate, r.apple};
    r.probe->value = 2.5f;
    // The room's crumb pointer must not be used after this. A test that asks about the crumb looks
    // it up by name in the world.
    r.crumb->world().destroy(r.crumb);
  }
  /// The room's document after play(), read from a first engine.
  nlohmann::json played() {
    engine::Engine e(config());
    Room r(e);
    // Taken before play(), so the document holds only what differs from the room as built.
    auto snapshot = RoomSnapshot::take(e.world(), "Kitchen");
    play(r);
    e.frame(1.0f / 60);
    // The document is plain JSON returned by value, so it stays usable after this engine and its
    // room are gone. The frame run just before also puts the probe's frame counter into it, which
    // is why comparisons go through withoutCounters().
    return snapshot->differences();
  }
  /// The probe counts its frames: not a thing a child changed.
  static nlohmann::json withoutCounters(nlohmann::json doc) {
    // Works on its own copy and prunes from the inside out: the counter, then empty fields, then a
    // component left with one key, then an empty component list, then the entry itself. A probe
    // that differs only in its counter vanishes, so "objects" can be compared with an empty
    // object. If its value changed too, the entry stays with that value.
    nlohmann::json& objects = doc["objects"];
    if (objects.contains("Room/Probe")) {
      nlohmann::json& probe = objects["Room/Probe"];
      probe["components"]["0"]["fields"].erase("frames");
      if (probe["components"]["0"]["fields"].empty()) probe["components"]["0"].erase("fields");
      if (probe["components"]["0"].size() == 1) probe["components"].erase("0");
      if (probe["components"].empty()) probe.erase("components");
      if (probe.empty()) objects.erase("Room/Probe");
    }
    return doc;
  }
  /// The engine's log lines reach the test through its trace.
  void listen(engine::Engine& e) {
    // The listener captures the fixture, which outlives the engines made in a test body. The lines
    // of several engines gather in logs_, so a test clears it when it needs to know which call
    // spoke.
    e.trace().addListener([this](const nlohmann::json& ev) {
      if (ev.value("ev", "") == "log") logs_.push_back(ev.value("text", ""));
    });
  }
  bool logged(const std::string& part) const {
    for (auto& l : logs_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir_;
  std::vector<std::string> logs_;
};

TEST_F(RoomMemoryTest, WhatWasLeftComesBackInAFreshRoom) {
  nlohmann::json doc = played();
  EXPECT_EQ(doc["version"], RoomSnapshot::kVersion);
  EXPECT_EQ(doc["objects"].size(), 5u) << doc.dump(1);  // apple, second ball, light, crumb, probe
  EXPECT_FALSE(doc["objects"].contains("Room/Ball")) << "an unchanged thing is not written";

  engine::Engine e(config());
  Room r(e);
  auto snapshot = RoomSnapshot::take(e.world(), "Kitchen");
  std::size_t restored = 0;
  // An empty optional means success; otherwise restore() returns the reason for refusing. The
  // count of things put back comes through the second argument and must match the entries in the
  // document.
  EXPECT_EQ(snapshot->restore(doc.dump(), &restored), std::nullopt);
  EXPECT_EQ(restored, doc["objects"].size());
  e.frame(1.0f / 60);
  EXPECT_EQ(r.apple->parent(), r.plate);
  EXPECT_FLOAT_EQ(r.apple->transform().localPosition().y, 0.5f);
  EXPECT_FLOAT_EQ(r.ball2->transform().localEulerAngles().z, 30);
  EXPECT_FLOAT_EQ(r.ball2->transform().localScale().x, 2);
  EXPECT_FLOAT_EQ(r.ball->transform().localScale().x, 1)
      << "the first ball of that name is a thing of its own";
  EXPECT_TRUE(r.light->activeSelf());
  EXPECT_EQ(r.appleSprite->sortingOrder, 3);
  EXPECT_FLOAT_EQ(r.appleSprite->color.g, 0.5f);
  // play() changed the renderer's order and color but not its picture. Setting some fields of a
  // component must leave the others as the room has them.
  ASSERT_NE(r.appleSprite->sprite, nullptr);
  EXPECT_EQ(r.probe->target.get(), r.ball2);
  ASSERT_EQ(r.probe->targets.size(), 2u);
  EXPECT_EQ(r.probe->targets[0].get(), r.plate);
  EXPECT_EQ(r.probe->targets[1].get(), r.apple);
  EXPECT_FLOAT_EQ(r.probe->value, 2.5f);
  EXPECT_EQ(e.world().find("Crumb"), nullptr);
  // A component of a thing put back hears of it once; one of a thing left as it was does not.
  EXPECT_EQ(r.appleResumer->told, 1);
  EXPECT_EQ(r.ballResumer->told, 0);
  // Put back whole: the restored room differs from its own fresh state exactly as the first one did.
  EXPECT_EQ(withoutCounters(snapshot->differences()), withoutCounters(doc));
}

TEST_F(RoomMemoryTest, AMemoryThatDoesNotFitLeavesTheRoomAsItStarts) {
  const nlohmann::json good = played();
  using Edit = std::function<void(nlohmann::json&)>;
  struct Case {
    const char* what;
    std::string text;  // used when edit is empty
    Edit edit;
    const char* reason;
  };
  // The reasons are parts of the expected message, so the rest of its wording may change. The deep
  // text is 100 lists inside one another, which is well-formed JSON, so it has to be refused for
  // its depth and not as unreadable.
  const std::vector<Case> cases = {
      {"cut short", good.dump().substr(0, 60), {}, "not readable"},
      {"empty", "", {}, "not readable"},
      {"not an object", "[1, 2]", {}, "not a remembered room"},
      {"too deep", std::string(100, '[') + std::string(100, ']'), {}, "nests deeper"},
      {"no version", {}, [](nlohmann::json& j) { j.erase("version"); }, "says no version"},
      {"a later version", {}, [](nlohmann::json& j) { j["version"] = 2; }, "version 2"},
      {"another room", {}, [](nlohmann::json& j) { j["room"] = "Garden"; }, "another room"},
      {"room changed", {}, [](nlohmann::json& j) { j["shape"] = "0"; }, "has changed"},
      {"unknown key", {}, [](nlohmann::json& j) { j["extra"] = 1; }, "unknown key \"extra\""},
      {"unknown thing",
       {},
       [](nlohmann::json& j) {
         // In nlohmann::json a braced list whose elements are all pairs starting with a text
         // becomes an object, so the doubled braces here give {"active": true}. With single braces
         // it would be a list of two values.
         j["objects"]["Room/Teapot"] = {{"active", true}};
       },
       "\"Room/Teapot\": no such thing"},
      {"thing not a table",
       {},
       [](nlohmann::json& j) { j["objects"]["Room/Ball"] = 3; },
       "not a remembered thing"},
      {"active not a flag",
       {},
       [](nlohmann::json& j) {
         j["objects"]["Room/Ball"] = {{"active", "yes"}};
       },
       "\"active\" is not true or false"},
      {"unknown parent",
       {},
       [](nlohmann::json& j) {
         j["objects"]["Room/Ball"] = {{"parent", "Room/Sofa"}};
       },
       "no parent \"Room/Sofa\""},
      {"parents in a loop",
       {},
       [](nlohmann::json& j) {
         // The plate already lies under the table. Putting the table under the plate would make
         // each the ancestor of the other.
         j["objects"]["Room/Table"] = {{"parent", "Room/Table/Plate"}};
       },
       "loop"},
      {"position of two numbers",
       {},
       [](nlohmann::json& j) {
         j["objects"]["Room/Ball"] = {{"position", {1, 2}}};
       },
       "not three numbers"},
      {"position of texts",
       {},
       [](nlohmann::json& j) {
         // Three entries are not enough; each has to be a number. The count is right here, so this
         // reaches a different check from the case before it.
         j["objects"]["Room/Ball"] = {{"position", {"1", 2, 3}}};
       },
       "not three numbers"},
      {"no such component",
       {},
       [](nlohmann::json& j) {
         // Components are addressed by their index as a text. The apple's renderer is "0", and no
         // component of the apple has index 9.
         j["objects"]["Room/Apple"]["components"]["9"] = {{"type", "SpriteRenderer"}};
       },
       "no component 9"},
      {"another component type",
       {},
       [](nlohmann::json& j) { j["objects"]["Room/Apple"]["components"]["0"]["type"] = "BoxCollider"; },
       "is not a SpriteRenderer"},
      {"unknown field",
       {},
       [](nlohmann::json& j) { j["objects"]["Room/Apple"]["components"]["0"]["fields"]["glow"] = 1; },
       "has no field \"glow\""},
      // Checked only when set, after the parents and positions were applied: all of it goes back.
      {"a field's value refused",
       {},
       [](nlohmann::json& j) {
         j["objects"]["Room/Probe"]["components"]["0"]["fields"]["target"] = "Room/Sofa";
       },
       "ScriptProbe.target: no object \"Room/Sofa\""},
      {"a field of the wrong kind",
       {},
       [](nlohmann::json& j) { j["objects"]["Room/Probe"]["components"]["0"]["fields"]["value"] = "high"; },
       "ScriptProbe.value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.text;
    if (c.edit) {
      // Each edit gets a fresh copy of the good document, so cases do not add up. The rest of the
      // document would still restore, so a refusal also has to leave the apple's move and the
      // crumb's removal undone.
      nlohmann::json j = good;
      c.edit(j);
      text = j.dump();
    }
    engine::Engine e(config());
    Room r(e);
    auto snapshot = RoomSnapshot::take(e.world(), "Kitchen");
    std::optional<std::string> problem = snapshot->restore(text);
    // An assertion and not an expectation, because the next line reads the optional. A failure
    // here ends the whole test, and the scoped trace names the case that did it.
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
    e.frame(1.0f / 60);
    // Compared after a frame, in which the probe has counted on, hence withoutCounters(). What
    // remains must be an empty object: no entry, not even for a change that was fine in itself.
    EXPECT_EQ(withoutCounters(snapshot->differences())["objects"], nlohmann::json::object())
        << "a room restored by halves";
    EXPECT_EQ(r.apple->parent(), r.room);
    EXPECT_NE(e.world().find("Crumb"), nullptr);
  }
}

TEST_F(RoomMemoryTest, TheSettingsStoreKeepsEachRoomUntilTidiedUp) {
  const std::string key = RoomMemory::keyFor("Kitchen");
  {
    engine::Engine e(config());
    listen(e);
    Room r(e);
    RoomMemory::open(e, "Kitchen", {});
    EXPECT_TRUE(logs_.empty()) << "nothing remembered yet, nothing said";
    // No frame runs between open() and this call, so the probe's counter has not moved and there
    // is no difference to store.
    RoomMemory::remember(e);
    EXPECT_FALSE(e.settings().getText(key)) << "a room as it starts is not stored";
    // This is the only change made before the memory is written, so the next engine must report
    // exactly one thing put back.
    r.light->setActive(true);
    RoomMemory::remember(e);
    ASSERT_TRUE(e.settings().getText(key));
    EXPECT_TRUE(e.settings().flush());
    // The count is read after a flush, so a later rise can only come from the second remember(),
    // which has the same differences to store.
    const int writes = e.settings().writeCount();
    RoomMemory::remember(e);
    EXPECT_TRUE(e.settings().flush());
    EXPECT_EQ(e.settings().writeCount(), writes) << "nothing changed, nothing written";
  }
  {
    engine::Engine e(config());
    listen(e);
    Room r(e);
    RoomMemory::open(e, "Kitchen", {});
    EXPECT_TRUE(logged("room memory: \"Kitchen\" as it was left (1 thing put back)"));
    EXPECT_TRUE(r.light->activeSelf());
    // A memory too large for the settings file is not kept (said once), and no older one stands in for it.
    r.probe->text = std::string(RoomMemory::kMaxTextBytes, 'x');
    RoomMemory::remember(e);
    EXPECT_TRUE(logged("room memory: \"Kitchen\" is not remembered: what changed in it takes"));
    EXPECT_FALSE(e.settings().getText(key));
    r.probe->text.clear();
    RoomMemory::remember(e);
    ASSERT_TRUE(e.settings().getText(key)) << "small again: remembered again";
    // Another room's memory sits beside it; tidying up forgets both.
    e.settings().setText(RoomMemory::keyFor("Garden"), "{}");
    RoomMemory::tidyUp(e);
    EXPECT_TRUE(logged("room memory: tidied up (2 rooms forgotten)"));
    EXPECT_FALSE(RoomMemory::roomOpen(e));
    RoomMemory::remember(e);  // the open room was closed: it is not written back as it stands
    EXPECT_TRUE(e.settings().textKeys().empty());
  }
  {
    engine::Engine e(config());
    listen(e);
    Room r(e);
    RoomMemory::open(e, "Kitchen", {});
    // The light is off as built, which shows that the tidying reached the settings file and not
    // just the engine that did it.
    EXPECT_FALSE(r.light->activeSelf());
    // A memory that does not fit is said once and forgotten.
    e.settings().setText(key, "{\"version\": 1, \"room\": \"Kit");
    logs_.clear();
    RoomMemory::open(e, "Kitchen", {});
    EXPECT_TRUE(logged("room memory: \"Kitchen\" starts fresh: it is not readable"));
    EXPECT_FALSE(e.settings().getText(key));
    e.settings().setInt(key, 5);  // not even a text
    logs_.clear();
    RoomMemory::open(e, "Kitchen", {});
    EXPECT_TRUE(logged("room memory: \"Kitchen\" starts fresh: its memory is not a text"));
    EXPECT_FALSE(e.settings().hasKey(key));
  }
}

TEST_F(RoomMemoryTest, LeftOutThingsAreNeitherComparedNorPutBack) {
  engine::Engine e(config());
  Room r(e);
  RoomSnapshot::LeaveOut leaveOut;
  // Names a component type: a thing that carries it is left out together with what lies under it.
  // Both a field of the probe and the position of its object change below, and neither may show.
  leaveOut.withSubtree = {"ScriptProbe"};
  auto snapshot = RoomSnapshot::take(e.world(), "Kitchen", leaveOut);
  r.probe->value = 9;
  r.probe->object().transform().setLocalPosition({5, 5, 0});
  EXPECT_EQ(snapshot->differences()["objects"], nlohmann::json::object());
  // A reference to something made while playing cannot be remembered: the field is left as the room has it.
  SceneObject* clone = e.world().createObject("Ball(Clone)", r.room);
  RoomSnapshot::LeaveOut none;
  auto again = RoomSnapshot::take(e.world(), "Kitchen2", none);
  SceneObject* later = e.world().createObject("Later", r.room);
  r.probe->target = later;
  // The value was 9 when this snapshot was taken, so 1 is a difference. It shows that a reference
  // which cannot be written drops only its own field and not the whole probe.
  r.probe->value = 1;
  nlohmann::json objects = again->differences()["objects"];
  ASSERT_TRUE(objects.contains("Room/Probe"));
  nlohmann::json fields = objects["Room/Probe"]["components"]["0"]["fields"];
  EXPECT_FALSE(fields.contains("target"));
  EXPECT_EQ(fields["value"], 1);
  EXPECT_EQ(again->keyOf(clone), "Room/Ball(Clone)");
  // A lock held while a sequence runs is not remembered; the same flag let go is.
  RoomSnapshot::LeaveOut locks;
  // The rule depends on direction. Going from true at the snapshot to false is not written; going
  // from false to true is. The two snapshots below start from opposite values to check both.
  locks.onlyWhenTrue = {"flag"};
  r.probe->flag = true;
  auto third = RoomSnapshot::take(e.world(), "Kitchen3", locks);
  r.probe->flag = false;
  EXPECT_FALSE(third->differences()["objects"]["Room/Probe"]["components"]["0"]["fields"].contains("flag"));
  auto fourth = RoomSnapshot::take(e.world(), "Kitchen4", locks);
  r.probe->flag = true;
  EXPECT_EQ(fourth->differences()["objects"]["Room/Probe"]["components"]["0"]["fields"]["flag"], true);
  EXPECT_EQ(again->keyOf(later), "");
}

TEST_F(RoomMemoryTest, WhatAnimationsAndStartingTweensMoveIsNotTheChildsDoing) {
  engine::Engine e(config());
  Room r(e);
  // The ball pulses under its animator; the plate is still sliding into place when the room starts.
  auto* animator = r.ball->addComponent<engine::Animator>();
  animator->clips = {e.assets().get<engine::AnimationClip>("ButtonPulse")};
  // The slide lasts half a second and only one frame passes before the snapshot, so the plate is
  // recorded in the middle of its way to 2.
  engine::tween::moveLocalX(*r.plate, 2, 0.5f);
  e.frame(1.0f / 60);
  // Passing the tweens lets the snapshot know which things are still being moved when it is taken.
  auto snapshot = RoomSnapshot::take(e.world(), "Kitchen", {}, &e.tweens());
  for (int i = 0; i < 40; ++i) e.frame(1.0f / 60);  // the tween ends; the pulse goes on
  // Called once the slide is over: 40 frames are about 0.67 seconds against its 0.5. The plate's
  // resting place then counts as its start, while a later move to 5 is a change.
  snapshot->settle();
  EXPECT_EQ(withoutCounters(snapshot->differences())["objects"], nlohmann::json::object());
  // What the child does to them afterwards is remembered.
  r.plate->transform().setLocalPosition({5, 0, 0});
  r.ball->transform().setLocalPosition({1, 1, 0});
  nlohmann::json objects = withoutCounters(snapshot->differences())["objects"];
  EXPECT_EQ(objects["Room/Table/Plate"]["position"][0], 5);
  EXPECT_EQ(objects["Room/Ball"]["position"][0], 1);
  // The animator takes only the scale out of the comparison. The position of the same ball is
  // still compared, as the line before shows.
  EXPECT_FALSE(objects["Room/Ball"].contains("scale")) << "the pulse drives the ball's scale";
}

}  // namespace

namespace {

/// A marble made while playing: a probe on it, a shine under it.
engine::PrefabRef marbleTemplate() {
  auto p = std::make_shared<engine::Prefab>();
  p->name = "Marble";
  p->sourceFile = "test marble";
  // The top object carries only the probe and the picture sits on the child. Tests rely on this
  // split, since the choice of which copies to remember looks at the top object.
  p->tree = nlohmann::json::parse(R"({
    "name": "Marble",
    "components": [{"type": "ScriptProbe", "value": 1}],
    "children": [{"name": "Shine", "components": [{"type": "SpriteRenderer", "sprite": "roomApple"}]}]
  })");
  return p;
}

/// Remembers the things a probe is on; finds the marble's template.
struct Copies {
  engine::PrefabRef marble = marbleTemplate();
  RoomSnapshot::LeaveOut leaveOut{.copiesWith = {"ScriptProbe"}};
  RoomSnapshot::TemplateFinder finder() const {
    // The template is captured by value, so the finder keeps it alive by itself and may outlive
    // this struct. For an unknown name it returns null, which restore() must turn into a refusal.
    return [m = marble](const std::string& name) { return name == "Marble" ? m : nullptr; };
  }
};

/// The marbles of a world, oldest first.
std::vector<SceneObject*> marbles(engine::World& w) {
  std::vector<SceneObject*> out;
  for (auto& o : w.objects())
    if (o->alive() && o->name() == "Marble(Clone)") out.push_back(o.get());
  return out;
}

/// A probe counts its frames, on the copies too: not a thing a child changed.
nlohmann::json withoutCopyCounters(nlohmann::json doc) {
  // Asked first because operator[] would add a null "copies" to a document that has none. Unlike
  // withoutCounters(), this leaves emptied fields in place, so both sides of a comparison have to
  // pass through it.
  if (doc.contains("copies"))
    for (auto& c : doc["copies"])
      for (auto& [part, entry] : c["objects"].items())
        for (auto& [i, comp] : entry["components"].items())
          if (comp.contains("fields")) comp["fields"].erase("frames");
  return doc;
}

}  // namespace

TEST_F(RoomMemoryTest, ThingsMadeWhilePlayingAreMadeAgainWhereTheyWereLeft) {
  Copies copies;
  nlohmann::json doc;
  {
    engine::Engine e(config());
    Room r(e);
    auto snapshot = RoomSnapshot::take(e.world(), "Kitchen", copies.leaveOut, nullptr, copies.finder());
    SceneObject* onPlate = e.world().instantiate(*copies.marble, {0, 0, 0});
    SceneObject* loose = e.world().instantiate(*copies.marble, {7, 2, 0});
    e.frame(1.0f / 60);
    onPlate->setParent(r.plate, false);
    onPlate->transform().setLocalPosition({0.25f, 0.5f, 0});
    auto* probe = onPlate->getComponent<engine::ScriptProbe>();
    probe->value = 4;
    probe->target = r.apple;                                   // a copy refers to a thing of the room
    // With the links set here, copies and room things refer to each other in both directions, and
    // the apple lies inside a copy. None of this can be put back until both marbles exist again.
    probe->peer = loose->getComponent<engine::ScriptProbe>();  // and to another copy
    r.probe->target = onPlate;                                 // a thing of the room refers to a copy
    loose->find("Shine")->setActive(false);
    r.apple->setParent(loose, false);  // a thing of the room lies in a copy
    e.frame(1.0f / 60);
    doc = snapshot->differences();
  }
  ASSERT_TRUE(doc.contains("copies")) << doc.dump(1);
  ASSERT_EQ(doc["copies"].size(), 2u);

  engine::Engine e(config());
  Room r(e);
  auto snapshot = RoomSnapshot::take(e.world(), "Kitchen", copies.leaveOut, nullptr, copies.finder());
  std::size_t restored = 0;
  ASSERT_EQ(snapshot->restore(doc.dump(), &restored), std::nullopt);
  // Read without running a frame first: the copies have to be there as soon as restore() returns.
  // They come in the order in which they were first made, so the first is the one on the plate.
  std::vector<SceneObject*> made = marbles(e.world());
  ASSERT_EQ(made.size(), 2u);
  SceneObject *onPlate = made[0], *loose = made[1];
  EXPECT_EQ(onPlate->parent(), r.plate);
  EXPECT_FLOAT_EQ(onPlate->transform().localPosition().x, 0.25f);
  EXPECT_FLOAT_EQ(loose->transform().position().x, 7);
  auto* probe = onPlate->getComponent<engine::ScriptProbe>();
  EXPECT_FLOAT_EQ(probe->value, 4);
  EXPECT_EQ(probe->target.get(), r.apple);
  EXPECT_EQ(probe->peer.get(), loose->getComponent<engine::ScriptProbe>());
  EXPECT_EQ(r.probe->target.get(), onPlate);
  EXPECT_EQ(r.apple->parent(), loose);
  EXPECT_FALSE(loose->find("Shine")->activeSelf());
  EXPECT_TRUE(onPlate->find("Shine")->activeSelf());
  // The marbles' parts are counted as well as the entries for the room: each has a top and a
  // Shine, so two marbles add 4.
  EXPECT_EQ(restored, doc["objects"].size() + 4) << "two copies of two objects each";
  // Made again whole: the room differs from its fresh state as the one left did.
  e.frame(1.0f / 60);
  EXPECT_EQ(withoutCopyCounters(withoutCounters(snapshot->differences())),
            withoutCopyCounters(withoutCounters(doc)));
}

TEST_F(RoomMemoryTest, CopiesThatAreNotThingsOfPlayAreNotRemembered) {
  Copies copies;
  engine::Engine e(config());
  Room r(e);
  // The marble does contain a SpriteRenderer, but on its Shine. A match below the top does not
  // make it a thing to remember.
  RoomSnapshot::LeaveOut carried{.copiesWith = {"SpriteRenderer"}};  // a marble's top has no picture
  auto snapshot = RoomSnapshot::take(e.world(), "Kitchen", carried, nullptr, copies.finder());
  e.world().instantiate(*copies.marble, {0, 0, 0});
  EXPECT_FALSE(snapshot->differences().contains("copies"));
  // Nor without a way to make them again.
  auto blind = RoomSnapshot::take(e.world(), "Kitchen2", copies.leaveOut);
  EXPECT_FALSE(blind->differences().contains("copies"));
  // One lying in a thing that is not remembered cannot be put back there: it is left out.
  auto snap = RoomSnapshot::take(e.world(), "Kitchen3", copies.leaveOut, nullptr, copies.finder());
  SceneObject* passing = e.world().createObject("Puff");
  e.world().instantiate(*copies.marble, {0, 0, 0})->setParent(passing, false);
  e.world().instantiate(*copies.marble, {1, 0, 0});
  const nlohmann::json doc = snap->differences();
  // Three marbles exist by now. The first was there before this snapshot, so it is not new to it,
  // and the second lies in the Puff, which has no key. Only the one placed at 1 is left.
  ASSERT_EQ(doc["copies"].size(), 1u) << "only the marble at the top";
  // Within a copy the parts are keyed by their path below its top, so the top itself has the empty
  // key.
  EXPECT_FLOAT_EQ(doc["copies"][0]["objects"][""]["position"][0].get<float>(), 1);
}

TEST_F(RoomMemoryTest, CopiesThatDoNotFitLeaveTheRoomAsItStarts) {
  Copies copies;
  nlohmann::json good;
  {
    engine::Engine e(config());
    Room r(e);
    auto snapshot = RoomSnapshot::take(e.world(), "Kitchen", copies.leaveOut, nullptr, copies.finder());
    SceneObject* m = e.world().instantiate(*copies.marble, {0, 0, 0});
    m->setParent(r.plate, false);
    r.probe->target = m;
    // Gives the document a change to a plain thing of the room as well, so a refusal over a copy
    // also has to leave the ball where it started.
    r.ball->transform().setLocalPosition({5, 5, 0});
    good = snapshot->differences();
  }
  using Edit = std::function<void(nlohmann::json&)>;
  struct Case {
    const char* what;
    Edit edit;
    const char* reason;
  };
  // The return type is spelled out because a lambda would otherwise return the JSON by value, and
  // the edits below would change a temporary and leave the document good.
  auto copy0 = [](nlohmann::json& j) -> nlohmann::json& { return j["copies"][0]; };
  const std::vector<Case> cases = {
      {"not a list",
       [](nlohmann::json& j) {
         j["copies"] = {{"a", 1}};
       },
       "\"copies\" is not a list"},
      {"too many",
       [&](nlohmann::json& j) {
         // One copy is there already, so adding kMaxCopies more goes over the limit by exactly
         // one.
         for (std::size_t i = 0; i < RoomSnapshot::kMaxCopies; ++i) j["copies"].push_back(copy0(j));
       },
       "more things made while playing"},
      {"not a copy", [](nlohmann::json& j) { j["copies"][0] = 3; }, "copy 0: not a thing made"},
      {"an unknown key", [&](nlohmann::json& j) { copy0(j)["colour"] = 1; }, "copy 0: not a thing made"},
      {"no top object", [&](nlohmann::json& j) { copy0(j)["objects"].erase(""); }, "no top object"},
      {"no such template", [&](nlohmann::json& j) { copy0(j)["template"] = "Teapot"; },
       "no template \"Teapot\""},
      {"a part the template lacks",
       [&](nlohmann::json& j) {
         // The message names a part as "+0/Glow": a plus sign, the copy's index in the list, then
         // the path inside it. References to copies use the same form, as "+3" does in the last
         // case.
         copy0(j)["objects"]["Glow"] = {{"active", true}};
       },
       "\"+0/Glow\": no such thing"},
      {"another component type",
       [&](nlohmann::json& j) { copy0(j)["objects"][""]["components"]["0"]["type"] = "BoxCollider"; },
       "is not a ScriptProbe"},
      {"a field it does not have",
       [&](nlohmann::json& j) { copy0(j)["objects"][""]["components"]["0"]["fields"]["glow"] = 1; },
       "has no field \"glow\""},
      {"a field's value refused",
       [&](nlohmann::json& j) { copy0(j)["objects"][""]["components"]["0"]["fields"]["value"] = "high"; },
       "\"+0\": ScriptProbe.value"},
      {"an unknown parent", [&](nlohmann::json& j) { copy0(j)["objects"][""]["parent"] = "Room/Sofa"; },
       "no parent \"Room/Sofa\""},
      {"a reference to a copy not there",
       [](nlohmann::json& j) { j["objects"]["Room/Probe"]["components"]["0"]["fields"]["target"] = "+3"; },
       "no object \"+3\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json j = good;
    c.edit(j);
    engine::Engine e(config());
    Room r(e);
    auto snapshot = RoomSnapshot::take(e.world(), "Kitchen", copies.leaveOut, nullptr, copies.finder());
    std::optional<std::string> problem = snapshot->restore(j.dump());
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
    e.frame(1.0f / 60);
    EXPECT_TRUE(marbles(e.world()).empty()) << "a copy made for a memory that did not fit stays";
    EXPECT_EQ(withoutCounters(snapshot->differences())["objects"], nlohmann::json::object())
        << "a room restored by halves";
    // The good document points the probe at the marble. After a refusal the marble is gone, so the
    // target must be the ball again and not a reference to a removed object.
    EXPECT_EQ(r.probe->target.get(), r.ball);
  }
}
