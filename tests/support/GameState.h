#pragma once
// The game keeps its state in the session of the engine that runs it, so a test that makes a new engine
// starts from the values the app starts with: there is no list of values to put back.
namespace testsupport {

/// Registers the game's types (once): with a new engine, the game starts as the app does.
void newGame();

}  // namespace testsupport
