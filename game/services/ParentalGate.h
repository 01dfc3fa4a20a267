#pragma once
// The grown-ups' gate: nothing sends a child out of the game (a store page, a web page) unasked. Before a
// link opens, a card asks a question a young child cannot answer (a sum written in words, with three
// numbers to pick from); only the right answer opens the link, a wrong one or the close button goes back
// to the game. The settings-store key "ParentalGate" (1 when absent) switches it; with 0 links open at
// once. The card lives on a persistent canvas of its own above every other one (the template
// "ParentalGate", made on first use) and holds the input lock (GameManager.ForUI) while it is open.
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
  /// What ParentalGate keeps for the whole session (one per engine: see Context::session).
  struct Session {
    engine::Ref<ParentalGate> instance;
  };
  static engine::Ref<ParentalGate>& instance(engine::Context& c) { return c.session<Session>().instance; }

  // Set in the template.
  engine::Ref<engine::SceneObject> panel;                  // dimmer and card; hidden while closed
  engine::Ref<engine::Text> question;                      // "Grown-ups: what is seven plus eight?"
  std::vector<engine::Ref<engine::Button>> answerButtons;  // three, each with a Text child
  engine::Ref<engine::Button> closeButton;
  int smallest = 4, largest = 9;  // the two numbers of the sum are drawn from this range

  // At run time (read by playthroughs, which must tap the right button as a grown-up would).
  int rightAnswer = -1;                          // index in answerButtons
  engine::Ref<engine::SceneObject> rightButton;  // that button's object

  void awake() override;
  void onDestroy() override;

  /// Runs `leave` now when the gate is switched off, else opens the card and runs it on the right
  /// answer. A second request while the card is open replaces the first.
  static void Ask(std::function<void()> leave);
  /// Ask with opening `url`. True when the link opened now or the card is asking.
  static bool OpenUrl(engine::Device& device, const std::string& url);
  /// The card is on the screen.
  [[nodiscard]] static bool isAsking();

  // Button handlers.
  void Answer1();
  void Answer2();
  void Answer3();
  void Close();

  static void describe(engine::TypeBuilder<ParentalGate>& t);

 private:
  static ParentalGate* find();
  void open(std::function<void()> leave);
  void answer(int index);
  void close();

  std::function<void()> leave_;
  bool savedForUI_ = false;
};

}  // namespace game
