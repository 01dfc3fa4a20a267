#include <gtest/gtest.h>

#include <random>

#include "engine/ui/Text.h"
#include "game/services/ParentalGate.h"
#include "game/state/BackKey.h"
#include "tests/game/services/GateTestSupport.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace {

constexpr const char* kLink = "https://play.google.com/store/apps/details?id=com.littlekitchen.bakery";

class Gate : public servicestest::Fixture {
 public:
  Gate() { load(); }
  [[nodiscard]] std::vector<std::string> urls() const {
    std::vector<std::string> out;
    for (auto& ev : traced("url")) out.push_back(ev["url"]);
    return out;
  }
  [[nodiscard]] game::ParentalGate& gate() {
    return *game::ParentalGate::instance(engine::Context::current());
  }
};

// Three digits written in words, asked for on a pad of ten keys: the words hold no digit to copy.
TEST(ParentalGate, AsksForThreeNumbersInWordsOnANumberPad) {
  Gate g;
  EXPECT_TRUE(game::ParentalGate::OpenUrl(g.e.device(), kLink));
  ASSERT_TRUE(game::ParentalGate::isAsking());
  EXPECT_TRUE(game::GameManager::Instance(engine::Context::current())->ForUI);  // the scene behind waits
  const std::string question = g.gate().question->text;
  EXPECT_TRUE(question.starts_with("Grown-ups only:\ntap ")) << question;
  EXPECT_EQ(question.find_first_of("0123456789"), std::string::npos) << question;
  ASSERT_EQ(g.gate().keys.size(), 10u);
  for (size_t i = 0; i < 10; ++i)
    EXPECT_EQ(g.gate().keys[i]->object().getComponentInChildren<engine::Text>()->text, std::to_string(i));
  const std::string code = g.traced("gate", "ask").at(0)["right"];
  ASSERT_EQ(code.size(), 3u);
  EXPECT_EQ(g.gate().rightButton.get(), &g.gate().keys[static_cast<size_t>(code[0] - '0')]->object());
  EXPECT_EQ(g.gate().entered->text, "_ _ _");
  EXPECT_TRUE(g.urls().empty());
}

TEST(ParentalGate, OnlyTheRightAnswerOpensTheLink) {
  struct Case {
    const char* how;
    bool opens;
  };
  for (const Case& c : {Case{"wrong", false}, Case{"close", false}, Case{"right", true}}) {
    SCOPED_TRACE(c.how);
    Gate g;
    game::ParentalGate::OpenUrl(g.e.device(), kLink);
    ASSERT_TRUE(game::ParentalGate::isAsking());
    const std::string how = c.how;
    if (how == "close") {
      g.tap("GateClose");
    } else {
      // Tapped on the screen as a grown-up would: the next right key twice, then the last one or its
      // neighbour.
      g.tap(g.gate().rightButton->name());
      g.tap(g.gate().rightButton->name());
      EXPECT_EQ(g.traced("gate", "key").size(), 2u);
      EXPECT_TRUE(game::ParentalGate::isAsking());  // judged only once every digit is in
      const int last = g.gate().rightAnswer;
      g.tap("GateKey" + std::to_string(how == "right" ? last : (last + 1) % 10));
    }
    EXPECT_FALSE(game::ParentalGate::isAsking());
    EXPECT_FALSE(game::GameManager::Instance(engine::Context::current())->ForUI);  // given back as it was
    EXPECT_EQ(g.urls(), c.opens ? std::vector<std::string>{kLink} : std::vector<std::string>{});
    EXPECT_FALSE(g.traced("gate", c.how).empty());
    // Nothing left to open later: more taps on the closed card's keys do nothing.
    for (int d = 0; d < 10; ++d) g.gate().Press(d);
    EXPECT_EQ(g.urls().size(), c.opens ? 1u : 0u);
  }
}

// A child tapping three keys at random: with a thousand answers, each as likely, the gate opens about
// once in a thousand tries (at most one in a hundred is the bar).
TEST(ParentalGate, RandomAnswersAlmostNeverPass) {
  Gate g;
  std::mt19937 child(20270103);
  std::uniform_int_distribution<int> key(0, 9);
  int passes = 0;
  for (int i = 0; i < 1000; ++i) {
    game::ParentalGate::OpenUrl(g.e.device(), kLink);
    ASSERT_TRUE(game::ParentalGate::isAsking());
    g.gate().lockSeconds = 0;  // each try on a fresh gate, as after the minute has gone by
    for (int d = 0; d < game::ParentalGate::kDigits; ++d)
      g.gate().keys[static_cast<size_t>(key(child))]->invokeClick();
    ASSERT_FALSE(game::ParentalGate::isAsking());
    passes = static_cast<int>(g.urls().size());
  }
  EXPECT_LE(passes, 10);
  // The grown-up's way stays open all along.
  game::ParentalGate::OpenUrl(g.e.device(), kLink);
  EXPECT_TRUE(servicestest::answerGate());
  EXPECT_EQ(static_cast<int>(g.urls().size()), passes + 1);
}

