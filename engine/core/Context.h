#pragma once
// What every module may reach of the running engine without knowing the modules above it: the core
// systems (world, clock, scheduler, trace, seeded generator, asset catalogue, layers), the callback
// boundary, quitting, and a table of the other modules' systems keyed by their type.
//
// The composition root (engine/runtime's Engine) derives from this, builds every module and registers
// each module's system here, so a module finds a system of a module below it with system<T>() and never
// includes anything above its own layer.
#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"

namespace engine {

class World;
class Clock;
class Scheduler;
class Trace;
class Random;
class AssetCatalogue;
class Layers;
class Component;
class Engine;  // the composition root; only code above engine/runtime sees its definition

namespace detail {
std::size_t nextSystemSlot();
template <class T>
std::size_t systemSlot() {
  static const std::size_t slot = nextSystemSlot();
  return slot;
}
}  // namespace detail

class Context {
 public:
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  /// The context that is running (the most recently created one still alive).
  static Context& current();
  static Context* currentOrNull();

  World& world() { return *world_; }
  Clock& clock() { return *clock_; }
  Scheduler& scheduler() { return *scheduler_; }
  Trace& trace() { return *trace_; }
  Random& random() { return *random_; }
  AssetCatalogue& assets() { return *assets_; }
  Layers& layers() { return *layers_; }

  /// The engine that owns this context (for game code, which sits above the runtime).
  [[nodiscard]] Engine& owner() const { return *owner_; }

  /// A module's system, registered by the runtime; a missing one is a content error.
  template <class T>
  T& system() const {
    T* s = findSystem<T>();
    if (!s) missing("engine system");
    return *s;
  }
  template <class T>
  T* findSystem() const {
    std::size_t slot = detail::systemSlot<T>();
    return slot < systems_.size() ? static_cast<T*>(systems_[slot]) : nullptr;
  }
  template <class T>
  void provide(T* system) {
    std::size_t slot = detail::systemSlot<T>();
    if (systems_.size() <= slot) systems_.resize(slot + 1, nullptr);
    systems_[slot] = system;
  }

  /// A part of the session: state of the code above the engine that lasts as long as this context (one
  /// run of the game, one test) instead of the whole process. Made from T's defaults on first use, kept by
  /// the context, dropped by newSession(); the engine knows nothing of what the parts hold.
  template <class T>
  T& session() {
    std::size_t slot = detail::systemSlot<T>();
    if (sessions_.size() <= slot) sessions_.resize(slot + 1);
    if (!sessions_[slot]) sessions_[slot] = std::make_shared<T>();
    return *static_cast<T*>(sessions_[slot].get());
  }
  /// Drops every session part: each is made afresh from its defaults when next asked for.
  void newSession() { sessions_.clear(); }

  /// Asks the platform to quit; the frame loop ends after the current frame.
  void quit();
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  /// Runs game code at the callback boundary: a ContentError (or any other exception) ends only this
  /// call, with one log line naming the component, the moment and what was missing.
  template <class F>
  bool guard(const Component* who, const char* moment, F&& fn) noexcept {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      reportStopped(who, moment, e.what());
    } catch (...) {
      reportStopped(who, moment, "unknown error");
    }
    return false;
  }

 protected:
  explicit Context(Engine* owner);
  ~Context();

  std::unique_ptr<Trace> trace_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<AssetCatalogue> assets_;
  std::unique_ptr<Layers> layers_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Scheduler> scheduler_;

 private:
  void reportStopped(const Component* who, const char* moment, const char* what) noexcept;

  Engine* owner_;
  Context* previous_ = nullptr;
  std::vector<void*> systems_;
  // The engine's destructor ends the scene objects before the context's members go, so their last
  // callbacks still find the session.
  std::vector<std::shared_ptr<void>> sessions_;
  bool quitRequested_ = false;
};

}  // namespace engine
