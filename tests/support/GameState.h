#pragma once
// The game keeps some state for the whole process (the single instances, the next-scene slot, visit
// counters, advertisement flags), as the app does between scenes. Every test that makes an engine over
// game code starts from the values the app starts with: this is the one place that knows them all, so a
// new process-wide value of the game gets its reset here.
namespace testsupport {

/// Registers the game's types (once) and puts every process-wide value of the game back to its value
/// at app start.
void resetGameState();

}  // namespace testsupport
