/*
 * Tests where the log file goes, how several writers share it and how it is set aside once it
 * reaches a size limit. The fixture names a folder from the process id and the test's name, so
 * parallel runs don't meet, and removes it before and after; a test that needs the folder
 * beforehand creates it itself. Log text is read back after fclose, when it has surely left the
 * stream.
 */
#include "engine/platform/LogFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct LogFileTest : ::testing::Test {
  fs::path dir =
      fs::temp_directory_path() / ("kitchen-log-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path file = dir / "kitchen.log";
  void SetUp() override { fs::remove_all(dir); }
  void TearDown() override { fs::remove_all(dir); }
  static std::string read(const fs::path& p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
  }
};

TEST_F(LogFileTest, GoesBesideTheSettingsFileInUse) {
  EXPECT_EQ(engine::logFileBeside("/home/a/elsewhere/settings.json"),
            fs::path("/home/a/elsewhere/kitchen.log"));
}

TEST_F(LogFileTest, GamesSharingAFolderAppendAndNeverTruncateEachOther) {
  fs::create_directories(dir);
  std::ofstream(file) << "an earlier run\n";
  std::FILE* a = engine::openLogFile(file);
  std::FILE* b = engine::openLogFile(file);
  ASSERT_TRUE(a && b);
  // The lines alternate between two streams and must land in that order, so neither stream may
  // hold text until fclose: full buffering would put both of a's lines before b's.
  std::fputs("first game\n", a);
  std::fputs("second game\n", b);
  std::fputs("first game again\n", a);
  std::fclose(a);
  std::fclose(b);
  EXPECT_EQ(read(file), "an earlier run\nfirst game\nsecond game\nfirst game again\n");
}

TEST_F(LogFileTest, AFullFileMovesAsideAndANewOneBegins) {
  fs::create_directories(dir);
  std::ofstream(file) << std::string(150, 'x') << "\n";  // full before the game starts
  std::FILE* f = engine::openLogFile(file, 100);
  ASSERT_TRUE(f);
  EXPECT_EQ(fs::file_size(file.string() + ".old"), 151u);
  // 450 bytes pass through a limit of 100, and at most 11 whole lines (99 bytes) fit in one file.
  // The file therefore rolls over again and the 151-byte .old is replaced.
  for (int i = 0; i < 50; ++i) std::fprintf(f, "line %03d\n", i);  // 9 bytes a line
  std::fclose(f);
  std::string now = read(file);
  EXPECT_LE(now.size(), 100u);
  EXPECT_EQ(now.substr(now.size() - 9), "line 049\n");
  EXPECT_LE(fs::file_size(file.string() + ".old"), 100u);
  EXPECT_EQ(read(file.string() + ".old").substr(0, 5), "line ");  // whole lines, the older ones
}

TEST_F(LogFileTest, APipeOrAFolderIsNoLogFile) {
  fs::create_directories(dir);
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  EXPECT_EQ(engine::openLogFile(file), nullptr);  // and returns at once: nothing reads the pipe
  fs::create_directories(dir / "folder.log");
  EXPECT_EQ(engine::openLogFile(dir / "folder.log"), nullptr);
  std::FILE* f = engine::openLogFile(dir / "new" / "kitchen.log");  // the folder is made
  ASSERT_TRUE(f);
  std::fclose(f);
}

}  // namespace
