/*
 * Checks a reader that fills plain structs from flat JSON through a table of key names and member
 * pointers. The text is parsed, declared keys are type-checked and the result reaches the caller's
 * record or list only when everything was good. Failures come back as a result that tests false
 * and carries a message, with the key and, in lists, the index in front. Most checks therefore
 * look at both the message and the untouched output.
 */
#include "engine/platform/FlatJson.h"

#include <gtest/gtest.h>

using engine::FlatJson;

namespace {

// The shape of a record the icon server sends.
struct Icon {
  // The defaults of -1 and "none" differ from the values in the test texts, so a field that was
  // left alone can be told from one that was read.
  int id = -1;
  std::string bundle_id = "none";
  std::string image_url;
  bool active = false;
  std::string image_link;
  std::string hit_link;
  float weight = 1;
};

const FlatJson<Icon>& iconReader() {
  // Built on the first call and shared by the tests afterwards. Reading works through a const
  // reference, so one test cannot change the table for another.
  static const auto r = FlatJson<Icon>()
                            .field("id", &Icon::id)
                            .field("bundle_id", &Icon::bundle_id)
                            .field("image_url", &Icon::image_url)
                            .field("active", &Icon::active)
                            .field("image_link", &Icon::image_link)
                            .field("hit_link", &Icon::hit_link)
                            .field("weight", &Icon::weight);
  return r;
}

TEST(FlatJson, ReadsDeclaredKeysIgnoresUnknownOnesAndKeepsDefaultsForMissingOnes) {
  Icon icon;
  auto res = iconReader().read(
      R"({"id": 3, "active": true, "image_link": "http://127.0.0.1/a.png", "extra": [1, {"x": 2}], "weight": 2})",
      icon);
  ASSERT_TRUE(res) << res.error;
  EXPECT_EQ(icon.id, 3);
  EXPECT_TRUE(icon.active);
  EXPECT_EQ(icon.image_link, "http://127.0.0.1/a.png");
  EXPECT_EQ(icon.bundle_id, "none");  // missing: default kept
  EXPECT_EQ(icon.weight, 2.0f);       // an integer is a fine float
}

TEST(FlatJson, WrongTypesAreRejectedNamingTheKeyAndLeaveTheRecordAlone) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Types are not converted into each other: "3" is no integer and 1 is no boolean. 99999999999
  // has the right type but does not fit a 32-bit int, whose maximum is 2147483647, so it gets a
  // message of its own.
  const Case cases[] = {
      {R"({"id": "3"})", "id: expected an integer, got a string"},
      {R"({"id": 3.5})", "id: expected an integer, got a number"},
      {R"({"id": 99999999999})", "id: integer out of range"},
      {R"({"active": 1})", "active: expected a boolean, got an integer"},
      {R"({"bundle_id": null})", "bundle_id: expected a string, got null"},
      {R"({"hit_link": {"a": 1}})", "hit_link: expected a string, got an object"},
      {R"({"weight": "heavy"})", "weight: expected a number, got a string"},
      {R"([1, 2])", "expected an object, got a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Icon icon;
    // 7 is neither the default nor a value in the texts, so both a partial write and a reset to
    // the default would show.
    icon.id = 7;
    auto res = iconReader().read(std::string("") + c.text, icon);
    EXPECT_FALSE(res);
    EXPECT_EQ(res.error, c.error);
    EXPECT_EQ(icon.id, 7);
  }
  // An earlier good key is not half-applied when a later one is bad.
  Icon icon;
  // The id is valid and comes first, yet it must stay at -1 because "active" fails after it.
  EXPECT_FALSE(iconReader().read(R"({"id": 4, "active": "yes"})", icon));
  EXPECT_EQ(icon.id, -1);
}

TEST(FlatJson, TextThatIsNotJsonIsAnErrorNotAnException) {
  Icon icon;
  // Covers empty text, an unfinished object, a missing value, a byte that is not valid UTF-8, and
  // extra text after a complete object.
  for (const char* text : {"", "{", "{\"id\": }", "\xff", "{\"id\": 1} trailing"}) {
    auto res = iconReader().read(text, icon);
    EXPECT_FALSE(res) << text;
    // Searching backwards from position 0 makes this a prefix test; the parser's own wording after
    // it is left open.
    EXPECT_EQ(res.error.rfind("not JSON: ", 0), 0u) << res.error;
  }
}

TEST(FlatJson, ListsReadEveryRecordOrNone) {
  std::vector<Icon> icons;
  ASSERT_TRUE(iconReader().readList("[]", icons));
  EXPECT_TRUE(icons.empty());

  auto res = iconReader().readList(
      R"([{"id":0,"bundle_id":"com.a","active":true},{"id":1,"active":false,"unknown":1}])", icons);
  ASSERT_TRUE(res) << res.error;
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0].bundle_id, "com.a");
  EXPECT_EQ(icons[1].id, 1);
  EXPECT_EQ(icons[1].bundle_id, "none");

  std::vector<Icon> more;
  // Record 0 is good and record 1 is not. The index in the message counts from zero, and the good
  // record is not handed over either.
  res = iconReader().readList(R"([{"id":0},{"id":"x"}])", more);
  EXPECT_EQ(res.error, "[1] id: expected an integer, got a string");
  EXPECT_TRUE(more.empty());
  EXPECT_EQ(iconReader().readList(R"({"id":0})", more).error, "expected a list, got an object");
  EXPECT_EQ(iconReader().readList(R"([3])", more).error, "[0] expected an object, got an integer");
}

}  // namespace
