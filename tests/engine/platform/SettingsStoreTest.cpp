#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test processes running side by side out of each other's
    // folders; the removal below clears what an earlier run with the same id may have left.
    dir_ = fs::temp_directory_path() / ("kitchen-settings-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "settings.json";
    engine::setLogSink([this](std::string_view line) { logs_.emplace_back(line); });
    engine::setLogToStderr(false);
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to be taken out before logs_ is destroyed.
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
    fs::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // store opens it.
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
    // The block ends this store's life before the second one opens, so its destructor must have
    // saved the changes.
    SettingsStore a(file_);
    EXPECT_EQ(a.getInt("Volume", 7), 7);
    a.setInt("Volume", 0);
    a.setInt("Music", 1);
    a.setInt("Gone", 5);
    a.deleteKey("Gone");
  }
  SettingsStore b(file_);
  // The fallback 1 differs from the stored 0, so a lost value cannot pass for a saved zero.
  EXPECT_EQ(b.getInt("Volume", 1), 0);
  EXPECT_EQ(b.getInt("Music"), 1);
  EXPECT_FALSE(b.hasKey("Gone"));
  b.deleteAll();
  b.flush();
  EXPECT_FALSE(SettingsStore(file_).hasKey("Music"));
  EXPECT_TRUE(logs_.empty());
  // Nothing but the file itself is left in the folder (no temporary files).
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsStoreTest, WritesCloseTogetherBecomeOneWriteOffTheCallersThread) {
  SettingsStore s(file_);
  std::vector<std::pair<std::string, int>> seen;
  s.onWrite = [&](const std::string& k, int v) { seen.emplace_back(k, v); };
  // A first run sets four keys in one frame.
  for (const char* key : {"IsFirstTime", "Volume", "Music", "Vibration"}) s.setInt(key, 1);
  // onWrite runs inside setInt, once per call, while the disk write counted below is shared by the
  // four calls.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (std::pair<std::string, int>{"IsFirstTime", 1}));
  // setInt returned before anything touched the disk; the writer thread follows within the delay.
  for (int i = 0; i < 200 && s.writeCount() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(s.writeCount(), 1);
  EXPECT_EQ(SettingsStore(file_).getInt("Vibration"), 1);
  // writeSoon cuts the wait short; the destructor writes what is left.
  {
    // With a delay of an hour, a write seen within the two seconds of polling can come only from
    // writeSoon().
    SettingsStore slow(file_, std::chrono::hours(1));
    slow.setInt("Volume", 0);
    slow.writeSoon();
    for (int i = 0; i < 200 && slow.writeCount() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(slow.writeCount(), 1);
    // Still waiting out the hour when the block ends, so the destructor has to save it.
    slow.setInt("Music", 0);
  }
  SettingsStore after(file_);
  EXPECT_EQ(after.getInt("Volume", 1), 0);
  EXPECT_EQ(after.getInt("Music", 1), 0);
}

TEST_F(SettingsStoreTest, CountersStopAtTheLargestIntegerAndNeverGoBelowZero) {
  write(R"({"RateLaunches": 2147483647, "RateEvents": -5})");
  SettingsStore s(file_);
  EXPECT_EQ(s.addInt("RateLaunches", 1), 2147483647);
  // A negative stored counter is taken as 0 before adding: -5 plus 1 gives 1, not -4.
  EXPECT_EQ(s.addInt("RateEvents", 1), 1);
  // The first addition lands exactly on the limit; the second would overflow an int and stays
  // there instead.
  EXPECT_EQ(s.addInt("New", 2147483647), 2147483647);
  EXPECT_EQ(s.addInt("New", 2147483647), 2147483647);
}

TEST_F(SettingsStoreTest, CreatesMissingFolders) {
  fs::path deep = dir_ / "a" / "b" / "settings.json";
  // The unnamed store is destroyed at the end of this statement, which saves the value before the
  // next line reads it.
  SettingsStore(deep).setInt("IsFirstTime", 1);
  EXPECT_EQ(SettingsStore(deep).getInt("IsFirstTime"), 1);
}

TEST_F(SettingsStoreTest, BrokenFileStartsEmptyIsKeptAsideAndLaterWritesAreKept) {
  // Cut-off JSON, valid JSON that is not an object, bytes that are not text, and an empty file.
  for (const char* text : {"{\"Volume\": 1,", "[1, 2]", "\xff\xfe garbage", ""}) {
    SCOPED_TRACE(text);
    logs_.clear();
    // Frees the first backup name, so that this round's copy does not get a numbered one.
    fs::remove(file_.string() + ".corrupt");
    write(text);
    SettingsStore s(file_);
    EXPECT_FALSE(s.hasKey("Volume"));
    // One line comes from loading alone, as nothing has been written yet.
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("settings.json"), std::string::npos);
    s.setInt("Music", 0);
    s.flush();
    EXPECT_EQ(read(file_.string() + ".corrupt"), text);
    EXPECT_EQ(SettingsStore(file_).getInt("Music", 1), 0);
  }
}

TEST_F(SettingsStoreTest, NonIntegerValuesReadAsMissingAndAreWrittenBackAsTheyWere) {
  write(R"({"Volume": 1, "Music": "on", "Vibration": 0.5, "Privacy": true, "Big": 99999999999,
            "Nested": {"a": 1}, "ConsentSet": -3})");
  {
    SettingsStore s(file_);
    EXPECT_EQ(s.getInt("Volume"), 1);
    EXPECT_EQ(s.getInt("ConsentSet"), -3);
    for (const char* key : {"Music", "Vibration", "Privacy", "Big", "Nested"})
      EXPECT_FALSE(s.hasKey(key)) << key;
    // A text is a value the store reads (getText), so only the other four are said.
    EXPECT_EQ(s.getText("Music"), "on");
    EXPECT_EQ(s.getText("Vibration"), std::nullopt);
    EXPECT_EQ(logs_.size(), 4u);
    s.setInt("Volume", 0);
    s.setInt("Music", 1);  // an integer now: the old text goes
  }
  auto j = nlohmann::json::parse(read(file_));
  EXPECT_EQ(j["Volume"], 0);
  EXPECT_EQ(j["Music"], 1);
  EXPECT_EQ(j["Vibration"], 0.5);
  EXPECT_EQ(j["Privacy"], true);
  EXPECT_EQ(j["Big"], 99999999999LL);
  EXPECT_EQ(j["Nested"], nlohmann::json({{"a", 1}}));
}

