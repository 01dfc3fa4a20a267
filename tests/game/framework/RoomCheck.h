#pragma once
// The room check: what a child meets when letting things go all over a room. It works on whatever world
// the engine holds (a scene of the build, or a small room built by a test), moving the room's own items
// as a drag would and putting them back after each try:
// - every placing area: each kind of item that may go there, held by its middle and let go over a grid
//   of points on the area's picture, must go into it at (almost) every point;
// - every ground: an item let go just above it, along its whole width, must come to rest on it;
// - the floor (the lowest grounds) reaches from one end of the room to the other;
// - whatever came to rest is at least half visible (no picture drawn in front of most of it) and a press
//   on a visible part of it lifts it;
// - whatever came to rest reads right in depth against each item, character and piece of furniture its
//   picture meets: the one standing lower on the screen is drawn in front (what stands on a table or sits
//   in a chair stands where the table or chair stands), unless the one behind would be more than half
//   hidden by furniture and was brought in front of it;
// - every character let go over every ground comes to rest somewhere it is seen, can be lifted, and reads
//   right in depth.
// Each failure is a line of text; areas that miss also get a map of their grid ('.' went in, 'x' missed,
// top row first), so whoever draws the room sees where to mend it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SortingTools.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/TweenManager.h"
#include "game/framework/CameraController.h"
#include "game/framework/CharacterManager.h"
#include "game/framework/ClothAttacherObjects.h"
#include "game/framework/DepthSorter.h"
#include "game/framework/DoorScripts.h"
#include "game/framework/Interactable.h"
#include "game/framework/ItemMover.h"
#include "game/framework/PlacingObjectData.h"

namespace roomcheck {

using engine::Rect;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

struct Options {
  int columns = 8, rows = 5;  // the grid over an area's picture
  float inset = 0.1f;         // of each side of the picture, as a share of its size
  float areaShare = 0.95f;    // of the grid's points that must go into the area
  int groundPoints = 8;       // along each ground
  float floorStep = 0.25f;    // between the floor's probes
  float visibleShare = 0.5f;  // of a rested item that must not be covered
};

/// World bounds of a box collider (no rotation), or nothing when it takes part in no physics.
inline std::optional<Rect> boxBounds(const engine::Collider* c) {
  auto* box = dynamic_cast<const engine::BoxCollider*>(c);
  if (!box || !box->registered()) return std::nullopt;
  Vec3 s = box->transform().lossyScale();
  Vec2 half{std::fabs(box->size.x * s.x) * 0.5f, std::fabs(box->size.y * s.y) * 0.5f};
  Vec2 centre = box->worldCenter();
  return Rect{centre - half, centre + half};
}

/// The union of the visible pictures of an object and its descendants that are not items of their own.
inline std::optional<Rect> pictureOf(const SceneObject& o) {
  std::optional<Rect> r;
  engine::forEachSprite(o, [&](engine::SpriteRenderer& s, const SceneObject& owner) {
    if (!s.enabled() || !owner.activeInHierarchy() || !s.sprite || s.color.a <= 0) return;
    if (&owner != &o && owner.getComponent<game::Interactable>()) return;
    Rect b = s.bounds();
    if (!r)
      r = b;
    else
      r = Rect{{std::min(r->min.x, b.min.x), std::min(r->min.y, b.min.y)},
               {std::max(r->max.x, b.max.x), std::max(r->max.y, b.max.y)}};
  });
  return r;
}

inline bool isInside(const SceneObject& o, const SceneObject& ancestor) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

class RoomCheck {
 public:
  explicit RoomCheck(engine::Engine& e, Options o = {}) : e_(e), opt_(o) {}

  std::vector<std::string> failures;
  std::string maps;  // the grids of the areas that missed
  int tries = 0;
  int doorPresses = 0;  // presses and pans on doors

  void run() {
    checkAreas();
    checkGrounds();
    checkCharacters();
    checkFloor();
    checkDoors();
  }

