/*
 * Tracks which context is running and hands out the slot numbers that index a context's table of
 * systems. A new context becomes current and remembers the one before it; its destructor puts that
 * one back unless a newer context has taken over.
 */
#include "engine/core/Context.h"

#include <atomic>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace engine {
namespace detail {
// The counter is atomic, so two types first used on different threads still get different slots.
std::size_t nextSystemSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}
}  // namespace detail

namespace {
Context*& currentContext() {
  static Context* c = nullptr;
  return c;
}
}  // namespace

Context& Context::current() {
  Context* c = currentContext();
  if (!c) missing("engine (none is running)");
  return *c;
}
Context* Context::currentOrNull() {
  return currentContext();
}

Context::Context(Engine* owner) : owner_(owner) {
  previous_ = currentContext();
  currentContext() = this;
}

Context::~Context() {
  if (currentContext() == this) currentContext() = previous_;
}

void Context::quit() {
  if (!quitRequested_ && trace_->listening()) trace_->emit({{"ev", "quit"}});
  quitRequested_ = true;
}

// Called from the noexcept guard(), so a failure while building or logging the line is swallowed
// instead of ending the process.
void Context::reportStopped(const Component* who, const char* moment, const char* what) noexcept {
  try {
    std::string line = who ? who->describe() : std::string("engine callback");
    line += " stopped in ";
    line += moment;
    line += ": ";
    line += what;
    log(line);
  } catch (...) {
  }
}

}  // namespace engine
