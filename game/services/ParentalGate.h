#pragma once
// The grown-ups' gate: nothing sends a child out of the game (a store page, a web page) unasked. Before a
// link opens, a card asks the grown-up to tap three numbers written in words ("tap four, seven, two") on a
// number pad. A child who cannot read words gets through one time in a thousand by tapping at random, a
// grown-up in a few seconds. Only the right three keys open the link; a wrong answer or the close button
// (or the back key) goes back to the game, and after three wrong answers in a row the gate stays shut for
// a minute of the game's unscaled time (nothing is stored: a child gains nothing by waiting through the
// game's slowed or paused moments). The settings-store key "ParentalGate" (1 when absent) switches it; with
// 0 links open at once. The card lives on a persistent canvas of its own above every other one (the
// template "ParentalGate", made on first use) and holds the input lock (GameManager.ForUI) while it is open.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/SettingsKeys.h"

namespace engine {
class Device;
}

namespace game {

class ParentalGate : public engine::Component {
 public:
  static constexpr const char* kSettingKey = keys::kParentalGate;
  static constexpr const char* kTemplate = keys::kParentalGate;
  static constexpr int kDigits = 3;
  /// What ParentalGate keeps for the whole session (one per engine: see Context::session).
  struct Session {
    engine::Ref<ParentalGate> instance;
  };
  static engine::Ref<ParentalGate>& instance(engine::Context& c) { return c.session<Session>().instance; }

  // Set in the template.
  engine::Ref<engine::SceneObject> panel;         // dimmer and card; hidden while closed
  engine::Ref<engine::Text> question;             // "Grown-ups only:\ntap four, seven, two"
  engine::Ref<engine::Text> entered;              // the digits tapped so far, one mark per digit
  engine::Ref<engine::SceneObject> pad;           // the keys; hidden while the gate is locked
  std::vector<engine::Ref<engine::Button>> keys;  // ten, key i for the digit i
  engine::Ref<engine::Button> closeButton;
  int wrongsToLock = 3;    // wrong answers in a row that lock the gate
  float lockSeconds = 60;  // unscaled seconds it then stays shut

  // At run time (read by playthroughs, which must tap the right keys as a grown-up would).
  int rightAnswer = -1;                          // the next right digit, so also its index in keys
  engine::Ref<engine::SceneObject> rightButton;  // that key's object

  void awake() override;
  void update() override;
  void onDestroy() override;

  /// Runs `leave` now when the gate is switched off, else opens the card and runs it on the right
  /// answer. A second request while the card is open replaces the first.
  static void Ask(std::function<void()> leave);
  /// Ask with opening `url`. True when the link opened now or the card is asking.
  static bool OpenUrl(engine::Device& device, const std::string& url);
  /// The card is on the screen (asking, or saying that it is locked).
  [[nodiscard]] static bool isAsking();
  /// Three wrong answers in a row shut the gate for a while.
  [[nodiscard]] bool locked() const;

  /// A key of the pad (0 to 9).
  void Press(int digit);
  void Close();

  static void describe(engine::TypeBuilder<ParentalGate>& t);

 private:
  static ParentalGate* find();
  void open(std::function<void()> leave);
  void showLocked();
  void showEntered();
  void pointAtNextKey();
  void close();

  std::function<void()> leave_;
  std::string code_;   // the digits asked for
  std::string typed_;  // the digits tapped so far
  int wrongInARow_ = 0;
  double lockedUntil_ = -1;  // unscaled time
  bool savedForUI_ = false;
};

}  // namespace game
