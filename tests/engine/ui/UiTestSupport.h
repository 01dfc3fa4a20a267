#pragma once
// A fresh engine with a helper to build a canvas and tap the screen.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

class UiFixture {
 public:
  engine::Engine e{{.seed = 1}};
  engine::SceneObject* canvas = nullptr;

  UiFixture() {
    canvas = e.world().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
  }

  /// A child with a fixed-size rect centred at `centre` reference pixels from the parent's centre.
  engine::SceneObject* rect(const char* name, engine::Vec2 centre, engine::Vec2 size,
                            engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = e.world().createObject(name, parent ? parent : canvas);
    auto* r = o->addComponent<engine::UiRect>();
    r->size = size;
    r->setPosition(centre);
    return o;
  }
  engine::Button* button(const char* name, engine::Vec2 centre, engine::Vec2 size = {200, 100},
                         engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = rect(name, centre, size, parent);
    o->addComponent<engine::Image>();
    return o->addComponent<engine::Button>();
  }
  void frame() { e.frame(1.0f / 60); }
  void down(engine::Vec2 p) {
    e.input().pushDown(0, p);
    frame();
  }
  void up(engine::Vec2 p) {
    e.input().pushUp(0, p);
    frame();
  }
  void tap(engine::Vec2 p) {
    down(p);
    up(p);
  }
  /// The screen point of reference pixel `ref` from the centre, at the current screen size.
  engine::Vec2 screen(engine::Vec2 ref) {
    const engine::Camera& c = e.camera();
    float unit = c.screenHeight() / 1080;
    return {c.screenWidth() / 2 + ref.x * unit, c.screenHeight() / 2 + ref.y * unit};
  }
};

}  // namespace uitest