  // ---- doors ----
  // Through the real pointer path: a pan that begins on a door's picture, and a press on each thing drawn
  // in front of it, leave the door shut.
  void checkDoors() {
    for (game::DoorScripts* door : e_.world().findComponents<game::DoorScripts>()) {
      SceneObject* closed = door->closeDoor.get();
      if (!closed || !closed->activeInHierarchy()) continue;
      auto* sr = closed->getComponent<engine::SpriteRenderer>();
      if (!sr) continue;
      const Rect pic = sr->bounds();
      const std::string name = path(door->object());
      look(pic.center().x);
      // A pan from the first bare point of its picture.
      for (int k = 0; k < 25; ++k) {
        Vec2 p = gridPoint(pic, k % 5, k / 5, 5, 5);
        if (anItemAt(p)) continue;
        const Vec2 at = e_.camera().worldToScreen(p);
        ++doorPresses;
        e_.input().pushDown(0, at);
        frames(1);
        for (int i = 1; i <= 5; ++i) {
          e_.input().pushMove(0, at + Vec2{60.0f * static_cast<float>(i), 0});
          frames(1);
        }
        e_.input().pushUp(0, at + Vec2{300, 0});
        frames(30);
        if (!closed->activeSelf()) {
          std::ostringstream s;
          s << "door \"" << name << "\": a pan that began on it at " << p.x << "," << p.y << " opened it";
          failures.push_back(s.str());
          shut(*door);
        }
        break;
      }
      // A thing let go in front of it, where a child would leave one.
      game::Interactable* probe = makeProbe();
      if (probe) {
        SceneObject& o = probe->object();
        o.transform().setPosition({pic.center().x, pic.min.y + pic.size().y * 0.3f, 0});
        e_.physics().syncTransforms();
        probe->InteractedWith();
        settle(o);
      }
      // A press on each thing standing in front of it lifts that thing, not the door.
      for (game::Interactable* item : e_.world().findComponents<game::Interactable>()) {
        if (!item->isAllowToDrag || game::ItemMover::instance(engine::Context::current()).get() == nullptr)
          continue;
        std::optional<Rect> ip = pictureOf(item->object());
        engine::BoxCollider* box = item->ownBox();
        std::optional<Rect> grip = boxBounds(box);
        if (!ip || !grip || !overlaps(*ip, pic)) continue;
        Vec2 p = grip->center();
        if (!pic.contains(p)) continue;
        look(pic.center().x);
        e_.physics().syncTransforms();
        engine::Collider* top = e_.pointer().pick(
            p, game::ItemMover::kPickRadius, ~0u,
            [](engine::Collider& c) { return c.object().getComponent<game::Interactable>() != nullptr; },
            [](const SceneObject& x) { return x.getComponent<game::Interactable>() != nullptr; });
        if (!top || &top->object() != &item->object()) continue;  // another thing is on top there
        const Vec2 at = e_.camera().worldToScreen(p);
        ++doorPresses;
        e_.input().pushDown(0, at);
        frames(1);
        SceneObject* held = game::ItemMover::selectedItem(engine::Context::current()).get();
        e_.input().pushUp(0, at);
        frames(60);
        if (held == &item->object() && closed->activeSelf()) continue;
        std::ostringstream s;
        s << "door \"" << name << "\": a press on \"" << item->object().name() << "\" in front of it at "
          << p.x << "," << p.y
          << (held == &item->object()
                  ? ""
                  : " lifted " + (held ? "\"" + held->name() + "\"" : std::string("nothing")))
          << (closed->activeSelf() ? "" : " and opened the door");
        failures.push_back(s.str());
        shut(*door);
      }
      if (probe) e_.world().destroy(&probe->object());
      frames(1);
    }
  }

  // ---- placing areas ----
  void checkAreas() {
    for (game::PlacingObjectData* area : allAreas()) {
      SceneObject& ao = area->object();
      engine::Collider* collider = area->myCollider2D.get();
      if (!collider || !collider->enabled() || !ao.activeInHierarchy()) continue;
      if (auto* owner = ownerCharacter(ao); owner && owner->isInCharacterBar) continue;
      std::optional<Rect> picture = areaPicture(*area);
      if (!picture) continue;
      // An area without a picture of its own (a slot of a machine) was drawn for the item's pivot.
      byPivot_ = !hasPicture(*area);
      holds_ = Rect{{1e9f, 1e9f}, {-1e9f, -1e9f}};
      bool missed = false;
      for (game::Interactable* kind : kindsFor(*collider, ao)) {
        std::vector<Moved> freed = freePoints(*area, *kind);
        std::string grid;
        int hits = 0, total = 0;
        for (int r = opt_.rows - 1; r >= 0; --r) {
          for (int c = 0; c < opt_.columns; ++c) {
            Vec2 finger = gridPoint(*picture, c, r, opt_.columns, opt_.rows);
            const bool middle = r == opt_.rows / 2 && c == opt_.columns / 2;
            bool in = tryDrop(*kind, finger, [&] {
              if (!isInside(kind->object(), ao)) return false;
              if (middle && !area->isTouchedObjectReset) {
                arrive(*kind, *area);
                seen(*kind, "let go over the middle of \"" + path(ao) + "\"");
              }
              return true;
            });
            hits += in;
            ++total;
            grid += in ? '.' : 'x';
          }
          grid += '\n';
        }
        restorePoints(freed);
        if (hits < opt_.areaShare * total) {
          missed = true;
          std::ostringstream s;
          s << "area \"" << path(ao) << "\": \"" << kind->object().name()
            << "\" held by its middle goes in at " << hits << " of " << total << " points of its picture";
          if (std::optional<Rect> box = boxBounds(collider))
            s << " (picture " << picture->min.x << ".." << picture->max.x << " x " << picture->min.y << ".."
              << picture->max.y << ", collider " << box->min.x << ".." << box->max.x << " x " << box->min.y
              << ".." << box->max.y << ", the item's middle is " << lastHold_ << " above its pivot)";
          failures.push_back(s.str());
          maps += s.str() + "\n" + grid;
        }
      }
      if (missed) maps += suggestion(*collider, *picture);
    }
  }

