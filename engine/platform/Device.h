#pragma once
// Device and app services: vibration, screen sleep, multi-touch, safe area, links, quit, reachability.
namespace engine {
class Engine;
class Device {
 public:
  explicit Device(Engine& engine) : engine_(engine) {}
  ~Device();

 private:
  Engine& engine_;
};
}  // namespace engine
