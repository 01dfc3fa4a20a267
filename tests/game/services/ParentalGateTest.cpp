#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/services/ParentalGate.h"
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

// The sum is written in words, its answer is one of three numbers, the other two are near it.
TEST(ParentalGate, AsksASumInWordsWithThreeAnswers) {
  Gate g;
  EXPECT_TRUE(game::ParentalGate::OpenUrl(g.e.device(), kLink));
  ASSERT_TRUE(game::ParentalGate::isAsking());
  EXPECT_TRUE(game::GameManager::Instance(engine::Context::current())->ForUI);  // the scene behind waits
  const std::string question = g.gate().question->text;
  EXPECT_TRUE(question.starts_with("Grown-ups only:\nwhat is ")) << question;
  EXPECT_EQ(question.find_first_of("0123456789"), std::string::npos) << question;
  std::vector<int> answers;
  for (auto& b : g.gate().answerButtons)
    answers.push_back(std::stoi(b->object().getComponentInChildren<engine::Text>()->text));
  const int right = answers.at(static_cast<size_t>(g.gate().rightAnswer));
  EXPECT_GE(right, 8);
  EXPECT_LE(right, 18);
  for (int a : answers) EXPECT_LE(std::abs(a - right), 3);
  EXPECT_NE(answers[0], answers[1]);
  EXPECT_NE(answers[1], answers[2]);
  EXPECT_NE(answers[0], answers[2]);
  EXPECT_EQ(g.gate().rightButton.get(),
            &g.gate().answerButtons[static_cast<size_t>(g.gate().rightAnswer)]->object());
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
    if (std::string(c.how) == "close")
      g.tap("GateClose");
    else
      g.tap(
          std::string(c.how) == "right"
              ? g.gate().rightButton->name()
              : g.gate().answerButtons[static_cast<size_t>((g.gate().rightAnswer + 1) % 3)]->object().name());
    EXPECT_FALSE(game::ParentalGate::isAsking());
    EXPECT_FALSE(game::GameManager::Instance(engine::Context::current())->ForUI);  // given back as it was
    EXPECT_EQ(g.urls(), c.opens ? std::vector<std::string>{kLink} : std::vector<std::string>{});
    EXPECT_FALSE(g.traced("gate", c.how).empty());
    // Nothing left to open later: a second tap on the closed card's buttons does nothing.
    g.gate().Answer1();
    g.gate().Answer2();
    g.gate().Answer3();
    EXPECT_EQ(g.urls().size(), c.opens ? 1u : 0u);
  }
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
