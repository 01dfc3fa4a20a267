/*
 * Holds back an action that leaves the game until three digits, spelled out in words, have been
 * tapped on a card. Ask runs the action at once when the setting is 0; otherwise find supplies the
 * session's one gate and open stores the action and draws a code. Press collects the digits and,
 * on the last one, compares them with the code, closes the card and runs the action if they match.
 * Close drops the action instead. An empty code_ means that no question is pending, and the key
 * handling and both display helpers rely on that.
 */
#include "game/services/ParentalGate.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/state/BackKey.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

// Traced as {"ev":"gate","op":"ask" (with "right": the digits asked for) | "key" (with "digit") | "right" |
// "wrong" | "close" | "locked" | "skip"}.

namespace game {

namespace {

constexpr const char* kTraceEvent = "gate";
constexpr const char* kNoGate =
    "grown-ups' gate: the template \"ParentalGate\" is missing; the link stays closed";
constexpr const char* kQuestion = "Grown-ups only:\ntap ";
constexpr const char* kLockedText = "Too many wrong answers.\nPlease try again in a minute.";
constexpr std::size_t kKeys = 10;
constexpr const char* kNumberWords[kKeys] = {"zero", "one", "two",   "three", "four",
                                             "five", "six", "seven", "eight", "nine"};

void trace(const char* op) {
  engine::Engine::current().trace().emit({{"ev", kTraceEvent}, {"op", op}});
}

}  // namespace

void ParentalGate::awake() {
  if (!instance(context())) instance(context()) = this;
  // The listeners hold a Ref and not `this`, so a button that outlives the gate finds it empty and
  // does nothing.
  engine::Ref<ParentalGate> self(this);
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (engine::Button* b = keys[i].get())
      b->addListener([self, i] {
        if (ParentalGate* g = self.get()) g->Press(static_cast<int>(i));
      });
  if (engine::Button* b = closeButton.get())
    b->addListener([self] {
      if (ParentalGate* g = self.get()) g->Close();
    });
  if (engine::SceneObject* p = panel.get()) p->setActive(false);
}

// The gate lies over every panel, so the back key closes it before anything under it hears the press.
void ParentalGate::update() {
  // The key is taken last, only by the registered gate and only while its card is open; at other
  // times the press is left for others.
  if (isAsking() && instance(context()).get() == this && BackKey::takeDownAbove(engine())) Close();
}

void ParentalGate::onDestroy() {
  // A duplicate that never held the slot must not clear it, nor lower the back-key flag of the
  // gate that does.
  if (instance(context()).get() == this) {
    instance(context()).reset();
    BackKey::setCardAbove(context(), false);
  }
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
  engine::Ref<ParentalGate>& gate = instance(engine::Context::current());
  // The new component's awake may already have filled the slot; the lookup covers the case where
  // it has not.
  if (!gate) gate = root->getComponent<ParentalGate>();
  if (!gate) engine::log(kNoGate);
  return gate.get();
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
  // `device` is captured by reference and has to outlive the open card, while `url` is copied.
  Ask([&device, url] { device.openUrl(url); });
  // With the setting at 0 no card opens, so isAsking alone would report false for a link that was
  // passed on at once.
  return isAsking() || engine::Engine::current().settings().getInt(kSettingKey, 1) == 0;
}

bool ParentalGate::isAsking() {
  ParentalGate* g = instance(engine::Context::current()).get();
  engine::SceneObject* p = g ? g->panel.get() : nullptr;
  return p && p->activeSelf();
}

bool ParentalGate::locked() const {
  // A negative lockedUntil_ means no lock was ever set. A lock set at 100 with lockSeconds 60
  // holds below 160 and is over at 160 exactly.
  return lockedUntil_ >= 0 && engine().clock().unscaledTime() < lockedUntil_;
}

void ParentalGate::open(std::function<void()> leave) {
  engine::SceneObject& card = *panel;
  if (keys.size() != kKeys) engine::missing("ParentalGate.keys: ten keys, 0 to 9");
  // Saved only when the card was closed: a second request while it is open would save the gate's
  // own true, and close() would then leave the input locked.
  if (!card.activeSelf()) savedForUI_ = GameManager::Instance(context())->ForUI;
  GameManager::Instance(context())->ForUI = true;
  BackKey::setCardAbove(context(), true);
  card.setActive(true);
  playEffect(&SoundManager::PopUpOpen);
  if (locked()) {
    leave_ = nullptr;  // nothing opens from a locked gate, not even once it unlocks
    showLocked();
    return;
  }
  leave_ = std::move(leave);
  // An earlier locked card may have hidden the pad.
  if (engine::SceneObject* p = pad.get()) p->setActive(true);

  // Each digit drawn on its own, so every one of the thousand answers is as likely as another.
  engine::Random& random = engine().random();
  code_.clear();
  typed_.clear();
  std::string text = kQuestion;
  for (int i = 0; i < kDigits; ++i) {
    // The digit also indexes kNumberWords, so it must stay below kKeys. Draws of 4, 7 and 2 give
    // the code "472" and the words "four, seven, two"; a digit may repeat.
    const int digit = random.range(0, static_cast<int>(kKeys));
    code_ += static_cast<char>('0' + digit);
    text += kNumberWords[digit];
    text += i + 1 < kDigits ? ", " : "";
  }
  question->text = text;
  showEntered();
  pointAtNextKey();
  // Which keys are right, for tools that play the grown-up (the player never sees the trace).
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "ask"}, {"right", code_}});
}

