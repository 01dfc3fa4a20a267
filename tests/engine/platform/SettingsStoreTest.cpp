#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kitchen-settings-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "settings.json";
    engine::setLogSink([this](std::string_view line) { logs_.emplace_back(line); });
    engine::setLogToStderr(false);
  }
  void TearDown() override {
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
    fs::remove_all(dir_);
  }
  void write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
  std::string read(const fs::path& p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
  }

  fs::path dir_, file_;
  std::vector<std::string> logs_;
};

TEST_F(SettingsStoreTest, ValuesSurviveIntoASecondStoreOnTheSameFile) {
  {
    SettingsStore a(file_);
    EXPECT_EQ(a.getInt("Volume", 7), 7);
    a.setInt("Volume", 0);
    a.setInt("Music", 1);
    a.setInt("Gone", 5);
    a.deleteKey("Gone");
  }
  SettingsStore b(file_);
  EXPECT_EQ(b.getInt("Volume", 1), 0);
  EXPECT_EQ(b.getInt("Music"), 1);
  EXPECT_FALSE(b.hasKey("Gone"));
  b.deleteAll();
  EXPECT_FALSE(SettingsStore(file_).hasKey("Music"));
  EXPECT_TRUE(logs_.empty());
  // Nothing but the file itself is left in the folder (no temporary files).
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsStoreTest, WritesGoToTheFileAtOnceAndAreReported) {
  SettingsStore s(file_);
  std::vector<std::pair<std::string, int>> seen;
  s.onWrite = [&](const std::string& k, int v) { seen.emplace_back(k, v); };
  s.setInt("Vibration", 1);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"Vibration", 1}}));
  EXPECT_EQ(SettingsStore(file_).getInt("Vibration"), 1);  // no explicit save needed
}

TEST_F(SettingsStoreTest, CreatesMissingFolders) {
  fs::path deep = dir_ / "a" / "b" / "settings.json";
  SettingsStore(deep).setInt("IsFirstTime", 1);
  EXPECT_EQ(SettingsStore(deep).getInt("IsFirstTime"), 1);
}

TEST_F(SettingsStoreTest, BrokenFileStartsEmptyIsKeptAsideAndLaterWritesAreKept) {
  for (const char* text : {"{\"Volume\": 1,", "[1, 2]", "\xff\xfe garbage", ""}) {
    SCOPED_TRACE(text);
    logs_.clear();
    fs::remove(file_.string() + ".corrupt");
    write(text);
    SettingsStore s(file_);
    EXPECT_FALSE(s.hasKey("Volume"));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("settings.json"), std::string::npos);
    s.setInt("Music", 0);
    EXPECT_EQ(read(file_.string() + ".corrupt"), text);
    EXPECT_EQ(SettingsStore(file_).getInt("Music", 1), 0);
  }
}

TEST_F(SettingsStoreTest, NonIntegerValuesAreSkippedOneLineEach) {
  write(R"({"Volume": 1, "Music": "on", "Vibration": 0.5, "Privacy": true, "Big": 99999999999,
            "Nested": {"a": 1}, "ConsentSet": -3})");
  SettingsStore s(file_);
  EXPECT_EQ(s.getInt("Volume"), 1);
  EXPECT_EQ(s.getInt("ConsentSet"), -3);
  for (const char* key : {"Music", "Vibration", "Privacy", "Big", "Nested"})
    EXPECT_FALSE(s.hasKey(key)) << key;
  EXPECT_EQ(logs_.size(), 5u);
}

TEST_F(SettingsStoreTest, UnusablePathKeepsSettingsInMemory) {
  // The "folder" of the settings file is a plain file: nothing can be read or written there.
  write("{}");
  fs::path impossible = file_ / "settings.json";
  SettingsStore s(impossible);
  s.setInt("Volume", 0);
  s.setInt("Music", 0);
  EXPECT_EQ(s.getInt("Volume", 1), 0);
  EXPECT_FALSE(s.save());
  EXPECT_EQ(logs_.size(), 1u);  // one line for the run of failed writes, not one per write

  // A folder where the file should be: read and write both fail cleanly, the folder is untouched.
  logs_.clear();
  fs::create_directories(dir_ / "folder.json");
  SettingsStore f(dir_ / "folder.json");
  f.setInt("Volume", 1);
  EXPECT_EQ(f.getInt("Volume"), 1);
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.json"));
  EXPECT_EQ(logs_.size(), 2u);
}

TEST_F(SettingsStoreTest, DefaultPathFollowsXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(SettingsStore::defaultPath(), fs::path("/data/home/little-kitchen/settings.json"));
  ::setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as the XDG rules say
  EXPECT_EQ(SettingsStore::defaultPath().filename(), "settings.json");
  EXPECT_NE(SettingsStore::defaultPath().string().find(".local/share/little-kitchen"), std::string::npos);
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(SettingsStoreTest, EmptyPathIsMemoryOnly) {
  SettingsStore s({});
  s.setInt("Volume", 3);
  EXPECT_EQ(s.getInt("Volume"), 3);
  EXPECT_TRUE(s.save());
}

}  // namespace
