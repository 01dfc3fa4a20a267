/*
 * Builds small scenes in a headless-style test engine and checks what the renderer hands on for
 * drawing: the sorted draw list, the picking order and the bounds of sprites. Most tests create
 * sprites through the fixture's helper, change public fields or transforms, then collect a fresh
 * DrawList and compare it with values worked out by hand. Draw order is decided by sorting layer
 * first, then by order within the layer, then by creation. Two further tests need no scene: one
 * looks up registered type and field names, the other feeds lists of layer names to SortingLayers.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

using namespace engine;

namespace {

const char* kContent = KITCHEN_TEST_DATA "/render";

// googletest makes a new fixture for each test, so sprites from one test cannot appear in
// another's draw list. Member order matters: the engine must be declared before the sprite
// reference that is fetched from it.
class RenderWorldTest : public ::testing::Test {
 protected:
  Engine e{{.contentDir = kContent, .settingsFile = {}, .seed = 1}};
  RenderWorldTest() { EXPECT_TRUE(e.scenes().loadBuildList()); }  // its "sortingLayers" add "Foreground"

  // Initialised after the engine and before the constructor's body, so the sprite is fetched
  // before the build list is loaded.
  SpriteRef box = e.assets().get<SpriteAsset>("box");

  // The red channel tags each sprite so the drawn order can be read back.
  SpriteRenderer* sprite(float tag, const char* layer = "Default", int order = 0,
                         SceneObject* parent = nullptr) {
    SceneObject* o = e.world().createObject("s", parent);
    auto* sr = o->addComponent<SpriteRenderer>();
    sr->sprite = box;
    sr->color = {tag, 1, 1, 1};
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
    return sr;
  }
  // Tags come back in drawing order, bottom first. The tests compare them exactly, so a sprite's
  // colour has to reach the list unchanged.
  std::vector<float> drawnTags() {
    DrawList list;
    e.render().collect(list);
    std::vector<float> tags;
    // An item's index counts within the array of its own kind, so the kind must be checked before
    // looking into the sprites.
    for (const DrawItem& item : list.order)
      if (item.kind == DrawItem::Kind::Sprite) tags.push_back(list.sprites[item.index].color.r);
    return tags;
  }
};

TEST_F(RenderWorldTest, DrawsByLayerThenOrderThenCreation) {
  sprite(0.1f, "Drag_Layer", -5);
  sprite(0.2f, "Default", 3);
  sprite(0.3f, "Character_Layer", 0);
  sprite(0.4f, "Default", 3);        // same layer and order: after the earlier one
  sprite(0.5f, "Foreground", -100);  // declared in build.json: above the built-in layers
  sprite(0.6f, "Default", -2);
  sprite(0.7f, "NoSuchLayer", 0);  // draws as "Default"
  // Within Default the orders run -2, 0, 3, 3, giving 0.6, 0.7, 0.2, 0.4. The layers above follow
  // whatever their numbers: 0.1 has order -5 and 0.5 has -100, yet both come after 0.3 with order
  // 0.
  EXPECT_EQ(drawnTags(), (std::vector<float>{0.6f, 0.7f, 0.2f, 0.4f, 0.3f, 0.1f, 0.5f}));
}

TEST_F(RenderWorldTest, DrawsOnlyEnabledRenderersOfActiveObjects) {
  auto* parent = e.world().createObject("parent");
  sprite(0.1f, "Default", 0, parent);
  auto* disabled = sprite(0.2f);
  auto* noSprite = sprite(0.3f);
  auto* destroyed = sprite(0.4f);
  sprite(0.5f);
  disabled->setEnabled(false);
  noSprite->sprite = nullptr;
  e.world().destroy(&destroyed->object());
  e.frame(1 / 60.0f);
  parent->setActive(false);
  EXPECT_EQ(drawnTags(), (std::vector<float>{0.5f}));

  // Coming back keeps the old place: equal layer and order still sort by creation, so 0.1 and 0.2
  // return ahead of 0.5. The sprite tagged 0.3 stays out because its asset is still null.
  parent->setActive(true);
  disabled->setEnabled(true);
  EXPECT_EQ(drawnTags(), (std::vector<float>{0.1f, 0.2f, 0.5f}));
}

TEST_F(RenderWorldTest, ResortsWhenGameCodeChangesOrderOrLayer) {
  auto* a = sprite(0.1f, "Default", 5);
  sprite(0.2f, "Default", 10);
  EXPECT_EQ(drawnTags(), (std::vector<float>{0.1f, 0.2f}));
  // The order is a plain field with no setter to report the change, so the next collect has to
  // notice it: 25 now sorts after 10.
  a->sortingOrder = 25;  // a held item draws above the scene
  EXPECT_EQ(drawnTags(), (std::vector<float>{0.2f, 0.1f}));
  a->sortingOrder = 0;
  // Order 0 alone would put this sprite below the one with 10; the higher layer outweighs that, so
  // the expected list stays the same for a new reason.
  a->sortingLayerName = "Drag_Layer";
  EXPECT_EQ(drawnTags(), (std::vector<float>{0.2f, 0.1f}));
}

TEST_F(RenderWorldTest, FillsSpritesLinesParticlesAndCamera) {
  e.camera().setPosition({3, -1});
  e.camera().setHalfHeight(6);
  auto* parent = e.world().createObject("parent");
  parent->transform().setLocalPosition({1, 1, 0});
  parent->transform().setLocalEulerAngles({0, 0, 90});
  parent->transform().setLocalScale({2, 2, 1});
  auto* sr = sprite(0.5f, "Default", 1, parent);
  // In world space (1, 0) is scaled to (2, 0), turned 90 degrees to (0, 2) and moved by (1, 1),
  // which gives the (1, 3) expected below.
  sr->object().transform().setLocalPosition({1, 0, 0});
  sr->flipX = true;

  auto* lineObject = e.world().createObject("line", parent);
  auto* line = lineObject->addComponent<LineRenderer>();
  // Local points go through the object's transform. This object adds no offset of its own, so its
  // point (1, 0) also ends at (1, 3).
  line->useWorldSpace = false;
  line->points = {{0, 0, 0}, {1, 0, 0}};
  line->sortingOrder = 2;

  auto* fx = e.world().createObject("fx")->addComponent<ParticleEffect>();
  // With no steady rate the burst is the single source of particles, so the count is exactly
  // three. The orders 0, 1 and 2 then fix the places of effect, sprite and line in the list.
  fx->rateOverTime = 0;
  fx->burstCount = 3;
  fx->sortingOrder = 0;
  e.frame(1 / 60.0f);

  DrawList list;
  list.add(DrawText{});  // whatever a previous frame left is cleared
  e.render().collect(list);
  EXPECT_EQ(list.cameraPosition, (Vec2{3, -1}));
  EXPECT_FLOAT_EQ(list.cameraHalfHeight, 6);
  // Fatal on purpose: the checks below index entries 3 and 4.
  ASSERT_EQ(list.order.size(), 5u);  // 3 particles, the sprite, the line
  EXPECT_TRUE(list.texts.empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.order[static_cast<size_t>(i)].kind, DrawItem::Kind::Sprite);
  EXPECT_EQ(list.order[3].kind, DrawItem::Kind::Sprite);
  EXPECT_EQ(list.order[4].kind, DrawItem::Kind::Line);

  const DrawSprite& d = list.sprites[list.order[3].index];
  EXPECT_EQ(d.sprite, box.get());
  // The size stays that of the picture; the parent's scaling shows up in the scale instead.
  EXPECT_EQ(d.pixelSize, (Vec2{200, 100}));
  EXPECT_EQ(d.pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_NEAR(d.position.x, 1, 1e-5);
  EXPECT_NEAR(d.position.y, 3, 1e-5);
  EXPECT_FLOAT_EQ(d.rotation, 90);
  EXPECT_EQ(d.scale, (Vec2{-2, 2}));  // the flip is in the sign of the scale
  const DrawLine& l = list.lines[list.order[4].index];
  ASSERT_EQ(l.points.size(), 2u);
  EXPECT_NEAR(l.points[1].x, 1, 1e-5);
  EXPECT_NEAR(l.points[1].y, 3, 1e-5);
}

// A higher pick order means nearer the top. An object without a sprite ranks below even order
// -1000, and of two equal sprites the later one wins.
TEST_F(RenderWorldTest, PickOrderFollowsDrawingOrder) {
  auto* plain = e.world().createObject("no sprite");
  auto* low = sprite(0, "Default", -1000);
  auto* a = sprite(0, "Default", 7);
  auto* b = sprite(0, "Default", 7);
  auto* character = sprite(0, "Character_Layer", -3);
  // The smallest possible order in the top layer must still beat the layers beneath it, so order
  // values may not spill over into the layer's rank.
  auto* drag = sprite(0, "Drag_Layer", INT32_MIN);
  const RenderWorld& r = e.render();
  EXPECT_LT(r.pickOrder(*plain), r.pickOrder(low->object()));
  EXPECT_LT(r.pickOrder(low->object()), r.pickOrder(a->object()));
  EXPECT_LT(r.pickOrder(a->object()), r.pickOrder(b->object()));
  EXPECT_LT(r.pickOrder(b->object()), r.pickOrder(character->object()));
  EXPECT_LT(r.pickOrder(character->object()), r.pickOrder(drag->object()));
  // The opposite extreme: the largest order lifts the sprite over its neighbour but not out of its
  // layer. No collect runs in between, so the pick order must follow the field directly.
  a->sortingOrder = INT32_MAX;
  EXPECT_GT(r.pickOrder(a->object()), r.pickOrder(b->object()));
  EXPECT_LT(r.pickOrder(a->object()), r.pickOrder(character->object()));
}

TEST_F(RenderWorldTest, BoundsOfARotatedScaledFlippedSprite) {
  auto* sr = sprite(0);
  Transform& t = sr->object().transform();
  t.setLocalPosition({1, 2, 0});
  t.setLocalEulerAngles({0, 0, 90});
  t.setLocalScale({2, 1, 1});
  // Scale comes before rotation: 2 x 1 becomes 4 x 1, then 1 x 4 after the quarter turn. Centred
  // on (1, 2) that spans x 0.5 to 1.5 and y 0 to 4.
  Rect b = sr->bounds();  // 2 x 1 world units, centred pivot
  EXPECT_NEAR(b.min.x, 0.5f, 1e-5);
  EXPECT_NEAR(b.max.x, 1.5f, 1e-5);
  EXPECT_NEAR(b.min.y, 0, 1e-5);
  EXPECT_NEAR(b.max.y, 4, 1e-5);

  sr->sprite = e.assets().get<SpriteAsset>("corner");  // 1 x 1, pivot at the bottom-left corner
  t.setLocalPosition({0, 0, 0});
  t.setLocalEulerAngles({0, 0, 0});
  t.setLocalScale({1, 1, 1});
  // Flipping mirrors about the pivot, not about the picture's middle, so a span of 0 to 1 becomes
  // -1 to 0.
  sr->flipX = true;
  b = sr->bounds();
  EXPECT_NEAR(b.min.x, -1, 1e-5);
  EXPECT_NEAR(b.max.x, 0, 1e-5);
  EXPECT_NEAR(b.max.y, 1, 1e-5);

  sr->sprite = nullptr;
  b = sr->bounds();
  // Without a sprite the bounds are an empty rectangle; where it lies is left open.
  EXPECT_EQ(b.min, b.max);
}

TEST_F(RenderWorldTest, ASpriteTurnedAboutTheVerticalAxisNarrowsByTheCosine) {
  // A turning card: edge-on at 90 degrees, whole again (its other picture, not mirrored) at 180.
  auto* sr = sprite(0);  // 2 x 1 world units, centred pivot
  Transform& t = sr->object().transform();
  // Half the width is the absolute cosine of the turn: at 120 degrees the cosine is -0.5 and the
  // half width 0.5. As the unturned half width is 1, the same number serves as the expected
  // horizontal scale.
  const struct { float turn, halfWidth; } cases[] = {{0, 1}, {60, 0.5f}, {90, 0}, {120, 0.5f}, {180, 1}};
  for (const auto& c : cases) {
    t.setLocalEulerAngles({0, c.turn, 0});
    Rect b = sr->bounds();
    EXPECT_NEAR(b.max.x - b.min.x, 2 * c.halfWidth, 1e-4) << c.turn;
    EXPECT_NEAR(b.max.y - b.min.y, 1, 1e-5) << c.turn;
    DrawList list;
    e.render().collect(list);
    // Holds at 90 degrees too: an edge-on sprite is still listed, with a scale near zero.
    ASSERT_EQ(list.sprites.size(), 1u);
    EXPECT_NEAR(list.sprites[0].scale.x, c.halfWidth, 1e-4) << c.turn;  // never mirrored
  }
}

TEST(RenderTypes, SceneFilesReachTheFieldsByTheirNames) {
  Engine e({});
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  const Case cases[] = {
      {"SpriteRenderer", {"sprite", "color", "flipX", "flipY", "sortingLayerName", "sortingOrder"}},
      {"LineRenderer", {"points", "useWorldSpace", "width", "color", "sortingLayerName", "sortingOrder"}},
      {"AnimationPlayer", {"clips", "playOnStart", "speed"}},
      {"ParticleEffect",
       {"rateOverTime", "burstCount", "lifetime", "startSpeedMin", "startSpeedMax", "spreadAngle", "gravity",
        "startSize", "endSize", "startColor", "endColor", "sprite", "duration", "loop", "playOnAwake",
        "sortingOrder", "sortingLayerName"}},
  };
  for (const Case& c : cases) {
    const TypeInfo* t = TypeRegistry::global().find(c.type);
    // Fatal because the next line reads through the pointer. A type also needs a create function,
    // not just an entry in the registry.
    ASSERT_TRUE(t && t->create) << c.type;
    for (const char* f : c.fields) EXPECT_TRUE(t->field(f)) << c.type << "." << f;
  }
}

}  // namespace

TEST(SortingLayers, ExtraLayersComeAfterTheBuiltInOnesAndBadEntriesAreSkipped) {
  setLogToStderr(false);
  SortingLayers layers;
  EXPECT_EQ(layers.names(), (std::vector<std::string>{"Default", "Character_Layer", "Drag_Layer"}));
  layers.add(nlohmann::json::object(), "build.json");  // not a list: nothing changes
  // A bare string converts to a JSON string, which is not a list either, so Sky is not added until
  // the next call.
  layers.add("Sky", "build.json");
  // Sky and Front are taken; the number, the empty name and the repeated built-in layer are
  // skipped.
  layers.add(nlohmann::json::parse(R"(["Sky", 7, "", "Character_Layer", "Front"])"), "build.json");
  setLogToStderr(true);
  EXPECT_EQ(layers.names(),
            (std::vector<std::string>{"Default", "Character_Layer", "Drag_Layer", "Sky", "Front"}));
  // Skipped entries use up no index: three built-in layers take 0 to 2, Sky 3 and Front 4.
  EXPECT_EQ(layers.index("Front"), 4);
}
