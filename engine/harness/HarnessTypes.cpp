/*
 * Gathers the registrations of the probe component types behind one call.
 */
#include "engine/harness/HarnessTypes.h"

#include "engine/harness/ScriptProbe.h"
#include "engine/harness/WorldProbe.h"

namespace engine {

void registerHarnessTypes() {
  ScriptProbe::registerType();
  registerWorldProbeTypes();
}

}  // namespace engine
