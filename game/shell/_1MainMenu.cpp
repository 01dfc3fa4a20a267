/*
 * Runs the opening menu: start() resets the shared state, restores progress and wires the buttons,
 * and from then on clicks and the back key drive everything. GameManager.ForUI is the lock that
 * ties the handlers together: opening a popup or pressing play takes it, and the matching close
 * handler or the end of playSequence() frees it. A new popup has to follow the same pairing, or
 * the menu stops answering.
 */
#include "game/shell/_1MainMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenManager.h"
#include "game/shell/Loading.h"
#include "game/shell/MainMenu.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr int kNextScene = 1;  // the scene that follows the opening one in the build
constexpr float kPlayDelaySeconds = 1;
constexpr engine::Vec3 kPlayBtnHome{26, -240, 0};  // reference pixels; it slides in from its scene position
constexpr float kPlayBtnSlideSeconds = 1;
constexpr engine::Vec3 kPlayBtnPulse{0.6f, 0.6f, 1};
constexpr float kPlayBtnPulseSeconds = 0.8f;
constexpr float kNoBtnPulse = 1.1f;
constexpr float kNoBtnPulseSeconds = 0.5f;
}  // namespace

void _1MainMenu::start() {
  GooglePackageLoc(context()) = GooglePackage;
  GameManager& game = *GameManager::Instance(context());
  // Drops a lock left over from an earlier scene, which would otherwise make the play and policy
  // buttons and the exit popup unreachable.
  game.ForUI = false;
  engine().device().setKeepScreenOn(true);
  engine().device().setMultiTouchEnabled(false);
  // The chains finished in earlier runs stay open (the progress used to live in memory only and was lost).
  game.SelectedLevel = GameManager::rememberedProgress(engine().settings());

  engine::Ref<_1MainMenu> self(this);
  // Each listener copies self, so it does not depend on this local once start() has returned.
  auto bind = [&self](const engine::Ref<engine::Button>& button, void (_1MainMenu::*handler)()) {
    button->addListener([self, handler] { ((*self).*handler)(); });
  };
  bind(PlayBtn, &_1MainMenu::PlayBtnPress);
  bind(PolicyBtn, &_1MainMenu::PolicyBtnPress);
  bind(PolicyOkBtn, &_1MainMenu::PolicyOkBtnPress);
  bind(RateNow, &_1MainMenu::RateUsNow);
  bind(YesBtn, &_1MainMenu::YesBtnPress);
  bind(NoBtn, &_1MainMenu::NoBtnPress);

  // Endless: the button swings between its built scale and 1.1 until the tween is killed.
  engine::tween::scale(NoBtn->object(), kNoBtnPulse, kNoBtnPulseSeconds)
      .ease(engine::Ease::Linear)
      .loops(-1, engine::LoopType::Yoyo);
  engine::SceneObject& play = PlayBtn->object();
  // The pulse is created only when the one-second slide has ended, so the button arrives at its
  // built size before it starts to shrink towards 0.6 and back.
  engine::tween::moveLocal(play, kPlayBtnHome, kPlayBtnSlideSeconds).onComplete(this, [this] {
    engine::tween::scale(PlayBtn->object(), kPlayBtnPulse, kPlayBtnPulseSeconds)
        .loops(-1, engine::LoopType::Yoyo);
  });
}

// The back key counts on its release, so the press that opened the popup cannot also close it.
// An open popup closes on it, the exit popup as "no" and the privacy notice as its OK button would.
void _1MainMenu::update() {
  GameManager& game = *GameManager::Instance(context());
  if (!engine().input().backKeyUp()) return;
  // The popups are tested before ForUI because an open popup holds that lock itself; with the
  // tests the other way round, the back key could never close one.
  if (ExitPopup->activeSelf()) {
    NoBtnPress();
    return;
  }
  if (PrivacyPopup->activeSelf()) {
    PolicyOkBtnPress();
    return;
  }
  if (game.ForUI || isPolicy(context())) return;
  game.ForUI = true;
  playClick();
  ExitPopup->setActive(true);
}

void _1MainMenu::playClick() {
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->buttonClick);
}

void _1MainMenu::PlayBtnPress() {
  GameManager& game = *GameManager::Instance(context());
  if (game.ForUI) return;
  // Held through the whole delay, so a second press cannot start a second playSequence() and no
  // popup opens over the transition.
  game.ForUI = true;
  SoundManager::instance(context())->PlayEffect(SoundManager::instance(context())->LetsPlay);
  startCoroutine(playSequence());
}

engine::Task _1MainMenu::playSequence() {
  co_await engine::wait(kPlayDelaySeconds);
  // Freed before the load, so the next scene does not inherit the lock.
  GameManager::Instance(context())->ForUI = false;
  // The two pulses never end by themselves and act on buttons of the scene that is about to go.
  engine().tweens().killAll();
  Loading::LoadingScene(kNextScene);
}

void _1MainMenu::PolicyBtnPress() {
  GameManager& game = *GameManager::Instance(context());
  if (game.ForUI) return;
  game.ForUI = true;
  playClick();
  PrivacyPopup->setActive(true);
}

// Also called by update() for the back key, so both ways of closing the notice free the lock and
// play the click.
void _1MainMenu::PolicyOkBtnPress() {
  GameManager::Instance(context())->ForUI = false;
  playClick();
  PrivacyPopup->setActive(false);
}

void _1MainMenu::RateUsNow() {
  playClick();
  // Reads the session copy, which start() fills from the scene's GooglePackage.
  store::openDetailsPage(engine().device(), GooglePackageLoc(context()));
}

void _1MainMenu::YesBtnPress() {
  playClick();
  engine().device().quit();
}

// Frees the lock that update() took when it opened the exit popup; the back key comes through here
// as well.
void _1MainMenu::NoBtnPress() {
  playClick();
  ExitPopup->setActive(false);
  GameManager::Instance(context())->ForUI = false;
}

void _1MainMenu::describe(engine::TypeBuilder<_1MainMenu>& t) {
  t.field("PlayBtn", &_1MainMenu::PlayBtn)
      .field("PrivacyPopup", &_1MainMenu::PrivacyPopup)
      .field("PolicyBtn", &_1MainMenu::PolicyBtn)
      .field("PolicyOkBtn", &_1MainMenu::PolicyOkBtn)
      .field("RateNow", &_1MainMenu::RateNow)
      .field("GooglePackage", &_1MainMenu::GooglePackage)
      .sessionField("GooglePackageLoc", &_1MainMenu::Session::GooglePackageLoc)
      .field("ExitPopup", &_1MainMenu::ExitPopup)
      .field("YesBtn", &_1MainMenu::YesBtn)
      .field("NoBtn", &_1MainMenu::NoBtn)
      .sessionField("isPolicy", &_1MainMenu::Session::isPolicy);
  // playSequence() is not listed, because PlayBtnPress() starts it directly and not by name.
  t.op("PlayBtnPress", &_1MainMenu::PlayBtnPress)
      .op("PolicyBtnPress", &_1MainMenu::PolicyBtnPress)
      .op("PolicyOkBtnPress", &_1MainMenu::PolicyOkBtnPress)
      .op("RateUsNow", &_1MainMenu::RateUsNow)
      .op("YesBtnPress", &_1MainMenu::YesBtnPress)
      .op("NoBtnPress", &_1MainMenu::NoBtnPress);
}

}  // namespace game