  // A box that takes every try of the grid: the picture's grid, lowered by the tallest kind's hold.
  [[nodiscard]] std::string suggestion(engine::Collider& collider, const Rect& picture) const {
    std::optional<Rect> box = boxBounds(&collider);
    if (!box) return {};
    Vec2 size = picture.size();
    Rect want{{picture.min.x + size.x * opt_.inset - holds_.max.x - 0.05f,
               picture.min.y + size.y * opt_.inset - holds_.max.y - 0.05f},
              {picture.max.x - size.x * opt_.inset - holds_.min.x + 0.05f,
               picture.max.y - size.y * opt_.inset - holds_.min.y + 0.05f}};
    Rect r{{std::min(box->min.x, want.min.x), std::min(box->min.y, want.min.y)},
           {std::max(box->max.x, want.max.x), std::max(box->max.y, want.max.y)}};
    Vec3 scale = collider.transform().lossyScale();
    Vec3 at = collider.transform().position();
    std::ostringstream s;
    s << "  a box collider of size [" << r.size().x / std::fabs(scale.x) << ", "
      << r.size().y / std::fabs(scale.y) << "] offset [" << (r.center().x - at.x) / scale.x << ", "
      << (r.center().y - at.y) / scale.y << "] on \"" << path(collider.object()) << "\" takes them all\n";
    return s.str();
  }

  // ---- grounds ----
  void checkGrounds() {
    game::Interactable* probe = makeProbe();
    if (!probe) return;
    byPivot_ = false;
    for (SceneObject* g : e_.world().findAllWithTag(game::Interactable::kGroundTag)) {
      if (!g->activeInHierarchy()) continue;
      std::optional<Rect> box = boxBounds(g->getComponent<engine::Collider>());
      if (!box) continue;
      const float surface = g->transform().position().y;
      std::string line;
      int misses = 0;
      for (int i = 0; i < opt_.groundPoints; ++i) {
        float t = (i + 0.5f) / static_cast<float>(opt_.groundPoints);
        float x = box->min.x + (box->max.x - box->min.x) * t;
        // It may stand where it was let go (inside a ground's band) or come down onto this line, but not
        // fall through it to one below.
        const float letGo = surface + 0.25f;
        bool ok = tryDrop(*probe, {x, letGo + probeHalfHeight_}, [&] {
          settle(probe->object());
          const float y = probe->transform().position().y;
          if (!(y > surface - 0.05f && y < letGo + 0.05f)) return false;
          std::ostringstream where;
          where << "let go on \"" << path(*g) << "\" at x " << x;
          seen(*probe, where.str());
          return true;
        });
        misses += !ok;
        line += ok ? '.' : 'x';
      }
      if (misses) {
        std::ostringstream s;
        s << "ground \"" << path(*g) << "\": a thing let go just above it misses it at " << misses << " of "
          << opt_.groundPoints << " points along it (" << line << ", left to right)";
        failures.push_back(s.str());
      }
    }
    e_.world().destroy(&probe->object());
  }

  // ---- seen and lifted again ----

  void frames(int n) {
    for (int i = 0; i < n; ++i) e_.frame(1.0f / 60);
  }
  static bool overlaps(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }
  // Pans the room's camera to `x` (within its limits) as a finger would have.
  void look(float x) {
    if (SceneObject* cam = e_.world().find("Main Camera")) {
      Vec3 at = cam->transform().position();
      float to = x;
      if (auto* cc = cam->getComponent<game::CameraController>();
          cc && cc->minimum_CameraX < cc->maximum_CameraX)
        to = std::clamp(x, cc->minimum_CameraX, cc->maximum_CameraX);
      cam->transform().setPosition({to, at.y, at.z});
    }
    frames(2);
  }
  bool anItemAt(Vec2 p) {
    e_.physics().syncTransforms();
    for (engine::Collider* c : e_.physics().overlapCircle(p, 0.3f))
      if (c->object().getComponent<game::Interactable>()) return true;
    return false;
  }
  static void shut(game::DoorScripts& door) {
    door.closeDoor->setActive(true);
    door.openDoor->setActive(false);
    if (door.nextButton) door.nextButton->object().setActive(false);
  }

  // What the renderer sorts by: sorting layer, then order, then creation.
  struct DrawKey {
    int layer;
    int order;
    uint64_t serial;
    auto operator<=>(const DrawKey&) const = default;
  };
  [[nodiscard]] DrawKey keyOf(const engine::SpriteRenderer& s) const {
    return {e_.render().sortingLayers().index(s.sortingLayerName), s.sortingOrder, s.creationSerial()};
  }
  static bool drawn(const engine::SpriteRenderer& s) {
    return s.isActiveAndEnabled() && s.sprite && s.color.a > 0;
  }