void ParentalGate::showLocked() {
  question->text = kLockedText;
  if (engine::SceneObject* p = pad.get()) p->setActive(false);
  // With no code, Press ignores the keys, the entered line goes blank and no key is marked as
  // right.
  code_.clear();
  typed_.clear();
  showEntered();
  pointAtNextKey();
  trace("locked");
}

// With "47" typed of three digits this shows "4 7 _".
void ParentalGate::showEntered() {
  engine::Text* text = entered.get();
  if (!text) return;
  std::string marks;
  for (int i = 0; i < kDigits; ++i) {
    if (i > 0) marks += ' ';
    marks += i < static_cast<int>(typed_.size()) ? typed_[static_cast<std::size_t>(i)] : '_';
  }
  text->text = code_.empty() ? "" : marks;
}

void ParentalGate::pointAtNextKey() {
  // Cleared first, so the early return for a complete or absent code leaves no stale key. For code
  // "472" with "4" typed, the next answer is 7 and the button is keys[7].
  rightAnswer = -1;
  rightButton.reset();
  if (typed_.size() >= code_.size()) return;
  rightAnswer = code_[typed_.size()] - '0';
  if (static_cast<std::size_t>(rightAnswer) < keys.size())
    if (engine::Button* b = keys[static_cast<std::size_t>(rightAnswer)].get()) rightButton = &b->object();
}

// The answer is judged only once all its digits are in, so the card never tells which digit was wrong.
void ParentalGate::Press(int digit) {
  if (!isAsking() || code_.empty() || digit < 0 || digit >= static_cast<int>(kKeys)) return;
  playEffect(&SoundManager::buttonClick);
  typed_ += static_cast<char>('0' + digit);
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "key"}, {"digit", digit}});
  showEntered();
  pointAtNextKey();
  if (typed_.size() < code_.size()) return;
  const bool right = typed_ == code_;
  trace(right ? "right" : "wrong");
  // With wrongsToLock at 3, the third miss in a row sets the lock and returns the count to 0, so
  // another lock takes three new misses.
  wrongInARow_ = right ? 0 : wrongInARow_ + 1;
  if (wrongInARow_ >= wrongsToLock) {
    wrongInARow_ = 0;
    lockedUntil_ = engine().clock().unscaledTime() + lockSeconds;
  }
  // Taken out before closing, so a wrong answer discards the action as well. It runs after close()
  // has restored the input lock, and may itself call Ask without this call wiping the new request.
  std::function<void()> leave = std::exchange(leave_, nullptr);
  // The card goes with the sound every other card closes with, whichever the answer.
  playEffect(&SoundManager::PopUpClose);
  close();
  if (right && leave) leave();
}

// Leaves wrongInARow_ as it is, so closing the card between wrong answers does not start the count
// afresh.
void ParentalGate::Close() {
  if (!isAsking()) return;
  playEffect(&SoundManager::PopUpClose);
  trace("close");
  leave_ = nullptr;
  close();
}

// Shared ending of an answered and a dismissed card. It does not touch leave_, which both callers
// have already emptied.
void ParentalGate::close() {
  if (engine::SceneObject* p = panel.get()) p->setActive(false);
  code_.clear();
  typed_.clear();
  rightAnswer = -1;
  rightButton.reset();
  BackKey::setCardAbove(context(), false);
  GameManager::Instance(context())->ForUI = savedForUI_;
}

void ParentalGate::describe(engine::TypeBuilder<ParentalGate>& t) {
  t.field("panel", &ParentalGate::panel);
  t.field("question", &ParentalGate::question);
  t.field("entered", &ParentalGate::entered);
  t.field("pad", &ParentalGate::pad);
  t.field("keys", &ParentalGate::keys);
  t.field("closeButton", &ParentalGate::closeButton);
  t.field("wrongsToLock", &ParentalGate::wrongsToLock);
  t.field("lockSeconds", &ParentalGate::lockSeconds);
  t.field("rightAnswer", &ParentalGate::rightAnswer);
  t.field("rightButton", &ParentalGate::rightButton);
  t.op("Close", &ParentalGate::Close);
}

}  // namespace game
