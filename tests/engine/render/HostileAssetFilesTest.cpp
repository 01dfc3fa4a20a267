// Sprite and clip files as a hostile or broken content folder has them: a pipe, a size declared far beyond
// any picture, a clip too large, too deep or with a misspelt key. Each is one clear error, never a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/AssetCatalogue.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/SpriteLoader.h"
#include "engine/runtime/Engine.h"

namespace {

namespace fs = std::filesystem;

// Builds a small content folder on disk for each test and loads assets from it by name through a
// real Engine, so the checks cover the whole path from file to error text.
struct HostileAssetFiles : ::testing::Test {
  fs::path dir =
      fs::temp_directory_path() / ("kitchen-hostile-assets-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "sprites");
    fs::create_directories(dir / "clips");
  }
  void TearDown() override { fs::remove_all(dir); }
  // Takes a path relative to dir, whose parent folder must exist. Opening truncates, so a test can
  // reuse one name for case after case, and the temporary stream is closed at the end of the
  // statement, before anything loads the file.
  void write(const fs::path& p, const std::string& text) { std::ofstream(dir / p, std::ios::binary) << text; }
  template <class T>
  std::string errorOf(const std::string& name) {
    // A new Engine for each call means a file rewritten under the same name is read again, not
    // answered from assets an earlier call loaded. The result is the error's text, or "loaded"
    // when nothing was thrown; an exception not derived from std::runtime_error escapes and fails
    // the test.
    engine::Engine e({.contentDir = dir, .settingsFile = {}, .seed = 1});
    try {
      (void)e.assets().get<T>(name);
    } catch (const std::runtime_error& err) {
      return err.what();
    }
    return "loaded";
  }
};

TEST_F(HostileAssetFiles, APipeIsRefusedWithoutBeingOpened) {
  // Opening a pipe for reading waits for a writer: the scene load never ended.
  ASSERT_EQ(::mkfifo((dir / "sprites" / "pipe.svg").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir / "clips" / "pipe.json").c_str(), 0644), 0);
  // A folder can carry an asset's file name too, and must get the same refusal as the pipes.
  fs::create_directories(dir / "sprites" / "folder.svg");
  EXPECT_NE(errorOf<engine::SpriteAsset>("pipe").find("pipe.svg: not a regular file"), std::string::npos);
  EXPECT_NE(errorOf<engine::AnimationClip>("pipe").find("pipe.json: not a regular file"), std::string::npos);
  EXPECT_NE(errorOf<engine::SpriteAsset>("folder").find("folder.svg: not a regular file"), std::string::npos);
}

TEST_F(HostileAssetFiles, ASpriteMayNotDeclareMorePixelsThanAnyPictureNeeds) {
  struct Case {
    const char* size;
    bool ok;
  };
  // 130 bytes declaring 40000 square asked for a 2.8 GB raster. The widest wall of the rooms is 6400.
  const Case cases[] = {{"width=\"40000\" height=\"40000\"", false}, {"width=\"9000\" height=\"10\"", false},
                        {"viewBox=\"0 0 5000 5000\"", false},        {"width=\"6400\" height=\"1080\"", true},
                        {"width=\"4096\" height=\"4096\"", true},    {"width=\"1e30\" height=\"1\"", false}};
  // The cases show that both side and area are bounded. 9000x10 is just 90,000 pixels but too
  // wide, while 5000x5000 has shorter sides than the accepted 6400x1080 and fails on its
  // 25,000,000 pixels; 4096x4096, at 16,777,216, still passes. The viewBox case has no width or
  // height, so the size must be taken from the box, and 1e30 is beyond any integer type, so it has
  // to be refused before a conversion.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    write("sprites/big.svg", std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + c.size +
                                 "><rect width=\"10\" height=\"10\"/></svg>");
    std::string error = errorOf<engine::SpriteAsset>("big");
    if (c.ok) {
      EXPECT_EQ(error, "loaded");
    } else {
      EXPECT_NE(error.find("big.svg: "), std::string::npos) << error;
    }
  }
  write("sprites/big.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40000\" height=\"40000\"/>");
  EXPECT_NE(
      errorOf<engine::SpriteAsset>("big").find("declares 40000x40000 pixels, more than a sprite may be"),
      std::string::npos);
}

TEST_F(HostileAssetFiles, ClipFilesAreBoundedAndSayWhatIsWrong) {
  struct Case {
    std::string text;
    const char* reason;
  };
  const std::string key = R"({"time": 0, "value": 1})";
  // The padding alone is as long as the limit, so the 11 characters around it push the file over.
  // The nested lists take 200,000 bytes, well below 1024 KB, so it is the depth check that must
  // stop them. The other cases hold one unknown key each, at the top, in a track, in a key and in
  // an event; the reason gives the position, counted from 0.
  const Case cases[] = {
      {"{\"pad\": \"" + std::string(engine::AnimationClip::kMaxFileBytes, ' ') + "\"}",
       "larger than 1024 KB"},
      {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 32 levels"},
      {R"({"lenght": 2})", "unknown key \"lenght\""},
      {R"({"tracks": [{"property": "alpha", "path": "", "key": []}]})", "track 0: unknown key \"key\""},
      {R"({"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1, "ease": "in"}]}]})",
       "track 0: key 0: unknown key \"ease\""},
      {R"({"events": [{"time": 0, "operation": "Ping", "args": 1}]})", "event 0: unknown key \"args\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    write("clips/bad.json", c.text);
    std::string error = errorOf<engine::AnimationClip>("bad");
    EXPECT_NE(error.find("bad.json: "), std::string::npos) << error.substr(0, 200);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error.substr(0, 200);
  }
  // The counterpart to the refusals: a clip using the known keys at each of those levels must
  // still load, with an event exactly at the clip's end.
  write("clips/good.json",
        R"({"length": 1, "loop": true, "tracks": [{"property": "alpha", "path": "", "keys": [)" + key +
            "]}], \"events\": [{\"time\": 1, \"operation\": \"Ping\"}]}");
  EXPECT_EQ(errorOf<engine::AnimationClip>("good"), "loaded");
}

}  // namespace