  // The item at rest must be at least half visible, and a press on a visible part of it must lift it.
  void seen(game::Interactable& item, const std::string& where) {
    SceneObject& o = item.object();
    std::optional<Rect> pic = pictureOf(o);
    if (!pic) return;
    std::vector<const engine::SpriteRenderer*> others, items;
    for (const auto& obj : e_.world().objects()) {
      if (!obj->activeInHierarchy() || isInside(*obj, o) || obj->name() == "Background" ||
          obj->name() == game::Interactable::kDustName)
        continue;
      // Things in front of it that are themselves lifted away (fruit in a bowl) do not hide it for good,
      // but a press there lifts them first.
      bool partOfItem = false;
      for (const SceneObject* q = obj.get(); q && !partOfItem; q = q->parent())
        partOfItem = q->getComponent<game::Interactable>() != nullptr;
      for (auto& c : obj->components())
        if (auto* sr = dynamic_cast<const engine::SpriteRenderer*>(c.get()); sr && c->alive() && drawn(*sr))
          (partOfItem ? items : others).push_back(sr);
    }
    int counted = 0, seenPoints = 0;
    std::vector<Vec2> clear;  // seen, and no other item drawn over it there
    std::string cover;
    // The even grid of cells the depth sort judges hiding on (see coveredShare in Interactable.cpp): with
    // a column down the thing's middle, a furniture edge under its centre would tip the two apart.
    const int n = 6;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        Vec2 p{pic->min.x + pic->size().x * (static_cast<float>(i) + 0.5f) / n,
               pic->min.y + pic->size().y * (static_cast<float>(j) + 0.5f) / n};
        std::optional<DrawKey> mine;
        engine::forEachSprite(o, [&](engine::SpriteRenderer& sr, const SceneObject& owner) {
          if (!drawn(sr) || (&owner != &o && owner.getComponent<game::Interactable>())) return;
          if (sr.bounds().contains(p) && (!mine || keyOf(sr) > *mine)) mine = keyOf(sr);
        });
        if (!mine) continue;
        ++counted;
        const engine::SpriteRenderer* over = nullptr;
        for (const engine::SpriteRenderer* sr : others)
          if (keyOf(*sr) > *mine && sr->bounds().contains(p)) over = sr;
        if (over) {
          cover = over->object().name();
          continue;
        }
        ++seenPoints;
        bool underItem = false;
        for (const engine::SpriteRenderer* sr : items)
          underItem = underItem || (keyOf(*sr) > *mine && sr->bounds().contains(p));
        // Nor where another thing's grip reaches (a collider a little wider than its picture).
        for (engine::Collider* c : e_.physics().overlapCircle(p, game::ItemMover::kPickRadius))
          if (auto* it = c->object().getComponent<game::Interactable>();
              it && it != &item && it->isAllowToDrag)
            underItem = true;
        if (!underItem) clear.push_back(p);
      }
    if (counted == 0) return;
    if (static_cast<float>(seenPoints) < opt_.visibleShare * static_cast<float>(counted)) {
      std::ostringstream s;
      s << "\"" << o.name() << "\" " << where << " is hidden: " << seenPoints << " of " << counted
        << " points of it are seen (covered by \"" << cover << "\")";
      failures.push_back(s.str());
      return;
    }
    checkDepth(item, where);
    // A press somewhere on what is seen of it, the middle first (when other things lie all over it, they
    // are lifted first).
    if (clear.empty()) return;
    const Vec2 centre = pic->center();
    std::sort(clear.begin(), clear.end(),
              [&](Vec2 a, Vec2 b) { return engine::distance(a, centre) < engine::distance(b, centre); });
    uint32_t mask = 0;
    if (game::ItemMover* mover = game::ItemMover::instance(engine::Context::current()).get())
      for (const std::string& layer : mover->interactableLayer)
        if (int l = e_.layers().define(layer); l >= 0) mask |= 1u << l;
    e_.physics().syncTransforms();
    engine::Collider* first = nullptr;
    for (Vec2 p : clear) {
      engine::Collider* picked = e_.pointer().pick(
          p, game::ItemMover::kPickRadius, mask,
          [](engine::Collider& c) {
            auto* it = c.object().getComponent<game::Interactable>();
            return it && it->isAllowToDrag;
          },
          [](const SceneObject& x) { return x.getComponent<game::Interactable>() != nullptr; });
      if (picked && &picked->object() == &o) return;
      if (p == clear.front()) first = picked;
    }
    std::ostringstream s;
    s << "\"" << o.name() << "\" " << where << ": no press on what is seen of it lifts it (at "
      << clear.front().x << "," << clear.front().y << " it lifts "
      << (first ? "\"" + first->object().name() + "\"" : std::string("nothing")) << ")";
    failures.push_back(s.str());
  }

  // ---- depth ----

