#pragma once
// Our own rate-the-app prompt: decides by its own display conditions (app starts, counted events, play
// time, kept in the settings store; never before the third app start) whether to show a friendly popup
// with two buttons; never shows while GameManager.ForUI is set; when it closes it clears ForUI and calls
// the completion callback.
//
// The popup itself (RatePopup) lives on the advertising facade's persistent canvas; without it nothing
// shows.
#include <functional>

namespace game::rate {

/// When the prompt is due. The first rule is never below the third app start.
struct RateRules {
  int launches = 3;         // app starts, this one included
  int events = 5;           // CountEvent calls since the prompt was last answered "later"
  float playSeconds = 120;  // unscaled seconds of play over every run
};

/// Shows the popup if it is due (over the current scene). `onClosed` runs when the popup closes; a
/// prompt that does not show never calls it.
void ShowIfDue(std::function<void()> onClosed = nullptr);
/// Counts one significant event.
void CountEvent();

/// Counts one app start; the facade calls it once per process, when it first comes to life.
void CountAppStart();
/// Adds unscaled play time; kept in memory and written to the store now and then.
void AddPlayTime(float seconds);
/// Whether the stored counters meet `rules` and the prompt was never answered with "rate now".
[[nodiscard]] bool IsDue(const RateRules& rules);
/// The player's answer: "rate now" ends the prompt for good, "later" starts the event count again.
void Answered(bool rated);

}  // namespace game::rate
