#pragma once
// The harness's own component types (the probes scripts and engine tests read), registered by the
// harness itself: the script runner does it when it is made, and so may anything else that loads
// scenes using them.
namespace engine {

/// Registers ScriptProbe, WorldProbe and TriggerCounter once per process.
void registerHarnessTypes();

}  // namespace engine
