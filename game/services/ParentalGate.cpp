#include "game/services/ParentalGate.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

// Traced as {"ev":"gate","op":"ask" (with "right": the right button's index) | "right" | "wrong" | "close" |
// "skip"}.

namespace game {

namespace {

constexpr const char* kTraceEvent = "gate";
constexpr const char* kNoGate =
    "grown-ups' gate: the template \"ParentalGate\" is missing; the link stays closed";
constexpr const char* kQuestion = "Grown-ups only:\nwhat is %1 plus %2?";
constexpr std::size_t kAnswers = 3;

constexpr const char* kNumberWords[] = {"zero",     "one",      "two",      "three",   "four",    "five",
                                        "six",      "seven",    "eight",    "nine",    "ten",     "eleven",
                                        "twelve",   "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
                                        "eighteen", "nineteen", "twenty"};

std::string inWords(int n) {
  if (n >= 0 && n < static_cast<int>(std::size(kNumberWords))) return kNumberWords[n];
  return std::to_string(n);
}

void trace(const char* op) {
  engine::Engine::current().trace().emit({{"ev", kTraceEvent}, {"op", op}});
}

}  // namespace

void ParentalGate::awake() {
  if (!instance(context())) instance(context()) = this;
  engine::Ref<ParentalGate> self(this);
  for (std::size_t i = 0; i < answerButtons.size(); ++i)
    if (engine::Button* b = answerButtons[i].get())
      b->addListener([self, i] {
        if (ParentalGate* g = self.get()) g->answer(static_cast<int>(i));
      });
  if (engine::Button* b = closeButton.get())
    b->addListener([self] {
      if (ParentalGate* g = self.get()) g->Close();
    });
  if (engine::SceneObject* p = panel.get()) p->setActive(false);
}

void ParentalGate::onDestroy() {
  if (instance(context()).get() == this) instance(context()).reset();
}

ParentalGate* ParentalGate::find() {
  if (ParentalGate* g = instance(engine::Context::current()).get()) return g;
  engine::Engine& e = engine::Engine::current();
  engine::PrefabRef prefab = e.scenes().loader().findTemplate(kTemplate);
  engine::SceneObject* root = prefab ? e.scenes().loader().instantiate(*prefab, nullptr) : nullptr;
  if (!root) {
    engine::log(kNoGate);
    return nullptr;
  }
  e.world().markPersistent(root);
  if (!instance(engine::Context::current()))
    instance(engine::Context::current()) = root->getComponent<ParentalGate>();
  if (!instance(engine::Context::current())) engine::log(kNoGate);
  return instance(engine::Context::current()).get();
}

void ParentalGate::Ask(std::function<void()> leave) {
  engine::Engine& e = engine::Engine::current();
  if (e.settings().getInt(kSettingKey, 1) == 0) {
    trace("skip");
    if (leave) leave();
    return;
  }
  // Without its card the gate cannot ask, and an unasked way out stays closed.
  if (ParentalGate* g = find()) g->open(std::move(leave));
}

bool ParentalGate::OpenUrl(engine::Device& device, const std::string& url) {
  if (!engine::Device::isOpenableUrl(url)) return device.openUrl(url);  // refused there, with its log line
  Ask([&device, url] { device.openUrl(url); });
  return isAsking() || engine::Engine::current().settings().getInt(kSettingKey, 1) == 0;
}

bool ParentalGate::isAsking() {
  ParentalGate* g = instance(engine::Context::current()).get();
  engine::SceneObject* p = g ? g->panel.get() : nullptr;
  return p && p->activeSelf();
}

void ParentalGate::open(std::function<void()> leave) {
  engine::SceneObject& card = *panel;
  if (answerButtons.size() != kAnswers) engine::missing("ParentalGate.answerButtons: three buttons");
  if (!card.activeSelf()) savedForUI_ = GameManager::Instance(context())->ForUI;
  leave_ = std::move(leave);

  engine::Random& random = engine().random();
  const int a = random.range(smallest, largest + 1), b = random.range(smallest, largest + 1);
  const int sum = a + b;
  // Two wrong answers near the right one, so that guessing by size does not help.
  std::vector<int> answers{sum};
  while (answers.size() < kAnswers) {
    int wrong = sum + random.range(-3, 4);
    if (wrong > 0 && std::find(answers.begin(), answers.end(), wrong) == answers.end())
      answers.push_back(wrong);
  }
  rightAnswer = random.range(0, static_cast<int>(kAnswers));
  std::swap(answers[0], answers[static_cast<std::size_t>(rightAnswer)]);

  std::string text = kQuestion;
  text.replace(text.find("%1"), 2, inWords(a));
  text.replace(text.find("%2"), 2, inWords(b));
  question->text = text;
  for (std::size_t i = 0; i < kAnswers; ++i) {
    engine::Button& button = *answerButtons[i];
    engine::Text* label = button.object().getComponentInChildren<engine::Text>(true);
    if (!label) engine::missing("a Text under the gate's answer button " + button.object().name());
    label->text = std::to_string(answers[i]);
  }
  rightButton = &answerButtons[static_cast<std::size_t>(rightAnswer)]->object();

  GameManager::Instance(context())->ForUI = true;
  card.setActive(true);
  playEffect(&SoundManager::PopUpOpen);
  // Which button is right, for tools that play the grown-up (the player never sees the trace).
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "ask"}, {"right", rightAnswer}});
}

void ParentalGate::answer(int index) {
  if (!isAsking()) return;
  playEffect(&SoundManager::buttonClick);
  const bool right = index == rightAnswer;
  trace(right ? "right" : "wrong");
  std::function<void()> leave = std::exchange(leave_, nullptr);
  close();
  if (right && leave) leave();
}

void ParentalGate::Answer1() {
  answer(0);
}

void ParentalGate::Answer2() {
  answer(1);
}

void ParentalGate::Answer3() {
  answer(2);
}

void ParentalGate::Close() {
  if (!isAsking()) return;
  playEffect(&SoundManager::PopUpClose);
  trace("close");
  leave_ = nullptr;
  close();
}

void ParentalGate::close() {
  if (engine::SceneObject* p = panel.get()) p->setActive(false);
  rightAnswer = -1;
  rightButton.reset();
  GameManager::Instance(context())->ForUI = savedForUI_;
}

void ParentalGate::describe(engine::TypeBuilder<ParentalGate>& t) {
  t.field("panel", &ParentalGate::panel);
  t.field("question", &ParentalGate::question);
  t.field("answerButtons", &ParentalGate::answerButtons);
  t.field("closeButton", &ParentalGate::closeButton);
  t.field("smallest", &ParentalGate::smallest);
  t.field("largest", &ParentalGate::largest);
  t.field("rightAnswer", &ParentalGate::rightAnswer);
  t.field("rightButton", &ParentalGate::rightButton);
  t.op("Answer1", &ParentalGate::Answer1);
  t.op("Answer2", &ParentalGate::Answer2);
  t.op("Answer3", &ParentalGate::Answer3);
  t.op("Close", &ParentalGate::Close);
}

}  // namespace game