TEST_F(SettingsStoreTest, TextsAreReadBackWholeAndReplacedAtomically) {
  const std::string rich = "{\"a\": [1, \"two\"], \"line\": \"x\\ny\"}\n\u00e9\u263a";
  {
    SettingsStore s(file_, std::chrono::milliseconds(0));
    s.setInt("Room", 1);
    s.setText("Room", rich);  // a text in place of an integer
    s.setText("Other", "short");
    EXPECT_FALSE(s.hasKey("Room"));
    EXPECT_EQ(s.textKeys(), (std::vector<std::string>{"Other", "Room"}));
    ASSERT_TRUE(s.flush());
    s.setText("Other", "replaced");
    ASSERT_TRUE(s.flush());
  }
  // Written in place by a rename: no temporary file is left beside it, and the file is one JSON object.
  for (auto& entry : fs::directory_iterator(dir_)) EXPECT_EQ(entry.path().filename(), "settings.json");
  EXPECT_TRUE(nlohmann::json::parse(read(file_)).is_object());
  SettingsStore again(file_);
  EXPECT_EQ(again.getText("Room"), rich);
  EXPECT_EQ(again.getText("Other"), "replaced");
  EXPECT_EQ(again.getText("Missing"), std::nullopt);
  EXPECT_TRUE(logs_.empty()) << logs_.front();
  again.deleteKey("Room");
  EXPECT_EQ(again.getText("Room"), std::nullopt);
}

TEST_F(SettingsStoreTest, EveryBrokenFileIsKeptAsideNoneOverwritten) {
  for (const char* text : {"first broken", "second broken", "third broken"}) {
    write(text);
    SettingsStore s(file_);
    // Leaving the loop body saves this value, which moves the broken text aside and puts a good
    // file in its place; the next round breaks it again.
    s.setInt("Volume", 1);
  }
  EXPECT_EQ(read(file_.string() + ".corrupt"), "first broken");
  EXPECT_EQ(read(file_.string() + ".corrupt-2"), "second broken");
  EXPECT_EQ(read(file_.string() + ".corrupt-3"), "third broken");
  EXPECT_EQ(SettingsStore(file_).getInt("Volume"), 1);
}

