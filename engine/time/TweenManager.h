#pragma once
// Owns every running tween; see Tween.h.
namespace engine {
class Engine;
class TweenManager {
 public:
  explicit TweenManager(Engine& engine) : engine_(engine) {}
  ~TweenManager();
  void update(float scaledDt, float unscaledDt);
  void killAll();

 private:
  Engine& engine_;
};
}  // namespace engine
