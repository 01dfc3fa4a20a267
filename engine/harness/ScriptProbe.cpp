/*
 * A component that makes engine activity visible to scripts: callbacks raise its counters, and its
 * operations act on the object, the scene or the engine. describe publishes both under string
 * names, which is how script conditions read them and script calls reach them. The live count is
 * shared by all probes in the process, while the other values belong to one probe.
 */
#include "engine/harness/ScriptProbe.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace engine {

int ScriptProbe::live = 0;

void ScriptProbe::registerType() {
  // The flag lasts as long as the process, so later calls return before they reach the registry.
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::global().add<ScriptProbe>(kTypeName);
}

void ScriptProbe::describe(TypeBuilder<ScriptProbe>& t) {
  t.field("frames", &ScriptProbe::frames);
  t.field("presses", &ScriptProbe::presses);
  t.field("releases", &ScriptProbe::releases);
  t.field("drags", &ScriptProbe::drags);
  t.field("delayedCalls", &ScriptProbe::delayedCalls);
  t.field("value", &ScriptProbe::value);
  t.field("flag", &ScriptProbe::flag);
  t.field("text", &ScriptProbe::text);
  t.field("sceneName", &ScriptProbe::sceneName);
  t.field("delay", &ScriptProbe::delay);
  t.field("step", &ScriptProbe::step);
  t.field("target", &ScriptProbe::target);
  t.field("targets", &ScriptProbe::targets);
  t.field("peer", &ScriptProbe::peer);
  // Being static, it can be read by a script even when the scene holds no probe.
  t.staticField("live", &ScriptProbe::live);
  t.op("Step", &ScriptProbe::Step);
  t.op("LoadScene", &ScriptProbe::LoadScene);
  t.op("StartDelayedCall", &ScriptProbe::StartDelayedCall);
  t.op("DelayedCall", &ScriptProbe::DelayedCall);
  t.op("Log", &ScriptProbe::Log);
  t.op("HideTarget", &ScriptProbe::HideTarget);
  t.op("ShowTarget", &ScriptProbe::ShowTarget);
  t.op("Quit", &ScriptProbe::Quit);
}

void ScriptProbe::awake() {
  // Remembers that this probe was added to the count, so onDestroy subtracts only what awake
  // added: a probe destroyed before it woke, or told twice, leaves `live` correct.
  counted_ = true;
  ++live;
}

void ScriptProbe::onDestroy() {
  if (counted_) --live;
  counted_ = false;
}

void ScriptProbe::update() {
  ++frames;
}
void ScriptProbe::onPointerDown() {
  ++presses;
}
void ScriptProbe::onPointerDrag() {
  ++drags;
}
void ScriptProbe::onPointerUp() {
  ++releases;
}

void ScriptProbe::Step() {
  transform().translate(step);
}
void ScriptProbe::LoadScene() {
  engine().scenes().loadScene(sceneName);
}
void ScriptProbe::StartDelayedCall() {
  invoke("DelayedCall", delay);
}
void ScriptProbe::DelayedCall() {
  ++delayedCalls;
  engine::log(kDelayedCallLog);
}
void ScriptProbe::Log() {
  engine::log(text);
}
void ScriptProbe::HideTarget() {
  target.checked("target").setActive(false);
}
void ScriptProbe::ShowTarget() {
  target.checked("target").setActive(true);
}
void ScriptProbe::Quit() {
  engine().quit();
}

}  // namespace engine
