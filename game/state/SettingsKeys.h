#pragma once
// The keys of the settings store the game writes, in one place: what a settings file of the game holds.
namespace game::keys {

// The settings panel's switches: 1 on, 0 off.
inline constexpr const char* kMusic = "Music";  // the music and the instruments' sounds
inline constexpr const char* kVibration = "Vibration";
// The first run's privacy notice: 1 once it was confirmed.
inline constexpr const char* kPrivacy = "Privacy";
// 1 once the advertising consent was answered.
inline constexpr const char* kConsentSet = "ConsentSet";
// The grown-ups' gate: 0 lets every way out of the game through without asking.
inline constexpr const char* kParentalGate = "ParentalGate";
// The highest chain progress reached (see GameManager::rememberProgress).
inline constexpr const char* kUnlockedLevel = "UnlockedLevel";
// What the rate prompt counts before it asks.
inline constexpr const char* kRateLaunches = "RateLaunches";
inline constexpr const char* kRateEvents = "RateEvents";
inline constexpr const char* kRatePlaySeconds = "RatePlaySeconds";
inline constexpr const char* kRateDone = "RateDone";

}  // namespace game::keys
