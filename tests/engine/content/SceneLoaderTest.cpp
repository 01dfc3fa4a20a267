#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptProbe.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace {

using engine::ScriptProbe;

struct LoaderFixture : ::testing::Test {
  LoaderFixture() : e(config()) {
    engine::setLogToStderr(false);
    e.trace().addListener([this](const nlohmann::json& ev) {
      if (ev["ev"] == "log") logs.push_back(ev["text"].get<std::string>());
    });
    e.scenes().loadBuildList();
  }
  ~LoaderFixture() override { engine::setLogToStderr(true); }
  static engine::EngineConfig config() {
    ScriptProbe::registerType();
    return {.contentDir = KITCHEN_TEST_DATA "/content", .settingsFile = {}, .seed = 1};
  }
  /// Builds a scene from text beside whatever runs; false with the loader's message.
  bool build(const std::string& text, std::string& error) {
    auto& loader = e.scenes().loader();
    auto file = loader.parse(text, "Case", "Case.json", error);
    if (!file) return false;
    std::vector<engine::SceneObject*> roots;
    if (!loader.build(*file, roots, error)) return false;
    e.world().resumeLifecycle();
    return true;
  }
  ScriptProbe* probe(const char* name) {
    engine::SceneObject* o = e.world().find(name);
    return o ? o->getComponent<ScriptProbe>() : nullptr;
  }
  int aliveObjects() {
    int n = 0;
    for (auto& o : e.world().objects()) n += o->alive();
    return n;
  }
  engine::Engine e;
  std::vector<std::string> logs;
};

TEST_F(LoaderFixture, EveryContentErrorNamesFileObjectPathAndField) {
  struct Case {
    const char* objects;  // the inside of "objects": [...] under a root "Root" with a child "Kid"
    const char* message;
  };
  auto kid = [](const std::string& inner) {
    return "{\"objects\": [{\"name\": \"Root\", \"children\": [{\"name\": \"Kid\", " + inner + "}]}]}";
  };
  const Case cases[] = {
      {R"("components": [{"type": "Nope"}])",
       "Case.json: Root/Kid: components: unknown component type \"Nope\""},
      {R"("components": [{"type": "ScriptProbe", "speed": 1}])",
       "Case.json: Root/Kid: ScriptProbe.speed: unknown field"},
      {R"("components": [{"type": "ScriptProbe", "value": "fast"}])",
       "Case.json: Root/Kid: ScriptProbe.value: expected a number, found string"},
      {R"("components": [{"type": "ScriptProbe", "targets": ["Root", 3]}])",
       "Case.json: Root/Kid: ScriptProbe.targets: entry 1: expected an object path, found number"},
      {R"("components": [{"type": "ScriptProbe", "target": "Root/Nobody"}])",
       "Case.json: Root/Kid: ScriptProbe.target: no object at path \"Root/Nobody\""},
      {R"("components": [{"type": "ScriptProbe", "peer": "Root"}])",
       "Case.json: Root/Kid: ScriptProbe.peer: object \"Root\" has no component of the field's type"},
      {R"("components": [{"type": "ScriptProbe", "enabled": 1}])",
       "Case.json: Root/Kid: ScriptProbe.enabled: expected true or false"},
      {R"("template": "Ghost")", "Case.json: Root/Kid: template: unknown template \"Ghost\""},
      {R"("active": "yes")", "Case.json: Root/Kid: active: expected true or false"},
      {R"("position": [1, "up"])", "Case.json: Root/Kid: position: expected numbers in the vector"},
      {R"("colour": "red")", "Case.json: Root/Kid: colour: unknown key"},
      {R"("children": [{"tag": "nameless"}])",
       "Case.json: Root/Kid/?: name: every object needs a \"name\" text"},
  };
  int liveBefore = ScriptProbe::live;
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(build(kid(c.objects), error)) << c.objects;
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(aliveObjects(), 0) << c.objects;  // nothing of a broken file stays in the world
  }
  EXPECT_EQ(ScriptProbe::live, liveBefore);  // and nothing of it ever woke
  e.frame(1 / 60.0f);                        // the discarded objects are freed cleanly

  const std::pair<const char*, const char*> fileCases[] = {
      {R"({"objects": [ {"name": "A",, } ]})", "Case.json: not valid JSON: "},
      {R"([1, 2])", "Case.json: (top): a scene file is a JSON object"},
      {R"({"objects": {}})", "Case.json: (top): objects: expected a list"},
      {R"({"camera": {"halfHeight": "big"}})",
       "Case.json: (top): camera: halfHeight: expected a number above 0"},
      {R"({"camera": {"position": [0]}})", "Case.json: (top): camera: position: expected [x, y]"},
      {R"({"templates": {"T": 3}})", "Case.json: templates/T: expected an object"},
  };
  for (auto [text, message] : fileCases) {
    std::string error;
    EXPECT_FALSE(build(text, error)) << text;
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}

