/*
 * Runs the main menu's privacy notice, exit popup and rating button on a small hand-built menu,
 * without loading the scene. Back-key presses go through the engine's input and frames, while
 * buttons are pressed by calling their handlers directly; results are read from object visibility,
 * settings and the fixture's recorded events. The store-page tests check the identifier and link
 * functions on their own, then the rate button, with the grown-ups' gate answered in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShellTestSupport.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/shell/ExitPopUp.h"
#include "game/shell/MainMenu.h"
#include "game/shell/PrivacyPolicy.h"
#include "tests/game/services/GateTestSupport.h"

namespace {

// The main menu's privacy notice, privacy panel and exit popup, wired as in the scene: the notice and the
// panel are one object.
struct Menu : shelltest::ShellFixture {
  engine::SceneObject* privacy = nullptr;
  engine::SceneObject* exitCard = nullptr;
  engine::SceneObject* black = nullptr;
  engine::SceneObject* play = nullptr;
  engine::SceneObject* settingsPanel = nullptr;
  game::MainMenu* menu = nullptr;
  game::PrivacyPolicy* policy = nullptr;

  // The Privacy setting has to be stored before the menu exists, since it decides whether the
  // notice shows at the start. The frame comes last, once the references between the components
  // and their objects are set.
  explicit Menu(bool confirmedBefore) {
    if (confirmedBefore) e.settings().setInt("Privacy", 1);
    soundManager();
    privacy = e.world().createObject("PrivacyPanel");
    exitCard = e.world().createObject("ExitPopBg");
    black = e.world().createObject("ExitBlack");
    play = e.world().createObject("PlayButton");
    settingsPanel = e.world().createObject("SettingPanelPopup");
    settingsPanel->setActive(false);
    auto button = [&](const char* name) {
      return e.world().createObject(name)->addComponent<engine::Button>();
    };
    engine::SceneObject* manager = e.world().createObject("Manager");
    menu = manager->addComponent<game::MainMenu>();
    menu->PrivacyBox = privacy;
    menu->SettingButton = button("SettingOpenButton");
    menu->PrivacyPolicy = button("PrivacyButton");
    menu->RateUs = button("RateUsButton");
    policy = manager->addComponent<game::PrivacyPolicy>();
    policy->privacyPanel = privacy;
    auto* exit = manager->addComponent<game::ExitPopUp>();
    exit->ExitPopBg = exitCard;
    exit->blackTexture = black;
    exit->playOfMainPage = play;
    exit->SettingPanel = settingsPanel;
    frame();
  }

  // One call is a whole press over two frames, key down and then up, so the next call counts as a
  // new press.
  void pressBack() {
    e.input().pushBackKey(true);
    frame();
    e.input().pushBackKey(false);
    frame();
  }
  // True only with both the card and the black picture showing, so a false result does not mean
  // that both are hidden.
  [[nodiscard]] bool exitShown() const { return exitCard->activeSelf() && black->activeSelf(); }
};

TEST(MainMenuTest, TheBackKeyOpensTheExitPopupOnlyOnceThePrivacyNoticeIsConfirmed) {
  Menu m(false);
  EXPECT_TRUE(m.privacy->activeSelf());
  EXPECT_FALSE(game::MainMenu::ExitIsOk(engine::Context::current()));
  EXPECT_EQ(m.e.settings().getInt("ConsentSet"), 1);
  // The fixture leaves the card and the black picture as created, so it is the components that
  // must put the popup away at the start.
  EXPECT_FALSE(m.exitShown());
  m.pressBack();
  EXPECT_FALSE(m.exitShown());

  m.policy->PrivacyOkay();
  EXPECT_FALSE(m.privacy->activeSelf());
  EXPECT_TRUE(game::MainMenu::ExitIsOk(engine::Context::current()));
  EXPECT_EQ(m.e.settings().getInt("Privacy"), 1);

  // Opening the panel again from its button takes the back key away until it is confirmed again.
  m.policy->ShowPrivacy();
  EXPECT_TRUE(m.privacy->activeSelf());
  m.pressBack();
  EXPECT_FALSE(m.exitShown());
  m.policy->PrivacyOkay();

  m.pressBack();
  EXPECT_TRUE(m.exitShown());
  EXPECT_FALSE(m.play->activeSelf());
  EXPECT_TRUE(m.logged("Exit Button Pressed"));
}

TEST(MainMenuTest, ALaterVisitStartsWithoutTheNoticeAndTheBackKeyAllowed) {
  Menu m(true);
  EXPECT_FALSE(m.privacy->activeSelf());
  EXPECT_TRUE(game::MainMenu::ExitIsOk(engine::Context::current()));
  m.pressBack();
  EXPECT_TRUE(m.exitShown());
}

TEST(MainMenuTest, TheExitPopupWaitsForTheSettingsPanelAndOpensOnce) {
  Menu m(true);
  m.settingsPanel->setActive(true);
  m.pressBack();
  EXPECT_FALSE(m.exitShown());
  m.settingsPanel->setActive(false);
  m.pressBack();
  EXPECT_TRUE(m.exitShown());
  m.pressBack();
  int opened = 0;
  // Three presses give one log line: the first is held back by the settings panel, the second
  // opens the popup and the third finds it already open.
  for (auto& ev : m.events)
    if (ev["ev"] == "log" && ev["text"] == "Exit Button Pressed") ++opened;
  EXPECT_EQ(opened, 1);
  // ExitPopUp sits on the same Manager object as MainMenu, so it can be reached through the menu.
  m.menu->getComponent<game::ExitPopUp>()->NoButton();
  EXPECT_FALSE(m.exitShown());
  EXPECT_TRUE(m.play->activeSelf());
}

// The grown-ups' gate lies over the menu: the back key closes it, and the same press opens no exit popup
// under it; the next press, with the gate gone, does.
TEST(MainMenuTest, TheBackKeyClosesTheGateBeforeTheExitPopupHearsIt) {
  Menu m(true);
  m.menu->RateUsButton();
  ASSERT_TRUE(game::ParentalGate::isAsking());
  m.pressBack();
  EXPECT_FALSE(game::ParentalGate::isAsking());
  EXPECT_FALSE(m.exitShown());
  EXPECT_FALSE(game::GameManager::Instance(engine::Context::current())->ForUI);
  m.pressBack();
  EXPECT_TRUE(m.exitShown());
}

TEST(MainMenuTest, OnlyAWellFormedPackageIdentifierOpensTheStorePage) {
  struct Case {
    std::string id;
    bool opens;
  };
  const Case cases[] = {
      {"com.littlekitchen.game", true},
      {"a.b", true},
      {"com.Little_Kitchen2.game", true},
      {"", false},
      {"littlekitchen", false},
      {".com.game", false},
      {"com..game", false},
      {"com.game.", false},
      {"com.game&id=com.other", false},
      {"com.game#top", false},
      {"com.game/../x", false},
      {"com.ga me", false},
      {"com.g\xc3\xa4me", false},
      {std::string("com.game\0x", 10), false},
      {"javascript:alert(1)", false},
  };
  // The row with the zero byte gives its length, 10, because a plain literal would end at that
  // byte and become com.game, which is well formed.
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.id + "\"");
    shelltest::ShellFixture f;
    EXPECT_EQ(game::store::isPackageIdentifier(c.id), c.opens);
    EXPECT_EQ(game::store::openDetailsPage(f.e.device(), c.id), c.opens);
    // A refused identifier must leave no gate to answer and no url event; an accepted one gives
    // exactly one url, looked for after the gate is answered.
    EXPECT_EQ(servicestest::answerGate(), c.opens);
    int urls = 0;
    for (auto& ev : f.events)
      if (ev["ev"] == "url") {
        ++urls;
        EXPECT_EQ(ev["url"], "market://details?id=" + c.id);
      }
    EXPECT_EQ(urls, c.opens ? 1 : 0);
    EXPECT_EQ(f.logged("store page not opened"), !c.opens);
  }
}

// detailsLink encodes even text that is no package identifier. Unencoded, & would begin another
// query parameter and # a fragment; letters outside ASCII are encoded byte by byte, so the two
// bytes C3 A4 become %C3%A4.
TEST(MainMenuTest, TheIdentifierIsPercentEncodedIntoTheQuery) {
  EXPECT_EQ(game::store::detailsLink("com.littlekitchen.game"), "market://details?id=com.littlekitchen.game");
  EXPECT_EQ(game::store::detailsLink("a b&c=d#e"), "market://details?id=a%20b%26c%3Dd%23e");
  EXPECT_EQ(game::store::detailsLink("\xc3\xa4"), "market://details?id=%C3%A4");
}

TEST(MainMenuTest, TheRateButtonOpensTheAppsOwnStorePage) {
  Menu m(true);
  m.e.device().setPackageId("com.littlekitchen.game");
  m.menu->RateUsButton();
  EXPECT_TRUE(servicestest::answerGate());
  bool opened = false;
  // Each url event overwrites the flag, so the last one decides.
  for (auto& ev : m.events)
    if (ev["ev"] == "url") opened = ev["url"] == "market://details?id=com.littlekitchen.game";
  EXPECT_TRUE(opened);
}

}  // namespace
