#pragma once
// The menu of the app's opening scene: a play button that leads through the "Loading" transition to build
// scene 1, a privacy popup, a rate button and an exit popup on the device back key. It wires its own
// buttons in code. While one of its popups or its play transition owns the screen, GameManager.ForUI is
// set and the other buttons and the back key do nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

class _1MainMenu : public engine::Component {
 public:
  engine::Ref<engine::Button> PlayBtn;
  engine::Ref<engine::SceneObject> PrivacyPopup;
  engine::Ref<engine::Button> PolicyBtn;
  engine::Ref<engine::Button> PolicyOkBtn;
  engine::Ref<engine::Button> RateNow;
  std::string GooglePackage;  // the app's package identifier for the store link
  /// What _1MainMenu keeps for the whole session (one per engine: see Context::session).
  struct Session {
    std::string GooglePackageLoc;  // copy of GooglePackage made when the scene starts
    bool isPolicy = false;         // while true the back key is ignored; nothing sets it
  };
  static std::string& GooglePackageLoc(engine::Context& c) { return c.session<Session>().GooglePackageLoc; }
  static bool& isPolicy(engine::Context& c) { return c.session<Session>().isPolicy; }
  engine::Ref<engine::SceneObject> ExitPopup;
  engine::Ref<engine::Button> YesBtn;
  engine::Ref<engine::Button> NoBtn;

  void start() override;
  void update() override;

  // Click handlers, attached when the scene starts.
  void PlayBtnPress();
  void PolicyBtnPress();
  void PolicyOkBtnPress();
  void RateUsNow();
  void YesBtnPress();
  void NoBtnPress();

  static void describe(engine::TypeBuilder<_1MainMenu>& t);

 private:
  engine::Task playSequence();
  void playClick();
};

}  // namespace game