TEST_F(SettingsStoreTest, AFileTooLargeForSettingsIsNotReadAndIsKeptAside) {
  {
    std::ofstream out(file_, std::ios::binary);
    out << "{\"Volume\": 0, \"pad\": \"";
    // The padding alone is as large as the limit, so the whole file is over it although its JSON
    // is valid.
    out << std::string(SettingsStore::kMaxFileBytes, 'x') << "\"}";
  }
  auto size = fs::file_size(file_);
  SettingsStore s(file_);
  EXPECT_FALSE(s.hasKey("Volume"));
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("more than a settings file may hold"), std::string::npos);
  s.setInt("Music", 1);
  s.flush();
  EXPECT_EQ(fs::file_size(file_.string() + ".corrupt"), size);
  // The new file holds just the new setting, without the padding.
  EXPECT_LT(fs::file_size(file_), 100u);
}

TEST_F(SettingsStoreTest, AFileNestedDeeperThanSettingsAreIsKeptAsideAndStartsEmpty) {
  // 100000 levels crashed the copy of the kept value; the store refuses them before building the tree.
  for (int depth : {SettingsStore::kMaxDepth, 100000}) {
    SCOPED_TRACE(depth);
    logs_.clear();
    fs::remove(file_.string() + ".corrupt");
    // The top object is the first level, the value's lists the others.
    std::string text =
        "{\"Volume\": 3, \"Deep\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    write(text);
    SettingsStore s(file_);
    if (depth <= SettingsStore::kMaxDepth) {
      EXPECT_EQ(s.getInt("Volume"), 3);
      continue;
    }
    EXPECT_FALSE(s.hasKey("Volume"));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("nests deeper than"), std::string::npos) << logs_[0];
    s.setInt("Music", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(read(file_.string() + ".corrupt"), text);
    EXPECT_LT(fs::file_size(file_), 100u);
  }
}

TEST_F(SettingsStoreTest, WhatIsWrittenAtTheLimitReadsBack) {
  // Accepted files just under the limit (room left for the key the game adds) whose kept values are
  // written longer when indented (a list of lists) or in any form (1e5 is written 100000.0): after a
  // change each still opens with every key the game uses, privacy consent first of all.
  auto fill = [](const std::string& item) {
    std::string text = "{\"Consent\": 1, \"Kept\": [";
    while (text.size() + 2 * item.size() + 3 <= SettingsStore::kMaxFileBytes - 64) text += item + ",";
    return text + item + "]}";
  };
  for (const std::string& item : {"[\"" + std::string(100, 'x') + "\"]", std::string("1e5")}) {
    SCOPED_TRACE(item);
    logs_.clear();
    std::string text = fill(item);
    ASSERT_LE(text.size(), SettingsStore::kMaxFileBytes);
    write(text);
    nlohmann::json kept = nlohmann::json::parse(text)["Kept"];
    {
      SettingsStore s(file_);
      ASSERT_EQ(s.getInt("Consent"), 1);
      s.setInt("PrivacyConfirmed", 1);  // a key the file did not have
      s.flush();
    }
    EXPECT_LE(fs::file_size(file_), SettingsStore::kMaxFileBytes);
    logs_.clear();
    SettingsStore again(file_);
    for (auto& line : logs_) EXPECT_EQ(line.find("settings start empty"), std::string::npos) << line;
    EXPECT_EQ(again.getInt("Consent"), 1);
    EXPECT_EQ(again.getInt("PrivacyConfirmed"), 1);
    if (item == "1e5") continue;  // written longer: the kept list gave way, said once
    EXPECT_EQ(nlohmann::json::parse(read(file_))["Kept"], kept);
  }
}

TEST_F(SettingsStoreTest, ALinkedFileIsWrittenWhereItLiesWithItsMode) {
  fs::create_directories(dir_ / "elsewhere");
  fs::path real = dir_ / "elsewhere" / "mine.json";
  std::ofstream(real) << R"({"Volume": 1})";
  ::chmod(real.c_str(), 0600);
  fs::create_symlink("elsewhere/mine.json", file_);
  {
    SettingsStore s(file_);
    EXPECT_EQ(s.getInt("Volume"), 1);
    s.setInt("Volume", 0);
    EXPECT_TRUE(s.flush());
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file_)));
  EXPECT_EQ(nlohmann::json::parse(read(real))["Volume"], 0);
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "elsewhere"), fs::directory_iterator()), 1);
  EXPECT_TRUE(logs_.empty());
}

