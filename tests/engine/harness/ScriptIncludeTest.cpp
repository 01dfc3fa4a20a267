// `include` in playthrough scripts: pieces read where they stand, relative to the file that names them,
// with every problem placed in the file and line it is on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Trace.h"
#include "engine/harness/Script.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/runtime/Engine.h"

namespace {

namespace fs = std::filesystem;
using engine::Script;

struct IncludeFixture : ::testing::Test {
  IncludeFixture() : dir(fs::temp_directory_path() / ("kitchen_include_" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir / "parts");
  }
  ~IncludeFixture() override { fs::remove_all(dir); }
  void write(const std::string& name, const std::string& text) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  /// Parses dir/top.script from its file, as the headless runner does.
  std::optional<Script> parse(const std::string& top, std::string& error, int& line) {
    std::ifstream in(dir / top, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Script::parse(text, error, line, dir / top);
  }
  fs::path dir;
};

TEST_F(IncludeFixture, APieceStandsWhereItIsIncludedRelativeToTheFileThatNamesIt) {
  write("top.script", "frames 1\nrepeat 2\n  include \"parts/menu.script\"\nend\nwait 1\n");
  // "step.script" is beside menu.script, not beside the top script.
  write("parts/menu.script", "frames 2\ninclude \"step.script\"\n");
  write("parts/step.script", "# a comment\nframes 3\n");
  std::string error;
  int line = 0;
  auto s = parse("top.script", error, line);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->commands().size(), 3u);
  const auto& body = s->commands()[1].body;
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0].source, "frames 2");
  EXPECT_EQ(body[1].source, "frames 3");
  // A command of a piece reports the line of the include that brought it in, and says where it is.
  EXPECT_EQ(body[1].line, 3);
  EXPECT_EQ(body[1].where,
            "parts/step.script line 2, included from parts/menu.script line 2, included from line 3");
  EXPECT_EQ(s->commands()[2].where, "line 5");
}

TEST_F(IncludeFixture, ProblemsNameTheFileAndLineTheyAreOn) {
  struct Case {
    std::map<std::string, std::string> files;  // top.script first in what it includes
    int line;                                  // the line of top.script reported
    const char* message;
  };
  std::string tooDeep;
  std::map<std::string, std::string> chain;
  for (int i = 0; i <= Script::kMaxIncludeDepth; ++i)
    chain["parts/d" + std::to_string(i) + ".script"] = "include \"d" + std::to_string(i + 1) + ".script\"\n";
  chain["parts/d" + std::to_string(Script::kMaxIncludeDepth + 1) + ".script"] = "frames 1\n";
  chain["top.script"] = "include \"parts/d0.script\"\n";
  const Case cases[] = {
      {{{"top.script", "frames 1\ninclude \"parts/gone.script\"\n"}},
       2,
       "line 2: include \"parts/gone.script\": cannot read the file"},
      {{{"top.script", "include \"parts/a.script\"\n"},
        {"parts/a.script", "frames 1\n\ninclude \"nope.script\"\n"}},
       1,
       "parts/a.script line 3, included from line 1: include \"nope.script\": cannot read the file"},
      {{{"top.script", "include \"parts/a.script\"\n"}, {"parts/a.script", "frames x\n"}},
       1,
       "parts/a.script line 1, included from line 1: bad number \"x\" (frames"},
      // A loop, direct or through other files, is named step by step.
      {{{"top.script", "frames 1\ninclude \"top.script\"\n"}},
       2,
       "line 2: include \"top.script\": an include loop: top.script -> top.script"},
      {{{"top.script", "include \"parts/a.script\"\n"},
        {"parts/a.script", "include \"b.script\"\n"},
        {"parts/b.script", "include \"../parts/a.script\"\n"}},
       1,
       "parts/b.script line 1, included from parts/a.script line 1, included from line 1: include "
       "\"../parts/a.script\": an include loop: top.script -> parts/a.script -> parts/b.script -> "
       "parts/a.script"},
      {chain, 1, "included files nested deeper than 16 levels"},
      // A repeat begun in a piece ends in it; a piece cannot close the includer's repeat.
      {{{"top.script", "include \"parts/a.script\"\n"}, {"parts/a.script", "repeat 2\nframes 1\n"}},
       1,
       "parts/a.script line 1, included from line 1: `repeat` without an `end`"},
      {{{"top.script", "repeat 2\ninclude \"parts/a.script\"\n"}, {"parts/a.script", "end\n"}},
       2,
       "parts/a.script line 1, included from line 2: `end` without a `repeat`"},
      {{{"top.script", "frames 1\ninclude \"parts/a.script\"\n"}, {"parts/a.script", "start \"Menu\"\n"}},
       2,
       "`start` may only be the first command"},
      {{{"top.script", "include parts/a.script\n"}}, 1, "line 1: expected a file name in double quotes"},
      {{{"top.script", "include \"parts\"\n"}}, 1, "line 1: include \"parts\": "},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    for (const auto& [name, text] : c.files) write(name, text);
    std::string error;
    int line = 0;
    EXPECT_FALSE(parse("top.script", error, line)) << c.message;
    EXPECT_EQ(line, c.line) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(IncludeFixture, TheSizeLimitHoldsForAScriptAndAllItIncludes) {
  // Each piece is well within the limit; included five times over they are not.
  write("parts/big.script", std::string(Script::kMaxTotalBytes / 4, '\n'));
  write("top.script",
        "include \"parts/big.script\"\ninclude \"parts/big.script\"\ninclude \"parts/big.script\"\n"
        "include \"parts/big.script\"\ninclude \"parts/big.script\"\n");
  std::string error;
  int line = 0;
  EXPECT_FALSE(parse("top.script", error, line));
  EXPECT_EQ(line, 4);
  EXPECT_NE(error.find("the script and what it includes come to more than 4 MB"), std::string::npos) << error;
  // A text that was not read from a file has nothing to be relative to.
  EXPECT_FALSE(Script::parse("include \"parts/big.script\"\n", error, line));
  EXPECT_NE(error.find("line 1: include \"parts/big.script\": only a script read from a file can include"),
            std::string::npos)
      << error;
}

TEST_F(IncludeFixture, AFailedExpectationInAPieceSaysWhereItIs) {
  engine::setLogToStderr(false);
  engine::Engine e({.contentDir = {}, .settingsFile = {}, .seed = 1});
  write("top.script", "frames 1\ninclude \"parts/check.script\"\n");
  write("parts/check.script", "frames 1\nexpect scene \"Nowhere\"\n");
  std::ifstream in(dir / "top.script");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::ScriptRunner runner(e);
  engine::ScriptResult r = runner.runText(text, dir / "top.script");
  EXPECT_EQ(r.status, engine::ScriptResult::Status::Failed);
  EXPECT_EQ(r.line, 2);
  EXPECT_EQ(
      r.message.rfind("expect failed: parts/check.script line 2, included from line 2: expect scene", 0), 0u)
      << r.message;
  EXPECT_EQ(e.clock().frameCount(), 2u);
  engine::setLogToStderr(true);
}

}  // namespace
