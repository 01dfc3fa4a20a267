/*
 * Feeds scene texts, templates and build lists to the loader and checks both the objects that come
 * out and the exact wording and position of each refusal. Most tests go through a fixture whose
 * build step parses a text, builds its objects and only then resumes the world's lifecycle, so a
 * refused text leaves nothing awake. References are checked as pointers to the objects they should
 * have found. The second fixture writes its own content folder on disk, because there the file
 * names, file kinds and build list are what is being tested. Log texts are collected through the
 * engine's trace in both.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptProbe.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace {

using engine::ScriptProbe;

// One engine on the test content folder, with its build list loaded. Log output to stderr is
// switched off for the test and back on afterwards; the texts are gathered in a list instead, so a
// test can count them and compare them.
struct LoaderFixture : ::testing::Test {
  LoaderFixture() : e(config()) {
    engine::setLogToStderr(false);
    // Added in the constructor's body, so whatever the engine logs while it is being constructed
    // is not collected.
    e.trace().addListener([this](const nlohmann::json& ev) {
      if (ev["ev"] == "log") logs.push_back(ev["text"].get<std::string>());
    });
    e.scenes().loadBuildList();
  }
  ~LoaderFixture() override { engine::setLogToStderr(true); }
  static engine::EngineConfig config() {
    // Runs before the engine is constructed, since this function supplies its argument; scene
    // files can name the probe type from the first load on.
    ScriptProbe::registerType();
    return {.contentDir = KITCHEN_TEST_DATA "/content", .settingsFile = {}, .seed = 1};
  }
  /// Builds a scene from text beside whatever runs; false with the loader's message.
  bool build(const std::string& text, std::string& error) {
    auto& loader = e.scenes().loader();
    // The last name is only what messages show as the file; the text comes from memory.
    auto file = loader.parse(text, "Case", "Case.json", error);
    if (!file) return false;
    std::vector<engine::SceneObject*> roots;
    if (!loader.build(*file, roots, error)) return false;
    // Reached only once every object was built. A text refused by the parser or the builder
    // returns earlier, so its objects are not woken from here.
    e.world().resumeLifecycle();
    return true;
  }
  // Null when either the object or its probe is missing, so callers assert before they use it.
  ScriptProbe* probe(const char* name) {
    engine::SceneObject* o = e.world().find(name);
    return o ? o->getComponent<ScriptProbe>() : nullptr;
  }
  // Counts living objects rather than the list's size, because discarded ones can stay listed
  // until a frame frees them.
  int aliveObjects() {
    int n = 0;
    for (auto& o : e.world().objects()) n += o->alive();
    return n;
  }
  engine::Engine e;
  std::vector<std::string> logs;
};

TEST_F(LoaderFixture, EveryContentErrorNamesFileLineColumnObjectPathAndField) {
  struct Case {
    const char* objects;  // the inside of "objects": [...] under a root "Root" with a child "Kid"
    const char* at;       // the text the message points at (its first place in the file)
    const char* message;
  };
  // Keeps the whole text on one line, so the line in each message is 1 and the column follows from
  // the offset in the string.
  auto kid = [](const std::string& inner) {
    return "{\"objects\": [{\"name\": \"Root\", \"children\": [{\"name\": \"Kid\", " + inner + "}]}]}";
  };
  // Where the offending value also occurs earlier, the marker takes in a neighbouring character:
  // "Root" is first the parent's name, so the peer case looks for "Root" with its closing brace. A
  // wrong list entry is reported at the start of the list, and its zero-based index says which one
  // it was.
  const Case cases[] = {
      {R"("components": [{"type": "Nope"}])", "\"Nope\"",
       "Root/Kid: components: unknown component type \"Nope\""},
      {R"("components": [{"type": "ScriptProbe", "speed": 1}])", "\"speed\"",
       "Root/Kid: ScriptProbe.speed: unknown field"},
      {R"("components": [{"type": "ScriptProbe", "value": "fast"}])", "\"fast\"",
       "Root/Kid: ScriptProbe.value: expected a number, found string"},
      {R"("components": [{"type": "ScriptProbe", "value": 1e300}])", "1e300",
       "Root/Kid: ScriptProbe.value: the number 1e+300 is too large"},
      {R"("components": [{"type": "ScriptProbe", "frames": 5000000000}])", "5000000000",
       "Root/Kid: ScriptProbe.frames: the integer 5000000000 is out of range"},
      {R"("components": [{"type": "ScriptProbe", "frames": 1e300}])", "1e300",
       "Root/Kid: ScriptProbe.frames: the integer 1e+300 is out of range"},
      {R"("components": [{"type": "ScriptProbe", "targets": ["Root", 3]}])", "[\"Root\"",
       "Root/Kid: ScriptProbe.targets: entry 1: expected an object path, found number"},
      {R"("components": [{"type": "ScriptProbe", "target": "Root/Nobody"}])", "\"Root/Nobody\"",
       "Root/Kid: ScriptProbe.target: no object at path \"Root/Nobody\""},
      {R"("components": [{"type": "ScriptProbe", "peer": "Root"}])", "\"Root\"}",
       "Root/Kid: ScriptProbe.peer: object \"Root\" has no component of the field's type"},
      {R"("components": [{"type": "ScriptProbe", "enabled": 1}])", "1}",
       "Root/Kid: ScriptProbe.enabled: expected true or false"},
      {R"("template": "Ghost")", "\"Ghost\"", "Root/Kid: template: unknown template \"Ghost\""},
      {R"("template": "../content/templates/Crate")", "\"../",
       "Root/Kid: template: template name \"../content/templates/Crate\" is not a content name"},
      {R"("active": "yes")", "\"yes\"", "Root/Kid: active: expected true or false"},
      {R"("position": [1, "up"])", "[1,", "Root/Kid: position: expected numbers in the vector"},
      {R"("colour": "red")", "\"colour\"", "Root/Kid: colour: unknown key"},
      {R"("overrides": {})", "\"overrides\"",
       "Root/Kid: overrides: only an instance of a template has overrides"},
      {R"("children": [{"tag": "nameless"}])", "{\"tag\"",
       "Root/Kid/?: name: every object needs a \"name\" text"},
  };
  // Taken as a starting value, so probes alive for other reasons do not disturb the comparison
  // after the loop.
  int liveBefore = ScriptProbe::live;
  for (const Case& c : cases) {
    std::string error;
    std::string text = kid(c.objects);
    EXPECT_FALSE(build(text, error)) << c.objects;
    // Offsets count from 0 and columns from 1. The text before the inserted part is 59 characters
    // long, so the "colour" case is found at offset 59 and must be reported as Case.json:1:60.
    EXPECT_EQ(error, "Case.json:1:" + std::to_string(text.find(c.at) + 1) + ": " + c.message);
    EXPECT_EQ(aliveObjects(), 0) << c.objects;  // nothing of a broken file stays in the world
  }
  EXPECT_EQ(ScriptProbe::live, liveBefore);  // and nothing of it ever woke
  e.frame(1 / 60.0f);                        // the discarded objects are freed cleanly

  const std::pair<const char*, const char*> fileCases[] = {
      {"{\"objects\": [\n  {\"name\": \"A\",, } ]}", "Case.json:2:16: not valid JSON: "},
      {R"([1, 2])", "Case.json:1:1: (top): a scene file is a JSON object"},
      {R"({"objects": {}})", "Case.json:1:13: (top): objects: expected a list"},
      {R"({"camera": {"halfHeight": "big"}})",
       "Case.json:1:12: (top): camera: halfHeight: expected a number above 0"},
      {R"({"camera": {"position": [0]}})", "Case.json:1:12: (top): camera: position: expected [x, y]"},
      {R"({"templates": {"T": 3}})", "Case.json:1:21: templates/T: expected an object"},
      // A misspelt key would otherwise load as an empty scene.
      {"{\"version\": 1,\n \"objets\": [{\"name\": \"A\"}]}", "Case.json:2:2: (top): objets: unknown key"},
      {R"({"version": 2, "objects": []})",
       "Case.json:1:13: (top): version: this game reads scene files of version 1, found 2"},
      {R"({"version": "1"})",
       "Case.json:1:13: (top): version: this game reads scene files of version 1, found \"1\""},
  };
  for (auto [text, message] : fileCases) {
    std::string error;
    EXPECT_FALSE(build(text, error)) << text;
    // Compares only the beginning, because for broken JSON the parser's own explanation follows
    // the expected words.
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}

TEST_F(LoaderFixture, ErrorsInsideATemplateNameTheTemplatesOwnLine) {
  std::string error;
  EXPECT_FALSE(
      build("{\"templates\": {\n"
            "  \"Lamp\": {\"components\": [\n"
            "    {\"type\": \"ScriptProbe\", \"value\": \"bright\"}]}},\n"
            " \"objects\": [{\"name\": \"L\", \"template\": \"Lamp\"}]}",
            error));
  EXPECT_EQ(error, "Case.json:3:38: L: ScriptProbe.value: expected a number, found string");
}

TEST_F(LoaderFixture, DeepNestingIsRefusedWithAMessageNotAStackOverflow) {
  // Writes one object inside another, depth times, then closes them all. The depth therefore
  // counts objects; the JSON itself nests about twice as deep, since each object brings a children
  // list.
  auto nested = [](int depth) {
    std::string s = "{\"version\": 1, \"objects\": [";
    for (int i = 0; i < depth; ++i) s += "{\"name\": \"N\", \"children\": [";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
  };
  std::string error;
  // The limit itself must still load, so an error of one in the comparison shows up here or in the
  // first round of the loop.
  ASSERT_TRUE(build(nested(engine::SceneLoader::kMaxObjectDepth), error)) << error;
  for (int depth : {engine::SceneLoader::kMaxObjectDepth + 1, 200, 2000, 10000}) {
    SCOPED_TRACE(depth);
    EXPECT_FALSE(build(nested(depth), error));
    // Only a fragment is compared, so the test does not fix which limit, that of the text or that
    // of the objects, speaks first.
    EXPECT_NE(error.find("deeper than"), std::string::npos) << error;
  }
  // Templates placing each other count their depth too.
  std::string chain = "{\"templates\": {";
  // Each template has one child that is an instance of the next, and T149's child is plain. The
  // text stays shallow, but building it would give Top and 150 children below one another, 151
  // levels, so the depth has to be counted while templates are expanded.
  for (int i = 0; i < 150; ++i)
    chain += (i ? ", " : "") + std::string("\"T") + std::to_string(i) +
             "\": {\"children\": [{\"name\": \"c\"" +
             (i < 149 ? ", \"template\": \"T" + std::to_string(i + 1) + "\"" : std::string()) + "}]}";
  chain += "}, \"objects\": [{\"name\": \"Top\", \"template\": \"T0\"}]}";
  EXPECT_FALSE(build(chain, error));
  EXPECT_NE(error.find("objects nested deeper than 100 levels"), std::string::npos) << error;
}

TEST_F(LoaderFixture, OverridesChangeOneInstanceOfATemplate) {
  std::string error;
  // Plain shows the template untouched and Odd the same template with changes. The key "." means
  // the instance's root, other keys are paths below it, and a field is written as component type,
  // dot, field name.
  ASSERT_TRUE(build(R"({
    "templates": {
      "Lamp": {"components": [{"type": "ScriptProbe", "value": 1, "text": "lamp"}],
               "children": [{"name": "Bulb", "components": [{"type": "ScriptProbe", "value": 2, "target": "."}]}]}
    },
    "objects": [
      {"name": "Plain", "template": "Lamp"},
      {"name": "Odd", "template": "Lamp",
       "overrides": {".": {"ScriptProbe.text": "odd"},
                     "Bulb": {"ScriptProbe.value": 7, "ScriptProbe.target": "Bulb", "ScriptProbe.enabled": false}}}
    ]})",
                    error))
      << error;
  engine::SceneObject* plain = e.world().find("Plain");
  engine::SceneObject* odd = e.world().find("Odd");
  ASSERT_TRUE(plain && odd);
  EXPECT_EQ(plain->getComponent<ScriptProbe>()->text, "lamp");
  EXPECT_EQ(odd->getComponent<ScriptProbe>()->text, "odd");
  // An override replaces just the field it names; the value beside the changed text still comes
  // from the template.
  EXPECT_EQ(odd->getComponent<ScriptProbe>()->value, 1);
  auto* plainBulb = plain->find("Bulb")->getComponent<ScriptProbe>();
  auto* oddBulb = odd->find("Bulb")->getComponent<ScriptProbe>();
  EXPECT_EQ(plainBulb->value, 2);
  // The path "." written in a template's child means the root of the instance, not the child that
  // holds the reference.
  EXPECT_EQ(plainBulb->target.get(), plain);
  EXPECT_EQ(oddBulb->value, 7);
  EXPECT_EQ(oddBulb->target.get(), odd->find("Bulb"));  // resolved inside the instance
  EXPECT_FALSE(oddBulb->enabled());
  EXPECT_TRUE(plainBulb->enabled());

  // The first three faults lie in the override's address and are reported on the instance. Once
  // the component is found, the fault is in the field, and the message names the object itself,
  // Odd/Bulb.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"Lid": {"ScriptProbe.value": 1}})", "Odd: overrides: no object \"Lid\" in the instance"},
      {R"({"Bulb": {"value": 1}})", "Odd: overrides: Bulb: expected \"Type.field\", found \"value\""},
      {R"({"Bulb": {"Image.fillAmount": 1}})", "Odd: overrides: Bulb: no component Image on that object"},
      {R"({"Bulb": {"ScriptProbe.speed": 1}})", "Odd/Bulb: ScriptProbe.speed: unknown field"},
      {R"({"Bulb": {"ScriptProbe.value": "x"}})",
       "Odd/Bulb: ScriptProbe.value: expected a number, found string"},
  };
  for (auto [overrides, message] : bad) {
    std::string text =
        std::string(
            R"({"templates": {"Lamp": {"children": [{"name": "Bulb", "components": [{"type": "ScriptProbe"}]}]}},
 "objects": [{"name": "Odd", "template": "Lamp", "overrides": )") +
        overrides + "}]}";
    EXPECT_FALSE(build(text, error)) << overrides;
    // Cuts off the file position: the first colon followed by a space comes right after the column
    // number.
    EXPECT_EQ(error.substr(error.find(": ") + 2), message) << error;
    EXPECT_EQ(error.rfind("Case.json:2:", 0), 0u) << error;  // the line of the override
  }
}

TEST_F(LoaderFixture, OverridesReshapeAnInstanceAndATemplateCanBeBasedOnAnother) {
  // A doll with three dresses; the "Tall" doll is based on it with one dress taken out and a hat added,
  // and one instance renames its hat, switches a dress on and adds a badge of its own.
  std::string error;
  // Three layers are applied in turn: Doll, then Tall's overrides, then those of the instance. A
  // null takes an object out, a children list adds to those already there, and plain keys such as
  // "active" or "name" change the object.
  ASSERT_TRUE(build(R"({
    "templates": {
      "Doll": {"components": [{"type": "ScriptProbe", "targets": ["Dress0", "Dress1", "Dress2"]}],
               "children": [{"name": "Dress0"}, {"name": "Dress1", "active": false},
                            {"name": "Dress2", "active": false, "components": [{"type": "ScriptProbe", "text": "d2"}]},
                            {"name": "Shoes"}]},
      "Tall": {"template": "Doll", "scale": 2,
               "overrides": {".": {"ScriptProbe.targets": ["Dress0", "Dress2"], "children": [{"name": "Hat"}]},
                             "Dress1": null, "Dress2": {"ScriptProbe.value": 3}}}
    },
    "objects": [
      {"name": "Plain", "template": "Tall"},
      {"name": "Ann", "template": "Tall", "position": [1, 0],
       "overrides": {"Hat": {"name": "AnnHat", "position": [0, 1]}, "Dress2": {"active": true, "ScriptProbe.text": "ann"},
                     "Shoes": {"children": [{"name": "Badge", "components": [{"type": "ScriptProbe", "target": "AnnHat"}]}]}}}
    ]})",
                    error))
      << error;
  engine::SceneObject* plain = e.world().find("Plain");
  engine::SceneObject* ann = e.world().find("Ann");
  ASSERT_TRUE(plain && ann);
  // Joins the direct children's names in order, each followed by a space, so one comparison covers
  // presence, order and renaming.
  auto names = [](engine::SceneObject* o) {
    std::string out;
    for (auto* c : o->children()) out += c->name() + " ";
    return out;
  };
  // Dress1 is gone, and the added Hat comes after the children taken over from Doll.
  EXPECT_EQ(names(plain), "Dress0 Dress2 Shoes Hat ");
  // Renaming keeps the object's place among its siblings.
  EXPECT_EQ(names(ann), "Dress0 Dress2 Shoes AnnHat ");
  EXPECT_FLOAT_EQ(ann->transform().localScale().x, 2);  // the based template's own key
  EXPECT_FLOAT_EQ(ann->find("AnnHat")->transform().localPosition().y, 1);
  EXPECT_FALSE(plain->find("Dress2")->activeSelf());
  EXPECT_TRUE(ann->find("Dress2")->activeSelf());
  auto* plainDress = plain->find("Dress2")->getComponent<ScriptProbe>();
  auto* annDress = ann->find("Dress2")->getComponent<ScriptProbe>();
  // The 3 comes from Tall and the "d2" from Doll, so overriding one field in the middle layer
  // leaves the other as the base set it.
  EXPECT_EQ(plainDress->value, 3);
  EXPECT_EQ(plainDress->text, "d2");
  EXPECT_EQ(annDress->value, 3);
  EXPECT_EQ(annDress->text, "ann");
  auto* annProbe = ann->getComponent<ScriptProbe>();
  // An overridden list replaces the old one and is not merged with it: two entries instead of
  // Doll's three. That matters here, because the old list names Dress1, which no longer exists in
  // Tall.
  ASSERT_EQ(annProbe->targets.size(), 2u);
  EXPECT_EQ(annProbe->targets[1].get(), ann->find("Dress2"));  // resolved in the instance
  // The badge refers to the hat by its new name, so references have to be resolved after the
  // renaming and the additions.
  EXPECT_EQ(ann->find("Shoes/Badge")->getComponent<ScriptProbe>()->target.get(), ann->find("AnnHat"));

  // In the third case the first entry is valid, and the build must still fail on the second, with
  // the path given in full.
  const std::pair<const char*, const char*> bad[] = {
      {R"({".": null})", "Odd: overrides: .: the instance cannot take itself out"},
      {R"({"Bulb": {"children": {"name": "x"}}})", "Odd: overrides: Bulb: children: expected a list"},
      {R"({"Bulb": {"ScriptProbe.value": 1}, "Bulb/Nope": null})",
       "Odd: overrides: no object \"Bulb/Nope\" in the instance"},
      {R"({"Bulb": {"active": "yes"}})", "Odd/Bulb: active: expected true or false"},
  };
  for (auto [overrides, message] : bad) {
    std::string text =
        std::string(
            R"({"templates": {"Lamp": {"children": [{"name": "Bulb", "components": [{"type": "ScriptProbe"}]}]}},
 "objects": [{"name": "Odd", "template": "Lamp", "overrides": )") +
        overrides + "}]}";
    EXPECT_FALSE(build(text, error)) << overrides;
    // The position is cut off and, unlike in the previous test, not compared.
    EXPECT_EQ(error.substr(error.find(": ") + 2), message) << error;
  }
  // A template based on itself, through another or directly.
  EXPECT_FALSE(build(R"({"templates": {"A": {"template": "B"}, "B": {"template": "A"}},
                       "objects": [{"name": "X", "template": "A"}]})",
                     error));
  EXPECT_NE(error.find("template: template \"A\" contains itself"), std::string::npos) << error;
}

TEST_F(LoaderFixture, GroupsOfObjectPathsAreNamedOnceAndUsedByName) {
  std::string error;
  ASSERT_TRUE(build(R"({
    "groups": {"Plates": ["Table/Plate1", "Table/Plate2"], "Spots": [{"group": "Plates"}, "Bowl"]},
    "templates": {
      "Kid": {"groups": {"Hands": ["Left", "Right"], "Plates": ["Left"]},
              "components": [{"type": "ScriptProbe", "targets": [{"group": "Hands"}, {"group": "Spots"}]}],
              "children": [{"name": "Left"}, {"name": "Right"},
                           {"name": "Eye", "components": [{"type": "ScriptProbe", "targets": {"group": "Plates"}}]}]}
    },
    "objects": [
      {"name": "Table", "children": [{"name": "Plate1"}, {"name": "Plate2"}]},
      {"name": "Bowl"},
      {"name": "Apple", "components": [{"type": "ScriptProbe", "targets": [{"group": "Spots"}, "Table"]}]},
      {"name": "Ann", "template": "Kid"}
    ]})",
                    error))
      << error;
  // An empty reference is written as "null", so a failed lookup appears in the comparison instead
  // of being dereferenced.
  auto paths = [](ScriptProbe* p) {
    std::string out;
    for (auto& t : p->targets) out += (t.get() ? t->path() : std::string("null")) + " ";
    return out;
  };
  // A group is expanded where it stands: Spots gives the two plates and the bowl, then the plain
  // "Table" entry follows, four targets in all.
  EXPECT_EQ(paths(probe("Apple")), "Table/Plate1 Table/Plate2 Bowl Table ");
  // A template's own groups come first (its "Plates" hides the scene's), then the scene's; "Spots" of the
  // scene still means the scene's plates, whoever uses it.
  EXPECT_EQ(paths(probe("Ann")), "Ann/Left Ann/Right Table/Plate1 Table/Plate2 Bowl ");
  // Here the field holds the group itself instead of a list containing it. Plates means the
  // template's own group, so only Left of this instance is found.
  EXPECT_EQ(paths(e.world().find("Ann")->find("Eye")->getComponent<ScriptProbe>()), "Ann/Left ");

  struct Case {
    const char* text;
    const char* message;
  };
  // In the second case G leads to H and H back to G, so the check has to follow groups through
  // each other. The last case shows that groups belong to a scene or a template, not to an object.
  const Case cases[] = {
      {R"({"groups": {"G": ["Box"]}, "objects": [{"name": "Box", "components": [{"type": "ScriptProbe", "targets": [{"group": "Gg"}]}]}]})",
       "Case.json:1:106: Box: ScriptProbe.targets: entry 0: unknown group \"Gg\""},
      {R"({"groups": {"G": [{"group": "H"}], "H": ["Box", {"group": "G"}]}, "objects": [{"name": "Box", "components": [{"type": "ScriptProbe", "targets": {"group": "G"}}]}]})",
       "Box: ScriptProbe.targets: group \"G\" contains itself"},
      {R"({"groups": {"G": ["Nobody"]}, "objects": [{"name": "Box", "components": [{"type": "ScriptProbe", "targets": [{"group": "G"}]}]}]})",
       "Box: ScriptProbe.targets: entry 0: no object at path \"Nobody\""},
      {R"({"groups": {"G": "Box"}, "objects": []})",
       "Case.json:1:18: (top): groups: G: expected a list of object paths"},
      {R"({"groups": {"G": [3]}, "objects": []})",
       "(top): groups: G: entry 0: expected an object path or {\"group\": \"Name\"}"},
      {R"({"objects": [{"name": "Box", "groups": {}}]})", "Box: groups: unknown key"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(build(c.text, error)) << c.text;
    // Some expected texts leave out the position, so the message is searched for them rather than
    // compared from its start.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(LoaderFixture, ABrokenSceneDoesNotStartAndThePreviousOneKeepsRunning) {
  ASSERT_TRUE(e.scenes().loadNow("First"));
  e.frame(1 / 60.0f);
  ScriptProbe* first = probe("Probe");
  ASSERT_NE(first, nullptr);
  // BrokenRef points at "Probe", an object of the scene it would replace: that must not count.
  for (const char* scene : {"BadJson", "BrokenRef"}) {
    // The request is carried out during the next frame; the scene's name is therefore checked only
    // after one has run.
    e.scenes().loadScene(scene);
    e.frame(1 / 60.0f);
    EXPECT_EQ(e.scenes().currentName(), "First");
  }
  // Lonely belongs to BrokenRef, which parses but fails on its reference, so objects already made
  // for it have to be gone again.
  EXPECT_EQ(e.world().find("Lonely"), nullptr);
  EXPECT_EQ(probe("Probe"), first);
  // One frame after the first load and one for each refused scene: 1 + 2 = 3. The old scene did
  // not miss a frame and was not started anew.
  EXPECT_EQ(first->frames, 3);
  // One message for each refused scene, in the order they were asked for.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].rfind("scene \"BadJson\" not loaded: BadJson.json:1:28: not valid JSON: ", 0), 0u)
      << logs[0];
  EXPECT_EQ(
      logs[1],
      "scene \"BrokenRef\" not loaded: BrokenRef.json:2:83: Lonely: ScriptProbe.target: no object at path "
      "\"Probe\"");
  // A refusal must not block later loads: a valid scene still replaces the first one, and its
  // probe goes with it.
  e.scenes().loadScene("Second");
  e.frame(1 / 60.0f);
  EXPECT_EQ(e.scenes().currentName(), "Second");
  EXPECT_EQ(e.world().find("Probe"), nullptr);
}

TEST_F(LoaderFixture, ReferencesByPathResolveInBothDirectionsAndToPersistentObjects) {
  std::string error;
  ASSERT_TRUE(e.scenes().loadNow("Persist"));
  engine::SceneObject* keeper = e.world().find("Keeper");
  // Makes the object reachable for texts loaded later. Without the mark, an object of a scene
  // already running does not count as a target, as the BrokenRef case above shows.
  e.world().markPersistent(keeper);
  // Early points forward to an object that comes later in the text and Leaf points back, so paths
  // can be resolved only when all objects exist.
  ASSERT_TRUE(build(R"({"objects": [
      {"name": "Early", "components": [{"type": "ScriptProbe", "target": "Late/Leaf", "peer": "Late/Leaf",
                                        "targets": ["Keeper", null, ""]}]},
      {"name": "Late", "children": [{"name": "Leaf", "components": [{"type": "ScriptProbe", "target": "Early"}]}]}
    ]})",
                    error))
      << error;
  ScriptProbe* early = probe("Early");
  ScriptProbe* leaf = probe("Leaf");
  ASSERT_TRUE(early && leaf);
  EXPECT_EQ(early->target.get(), &leaf->object());
  EXPECT_EQ(early->peer.get(), leaf);
  EXPECT_EQ(leaf->target.get(), &early->object());
  // A null entry stays in the list as an empty reference, so the entries keep their indexes.
  ASSERT_EQ(early->targets.size(), 3u);
  EXPECT_EQ(early->targets[0].get(), keeper);
  EXPECT_FALSE(early->targets[1]);
  EXPECT_FALSE(early->targets[2]);
}

TEST_F(LoaderFixture, TemplatesInstanceWithOverridesAndTheirOwnReferences) {
  std::string error;
  // The template's reference starts with the template's own name, which stands for the root of
  // whichever instance is built. Holder lies outside and has to use the instance's name.
  ASSERT_TRUE(build(R"({
    "templates": {
      "Lamp": {"position": [0, 3], "tag": "Lamp",
               "components": [{"type": "ScriptProbe", "target": "Lamp/Bulb", "peer": "."}],
               "children": [{"name": "Bulb", "position": [0, 1]}]}
    },
    "objects": [
      {"name": "Left", "template": "Lamp", "position": [-2, 0]},
      {"name": "Right", "template": "Lamp"},
      {"name": "Holder", "components": [{"type": "ScriptProbe", "target": "Right/Bulb"}]}
    ]})",
                    error))
      << error;
  engine::SceneObject* left = e.world().find("Left");
  engine::SceneObject* right = e.world().find("Right");
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->tag(), "Lamp");
  // The instance's position replaces the template's as a whole; adding them would have given (-2,
  // 3, 0). The two numbers in the file leave z at 0.
  EXPECT_EQ(left->transform().position(), (engine::Vec3{-2, 0, 0}));
  EXPECT_EQ(right->transform().position(), (engine::Vec3{0, 3, 0}));
  // Each instance's references point into itself, whatever the instance is called.
  EXPECT_EQ(left->getComponent<ScriptProbe>()->target.get(), left->find("Bulb"));
  EXPECT_EQ(right->getComponent<ScriptProbe>()->target.get(), right->find("Bulb"));
  // For a field that holds a component, the path "." gives the component of that type on the
  // instance's root.
  EXPECT_EQ(left->getComponent<ScriptProbe>()->peer.get(), left->getComponent<ScriptProbe>());
  EXPECT_EQ(probe("Holder")->target.get(), right->find("Bulb"));

  // A template that contains itself is an error, not an endless recursion.
  EXPECT_FALSE(build(R"({"templates": {"Loop": {"children": [{"name": "Again", "template": "Loop"}]}},
                         "objects": [{"name": "Start", "template": "Loop"}]})",
                     error));
  // The column is that of the inner "Loop", the place where the template is used again. The path
  // ends at Again, so the build stops at the first repetition.
  EXPECT_EQ(error, "Case.json:1:68: Start/Again: template: template \"Loop\" contains itself");
}

TEST_F(LoaderFixture, TemplatesFromTheContentFolderInstantiateAsClones) {
  // Crate is not part of a scene text here; it is looked up by name in the content folder, and a
  // name without a template gives null, as the last check shows.
  auto crate = e.scenes().loader().findTemplate("Crate");
  ASSERT_NE(crate, nullptr);
  engine::SceneObject* a = e.world().instantiate(*crate, {4, 0, 0});
  // The second vector is the rotation in degrees; the call above leaves it out.
  engine::SceneObject* b = e.world().instantiate(*crate, {-4, 0, 0}, {0, 0, 90});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name(), "Crate(Clone)");
  EXPECT_EQ(a->transform().position(), (engine::Vec3{4, 0, 0}));
  EXPECT_NEAR(b->transform().rotationZ(), 90, 1e-4);
  // Each clone must refer to its own lid; a reference shared through the template would make both
  // point to the same object.
  EXPECT_EQ(a->getComponent<ScriptProbe>()->target.get(), a->find("Lid"));
  EXPECT_EQ(b->getComponent<ScriptProbe>()->target.get(), b->find("Lid"));
  EXPECT_EQ(a->getComponent<ScriptProbe>()->text, "crate");
  EXPECT_EQ(e.scenes().loader().findTemplate("Missing"), nullptr);
}

}  // namespace

namespace {

// A content folder of its own, so build.json can be as broken as a hostile one would be.
struct HostileContent : ::testing::Test {
  // The process id and the test's name make the folder unique, so tests running side by side do
  // not write into each other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kitchen-hostile-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::vector<std::string> logs;
  void SetUp() override {
    // Clears what an interrupted run with the same process id may have left, since teardown would
    // not have run then.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    engine::setLogToStderr(false);
  }
  void TearDown() override {
    engine::setLogToStderr(true);
    std::filesystem::remove_all(dir);
  }
  // The temporary stream is closed at the end of the statement, so the text is complete on disk
  // before an engine reads it. Writing the same name again replaces the old content.
  void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(dir / p) << text; }
  // Constructs an engine on the folder as it is now but does not load the build list; the tests do
  // that themselves and look at the result. Messages are added to the shared list, which is why
  // the loops clear it first.
  std::unique_ptr<engine::Engine> open() {
    ScriptProbe::registerType();
    auto e = std::make_unique<engine::Engine>(
        engine::EngineConfig{.contentDir = dir, .settingsFile = {}, .seed = 1});
    e->trace().addListener([this](const nlohmann::json& ev) {
      if (ev["ev"] == "log") logs.push_back(ev["text"].get<std::string>());
    });
    return e;
  }
};

TEST_F(HostileContent, SceneFilesStayInsideTheScenesFolder) {
  for (const char* file :
       {"../../x.json", "/dev/zero", "/etc/passwd", "a/../../b.json", "", "C:\\\\x.json"}) {
    SCOPED_TRACE(file);
    logs.clear();
    // The name is pasted into JSON unescaped, so the Windows path needs its backslash doubled
    // twice: once for C++ and once for JSON. The case "a/../../b.json" starts with an ordinary
    // folder name, so looking only at the beginning of a path would not catch it.
    write("build.json", std::string(R"({"scenes": [{"name": "Bad", "file": ")") + file + "\"}]}");
    auto e = open();
    EXPECT_FALSE(e->scenes().loadBuildList());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("is not a file name inside scenes/"), std::string::npos) << logs[0];
  }
  // A file entry that is not text has to be refused as well.
  write("build.json", R"({"scenes": [{"name": "Odd", "file": 7}]})");
  EXPECT_FALSE(open()->scenes().loadBuildList());
}

TEST_F(HostileContent, OnlyRegularFilesOfAReasonableSizeAreReadAndOthersStopTheStart) {
  // Found at start, not when a child walks into the scene (a pipe there held the load for good).
  std::filesystem::create_symlink("/dev/zero", dir / "scenes" / "Device.json");
  // Opening a pipe for reading waits until someone opens it for writing, so the kind of file has
  // to be known before it is opened.
  ASSERT_EQ(::mkfifo((dir / "scenes" / "Pipe.json").c_str(), 0644), 0);
  std::filesystem::create_directories(dir / "scenes" / "Folder.json");
  {
    // The inner block closes the stream, so the file has its full size before the loader looks at
    // it. The padding alone is as long as the limit, and the JSON around it takes the file over.
    std::ofstream huge(dir / "scenes" / "Huge.json");
    huge << "{\"objects\": [], \"pad\": \"" << std::string(engine::SceneLoader::kMaxFileBytes, ' ') << "\"}";
  }
  write("scenes/Fine.json", R"({"version": 1, "objects": [{"name": "Here"}]})");
  for (std::string bad : {"Device", "Pipe", "Folder", "Huge"}) {
    SCOPED_TRACE(bad);
    logs.clear();
    // The good scene stands first, so the bad one has index 1 and the message must name that
    // entry, not merely the list.
    write("build.json", R"({"scenes": ["Fine", ")" + bad + "\"]}");
    // The engine lives only for this statement; the messages outlast it because they are kept in
    // the fixture.
    EXPECT_FALSE(open()->scenes().loadBuildList());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("scene 1 (\"" + bad + "\"): "), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(bad + ".json: " + (bad == "Huge" ? "larger than 8 MB" : "not a regular file")),
              std::string::npos)
        << logs[0];
  }
  // A file that is missing is said when its scene is asked for (a build may list scenes still drawn).
  write("build.json", R"({"scenes": ["Fine", "Later"]})");
  auto e = open();
  ASSERT_TRUE(e->scenes().loadBuildList());
  EXPECT_TRUE(e->scenes().loadNow("Fine"));
  EXPECT_FALSE(e->scenes().loadNow("Later"));
}

TEST_F(HostileContent, DuplicateScenesAndUnknownKeysInTheBuildListAreErrors) {
  write("scenes/A.json", R"({"objects": []})");
  struct Case {
    const char* build;
    const char* message;
  };
  // The indexes in the messages count from 0, and a duplicate names both entries, 2 and 0.
  // Misspelt keys are refused at the top level and inside an entry, so a typing error cannot pass
  // for a setting left out.
  const Case cases[] = {
      {R"({"scenes": ["A", "B", {"name": "A", "file": "A.json"}]})",
       "scene 2 (\"A\"): scene 0 has the same name"},
      {R"({"scenes": ["A"], "layer": ["Front"]})", "build.json: unknown key \"layer\""},
      {R"({"scenes": [{"name": "A", "flie": "A.json"}]})", "scene 0 (\"A\"): unknown key \"flie\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.build);
    logs.clear();
    write("build.json", c.build);
    EXPECT_FALSE(open()->scenes().loadBuildList());
    // Exactly one message: the first case also lists B, which has no file, and that must not add a
    // second one.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(c.message), std::string::npos) << logs[0];
  }
}

}  // namespace
