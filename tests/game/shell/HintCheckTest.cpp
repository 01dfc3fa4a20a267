// Every playthrough script, played again with the hint check on: whenever a hint shows, a press at its own
// spot must reach the object it is for (HintFor). Scripts aim at objects by name and never see that
// something else is drawn on top of them; a child presses where the hint is. New scripts (and the scenes
// they play) are checked without touching this file.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/harness/HarnessTypes.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/shell/HintFor.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(KITCHEN_TEST_DATA) / ".." / ".." / "content";
const fs::path kScripts = fs::path(KITCHEN_TEST_DATA) / ".." / "e2e";

// The words of a script's "# flags:" lines, in order, as its e2e test passes them to the game.
std::vector<std::string> flagWords(const fs::path& script) {
  std::vector<std::string> words;
  std::ifstream in(script);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# flags:", 0) != 0) continue;
    std::istringstream rest(line.substr(8));
    for (std::string w; rest >> w;) words.push_back(w);
  }
  return words;
}

// Scripts that bring content of their own (the engine's test scenes) have no game hints to check.
bool playsOtherContent(const fs::path& script) {
  const std::vector<std::string> words = flagWords(script);
  return std::find(words.begin(), words.end(), "--content") != words.end();
}

// The seed the script's e2e test plays it with: 1 unless its flags name another (the last one counts, as
// on the command line). A script whose customers or launches come from the seeded draws only meets the
// hints it was written for with its own seed. Anything but a whole number is reported as nullopt.
std::optional<uint32_t> seedOf(const fs::path& script) {
  const std::vector<std::string> words = flagWords(script);
  std::optional<uint32_t> seed = 1;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "--seed") continue;
    const std::string v = i + 1 < words.size() ? words[i + 1] : "";
    uint64_t n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n > UINT32_MAX) return std::nullopt;
    seed = static_cast<uint32_t>(n);
  }
  return seed;
}

std::vector<std::string> scripts() {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(kScripts, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".script" && !playsOtherContent(it->path()))
      names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class HintCheckTest : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    game::registerGameTypes();
    engine::registerHarnessTypes();
  }
};

/// The content a script plays: the game's, unless its "# flags:" line names other content (the engine's own
/// fixtures), with @TESTS@ standing for the tests folder as ctest passes it.
fs::path contentOf(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("# flags: ", 0) != 0) continue;
    std::istringstream words(line.substr(9));
    for (std::string w; words >> w;)
      if (w == "--content" && words >> w) {
        if (auto at = w.find("@TESTS@"); at != std::string::npos)
          w.replace(at, 7, (fs::path(KITCHEN_TEST_DATA) / "..").string());
        return w;
      }
  }
  return kContent;
}

TEST_P(HintCheckTest, EveryShownHintIsReachedByAPressOnIt) {
  const fs::path script = kScripts / (GetParam() + ".script");
  const std::string text = readAll(script);
  const std::optional<uint32_t> seed = seedOf(script);
  ASSERT_TRUE(seed) << "the script's flags line has a --seed without a whole number from 0 to 4294967295";
  engine::Engine e({.contentDir = contentOf(text), .settingsFile = {}, .seed = *seed});
  ASSERT_TRUE(e.scenes().loadBuildList());
  e.camera().setScreenSize(1920, 1080);  // as the headless runs play them
  game::HintFor::checking(e) = true;
  engine::ScriptRunner runner(e);
  engine::ScriptResult result = runner.runText(text, script);
  // The script's own verdict is its e2e test's business; a run cut short here checked fewer hints.
  if (!result.passed()) ADD_FAILURE() << "the script stopped early: " << result.message;
  for (const std::string& f : game::HintFor::failures(e)) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Playthroughs, HintCheckTest, ::testing::ValuesIn(scripts()),
                         [](const auto& info) { return info.param; });

// The convention the check rests on: a picture drawn as a hint is part of an object that says what it is
// for. The hint pictures of ART.md, in every scene of the build.
TEST(HintConventionTest, EveryHintPictureBelongsToAHintFor) {
  const char* const kHintPictures[] = {"circleHint", "pointerHand", "arrowHint"};
  game::registerGameTypes();
  engine::registerHarnessTypes();
  engine::Engine e({.contentDir = kContent, .settingsFile = {}, .seed = 1});
  ASSERT_TRUE(e.scenes().loadBuildList());
  for (const auto& entry : e.scenes().buildList()) {
    ASSERT_TRUE(e.scenes().loadNow(entry.name)) << entry.name;
    for (const auto& o : e.world().objects()) {
      std::string sprite;
      if (auto* sr = o->getComponent<engine::SpriteRenderer>(); sr && sr->sprite) sprite = sr->sprite->name;
      if (auto* im = o->getComponent<engine::Image>(); im && im->sprite) sprite = im->sprite->name;
      if (std::find(std::begin(kHintPictures), std::end(kHintPictures), sprite) == std::end(kHintPictures))
        continue;
      bool marked = false;
      for (const engine::SceneObject* p = o.get(); p && !marked; p = p->parent())
        marked = p->getComponent<game::HintFor>() != nullptr;
      EXPECT_TRUE(marked) << entry.name << ": \"" << o->name() << "\" shows " << sprite
                          << " but neither it nor a parent carries a HintFor";
    }
  }
}

}  // namespace

namespace {

// The check knows gestures: the meatball's bowl takes a hold, so a hint over it showing a tap or a drag
// fails, and the hold passes; while the made meatball waits to be carried, the bowl takes nothing.
TEST(HintGestureTest, AHintWhoseGestureDiffersFromTheStepsFails) {
  game::registerGameTypes();
  engine::registerHarnessTypes();
  for (const char* kind : {"hold", "press", "drag"}) {
    engine::Engine e({.contentDir = kContent, .settingsFile = {}, .seed = 1});
    ASSERT_TRUE(e.scenes().loadBuildList());
    e.camera().setScreenSize(1920, 1080);
    ASSERT_TRUE(e.scenes().loadNow("MeatballMaking"));
    game::HintFor::checking(e) = true;

    engine::SceneObject* hint = e.world().find("CircleIndication");
    ASSERT_NE(hint, nullptr);
    hint->requireComponent<game::HintFor>().kind = kind;
    for (int i = 0; i < 30; ++i) e.frame(1.0f / 60);
    const std::string failures = testing::PrintToString(game::HintFor::failures(e));
    if (std::string(kind) == "hold") {
      EXPECT_TRUE(game::HintFor::failures(e).empty()) << failures;
    } else {
      ASSERT_EQ(game::HintFor::failures(e).size(), 1u) << kind;
      EXPECT_NE(failures.find("where \\\"BowlCopy2\\\" takes a hold"), std::string::npos) << failures;
    }
  }
}

}  // namespace
