#pragma once
// The game keeps its state in the session of the engine that runs it, so a test that makes a new engine
// starts from the values the app starts with: there is no list of values to put back.
namespace testsupport {

/// Registers the game's types (once) and frees the pointer path's drag and pan locks, the last state of
/// the game that still lives in the process (it moves into the session with the pointer path).
void newGame();

}  // namespace testsupport
