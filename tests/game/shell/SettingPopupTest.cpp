/*
 * Runs the settings panel template in a real engine and checks what it touches: the stored
 * settings, the source volumes, the knobs and pictures of the switches, the time scale and the
 * ForUI lock. The fixture builds the sound service, the music source and a canvas; placePanel()
 * then adds a panel and runs the frame in which the panel reads the settings, so store() has to
 * come before it. Results are read from the components or from the collected trace events, which a
 * test clears just before the step it wants to count.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShellTestSupport.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/SettingPopup.h"

namespace {

using game::SettingPopup;

// The knobs' scene position is the on place, at the right of the track; off is 50 to the left (the
// template sets a negative travel), so a child sees on and off without reading.
constexpr float kOnX = 25, kOffX = -25;

// The engine belongs to the ShellFixture base, so it exists before the member initialisers run,
// and soundManager() can already create objects in it. The constructor body relies on the same
// order when it goes through sources().
class SettingPopupTest : public ::testing::Test, public shelltest::ShellFixture {
 protected:
  game::SoundManager* sm = soundManager();
  engine::AudioSource* music = nullptr;
  engine::SceneObject* canvas = nullptr;
  SettingPopup* panel = nullptr;

  SettingPopupTest() {
    auto bg = e.scenes().loader().findTemplate("BgSound");
    engine::SceneObject* bgSound = e.scenes().loader().instantiate(*bg, nullptr);
    bgSound->setName("BgSound");  // as a scene file names it, not as a clone
    music = bgSound->getComponent<engine::AudioSource>();
    canvas = e.world().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    // Volumes the panel must overwrite (or leave alone) are visible against this.
    for (auto* s : sources()) s->setVolume(0.5f);
    music->setVolume(0.5f);
  }
  // The music source is left out, because it follows the Music setting and these follow Volume.
  // OtherloopSource is in the list although the panel never changes it: the tests expect it to
  // stay at 0.5.
  std::vector<engine::AudioSource*> sources() {
    return {sm->effectSource.get(), sm->loopSource.get(), sm->OtherloopSource.get(),
            sm->fireOtherloopSource.get(), sm->owlOtherloopSource.get()};
  }
  /// Places the panel template in the canvas and runs its start.
  SettingPopup* placePanel() {
    // A second call stands for the next scene with a panel: the old panel goes first, so the
    // canvas holds one set of buttons to tap. The knobs of the new one start again from the
    // template's positions.
    if (panel) e.world().destroy(&panel->object());
    auto prefab = e.scenes().loader().findTemplate("SettingsPanel");
    panel = e.scenes().loader().instantiate(*prefab, canvas)->getComponent<SettingPopup>();
    frame();
    return panel;
  }
  // IsFirstTime is set as well, since without it the panel would take the start for a first run
  // and write its defaults over these values. Call this before placePanel(), which is when the
  // values are applied.
  void store(int volume, int music, int vibration) {
    auto& s = e.settings();
    s.setInt("IsFirstTime", 1);
    s.setInt("Volume", volume);
    s.setInt("Music", music);
    s.setInt("Vibration", vibration);
  }
  /// A finger tap on the object's rectangle, as a child would do it.
  void tap(const engine::Ref<engine::Button>& button) { tap(button->object()); }
  // Press and release each get their own frame, so a tap moves the clock on by 2/60 s. If the
  // object has no rectangle, the assertion leaves only this helper and the calling test goes on.
  void tap(engine::SceneObject& o) {
    auto centre = e.ui().rectCenter(o);
    ASSERT_TRUE(centre.has_value()) << o.name();
    e.input().pushDown(0, *centre);
    frame();
    e.input().pushUp(0, *centre);
    frame();
  }
  // Adds one for each matching event since events was last cleared, which includes writes made by
  // store().
  int settingWrites() const {
    int n = 0;
    for (auto& ev : events) n += ev["ev"] == "setting";
    return n;
  }
  int vibrations() const {
    int n = 0;
    for (auto& ev : events) n += ev["ev"] == "vibrate";
    return n;
  }
  static float knobX(const engine::Ref<engine::SceneObject>& knob) {
    return knob->transform().localPosition().x;
  }
  // An image without a sprite gives an empty name, so a missing picture shows up as a failed
  // comparison and not as a null access.
  static std::string picture(const engine::Ref<engine::Image>& image) {
    return image->sprite ? image->sprite->name : "";
  }
  // Looks at everything since the last events.clear(), so a sound from an earlier step still
  // counts if the test has not cleared the list.
  bool played(const std::string& clip) const {
    for (auto& [op, c] : soundOps())
      if (op == "PlayEffect" && c == clip) return true;
    return false;
  }
};

TEST_F(SettingPopupTest, FirstRunWritesTheDefaultsOnceAndLeavesTheSwitchesAsBuilt) {
  placePanel();
  auto& s = e.settings();
  // The fallback of -1 tells a key that was never written from one that holds 1.
  for (const char* key : {"IsFirstTime", "Volume", "Music", "Vibration"})
    EXPECT_EQ(s.getInt(key, -1), 1) << key;
  EXPECT_EQ(sm->effectSource->volume(), 1);
  EXPECT_EQ(sm->loopSource->volume(), 1);
  EXPECT_EQ(music->volume(), 1);
  EXPECT_EQ(sm->fireOtherloopSource->volume(), 0.5f);  // only the three named sources on a first run
  EXPECT_EQ(knobX(panel->VolumeBtnPosition), kOnX);
  EXPECT_EQ(picture(panel->VolumeText), "soundSwitchOn");
  EXPECT_FALSE(panel->SettingPanelPopup->activeSelf());
  EXPECT_FALSE(panel->SettingCloseButton->interactable);

  events.clear();
  placePanel();  // the next scene with a panel
  EXPECT_EQ(settingWrites(), 0);
  // This start finds stored settings, so it takes the other path and applies Volume to four
  // sources. The fire source, still at 0.5 after the first run, now goes to 1, and OtherloopSource
  // is the one left alone.
  for (auto* src : sources())
    if (src != sm->OtherloopSource.get()) {
      EXPECT_EQ(src->volume(), 1) << src->object().name();
    }
}

// The cases follow each other in one engine, so each start must overwrite what the last one left.
// For {0, 1, 0} the four effect sources go to 0, the music to 1, the Volume and Vibration knobs to
// -25 and the Music knob stays at 25.
TEST_F(SettingPopupTest, AStartAppliesTheStoredStatesFromTheScenePositions) {
  struct Case {
    int volume, music, vibration;
  };
  for (Case c : {Case{1, 1, 1}, Case{0, 0, 0}, Case{0, 1, 0}, Case{1, 0, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.volume << c.music << c.vibration);
    store(c.volume, c.music, c.vibration);
    // Drops the writes made by store(), so that the count below covers the panel alone: applying
    // settings must not write them back.
    events.clear();
    placePanel();
    EXPECT_EQ(settingWrites(), 0);
    for (auto* src : sources()) {
      float expected = src == sm->OtherloopSource.get() ? 0.5f : static_cast<float>(c.volume);
      EXPECT_EQ(src->volume(), expected) << src->object().name();
    }
    EXPECT_EQ(music->volume(), c.music);
    EXPECT_EQ(knobX(panel->VolumeBtnPosition), c.volume ? kOnX : kOffX);
    EXPECT_EQ(knobX(panel->MusicBtnPosition), c.music ? kOnX : kOffX);
    EXPECT_EQ(knobX(panel->VibrationBtnPosition), c.vibration ? kOnX : kOffX);
    EXPECT_EQ(panel->VolumeBtnPosition->transform().localPosition().y, 0);
    EXPECT_EQ(picture(panel->VolumeText), c.volume ? "soundSwitchOn" : "soundSwitchOff");
    EXPECT_EQ(picture(panel->MusicText), c.music ? "musicSwitchOn" : "musicSwitchOff");
    EXPECT_EQ(picture(panel->VibrationText), c.vibration ? "vibrationSwitchOn" : "vibrationSwitchOff");
  }
}

// Each switch is tapped twice and has to end where it began, which shows that the knob's travel is
// undone and does not add up. The popup starts inactive, so it is opened before its switches are
// tapped.
TEST_F(SettingPopupTest, TheSwitchesToggleTheirSettingVolumesKnobAndPicture) {
  placePanel();
  tap(panel->SettingOpenButton);
  events.clear();

  tap(panel->VolumeButton);
  EXPECT_EQ(e.settings().getInt("Volume"), 0);
  EXPECT_TRUE(played("buttonClick"));
  EXPECT_EQ(sm->effectSource->volume(), 0);
  EXPECT_EQ(sm->owlOtherloopSource->volume(), 0);
  EXPECT_EQ(sm->OtherloopSource->volume(), 0.5f);
  EXPECT_EQ(knobX(panel->VolumeBtnPosition), kOffX);
  EXPECT_EQ(picture(panel->VolumeText), "soundSwitchOff");
  tap(panel->VolumeButton);
  EXPECT_EQ(e.settings().getInt("Volume"), 1);
  EXPECT_EQ(sm->fireOtherloopSource->volume(), 1);
  EXPECT_EQ(knobX(panel->VolumeBtnPosition), kOnX);
  EXPECT_EQ(picture(panel->VolumeText), "soundSwitchOn");

  tap(panel->MusicButton);
  EXPECT_EQ(e.settings().getInt("Music"), 0);
  EXPECT_EQ(music->volume(), 0);
  EXPECT_EQ(knobX(panel->MusicBtnPosition), kOffX);
  EXPECT_EQ(picture(panel->MusicText), "musicSwitchOff");
  tap(panel->MusicButton);
  EXPECT_EQ(music->volume(), 1);
  EXPECT_EQ(picture(panel->MusicText), "musicSwitchOn");

  tap(panel->VibrationButton);
  EXPECT_EQ(e.settings().getInt("Vibration"), 0);
  EXPECT_EQ(vibrations(), 0);  // turning it off gives no sample
  EXPECT_EQ(knobX(panel->VibrationBtnPosition), kOffX);
  EXPECT_EQ(picture(panel->VibrationText), "vibrationSwitchOff");
  tap(panel->VibrationButton);
  EXPECT_EQ(e.settings().getInt("Vibration"), 1);
  // The events were cleared before the first tap, so this one sample comes from turning vibration
  // on.
  EXPECT_EQ(vibrations(), 1);
  EXPECT_EQ(knobX(panel->VibrationBtnPosition), kOnX);
}

// The pending PlayEffectStop call serves as a probe for scaled time: it is due after 0.5 s, yet a
// full second of frames with the panel open must leave it waiting. After closing, another 0.5 s is
// enough to run it.
TEST_F(SettingPopupTest, AnOpenPanelFreezesTheGameButItsOwnButtonsWork) {
  placePanel();
  sm->invoke("PlayEffectStop", 0.5f);  // some game work waiting in scaled time
  tap(panel->SettingOpenButton);
  auto& game = *game::GameManager::Instance(engine::Context::current());
  EXPECT_TRUE(panel->SettingPanelPopup->activeSelf());
  EXPECT_TRUE(panel->SettingCloseButton->interactable);
  EXPECT_TRUE(game.ForUI);
  EXPECT_EQ(e.clock().timeScale(), 0);
  EXPECT_TRUE(played("PopUpOpen"));

  advance(1);
  EXPECT_TRUE(sm->isInvoking("PlayEffectStop"));
  tap(panel->VolumeButton);  // taps reach the panel at time scale 0
  EXPECT_EQ(e.settings().getInt("Volume"), 0);

  // Set by hand so that the check after closing proves the panel clears this flag along with
  // ForUI.
  game.HandlingInstrumentSounds = true;
  tap(panel->SettingCloseButton);
  EXPECT_EQ(e.clock().timeScale(), 1);
  EXPECT_FALSE(game.ForUI);
  EXPECT_FALSE(game.HandlingInstrumentSounds);
  EXPECT_FALSE(panel->SettingPanelPopup->activeSelf());
  EXPECT_FALSE(panel->SettingCloseButton->interactable);
  EXPECT_TRUE(played("PopUpClose"));
  advance(0.5f);
  EXPECT_FALSE(sm->isInvoking("PlayEffectStop"));
}

// ForUI set from outside plays the part of the other popup. The tap still arrives, but the panel
// must leave its popup, the time scale and the sound untouched.
TEST_F(SettingPopupTest, OpeningWhileAnotherPopupHoldsTheScreenDoesNothing) {
  placePanel();
  game::GameManager::Instance(engine::Context::current())->ForUI = true;
  events.clear();
  tap(panel->SettingOpenButton);
  EXPECT_FALSE(panel->SettingPanelPopup->activeSelf());
  EXPECT_EQ(e.clock().timeScale(), 1);
  EXPECT_FALSE(played("PopUpOpen"));
}

// The order matters because the delayed call waits in scaled time: at time scale 0 it would never
// come due. After 0.2 s the scene is unchanged, and after 0.3 s the 0.25 s have passed and the hop
// has begun.
TEST_F(SettingPopupTest, HomeRestoresTimeThenLeavesForTheMainMenuAQuarterSecondLater) {
  placePanel();
  tap(panel->SettingOpenButton);
  tap(panel->HomeButton);
  EXPECT_EQ(e.clock().timeScale(), 1);
  EXPECT_FALSE(game::GameManager::Instance(engine::Context::current())->ForUI);
  EXPECT_TRUE(panel->isInvoking("waitingforSound"));
  advance(0.2f);
  EXPECT_NE(e.scenes().currentName(), "LoadingMenu");
  advance(0.1f);
  EXPECT_EQ(e.scenes().currentName(), "LoadingMenu");
  EXPECT_EQ(game::LoadingMenuScene::sceneName(engine::Context::current()), "MainMenu");
}

// This button has no field in the panel, so it is looked up by its path under the popup, and the
// tap tests the handler bound in the template. Unlike Home it hops without a delay: the transition
// is already current when the tap's frames are done.
TEST_F(SettingPopupTest, TheSelectionButtonBoundInTheSceneHopsToTheSelectionScreen) {
  placePanel();
  tap(panel->SettingOpenButton);
  engine::SceneObject* selection = panel->SettingPanelPopup->find("Panel/SelectionButton");
  ASSERT_NE(selection, nullptr);
  tap(*selection);
  EXPECT_EQ(e.clock().timeScale(), 1);
  EXPECT_FALSE(game::GameManager::Instance(engine::Context::current())->ForUI);
  EXPECT_EQ(game::LoadingMenuScene::sceneName(engine::Context::current()), "SelectionScene");
  EXPECT_EQ(e.scenes().currentName(), "LoadingMenu");
}

}  // namespace