TEST_F(SettingsStoreTest, AReadOnlyFileIsReadButNeverWrittenOver) {
  write(R"({"Volume": 1})");
  ::chmod(file_.c_str(), 0444);
  {
    SettingsStore s(file_);
    EXPECT_EQ(s.getInt("Volume"), 1);
    s.setInt("Volume", 0);
    EXPECT_FALSE(s.flush());
    s.setInt("Music", 0);
    s.flush();
    EXPECT_EQ(s.getInt("Volume", 1), 0);  // the change holds for this run
  }
  EXPECT_EQ(read(file_), R"({"Volume": 1})");
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("is read-only"), std::string::npos) << logs_[0];
}

TEST_F(SettingsStoreTest, TemporariesOfGoneProcessesAreRemovedAtStart) {
  // A process killed in the middle of a write leaves its temporary file; a live one may still be writing.
  write("{}");
  fs::path own = file_.string() + ".tmp-" + std::to_string(::getpid());
  // Larger than any process id Linux hands out, so no such process can be running.
  fs::path gone = file_.string() + ".tmp-999999999";
  fs::path live = file_.string() + ".tmp-1";  // init never goes away
  // Ends like a temporary file but does not start with the name of the settings file, so it must
  // stay.
  fs::path other = dir_ / "notes.tmp-5";
  for (const fs::path& p : {own, gone, live, other}) std::ofstream(p) << "half";
  SettingsStore s(file_);
  EXPECT_FALSE(fs::exists(own));
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
}

TEST_F(SettingsStoreTest, ABrokenFileThatCannotBeMovedAsideIsSaidOnce) {
  write("broken");
  fs::create_directories(file_.string() + ".corrupt");  // moving onto a folder fails
  // Together with the folder above, this occupies the plain backup name and the numbers 2 to 999.
  for (int n = 2; n < 1000; ++n) fs::create_directories(file_.string() + ".corrupt-" + std::to_string(n));
  SettingsStore s(file_);
  // Drops what loading logged, so the count below covers the five failed flushes alone.
  logs_.clear();
  for (int i = 0; i < 5; ++i) {
    s.setInt("Volume", i);
    EXPECT_FALSE(s.flush());
  }
  EXPECT_EQ(logs_.size(), 1u);
  // Without a backup the broken text stays in place rather than being overwritten, while memory
  // keeps the last value set, 4.
  EXPECT_EQ(read(file_), "broken");
  EXPECT_EQ(s.getInt("Volume"), 4);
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
  EXPECT_FALSE(f.flush());
  EXPECT_EQ(f.getInt("Volume"), 1);
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.json"));
  EXPECT_EQ(logs_.size(), 2u);

  // A pipe (or /dev/null): not read, which would block, and neither moved aside nor written over.
  logs_.clear();
  fs::path pipe = dir_ / "pipe.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  SettingsStore p(pipe);
  p.setInt("Volume", 1);
  EXPECT_FALSE(p.flush());
  EXPECT_EQ(p.getInt("Volume"), 1);
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_FALSE(fs::exists(dir_ / "pipe.json.corrupt"));
  EXPECT_EQ(logs_.size(), 1u);
}

TEST_F(SettingsStoreTest, DefaultPathFollowsXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv() may invalidate the pointer that getenv() returned.
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(SettingsStore::defaultPath(), fs::path("/data/home/little-kitchen/settings.json"));
  ::setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as the XDG rules say
  EXPECT_EQ(SettingsStore::defaultPath().filename(), "settings.json");
  EXPECT_NE(SettingsStore::defaultPath().string().find(".local/share/little-kitchen"), std::string::npos);
  // The environment belongs to the whole process, so later tests would see a value left behind
  // here.
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(SettingsStoreTest, EmptyPathIsMemoryOnly) {
  SettingsStore s({});
  s.setInt("Volume", 3);
  EXPECT_EQ(s.getInt("Volume"), 3);
  // With no file to write, saving counts as success, unlike the unusable paths above.
  EXPECT_TRUE(s.save());
}

}  // namespace
