/*
 * Lays out the canvases' object trees in screen pixels and uses the result for both pointer input
 * and drawing. elements() rebuilds a flat list, back to front; collect() draws it forwards and
 * hitAt() searches it backwards, so what is drawn on top is hit first. dispatch() turns the
 * pointer state into presses and clicks, and leaves pressed_ and pressedOver_ for collect() to
 * show. Component lookups go through a per-object cache that partsOf() refreshes.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

Vec2 mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
Color mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Only the touch with id 0 counts; when there is none, the release is not treated as cancelled.
bool primaryCanceled(const Input& in) {
  for (const Touch& t : in.touches())
    if (t.id == 0) return t.phase == TouchPhase::Canceled;
  return false;
}

}  // namespace

UiSystem::~UiSystem() = default;

// Absent components are cached as null, and a changed components version rebuilds the entry.
// Enabled flags are not part of the cache, so callers test enabled() themselves.
const UiSystem::Parts& UiSystem::partsOf(const SceneObject& o) const {
  Parts& p = parts_[&o];
  if (p.version == o.componentsVersion()) return p;
  p = {.version = o.componentsVersion(),
       .rect = o.getComponent<UiRect>(),
       .image = o.getComponent<Image>(),
       .text = o.getComponent<Text>(),
       .button = o.getComponent<Button>(),
       .canvas = o.getComponent<Canvas>()};
  return p;
}

// Keeps climbing after a match so the outermost canvas wins, in line with elements(), which lays
// nested canvases out as part of the outer one.
const Canvas* UiSystem::rootCanvasOf(const SceneObject& o) const {
  const Canvas* found = nullptr;
  for (const SceneObject* p = &o; p; p = p->parent())
    if (const Canvas* c = partsOf(*p).canvas) found = c;
  return found;
}

Button* UiSystem::pressedButton() const {
  return dynamic_cast<Button*>(pressed_.get());
}

// A negative scale swaps the mapped corners, so they are sorted again; otherwise the size would be
// negative and hitAt() would skip the element.
Rect UiSystem::Node::screen() const {
  Vec2 a = mul(mapScale, layout.min) + mapOffset;
  Vec2 b = mul(mapScale, layout.max) + mapOffset;
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

UiSystem::Node UiSystem::screenNode(float unit) const {
  const Camera& cam = engine_.system<Camera>();
  Node n;
  n.layout = {{0, 0}, {cam.screenWidth(), cam.screenHeight()}};
  n.unit = unit;
  return n;
}

UiSystem::Node UiSystem::childNode(const Node& parent, const SceneObject& child) const {
  // An object below a canvas without a UiRect fills its parent's rect.
  const UiRect* r = partsOf(child).rect;
  Vec2 anchorMin = r ? r->anchorMin : Vec2{0, 0};
  Vec2 anchorMax = r ? r->anchorMax : Vec2{1, 1};
  Vec2 pivot = r ? r->pivot : Vec2{0.5f, 0.5f};
  Vec2 size = r ? r->size : Vec2{0, 0};
  Vec2 position = child.transform().localPosition().xy();

  Node n;
  n.object = &child;
  n.unit = parent.unit;
  Vec2 parentSize = parent.layout.size();
  Vec2 lo = parent.layout.min + mul(parentSize, anchorMin);
  Vec2 hi = parent.layout.min + mul(parentSize, anchorMax);
  Vec2 span = hi - lo;
  // In a parent 1920 wide at unit 1, anchors and pivot at 0.5, size 100 and position 10 put the
  // pivot at 970 and the edges at 920 and 1020. With anchors 0 and 1, size -40 and position 0, the
  // width is 1880 and the edges are 20 and 1900.
  Vec2 own = span + size * n.unit;
  Vec2 pivotPoint = lo + mul(span, pivot) + position * n.unit;
  n.layout.min = pivotPoint - mul(own, pivot);
  n.layout.max = n.layout.min + own;

  // The local scale acts about the pivot, under whatever the parents' scales do.
  Vec3 s = child.transform().localScale();
  Vec2 scale{s.x, s.y};
  n.mapScale = mul(parent.mapScale, scale);
  // Scaling about the pivot maps x to s * x + pivot * (1 - s), and the parent's map is then
  // applied to that. With pivot 100, scale 0.5 and an identity parent the offset is 50: 100 stays
  // at 100 and 120 lands on 110. Layout itself stays unscaled, so children are anchored to the
  // unscaled rect.
  n.mapOffset = mul(parent.mapScale, mul(pivotPoint, Vec2{1 - s.x, 1 - s.y})) + parent.mapOffset;
  n.rotation = parent.rotation + child.transform().localEulerAngles().z;
  return n;
}

// Lays out just the path from the root to this object instead of the whole tree. Active state is
// not looked at, so a hidden object still gets a rectangle. A root canvas has an empty chain and
// yields the full screen.
std::optional<Rect> UiSystem::screenRect(const SceneObject& object) const {
  const Canvas* canvas = rootCanvasOf(object);
  std::vector<const SceneObject*> chain;
  if (canvas) {
    for (const SceneObject* p = &object; p != &canvas->object(); p = p->parent()) chain.push_back(p);
  } else {
    // Outside any canvas only a run of UiRects makes sense, laid out on the whole screen.
    for (const SceneObject* p = &object; p && partsOf(*p).rect; p = p->parent()) chain.push_back(p);
    if (chain.empty()) return std::nullopt;
  }
  Vec2 screen{engine_.system<Camera>().screenWidth(), engine_.system<Camera>().screenHeight()};
  Node n = screenNode(canvas ? canvas->scaleFactor(screen) : Canvas::designFit(screen));
  // The chain was gathered from child to root, so it is walked in reverse: each node needs its
  // parent's finished layout.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) n = childNode(n, **it);
  return n.screen();
}

std::optional<Vec2> UiSystem::rectCenter(const SceneObject& object) const {
  if (auto r = screenRect(object)) return r->center();
  return std::nullopt;
}

// An object is added before its children, which places them on top of it. An inactive child is
// left out with its whole subtree.
void UiSystem::visit(SceneObject& o, const Node& parent, std::vector<Element>& out) const {
  Node n = childNode(parent, o);
  out.push_back({&o, &partsOf(o), n.screen(), n.unit, n.rotation});
  for (SceneObject* ch : o.children())
    if (ch->alive() && ch->activeSelf()) visit(*ch, n, out);
}

void UiSystem::addCanvas(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}
void UiSystem::removeCanvas(Canvas& c) {
  std::erase(canvases_, &c);
}

std::vector<UiSystem::Element> UiSystem::elements() const {
  // Objects that went leave their entries behind; once they outnumber the live ones, start afresh.
  if (parts_.size() > 2 * lastElements_ + 256) parts_.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : canvases_) {
    if (!c->alive() || !c->isActiveAndEnabled()) continue;
    // A canvas inside another one is laid out as part of it.
    bool nested = false;
    for (SceneObject* p = c->object().parent(); p && !nested; p = p->parent())
      nested = partsOf(*p).canvas != nullptr;
    if (!nested) canvases.push_back(c);
  }
  // The serial breaks ties, since std::sort alone gives no fixed order for canvases with equal
  // sorting orders.
  std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationSerial() < b->creationSerial();
  });
  std::vector<Element> out;
  Vec2 screen{engine_.system<Camera>().screenWidth(), engine_.system<Camera>().screenHeight()};
  for (Canvas* c : canvases) {
    Node n = screenNode(c->scaleFactor(screen));
    n.object = &c->object();
    // A root canvas covers the screen whatever its own transform says; only the objects below it
    // go through childNode().
    out.push_back({&c->object(), &partsOf(c->object()), n.screen(), n.unit, 0});
    for (SceneObject* ch : c->object().children())
      if (ch->alive() && ch->activeSelf()) visit(*ch, n, out);
  }
  lastElements_ = out.size();
  return out;
}

// An enabled button is a target even without an image, and even when not interactable, so it still
// blocks what lies behind it.
bool UiSystem::isHitTarget(const Parts& p) {
  if (const Image* i = p.image; i && i->enabled() && i->raycastTarget) return true;
  if (const Text* t = p.text; t && t->enabled() && t->raycastTarget) return true;
  if (const Button* b = p.button; b && b->enabled()) return true;
  return false;
}

SceneObject* UiSystem::hitAt(const std::vector<Element>& all, Vec2 screen) const {
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const Rect& r = it->rect;
    if (r.size().x <= 0 || r.size().y <= 0 || !r.contains(screen)) continue;
    if (isHitTarget(*it->parts)) return it->object;
  }
  return nullptr;
}

SceneObject* UiSystem::raycast(Vec2 screen) const {
  return hitAt(elements(), screen);
}

// Lets a tap on a button's icon or label reach the button above it. Disabled buttons are passed
// over, non-interactable ones are returned, and the climb ends at the first canvas once its own
// object has been checked.
Button* UiSystem::buttonOf(SceneObject* hit) const {
  for (SceneObject* o = hit; o; o = o->parent()) {
    const Parts& p = partsOf(*o);
    if (Button* b = p.button; b && b->enabled()) return b;
    if (p.canvas) break;
  }
  return nullptr;
}

void UiSystem::dispatch() {
  Input& in = engine_.system<Input>();
  // With no pointer activity the press state is dropped, but the selection stays.
  if (!in.pointerDown() && !in.pointerHeld() && !in.pointerUp()) {
    in.setPointerOverUi(false);
    pressed_.reset();
    pressedOver_ = false;
    return;
  }
  SceneObject* hit = hitAt(elements(), in.pointerPosition());
  in.setPointerOverUi(hit != nullptr);
  Button* under = hit ? buttonOf(hit) : nullptr;

  if (in.pointerDown()) {
    // A press on anything but an interactable button also clears the selection, as a tap on the world does.
    if (under && under->interactable) {
      pressed_ = under;
      selected_ = &under->object();
    } else {
      pressed_.reset();
      selected_.reset();
    }
  }
  // Recomputed on each active frame, so sliding off the button removes the pressed look and
  // sliding back restores it.
  pressedOver_ = pressed_ && pressedButton() == under;

  if (in.pointerUp()) {
    // The press is cleared before the handlers run, so they see no button as pressed. Down and up
    // in one frame still click, as the press above was stored first.
    Button* p = pressedButton();
    pressed_.reset();
    pressedOver_ = false;
    if (p && p == under && !primaryCanceled(in) && p->interactable && p->isActiveAndEnabled())
      p->invokeClick();
  }
}

// Clicks without a pointer: being covered or off screen does not matter, but the button must be
// enabled, active and interactable. The error text is written only on failure.
bool UiSystem::click(SceneObject& object, std::string& error) {
  Button* b = object.getComponent<Button>();
  if (!b || !b->enabled()) {
    error = object.describe() + (b ? " has a disabled button" : " has no button");
    return false;
  }
  if (!object.activeInHierarchy()) {
    error = object.describe() + " is not active";
    return false;
  }
  if (!b->interactable) {
    error = object.describe() + ": the button is not interactable";
    return false;
  }
  selected_ = &object;
  b->invokeClick();
  return true;
}

void UiSystem::collect(DrawList& out) {
  // Null while the pointer is off the pressed button, which then draws normally.
  Button* shownPressed = pressedOver_ ? pressedButton() : nullptr;
  for (const Element& el : elements()) {
    const Parts& parts = *el.parts;
    if (Image* img = parts.image; img && img->enabled()) {
      DrawUiImage d;
      d.rect = el.rect;
      d.color = img->color;
      d.rotation = el.rotation;
      SpriteRef sprite = img->sprite;
      if (Button* b = parts.button; b && b->enabled()) {
        if (!b->interactable) {
          d.color = mul(d.color, b->disabledColor);
        } else if (b == shownPressed) {
          if (b->pressedSprite)
            sprite = b->pressedSprite;
          else
            d.color = mul(d.color, b->pressedColor);
        }
      }
      d.sprite = sprite.get();
      d.fill = img->fillMethod;
      d.fillAmount = img->fillAmount();
      // One flag serves both fill styles: for Radial360 it carries the direction, otherwise it is
      // set when fillOrigin is 1, meaning right or top.
      d.fillFromEnd = img->fillMethod == FillMethod::Radial360 ? img->clockwise : img->fillOrigin == 1;
      out.add(std::move(d));
    }
    // Text is added after the image of the same object so that it lies over it.
    if (Text* t = parts.text; t && t->enabled() && !t->text.empty()) {
      DrawText d;
      d.text = t->text;
      d.rect = el.rect;
      // Converts reference pixels to screen pixels: size 36 at unit 0.5 is drawn at 18. The
      // object's local scale does not enter here.
      d.fontSize = t->fontSize * el.unit;
      d.color = t->color;
      d.align = t->alignment;
      out.add(std::move(d));
    }
  }
}

}  // namespace engine
