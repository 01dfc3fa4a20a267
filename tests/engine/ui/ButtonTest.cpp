/*
 * Drives buttons with simulated presses and direct calls, then checks which clicks reach their
 * listeners, what gets logged and which object ends up selected. Each test has its own engine with
 * one canvas, and the fixture gathers the text of log events so that a test can search it for a
 * failure message. The content tests also write a small scene with the given onClick bindings to a
 * temporary folder, load it through the scene manager, and check either the operations that ran or
 * the refusal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/ContentError.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeRegistry.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vec2;

/// Counts the clicks bound to it in a scene file.
class ClickCounter : public engine::Component {
 public:
  // These strings are what a scene file's "operation" has to match; renaming the methods alone
  // leaves the content working.
  static void describe(engine::TypeBuilder<ClickCounter>& t) {
    t.field("clicks", &ClickCounter::clicks);
    t.op("Count", &ClickCounter::Count);
    t.op("Fail", &ClickCounter::Fail);
  }
  void Count() { ++clicks; }
  // Fails on every call; the binding test looks for this text in the log.
  void Fail() { engine::missing("the list entry 3"); }
  int clicks = 0;
};

// The registry is global while fixtures are built once per test, so the flag keeps the type from
// being added twice in one process. Scenes and log messages use the registered name, not the C++
// class name.
void registerClickCounter() {
  static bool done = false;
  if (!done) engine::TypeRegistry::global().add<ClickCounter>("TestClickCounter");
  done = true;
}

class ButtonTest : public ::testing::Test, public uitest::UiFixture {
 protected:
  std::vector<std::string> logs;
  ButtonTest() {
    // The engine lives in a base class and so already exists here. Events other than "log" are
    // dropped.
    e.trace().addListener([this](const nlohmann::json& ev) {
      if (ev["ev"] == "log") logs.push_back(ev["text"]);
    });
  }
};

TEST_F(ButtonTest, AClickIsDownAndUpOverTheSameInteractableButton) {
  // Reference pixels from the canvas centre. The button is 200x100 around (100, 0), so it spans x
  // 0 to 200: `on` is its middle and `off`, at -400, misses it.
  const Vec2 on{100, 0}, off{-400, 0};
  struct Case {
    const char* name;
    std::function<void(engine::Button&, ButtonTest&)> setup;
    Vec2 down, up;
    int clicks;
  };
  std::vector<Case> cases = {
      {"down and up on it", [](auto&, auto&) {}, on, on, 1},
      {"up elsewhere", [](auto&, auto&) {}, on, off, 0},
      {"down elsewhere", [](auto&, auto&) {}, off, on, 0},
      {"not interactable", [](engine::Button& b, auto&) { b.interactable = false; }, on, on, 0},
      {"inactive", [](engine::Button& b, auto&) { b.object().setActive(false); }, on, on, 0},
      {"inactive parent", [](engine::Button& b, auto&) { b.object().parent()->setActive(false); }, on, on, 0},
      {"disabled component", [](engine::Button& b, auto&) { b.setEnabled(false); }, on, on, 0},
      {"covered by a later sibling",
       [](engine::Button& b, ButtonTest& t) {
         // Created after the button under the same parent, so it lies on top and takes the press.
         t.rect("Cover", {100, 0}, {50, 50}, b.object().parent())->addComponent<engine::Image>();
       },
       on, on, 0},
      {"under a sibling that lets taps through",
       [](engine::Button& b, ButtonTest& t) {
         t.rect("Glass", {100, 0}, {50, 50}, b.object().parent())
             ->addComponent<engine::Image>()
             ->raycastTarget = false;
       },
       on, on, 1},
      {"on its label",
       [](engine::Button& b, ButtonTest& t) {
         // A child of the button, hit first at this point; the click must still count for the
         // button above it in the hierarchy.
         auto* label = t.rect("Label", {0, 0}, {50, 50}, &b.object())->addComponent<engine::Text>();
         label->raycastTarget = true;
       },
       on, on, 1},
  };
  for (auto& c : cases) {
    ButtonTest& t = *this;
    // Each case gets its own parent, so switching that parent off leaves the shared canvas active.
    // Destroying it at the end removes the button and any cover before the next case presses the
    // same spot.
    engine::SceneObject* group = e.world().createObject(c.name, canvas);
    engine::Button* b = button("Play", {100, 0}, {200, 100}, group);
    int clicks = 0;
    b->addListener([&] { ++clicks; });
    c.setup(*b, t);
    down(screen(c.down));
    up(screen(c.up));
    EXPECT_EQ(clicks, c.clicks) << c.name;
    e.world().destroy(group);
    frame();
  }
}

TEST_F(ButtonTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
  engine::Button* b = button("Play", {0, 0});
  std::vector<int> ran;
  b->addListener([&] { ran.push_back(1); });
  b->addListener([&] { engine::missing("object \"Knife\""); });
  // The returned id is the handle that removeListener needs later.
  int third = b->addListener([&] { ran.push_back(3); });
  b->addListener([&] { ran.push_back(4); });
  tap(screen({0, 0}));
  // Listeners run in the order they were added, and the failing second one leaves no mark here.
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("Knife"), std::string::npos) << logs[0];
  EXPECT_NE(logs[0].find("Button"), std::string::npos) << logs[0];

  b->removeListener(third);
  ran.clear();
  tap(screen({0, 0}));
  EXPECT_EQ(ran, (std::vector<int>{1, 4}));
  b->removeAllListeners();
  ran.clear();
  tap(screen({0, 0}));
  EXPECT_TRUE(ran.empty());
}

TEST_F(ButtonTest, PointerOverUiAndTheSelectedButton) {
  engine::Button* b = button("Play", {0, 0});
  // Spans y 250 to 350, clear of the button's -50 to 50, so a press at (0, 300) can meet only this
  // image.
  rect("Backdrop", {0, 300}, {400, 100})->addComponent<engine::Image>()->raycastTarget = false;
  auto over = [&] { return e.input().pointerOverUi(); };

  down(screen({0, 0}));
  EXPECT_TRUE(over());
  EXPECT_EQ(e.ui().pressedButton(), b);
  EXPECT_EQ(e.ui().selected(), &b->object());
  up(screen({0, 0}));
  EXPECT_EQ(e.ui().pressedButton(), nullptr);
  // One more frame after the release, so that the pointer is gone when the question is asked.
  frame();
  EXPECT_FALSE(over()) << "no pointer, nothing under it";
  EXPECT_EQ(e.ui().selected(), &b->object()) << "the last pressed button stays selected";

  down(screen({0, 300}));
  EXPECT_FALSE(over()) << "an image that lets taps through";
  EXPECT_EQ(e.ui().selected(), nullptr) << "a press elsewhere clears the selection";
  up(screen({0, 300}));

  b->interactable = false;
  down(screen({0, 0}));
  EXPECT_TRUE(over()) << "a button that does nothing still covers the world";
  EXPECT_EQ(e.ui().pressedButton(), nullptr);
  up(screen({0, 0}));

  // Unlike a button that is merely not interactable, an inactive one no longer covers the world.
  b->object().setActive(false);
  down(screen({0, 0}));
  EXPECT_FALSE(over());
}

TEST_F(ButtonTest, ScriptsClickButtonsByObject) {
  engine::Button* b = button("Play", {0, 0});
  int clicks = 0;
  b->addListener([&] { ++clicks; });
  engine::SceneObject* plain = rect("Plain", {0, 0}, {10, 10});
  // Shared by all the calls below; each refusal has to put its own reason in it.
  std::string error;
  EXPECT_TRUE(e.ui().click(b->object(), error));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(e.ui().selected(), &b->object());

  EXPECT_FALSE(e.ui().click(*plain, error));
  EXPECT_NE(error.find("no button"), std::string::npos) << error;
  b->interactable = false;
  EXPECT_FALSE(e.ui().click(b->object(), error));
  EXPECT_NE(error.find("not interactable"), std::string::npos) << error;
  b->interactable = true;
  // The button's own active flag is untouched; an inactive ancestor is enough to refuse the click.
  canvas->setActive(false);
  EXPECT_FALSE(e.ui().click(b->object(), error));
  EXPECT_NE(error.find("not active"), std::string::npos) << error;
  EXPECT_EQ(clicks, 1);
}

class BoundButtonTest : public ButtonTest {
 protected:
  // Process id and test name keep tests that run at the same time in separate folders. The test
  // info is available because the fixture is built while its test is current.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kitchen-ui-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  BoundButtonTest() {
    // Has to come before any load, since the scene names this type.
    registerClickCounter();
    std::filesystem::create_directories(dir);
  }
  ~BoundButtonTest() override { std::filesystem::remove_all(dir); }
  bool load(const nlohmann::json& onClick) {
    // The JSON library turns a braced list of pairs that start with a string into an object, and
    // other lists into arrays. The extra braces around the components and children therefore
    // matter: they make arrays of objects.
    nlohmann::json scene = {{"objects",
                             {{{"name", "Manager"}, {"components", {{{"type", "TestClickCounter"}}}}},
                              {{"name", "UI"},
                               {"components", {{{"type", "Canvas"}}}},
                               {"children",
                                {{{"name", "PlayButton"},
                                  {"components",
                                   {{{"type", "UiRect"}, {"size", {300, 150}}},
                                    {{"type", "Image"}, {"color", "#ffcc00"}},
                                    {{"type", "Button"}, {"onClick", onClick}}}}}}}}}}};
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before it is loaded.
    std::ofstream(dir / "Test.json") << scene.dump();
    return e.scenes().loadFile(dir / "Test.json", "Test");
  }
};

TEST_F(BoundButtonTest, ContentBindsAClickToANamedOperation) {
  // Fail is bound ahead of Count, so a count of 1 proves that the failure did not end the run.
  ASSERT_TRUE(load({{{"object", "Manager"}, {"component", "TestClickCounter"}, {"operation", "Fail"}},
                    {{"object", "Manager"}, {"component", "TestClickCounter"}, {"operation", "Count"}}}));
  frame();
  auto* counter = e.world().find("Manager")->getComponent<ClickCounter>();
  auto* play = e.world().find("PlayButton")->getComponent<engine::Button>();
  int codeClicks = 0;
  play->addListener([&] { ++codeClicks; });
  tap(screen({0, 0}));
  EXPECT_EQ(counter->clicks, 1) << "the failing handler does not stop the next";
  EXPECT_EQ(codeClicks, 1);
  // The log listener was attached before the load, so a single entry also means that loading
  // logged nothing.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("TestClickCounter"), std::string::npos) << logs[0];
  EXPECT_NE(logs[0].find("list entry 3"), std::string::npos) << logs[0];
}

TEST_F(BoundButtonTest, AWrongBindingStopsTheSceneWithTheFieldNamed) {
  struct Case {
    nlohmann::json binding;
    // Text that the log must contain, besides the name of the onClick field.
    const char* message;
  };
  Case cases[] = {
      {{{"object", "Nobody"}, {"component", "TestClickCounter"}, {"operation", "Count"}}, "Nobody"},
      {{{"object", "Manager"}, {"component", "NoSuchType"}, {"operation", "Count"}}, "NoSuchType"},
      {{{"object", "Manager"}, {"component", "TestClickCounter"}, {"operation", "Dance"}}, "Dance"},
      {{{"object", "UI"}, {"component", "TestClickCounter"}, {"operation", "Count"}},
       "has no TestClickCounter"},
      {{{"object", "Manager"}, {"operation", "Count"}}, "component"},
  };
  for (auto& c : cases) {
    // Otherwise a message from an earlier case could satisfy this one.
    logs.clear();
    // The explicit array() guarantees a one-element list; plain braces around a single value may
    // just copy it.
    EXPECT_FALSE(load(nlohmann::json::array({c.binding}))) << c.message;
    std::string all;
    for (auto& l : logs) all += l + "\n";
    EXPECT_NE(all.find("onClick"), std::string::npos) << all;
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
    // A refused scene must leave none of its objects in the world.
    EXPECT_EQ(e.world().find("PlayButton"), nullptr);
  }
}

}  // namespace
