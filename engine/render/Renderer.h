#pragma once
// Base of everything drawn in the world (sprites, lines, particles): its sorting layer and order.
// While enabled on an object active in the hierarchy it is in the render world's registry, so a frame
// never walks the scene to find what to draw.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class RenderWorld;
struct DrawList;

class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";  // drawing layer by name (see SortingLayers)
  int sortingOrder = 0;                      // within the layer; higher draws later (on top)

  static void describe(TypeBuilder<Renderer>& t);
  using Component::describe;

  ~Renderer() override;
  void onEnable() override;
  void onDisable() override;

  /// Appends what this renderer shows this frame (nothing when it has nothing to show).
  virtual void emit(DrawList& out) = 0;

  /// Orders renderers created in the same layer and order: earlier creation draws first.
  [[nodiscard]] uint64_t creationSerial() const { return serial_; }

 protected:
  Renderer();

 private:
  friend class RenderWorld;
  uint64_t serial_;
  RenderWorld* registeredIn_ = nullptr;
  size_t renderSlot_ = 0;  // where it stands in the render world's list while registered
  // The layer index is looked up again only when the name changes (game code sets the name directly).
  std::string cachedLayerName_;
  int cachedLayerIndex_ = -1;
};

}  // namespace engine