TEST_F(LoaderFixture, ABrokenSceneDoesNotStartAndThePreviousOneKeepsRunning) {
  ASSERT_TRUE(e.scenes().loadNow("First"));
  e.frame(1 / 60.0f);
  ScriptProbe* first = probe("Probe");
  ASSERT_NE(first, nullptr);
  // BrokenRef points at "Probe", an object of the scene it would replace: that must not count.
  for (const char* scene : {"BadJson", "BrokenRef"}) {
    e.scenes().loadScene(scene);
    e.frame(1 / 60.0f);
    EXPECT_EQ(e.scenes().currentName(), "First");
  }
  EXPECT_EQ(e.world().find("Lonely"), nullptr);
  EXPECT_EQ(probe("Probe"), first);
  EXPECT_EQ(first->frames, 3);
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].rfind("scene \"BadJson\" not loaded: BadJson.json: not valid JSON: ", 0), 0u) << logs[0];
  EXPECT_EQ(logs[1],
            "scene \"BrokenRef\" not loaded: BrokenRef.json: Lonely: ScriptProbe.target: no object at path "
            "\"Probe\"");
  e.scenes().loadScene("Second");
  e.frame(1 / 60.0f);
  EXPECT_EQ(e.scenes().currentName(), "Second");
  EXPECT_EQ(e.world().find("Probe"), nullptr);
}

TEST_F(LoaderFixture, ReferencesByPathResolveInBothDirectionsAndToPersistentObjects) {
  std::string error;
  ASSERT_TRUE(e.scenes().loadNow("Persist"));
  engine::SceneObject* keeper = e.world().find("Keeper");
  e.world().markPersistent(keeper);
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
  ASSERT_EQ(early->targets.size(), 3u);
  EXPECT_EQ(early->targets[0].get(), keeper);
  EXPECT_FALSE(early->targets[1]);
  EXPECT_FALSE(early->targets[2]);
}

TEST_F(LoaderFixture, TemplatesInstanceWithOverridesAndTheirOwnReferences) {
  std::string error;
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
  EXPECT_EQ(left->transform().position(), (engine::Vec3{-2, 0, 0}));
  EXPECT_EQ(right->transform().position(), (engine::Vec3{0, 3, 0}));
  // Each instance's references point into itself, whatever the instance is called.
  EXPECT_EQ(left->getComponent<ScriptProbe>()->target.get(), left->find("Bulb"));
  EXPECT_EQ(right->getComponent<ScriptProbe>()->target.get(), right->find("Bulb"));
  EXPECT_EQ(left->getComponent<ScriptProbe>()->peer.get(), left->getComponent<ScriptProbe>());
  EXPECT_EQ(probe("Holder")->target.get(), right->find("Bulb"));

  // A template that contains itself is an error, not an endless recursion.
  EXPECT_FALSE(build(R"({"templates": {"Loop": {"children": [{"name": "Again", "template": "Loop"}]}},
                         "objects": [{"name": "Start", "template": "Loop"}]})",
                     error));
  EXPECT_EQ(error, "Case.json: Start/Again: template: template \"Loop\" contains itself");
}

TEST_F(LoaderFixture, TemplatesFromTheContentFolderInstantiateAsClones) {
  auto crate = e.scenes().loader().findTemplate("Crate");
  ASSERT_NE(crate, nullptr);
  engine::SceneObject* a = e.world().instantiate(*crate, {4, 0, 0});
  engine::SceneObject* b = e.world().instantiate(*crate, {-4, 0, 0}, {0, 0, 90});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name(), "Crate(Clone)");
  EXPECT_EQ(a->transform().position(), (engine::Vec3{4, 0, 0}));
  EXPECT_NEAR(b->transform().rotationZ(), 90, 1e-4);
  EXPECT_EQ(a->getComponent<ScriptProbe>()->target.get(), a->find("Lid"));
  EXPECT_EQ(b->getComponent<ScriptProbe>()->target.get(), b->find("Lid"));
  EXPECT_EQ(a->getComponent<ScriptProbe>()->text, "crate");
  EXPECT_EQ(e.scenes().loader().findTemplate("Missing"), nullptr);
}

}  // namespace
