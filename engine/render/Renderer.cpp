/*
 * Keeps a renderer in the render world's list from enable to disable and gives it a creation
 * number that settles drawing order between equals.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Context.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
uint64_t nextSerial() {
  // Process-wide so creation order holds whichever engine made the renderer.
  static uint64_t serial = 0;
  return ++serial;
}
}  // namespace

Renderer::Renderer() : serial_(nextSerial()) {}

Renderer::~Renderer() {
  // The pointer is null once the renderer was disabled or the world went away first.
  if (registeredIn_) registeredIn_->removeRenderer(*this);
}

void Renderer::describe(TypeBuilder<Renderer>& t) {
  t.field("sortingLayerName", &Renderer::sortingLayerName);
  t.field("sortingOrder", &Renderer::sortingOrder);
}

void Renderer::onEnable() {
  context().system<RenderWorld>().addRenderer(*this);
}

void Renderer::onDisable() {
  if (registeredIn_) registeredIn_->removeRenderer(*this);
}

}  // namespace engine