// Three wrong answers in a row shut it for a minute of unscaled time (a paused game does not stop the
// minute, a sped-up one does not shorten it); a right answer between wrong ones starts the count again.
TEST(ParentalGate, ThreeWrongAnswersInARowLockItForAMinute) {
  Gate g;
  for (int i = 0; i < 2; ++i) {
    game::ParentalGate::OpenUrl(g.e.device(), kLink);
    ASSERT_TRUE(servicestest::answerGate(false));
  }
  game::ParentalGate::OpenUrl(g.e.device(), kLink);
  ASSERT_TRUE(servicestest::answerGate(true));
  for (int i = 0; i < 3; ++i) {
    game::ParentalGate::OpenUrl(g.e.device(), kLink);
    ASSERT_TRUE(servicestest::answerGate(false));
  }
  EXPECT_TRUE(g.gate().locked());
  EXPECT_EQ(g.urls().size(), 1u);

  g.e.clock().setTimeScale(100);
  g.advance(0.5f);  // 50 s of game time, half a second of unscaled time
  g.e.clock().setTimeScale(1);
  game::ParentalGate::OpenUrl(g.e.device(), kLink);
  EXPECT_TRUE(game::ParentalGate::isAsking());  // the card says why nothing can be answered
  EXPECT_FALSE(g.traced("gate", "locked").empty());
  EXPECT_FALSE(g.shown("GatePad"));
  EXPECT_EQ(g.gate().rightAnswer, -1);
  for (int d = 0; d < 10; ++d) g.gate().Press(d);
  g.tap("GateClose");
  EXPECT_FALSE(game::ParentalGate::isAsking());
  EXPECT_FALSE(game::GameManager::Instance(engine::Context::current())->ForUI);

  g.advance(60);
  EXPECT_FALSE(g.gate().locked());
  game::ParentalGate::OpenUrl(g.e.device(), kLink);
  EXPECT_TRUE(g.shown("GatePad"));
  EXPECT_TRUE(servicestest::answerGate());
  EXPECT_EQ(g.urls().size(), 2u);
}

// The card lies over every panel: the back key closes it alone, and the press goes no further.
TEST(ParentalGate, TheBackKeyClosesItFirst) {
  Gate g;
  game::ParentalGate::OpenUrl(g.e.device(), kLink);
  g.e.input().pushBackKey(true);
  g.frame();
  EXPECT_FALSE(game::ParentalGate::isAsking());
  EXPECT_FALSE(g.traced("gate", "close").empty());
  g.frame();                                    // still held
  EXPECT_FALSE(game::BackKey::pressFree(g.e));  // taken: nothing under the card hears it
  g.e.input().pushBackKey(false);
  g.frame();
  EXPECT_TRUE(g.urls().empty());
}

TEST(ParentalGate, SwitchedOffTheLinkOpensAtOnce) {
  Gate g;
  g.e.settings().setInt("ParentalGate", 0);
  EXPECT_TRUE(game::ParentalGate::OpenUrl(g.e.device(), kLink));
  EXPECT_FALSE(game::ParentalGate::isAsking());
  EXPECT_EQ(g.urls(), std::vector<std::string>{kLink});
  EXPECT_FALSE(g.traced("gate", "skip").empty());
}

// The card sits above the advertising canvas and every scene, and keeps the input lock the caller had.
TEST(ParentalGate, LiesOverEverythingAndSurvivesSceneLoads) {
  Gate g;
  game::GameManager::Instance(engine::Context::current())->ForUI = true;  // a popup of the scene was open
  game::ParentalGate::OpenUrl(g.e.device(), kLink);
  int gameTaps = 0;
  g.find("GameButton")->getComponent<engine::Button>()->addListener([&] { ++gameTaps; });
  g.tap("GameButton");
  EXPECT_EQ(gameTaps, 0);
  EXPECT_TRUE(game::ParentalGate::isAsking());
  g.tap("GateClose");
  EXPECT_TRUE(game::GameManager::Instance(engine::Context::current())->ForUI);

  game::ParentalGate* before = &g.gate();
  g.e.scenes().loadNow("AdScene2");
  g.frame();
  EXPECT_EQ(game::ParentalGate::instance(engine::Context::current()).get(), before);
  game::ParentalGate::OpenUrl(g.e.device(), kLink);
  EXPECT_TRUE(servicestest::answerGate());
  EXPECT_EQ(g.urls(), std::vector<std::string>{kLink});
}

// A link that may not be opened at all is refused before anyone is asked.
TEST(ParentalGate, RefusedLinksAskNobody) {
  Gate g;
  EXPECT_FALSE(game::ParentalGate::OpenUrl(g.e.device(), "file:///etc/passwd"));
  EXPECT_FALSE(game::ParentalGate::isAsking());
  EXPECT_TRUE(g.urls().empty());
}

}  // namespace
