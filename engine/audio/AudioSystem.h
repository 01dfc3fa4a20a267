#pragma once
// Audio sources over a backend interface.
namespace engine {
class Engine;
class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}
  ~AudioSystem();
  void update();

 private:
  Engine& engine_;
};
}  // namespace engine