  // Where a thing stands in depth, and what it stands with: a placed thing or one on a table's surface
  // stands where that furniture (or the area's picture) stands.
  struct Stand {
    float foot;
    const SceneObject* base;
  };
  [[nodiscard]] static std::optional<Rect> boundsOfBox(const SceneObject& o) {
    return boxBounds(o.getComponent<engine::Collider>());
  }
  // Nothing for a thing placed into a machine or an area outside the depth order: the scene gives those
  // their orders.
  [[nodiscard]] std::optional<Stand> standOf(const SceneObject& x) const {
    auto footOf = [](const SceneObject& o) {
      std::optional<Rect> pic = pictureOf(o);
      return pic ? pic->min.y : o.transform().position().y;
    };
    if (x.getComponent<game::FurnitureDepth>()) return Stand{footOf(x), &x};
    auto* item = x.getComponent<game::Interactable>();
    if (item && item->ChildOfPAO) {
      // Seated or put on furniture: where the furniture stands. What a hand holds goes with the hand's
      // pose, not the room's depth.
      for (const SceneObject* p = x.parent(); p; p = p->parent()) {
        if (p->getComponent<game::CharacterManager>()) return std::nullopt;
        if (p->getComponent<game::FurnitureDepth>()) return Stand{footOf(*p), p};
      }
      return std::nullopt;
    }
    const Vec3 at = x.transform().position();
    for (game::FurnitureDepth* f : e_.world().findComponents<game::FurnitureDepth>())
      for (const auto& ref : f->surfaces)
        if (const SceneObject* g = ref.get())
          if (std::optional<Rect> band = boundsOfBox(*g);
              band && at.x >= band->min.x && at.x <= band->max.x && at.y >= band->min.y - 0.02f &&
              at.y <= std::max(band->max.y, g->transform().position().y) + 0.02f)
            return Stand{footOf(f->object()), &f->object()};
    return Stand{at.y, &x};
  }
  // The draw keys of an object's own pictures (not those of items inside it).
  [[nodiscard]] std::optional<std::pair<DrawKey, DrawKey>> keysOf(const SceneObject& o) const {
    std::optional<std::pair<DrawKey, DrawKey>> r;
    engine::forEachSprite(o, [&](engine::SpriteRenderer& s, const SceneObject& owner) {
      if (!drawn(s) || (&owner != &o && owner.getComponent<game::Interactable>() &&
                        !o.getComponent<game::FurnitureDepth>()))
        return;
      DrawKey k = keyOf(s);
      if (!r)
        r = std::pair{k, k};
      else
        r = std::pair{std::min(r->first, k), std::max(r->second, k)};
    });
    return r;
  }
  // The share of a grid over `picture` that lies on pictures of `o` (not of items inside it).
  [[nodiscard]] float coveredBy(const Rect& picture, const SceneObject& o) const {
    int covered = 0;
    const int n = 5;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        Vec2 p = gridPoint(picture, i, j, n, n);
        bool on = false;
        engine::forEachSprite(o, [&](engine::SpriteRenderer& s, const SceneObject& owner) {
          if (drawn(s) && (&owner == &o || !owner.getComponent<game::Interactable>()) &&
              s.bounds().contains(p))
            on = true;
        });
        covered += on;
      }
    return static_cast<float>(covered) / (n * n);
  }

  // Whether furniture, or a thing (not a character) at least twice its size, drawn behind the thing would
  // hide most of it.
  [[nodiscard]] bool hiddenByFurnitureBehind(const SceneObject& thing, const Rect& picture,
                                             const std::pair<DrawKey, DrawKey>& keys) {
    std::vector<const SceneObject*> covers;
    for (game::FurnitureDepth* f : e_.world().findComponents<game::FurnitureDepth>())
      covers.push_back(&f->object());
    for (game::Interactable* it : e_.world().findComponents<game::Interactable>())
      if (&it->object() != &thing && !it->ChildOfPAO && it->object().activeInHierarchy() &&
          !it->object().compareTag(game::Interactable::kCharacterTag) &&
          !dynamic_cast<game::ClothAttacherObjects*>(it))
        if (std::optional<Rect> r = pictureOf(it->object());
            r && r->size().x * r->size().y >= 2 * picture.size().x * picture.size().y)
          covers.push_back(&it->object());
    for (const SceneObject* c : covers) {
      std::optional<std::pair<DrawKey, DrawKey>> ck = keysOf(*c);
      if (ck && keys.first > ck->second && coveredBy(picture, *c) > 0.4f) return true;
    }
    return false;
  }

  void checkDepth(game::Interactable& item, const std::string& where) {
    SceneObject& d = item.object();
    std::optional<Rect> dPic = pictureOf(d);
    std::optional<std::pair<DrawKey, DrawKey>> dKeys = keysOf(d);
    if (!dPic || !dKeys) return;
    const std::optional<Stand> dStand = standOf(d);
    if (!dStand) return;
    const Stand ds = *dStand;
    std::vector<SceneObject*> others;
    for (game::Interactable* it : e_.world().findComponents<game::Interactable>()) {
      SceneObject& o = it->object();
      if (!it->enabled() || !o.activeInHierarchy() || &o == &d) continue;
      if (auto* cm = dynamic_cast<game::CharacterManager*>(it); cm && cm->isInCharacterBar) continue;
      if (!it->isAllowToDrag && !o.compareTag(game::Interactable::kCharacterTag)) continue;
      others.push_back(&o);
    }
    for (game::FurnitureDepth* f : e_.world().findComponents<game::FurnitureDepth>())
      if (f->enabled() && f->object().activeInHierarchy()) others.push_back(&f->object());
    for (SceneObject* o : others) {
      if (isInside(*o, d) || isInside(d, *o)) continue;
      std::optional<Rect> oPic = pictureOf(*o);
      std::optional<std::pair<DrawKey, DrawKey>> oKeys = keysOf(*o);
      if (!oPic || !oKeys || !overlaps(*dPic, *oPic)) continue;
      const std::optional<Stand> oStand = standOf(*o);
      if (!oStand) continue;
      const Stand os = *oStand;
      // Pictures that only graze each other show no order.
      const float w = std::min(dPic->max.x, oPic->max.x) - std::max(dPic->min.x, oPic->min.x);
      const float h = std::min(dPic->max.y, oPic->max.y) - std::max(dPic->min.y, oPic->min.y);
      const float smaller = std::min(dPic->size().x * dPic->size().y, oPic->size().x * oPic->size().y);
      if (w * h < 0.1f * smaller) continue;
      if (ds.base == os.base || isInside(*os.base, *ds.base) || isInside(*ds.base, *os.base)) continue;
      // On one line (a counter, the floor's edge) either may be in front.
      if (std::fabs(ds.foot - os.foot) < 0.15f) continue;
      const bool dInFront = dKeys->first > oKeys->second, oInFront = oKeys->first > dKeys->second;
      const bool dLower = ds.foot < os.foot;
      if (dLower ? dInFront : oInFront) continue;
      // Brought in front of what would hide most of it, it is in front of what stands between.
      if (dInFront && hiddenByFurnitureBehind(d, *dPic, *dKeys)) continue;
      if (oInFront && hiddenByFurnitureBehind(*o, *oPic, *oKeys)) continue;
      std::ostringstream s;
      s << "\"" << d.name() << "\" " << where << " stands " << (dLower ? "in front of" : "behind") << " \""
        << o->name() << "\" (at " << ds.foot << " against " << os.foot << ") but is drawn "
        << (dInFront   ? "in front of it"
            : oInFront ? "behind it"
                       : "through it");
      failures.push_back(s.str());
    }
  }

  // ---- characters ----
  // Every character, let go just above each ground along it, comes to rest where it is seen and reads
  // right in depth.
  void checkCharacters() {
    std::vector<game::CharacterManager*> kinds;
    for (game::CharacterManager* cm : e_.world().findComponents<game::CharacterManager>())
      if (cm->enabled() && cm->object().activeInHierarchy() && !cm->isInCharacterBar && !cm->ChildOfPAO &&
          cm->isAllowToDrag)
        kinds.push_back(cm);
    if (kinds.empty()) return;
    game::CharacterManager* who = kinds.front();
    byPivot_ = false;
    for (SceneObject* g : e_.world().findAllWithTag(game::Interactable::kGroundTag)) {
      if (!g->activeInHierarchy()) continue;
      std::optional<Rect> box = boxBounds(g->getComponent<engine::Collider>());
      if (!box) continue;
      const float surface = g->transform().position().y;
      for (int i = 0; i < 3; ++i) {
        const float x = box->min.x + (box->max.x - box->min.x) * (i + 0.5f) / 3;
        std::optional<Rect> pic = pictureOf(who->object());
        const float hold = pic ? pic->center().y - who->transform().position().y : 0;
        tryDrop(*who, {x, surface + 0.25f + hold}, [&] {
          settle(who->object());
          if (who->isInCharacterBar) return false;
          std::ostringstream where;
          where << "let go over \"" << path(*g) << "\" at x " << x;
          seen(*who, where.str());
          return true;
        });
      }
    }
  }

  // Brings a placed item to where its placing takes it, without the end of the move (which may set a
  // machine going): onto its point, or down onto the area's line.
  void arrive(game::Interactable& item, game::PlacingObjectData& area) {
    SceneObject& o = item.object();
    if (!e_.tweens().isTweening(o)) return;
    e_.tweens().kill(o);
    SceneObject* parent = o.parent();
    if (parent && parent != &area.object()) {
      o.transform().setLocalPosition({0, 0, 0});
      if (area.SetMeAfterPlacing)
        item.ChangeMySortingOrderAccordingToGround(area.getSortingOrderToPlace(),
                                                   game::Interactable::kDefaultLayer);
    } else {
      Vec3 at = o.transform().position();
      o.transform().setPosition({at.x, area.transform().position().y, at.z});
    }
  }

  // ---- the floor ----
  void checkFloor() {
    SceneObject* bg = e_.world().find("Background");
    std::optional<Rect> room = bg ? pictureOf(*bg) : std::nullopt;
    if (!room) return;
    // A dragged thing goes no farther than the drag engine's stops.
    if (game::ItemMover* mover = game::ItemMover::instance(engine::Context::current()).get();
        mover && mover->leftStop && mover->rightStop) {
      float a = mover->leftStop->transform().position().x, b = mover->rightStop->transform().position().x;
      room->min.x = std::max(room->min.x, std::min(a, b));
      room->max.x = std::min(room->max.x, std::max(a, b));
    }
    std::vector<float> gaps;
    for (float x = room->min.x + opt_.floorStep; x < room->max.x; x += opt_.floorStep) {
      bool ground = false;
      for (const engine::RaycastHit& h : e_.physics().raycast({x, room->max.y}, {0, -1}))
        ground = ground || (h.collider->alive() && h.collider->object().compareTag("Ground"));
      if (!ground) gaps.push_back(x);
    }
    if (!gaps.empty()) {
      std::ostringstream s;
      s << "the floor has no ground at x";
      for (float x : gaps) s << " " << x;
      failures.push_back(s.str());
    }
  }

 private:
  engine::Engine& e_;
  Options opt_;
  float probeHalfHeight_ = 0;
  float lastHold_ = 0;                        // of the last try: how far the item's middle is above its pivot
  Rect holds_{{1e9f, 1e9f}, {-1e9f, -1e9f}};  // of the tries since it was cleared: finger minus pivot
  bool byPivot_ = false;                      // the try puts the pivot (not the middle) at the finger

  static std::string path(const SceneObject& o) {
    std::string p = o.name();
    for (const SceneObject* q = o.parent(); q; q = q->parent()) p = q->name() + "/" + p;
    return p;
  }

  static game::CharacterManager* ownerCharacter(SceneObject& o) {
    for (SceneObject* p = &o; p; p = p->parent())
      if (auto* c = p->getComponent<game::CharacterManager>()) return c;
    return nullptr;
  }

  std::vector<game::PlacingObjectData*> allAreas() {
    std::vector<game::PlacingObjectData*> out;
    for (const auto& o : e_.world().objects())
      if (auto* a = o->getComponent<game::PlacingObjectData>(); a && a->enabled()) out.push_back(a);
    return out;
  }

  static bool hasPicture(game::PlacingObjectData& area) {
    if (engine::SpriteRenderer* ref = area.objectForReference_SP.get(); ref && ref->sprite)
      if (ref->object().activeInHierarchy()) return true;
    auto* s = area.getComponent<engine::SpriteRenderer>();
    return s && s->sprite;
  }
  static std::optional<Rect> areaPicture(game::PlacingObjectData& area) {
    if (engine::SpriteRenderer* ref = area.objectForReference_SP.get(); ref && ref->sprite)
      if (ref->object().activeInHierarchy()) return ref->bounds();
    if (auto* s = area.getComponent<engine::SpriteRenderer>(); s && s->sprite) return s->bounds();
    return boxBounds(area.myCollider2D.get());
  }

  // One item of each picture among the draggable items listed for the area (not the area's own owner).
  std::vector<game::Interactable*> kindsFor(const engine::Collider& collider, SceneObject& areaObject) {
    std::vector<game::Interactable*> out;
    std::set<std::string> seen;
    for (const auto& o : e_.world().objects()) {
      auto* item = o->getComponent<game::Interactable>();
      if (!item || !item->enabled() || !o->activeInHierarchy() || !item->isAllowToDrag) continue;
      if (isInside(areaObject, *o)) continue;
      if (auto* cm = dynamic_cast<game::CharacterManager*>(item); cm && cm->isInCharacterBar) continue;
      bool listed = false;
      for (const auto& c : item->arrayOfAreasToCollideWith) listed = listed || c.get() == &collider;
      if (!listed) continue;
      auto* s = o->getComponent<engine::SpriteRenderer>();
      std::string key = std::string(typeid(*item).name()) + (s && s->sprite ? s->sprite->name : o->name());
      if (seen.insert(key).second) out.push_back(item);
    }
    return out;
  }

  // Points taken by other items are emptied for the grid (their items wait outside the world) and filled
  // again afterwards: the check asks whether the area takes the item, not whether it is full today.
  struct Moved {
    SceneObject* object;
    SceneObject* point;
    Vec3 local;
  };
  std::vector<Moved> freePoints(game::PlacingObjectData& area, game::Interactable& kind) {
    std::vector<Moved> moved;
    for (auto& p : area.arrayOfPoints) {
      SceneObject* point = p.get();
      if (!point) continue;
      for (SceneObject* ch : std::vector<SceneObject*>(point->children().begin(), point->children().end()))
        if (ch != &kind.object()) {
          moved.push_back({ch, point, ch->transform().localPosition()});
          ch->setParent(nullptr, true);
          ch->setActive(false);
        }
    }
    return moved;
  }
  static void restorePoints(const std::vector<Moved>& moved) {
    for (const Moved& m : moved) {
      m.object->setParent(m.point, false);
      m.object->transform().setLocalPosition(m.local);
      m.object->setActive(true);
    }
  }

  [[nodiscard]] Vec2 gridPoint(const Rect& r, int c, int row, int columns, int rows) const {
    const Vec2 size = r.size();
    const float inset = opt_.inset;
    float tx = columns == 1 ? 0.5f : inset + (1 - 2 * inset) * c / static_cast<float>(columns - 1);
    float ty = rows == 1 ? 0.5f : inset + (1 - 2 * inset) * row / static_cast<float>(rows - 1);
    return {r.min.x + size.x * tx, r.min.y + size.y * ty};
  }

  struct Saved {
    SceneObject* parent;
    Vec3 position, scale, euler;
    bool childOfPAO, allowToDrag, inBar;
    std::vector<std::pair<std::string, int>> sprites;  // layer and order of each sprite, in walk order
    std::vector<std::pair<engine::Collider*, bool>> areaColliders;  // the item's own areas, on or off
    std::string clip;  // what its animator played (a seated character moves its hands)
  };

  static Saved save(game::Interactable& item) {
    SceneObject& o = item.object();
    Saved s{o.parent(),
            o.transform().localPosition(),
            o.transform().localScale(),
            o.transform().localEulerAngles(),
            item.ChildOfPAO,
            item.isAllowToDrag,
            false,
            {}};
    engine::forEachSprite(o, [&](engine::SpriteRenderer& r, const SceneObject&) {
      s.sprites.emplace_back(r.sortingLayerName, r.sortingOrder);
    });
    if (auto* cm = dynamic_cast<game::CharacterManager*>(&item)) s.inBar = cm->isInCharacterBar;
    for (game::PlacingObjectData* a : o.getComponentsInChildren<game::PlacingObjectData>(true))
      if (engine::Collider* c = a->myCollider2D.get()) s.areaColliders.emplace_back(c, c->enabled());
    if (auto* a = o.getComponent<engine::AnimationPlayer>()) s.clip = a->currentClipName();
    return s;
  }

  void restore(game::Interactable& item, const Saved& s) {
    SceneObject& o = item.object();
    e_.tweens().kill(o);
    o.setParent(s.parent, false);
    o.transform().setLocalPosition(s.position);
    o.transform().setLocalScale(s.scale);
    o.transform().setLocalEulerAngles(s.euler);
    item.ChildOfPAO = s.childOfPAO;
    item.isAllowToDrag = s.allowToDrag;
    size_t i = 0;
    engine::forEachSprite(o, [&](engine::SpriteRenderer& r, const SceneObject&) {
      if (i < s.sprites.size()) {
        r.sortingLayerName = s.sprites[i].first;
        r.sortingOrder = s.sprites[i].second;
      }
      ++i;
    });
    if (auto* cm = dynamic_cast<game::CharacterManager*>(&item)) cm->isInCharacterBar = s.inBar;
    for (auto [c, on] : s.areaColliders) c->setEnabled(on);
    if (auto* a = o.getComponent<engine::AnimationPlayer>();
        a && !s.clip.empty() && a->currentClipName() != s.clip) {
      a->play(s.clip);
      e_.frame(1.0f / 60);  // the pose follows
    }
  }

  void settle(SceneObject& o) {
    // Whatever brings the item to rest runs to its end now.
    for (int i = 0; i < 4 && e_.tweens().isTweening(o); ++i) e_.tweens().kill(o, true);
  }

  // Lifts the item as a drag does, puts its middle at `finger`, lets it go and asks `judge`; then puts
  // everything the try moved back.
  template <class Judge>
  bool tryDrop(game::Interactable& item, Vec2 finger, Judge&& judge) {
    ++tries;
    Saved saved = save(item);
    SceneObject& o = item.object();
    game::ItemMover* mover = game::ItemMover::instance(engine::Context::current()).get();
    o.setParent(nullptr, true);
    o.transform().setLocalScale(item.originalScale);
    o.transform().setLocalEulerAngles(item.originalRotation);
    item.ChildOfPAO = false;
    item.OnLifted();
    engine::setSortingLayer(o, game::ItemMover::kDragLayer, true);
    for (game::PlacingObjectData* a : o.getComponentsInChildren<game::PlacingObjectData>(true))
      if (engine::Collider* c = a->myCollider2D.get()) c->setEnabled(false);
    for (int pass = 0; pass < 2; ++pass) {
      std::optional<Rect> pic = pictureOf(o);
      Vec3 at = o.transform().position();
      Vec2 middle = pic ? pic->center() : at.xy();
      o.transform().setPosition({finger.x - (middle.x - at.x), finger.y - (middle.y - at.y), at.z});
      if (mover) mover->ChangeMyScaleAccordingToWorld(o);
    }
    if (byPivot_) {
      Vec3 at = o.transform().position();
      o.transform().setPosition({finger.x, finger.y, at.z});
    }
    lastHold_ = finger.y - o.transform().position().y;
    Vec2 hold = finger - o.transform().position().xy();
    holds_ = Rect{{std::min(holds_.min.x, hold.x), std::min(holds_.min.y, hold.y)},
                  {std::max(holds_.max.x, hold.x), std::max(holds_.max.y, hold.y)}};
    // As after the drag's frames: the physics sees where everything is now.
    e_.physics().syncTransforms();
    item.InteractedWith();
    bool ok = judge();
    restore(item, saved);
    return ok;
  }

  game::Interactable* makeProbe() {
    SceneObject* o = e_.world().createObject("RoomCheckProbe");
    auto* s = o->addComponent<engine::SpriteRenderer>();
    s->sprite = e_.assets().get<engine::SpriteAsset>("roomApple");
    auto* box = o->addComponent<engine::BoxCollider>();
    if (s->sprite) {
      // Picked wherever it is drawn.
      Vec2 size = s->sprite->worldSize();
      box->size = size;
      box->offset = {(0.5f - s->sprite->pivot.x) * size.x, (0.5f - s->sprite->pivot.y) * size.y};
    }
    auto* item = o->addComponent<game::Interactable>();
    e_.frame(1.0f / 60);
    // Held by its middle: the finger is this far above the probe's pivot.
    std::optional<Rect> pic = pictureOf(*o);
    probeHalfHeight_ = pic ? pic->center().y - o->transform().position().y : 0;
    return item;
  }
};

}  // namespace roomcheck
