#pragma once
// The screen-space user interface: layout of the canvases' rectangles, hit testing, pressed buttons,
// clicks and drawing.
//
// Order: canvases by sorting order, then in the order their objects were made; inside a canvas, hierarchy
// order (a parent before its children, siblings in order). Later is drawn on top and is hit first. Only
// objects active in the hierarchy take part, and only enabled components.
//
// Hit targets are Images with raycastTarget, Texts with raycastTarget, and Buttons; the button a tap
// belongs to is the first enabled Button on the hit object or above it.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"

namespace engine {

class Context;
class SceneObject;
class Button;
class Canvas;
class Component;
class Image;
class Text;
class UiRect;

class UiSystem {
 public:
  explicit UiSystem(Context& engine) : engine_(engine) {}
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// Once per frame, before pointer events reach colliders: tells Input whether the primary pointer is
  /// over the interface, tracks the pressed button and runs clicks.
  void dispatch();
  /// Appends the canvases to a frame's draw list (after the world items).
  void collect(DrawList& out);
  /// Clicks the button on `object` as a tap would (scripts). False with `error` set when the object has
  /// no button, or it is inactive or not interactable.
  bool click(SceneObject& object, std::string& error);
  /// The centre of the object's user-interface rectangle in screen pixels, if it has one.
  [[nodiscard]] std::optional<Vec2> rectCenter(const SceneObject& object) const;
  /// The object's rectangle in screen pixels: objects with a UiRect or a Canvas, and anything below a
  /// Canvas (which fills its parent's rect unless it has a UiRect).
  [[nodiscard]] std::optional<Rect> screenRect(const SceneObject& object) const;

  /// The top-most hit target under a screen point, or nullptr.
  [[nodiscard]] SceneObject* raycast(Vec2 screen) const;
  /// The last pressed (or clicked) button's object; a press anywhere else clears it. nullptr once gone.
  [[nodiscard]] SceneObject* selected() const { return selected_.get(); }
  void setSelected(SceneObject* object) { selected_ = object; }
  /// The button held down now, if the pointer went down on it.
  [[nodiscard]] Button* pressedButton() const;

  // Used by Canvas when it is enabled and disabled.
  void addCanvas(Canvas& c);
  void removeCanvas(Canvas& c);

 private:
  /// The interface components of an object, found once and looked for again only when its components
  /// change (not every frame, for every element).
  struct Parts {
    uint64_t version = 0;
    UiRect* rect = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Canvas* canvas = nullptr;
  };
  const Parts& partsOf(const SceneObject& o) const;

  /// Layout space is screen pixels before local scales; `mapScale`/`mapOffset` take it to the screen.
  struct Node {
    const SceneObject* object = nullptr;
    Rect layout;
    Vec2 mapScale{1, 1};
    Vec2 mapOffset;
    float unit = 1;      // screen pixels per reference pixel
    float rotation = 0;  // degrees
    [[nodiscard]] Rect screen() const;
  };
  struct Element {
    SceneObject* object;
    const Parts* parts;
    Rect rect;  // screen pixels
    float unit;
    float rotation;
  };
  [[nodiscard]] Node screenNode(float unit) const;
  [[nodiscard]] Node childNode(const Node& parent, const SceneObject& child) const;
  /// Every active element of every canvas, in drawing order.
  [[nodiscard]] std::vector<Element> elements() const;
  void visit(SceneObject& o, const Node& parent, std::vector<Element>& out) const;
  [[nodiscard]] static bool isHitTarget(const Parts& p);
  [[nodiscard]] SceneObject* hitAt(const std::vector<Element>& all, Vec2 screen) const;
  [[nodiscard]] Button* buttonOf(SceneObject* hit) const;
  [[nodiscard]] const Canvas* rootCanvasOf(const SceneObject& o) const;

  Context& engine_;
  Ref<Component> pressed_;    // a Button
  bool pressedOver_ = false;  // the pointer is still over the pressed button
  Ref<SceneObject> selected_;
  std::vector<Canvas*> canvases_;  // enabled ones, each removes itself when disabled
  mutable std::unordered_map<const SceneObject*, Parts> parts_;
  mutable size_t lastElements_ = 0;
};

}  // namespace engine
