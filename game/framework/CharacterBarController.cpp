/*
 * Runs a strip of characters that slides in from below the view, scrolls sideways and takes back
 * characters dropped on it. start() measures the strip, collects its standing points and closes
 * it. After that the panel button alternates between OpenPanel() and ClosePanel(), which move the
 * strip and the camera object together. The stop flag is true while the panel is closed or sliding
 * and turns the touch handlers away, while CameraController's own lock keeps the room from panning
 * during slides and strip drags. A standing point counts as taken when it has a child.
 */
#include "game/framework/CharacterBarController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingTools.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Tween.h"
#include "game/framework/CameraController.h"
#include "game/framework/CharacterManager.h"
#include "game/framework/ItemMover.h"
#include "game/framework/MainScript.h"
#include "game/framework/PlacingObjectData.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
// Takes the place of a distance for a taken slot, so it has to be larger than the distance to a
// free slot for the free one to win.
constexpr float kTakenScore = 100;
constexpr const char* kCameraName = "Main Camera";

}  // namespace

void CharacterBarController::awake() {
  instance(context()) = this;
}

void CharacterBarController::onEnable() {
  beginId_ =
      MainScript::TouchBegin(context()).add(this, [this](const engine::PointerEvent& p) { OnTouchBegin(p); });
  movedId_ =
      MainScript::TouchMoved(context()).add(this, [this](const engine::PointerEvent& p) { OnTouchMoved(p); });
  endedId_ =
      MainScript::TouchEnded(context()).add(this, [this](const engine::PointerEvent&) { OnTouchEnded(); });
}

void CharacterBarController::onDisable() {
  MainScript::TouchBegin(context()).remove(beginId_);
  MainScript::TouchMoved(context()).remove(movedId_);
  MainScript::TouchEnded(context()).remove(endedId_);
}

// Prefers the object that carries the CameraController and falls back to a search by name when no
// instance is set. With neither there is nothing to slide, and it throws.
engine::SceneObject& CharacterBarController::cameraObject() const {
  if (CameraController* c = CameraController::instance(context()).get()) return c->object();
  engine::SceneObject* o = engine().world().find(kCameraName);
  if (!o) throw engine::ContentError("missing object \"Main Camera\"");
  return *o;
}

// Looks at the first child of each standing point. Empty points and children without a
// CharacterManager are skipped, so an index in the result is not a slot index.
std::vector<CharacterManager*> CharacterBarController::standingCharacters() const {
  std::vector<CharacterManager*> out;
  for (const auto& slot : arrayOfStandingPoints)
    if (engine::SceneObject* s = slot.get(); s && s->childCount() > 0)
      if (auto* c = s->child(0).getComponent<CharacterManager>()) out.push_back(c);
  return out;
}

// Compares x and y only. It needs myBarRenderer, which start() sets.
bool CharacterBarController::insideStrip(engine::Vec3 world) const {
  return myBarRenderer->bounds().contains(world.xy());
}

// The order matters: layout() needs the renderer, CalculatePositionsData() records the place that
// layout() chose, and the standing points must be known before the characters on them are visited.
void CharacterBarController::start() {
  isFirstTime = false;
  myBarRenderer = getComponent<engine::SpriteRenderer>();
  layout();
  CalculatePositionsData();
  if (isAutoGetStandingPoints) {
    arrayOfStandingPoints.clear();
    for (engine::SceneObject* child : object().children())
      if (child->alive()) arrayOfStandingPoints.emplace_back(child);
  }
  const float up = CharacterScalingUpFactor;
  for (CharacterManager* c : standingCharacters()) {
    c->isInCharacterBar = true;
    if (MakeScalingUpFactor_CharacterScale) c->originalScale = {up, up, 1};
  }
  engine::setSortingLayer(object(), CharacterManager::kCharacterLayer, true);
  if (engine::SceneObject* button = characterPanelTransform.get()) {
    characterPanelButton = button->getComponent<engine::Button>();
    if (engine::Button* b = characterPanelButton.get()) {
      // Drops the listener of an earlier run, so that one click does not toggle the panel twice.
      if (clickId_) b->removeListener(clickId_);
      clickId_ = b->addListener([this] { PanelButtonFunction(); });
    }
  }
  // The hands of characters in the panel take nothing.
  for (PlacingObjectData* area : object().getComponentsInChildren<PlacingObjectData>(true))
    if (auto* c = area->getComponent<engine::Collider>()) c->setEnabled(false);
  // Comes last because it slides to the recorded positions and changes the characters on the
  // standing points gathered above.
  ClosePanel();
}

// Records the closed state: the strip's local height and the camera's world height. Both slides
// aim at these fixed values instead of the current position, so repeated opening and closing does
// not drift. Call it only while the panel is closed and the camera is at rest.
void CharacterBarController::CalculatePositionsData() {
  originalPositionY = transform().localPosition().y;
  cameraInitPositionY = cameraObject().transform().position().y;
}

// Places the strip and works out how far it may scroll. With local x 0, a width of 30 and a camera
// half-width of 8, the limits are -7 and 7: at 7 the strip's left edge stands at -8, level with
// the left edge of a view centred on 0.
void CharacterBarController::layout() {
  const engine::Camera& camera = engine().camera();
  const float w = camera.halfWidth();
  engine::Rect bounds = myBarRenderer->bounds();
  panelHeight = bounds.size().y;
  engine::Vec3 p = transform().position();
  // The strip's top edge touches the background's bottom edge.
  p.y = cameraObject().transform().position().y - MainScript::maxHeightFromCenter(context()) -
        panelHeight * 0.5f;
  transform().setPosition(p);
  const float localX = transform().localPosition().x;
  const float width = bounds.size().x;
  minimum_CameraX = w + (localX - width * 0.5f);
  maximum_CameraX = localX + width * 0.5f - w;
  if (isScrollingOff) {
    // The engine draws no sliced sprites: a strip that must not scroll is pinned where it is instead.
    isScrollingOff = false;
    minimum_CameraX = maximum_CameraX = localX;
  }
  // A strip narrower than the view gives crossed limits. A width of 12 in the same example yields
  // 2 and -2, so both become localX and the strip stays put, which also keeps the range valid for
  // std::clamp.
  if (minimum_CameraX > maximum_CameraX) minimum_CameraX = maximum_CameraX = localX;
}

// Raises the strip by its own height while the camera sinks by the same amount. The button is
// disabled for the length of the slide, so a second click cannot start the opposite one halfway.
void CharacterBarController::OpenPanel() {
  playEffect(&SoundManager::CharacterScreenInSound);
  if (engine::Button* b = characterPanelButton.get()) b->interactable = false;
  CameraController::stop(context()) = true;
  object().setActive(true);
  const float up = CharacterScalingUpFactor;
  for (CharacterManager* c : standingCharacters()) {
    engine::tween::scale(c->object(), up, kSlideSeconds);
    if (auto* own = c->getComponent<PlacingObjectData>()) own->setEnabled(true);
    for (auto& hand : c->arrayOfHands)
      if (engine::SceneObject* h = hand.get()) h->setActive(true);
  }
  if (engine::SceneObject* button = characterPanelTransform.get())
    engine::tween::moveLocalY(*button, ButtonYPositionWithShowingPanel, kSlideSeconds);
  engine::tween::moveLocalY(object(), originalPositionY + panelHeight, kSlideSeconds);
  // The camera's tween stands for the whole group, as the slides share one duration. Touches and
  // character dragging are released here, not earlier, so nobody can be picked up from a moving
  // strip.
  engine::tween::moveY(cameraObject(), cameraInitPositionY - panelHeight, kSlideSeconds)
      .onComplete(this, [this] {
        CameraController::stop(context()) = false;
        stop = false;
        if (engine::Button* b = characterPanelButton.get()) b->interactable = true;
        isCharacterPanelOpen = true;
        for (CharacterManager* c : standingCharacters()) {
          c->isAllowToDrag = true;
          if (auto* col = c->getComponent<engine::Collider>()) col->setEnabled(true);
        }
      });
}

// Unlike the opening, this raises stop and turns off dragging and the characters' colliders at
// once, before anything has moved.
void CharacterBarController::ClosePanel() {
  if (!isFirstTime)
    isFirstTime = true;  // the closing at scene start is silent
  else
    playEffect(&SoundManager::CharacterScreenOutSound);
  if (engine::Button* b = characterPanelButton.get()) b->interactable = false;
  CameraController::stop(context()) = true;
  stop = true;
  const float down = CharacterScalingDownFactor;
  for (CharacterManager* c : standingCharacters()) {
    c->isAllowToDrag = false;
    if (auto* col = c->getComponent<engine::Collider>()) col->setEnabled(false);
    engine::tween::scale(c->object(), down, kSlideSeconds);
    if (auto* own = c->getComponent<PlacingObjectData>()) own->setEnabled(false);
    for (auto& hand : c->arrayOfHands)
      if (engine::SceneObject* h = hand.get()) h->setActive(false);
  }
  if (engine::SceneObject* button = characterPanelTransform.get())
    engine::tween::moveLocalY(*button, ButtonYPositionWithHiddenPanel, kSlideSeconds);
  engine::tween::moveLocalY(object(), originalPositionY, kSlideSeconds);
  // The strip is deactivated only after the slide, otherwise it would vanish instead of moving
  // out.
  engine::tween::moveY(cameraObject(), cameraInitPositionY, kSlideSeconds).onComplete(this, [this] {
    CameraController::stop(context()) = false;
    object().setActive(false);
    if (engine::Button* b = characterPanelButton.get()) b->interactable = true;
    isCharacterPanelOpen = false;
  });
}

// A character still held when the button is pressed is dropped first, through the same path as a
// lifted finger, so it can take a slot before the panel moves. Since the button is disabled during
// slides, stop being true here means the panel is closed.
void CharacterBarController::PanelButtonFunction() {
  if (GameManager::Instance(context())->InputLocked()) return;
  if (ItemMover::selectedItem(context())) OnTouchEnded();
  if (stop)
    OpenPanel();
  else
    ClosePanel();
}

// Picks the slot for a dropped character. With slot 0 taken (100), slot 1 free at distance 3 and
// slot 2 free at 1.5, it returns 2. If every slot is taken the scores tie and the first one is
// returned, because only a strictly lower score replaces the choice. An empty list also gives 0.
int CharacterBarController::FindTheNearestChild_WithoutParent(const engine::SceneObject& character) const {
  const engine::Vec3 at = character.transform().position();
  int chosen = 0;
  float best = 0;
  for (size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
    const engine::SceneObject& slot = arrayOfStandingPoints[i].checked("standing point");
    float score = slot.childCount() > 0 ? kTakenScore : engine::distance(at, slot.transform().position());
    if (i == 0 || score < best) {
      best = score;
      chosen = static_cast<int>(i);
    }
  }
  return chosen;
}

// Ignores whether a slot is taken, because a character held over an occupied place is asking the
// others to move aside. On equal distances the lower index wins.
int CharacterBarController::FindTheNearestChildPoint(engine::Vec3 at) const {
  int chosen = 0;
  float best = 0;
  for (size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
    float d = engine::distance(at, arrayOfStandingPoints[i].checked("standing point").transform().position());
    if (i == 0 || d < best) {
      best = d;
      chosen = static_cast<int>(i);
    }
  }
  return chosen;
}

// Begins a scroll. The camera lock is taken so that the same finger does not also pan the room,
// and the starting points are stored for OnTouchMoved() to measure from.
void CharacterBarController::OnTouchBegin(const engine::PointerEvent& press) {
  location = {press.world.x, press.world.y, 0};
  if (stop || !insideStrip(location) || GameManager::Instance(context())->InputLocked()) return;
  CameraController::stop(context()) = true;
  TouchStartingPosition = {press.screen.x, press.screen.y, 0};
  PanelStartingPosition = transform().localPosition();
  onTouchMove = true;
}

// Moves the characters between the two slots one place along, so that the free slot ends up at
// wanted. With free 4 and wanted 1 it shifts 3 to 4, 2 to 3 and 1 to 2. With free 0 and wanted 2
// it shifts 1 to 0 and 2 to 1. Starting beside the free slot means that each target has been
// emptied before someone arrives.
void CharacterBarController::makeRoomAt(int free, int wanted) {
  auto shift = [this](int from, int to) {
    engine::SceneObject& source = arrayOfStandingPoints[static_cast<size_t>(from)].checked("standing point");
    if (source.childCount() == 0) return;
    engine::SceneObject& character = source.child(0);
    // The character keeps its place in the world while changing parents, so the tween to local x 0
    // shows it walking over instead of jumping.
    character.setParent(arrayOfStandingPoints[static_cast<size_t>(to)].get(), true);
    engine::tween::moveLocalX(character, 0, kMakeRoomSeconds);
  };
  if (wanted < free)
    for (int k = free - 1; k >= wanted; --k) shift(k, k + 1);
  else
    for (int k = free + 1; k <= wanted; ++k) shift(k, k - 1);
}

// Has two uses: with a character held over the strip it opens a gap beneath it, and with nothing
// held it scrolls the strip. Holding anything rules out scrolling.
void CharacterBarController::OnTouchMoved(const engine::PointerEvent& finger) {
  if (stop || !onTouchMove) return;
  engine::Engine& e = engine();
  const engine::Vec2 pointer = finger.screen;
  location = {finger.world.x, finger.world.y, 0};
  if (engine::SceneObject* held = ItemMover::selectedItem(context()).get()) {
    if (!held->compareTag(Interactable::kCharacterTag) || !insideStrip(held->transform().position())) return;
    int wanted = FindTheNearestChildPoint(held->transform().position());
    int free = -1;
    for (size_t i = 0; i < arrayOfStandingPoints.size() && free < 0; ++i)
      if (arrayOfStandingPoints[i].checked("standing point").childCount() == 0) free = static_cast<int>(i);
    // With no free slot there is nowhere to shift to, and when the gap is already at the wanted
    // place nothing has to move.
    if (free < 0 || free == wanted) return;
    makeRoomAt(free, wanted);
    return;
  }
  if (!insideStrip(location)) return;
  currentTouchPosition = {pointer.x, pointer.y, 0};
  // Measured from the start of the touch and added to the strip's starting position, not to its
  // current one. From 1, a finger 3 units to the left gives -2, which is then held within the
  // limits.
  float dx = (finger.world - e.camera().screenToWorld(TouchStartingPosition.xy())).x;
  engine::Vec3 local = transform().localPosition();
  local.x = std::clamp(PanelStartingPosition.x + dx, minimum_CameraX, maximum_CameraX);
  transform().setLocalPosition(local);
}

// Ends a scroll and, if a character was let go over the open strip, seats it there: it gets a
// slot, its standing size and its first animation, and the things it carried are sent away through
// ResetMe().
void CharacterBarController::OnTouchEnded() {
  onTouchMove = false;
  if (GameManager::Instance(context())->InputLocked()) return;
  CameraController::stop(context()) = false;
  engine::SceneObject* held = ItemMover::selectedItem(context()).get();
  // A closed or sliding panel takes nobody, even at its hidden place just below the screen.
  if (stop || !held || !held->compareTag(Interactable::kCharacterTag) ||
      !insideStrip(held->transform().position()))
    return;
  auto& character = held->requireComponent<CharacterManager>();
  // Cleared as soon as the strip accepts the character, so code that asks later finds nothing
  // held.
  ItemMover::selectedItem(context()).reset();
  int slot = FindTheNearestChild_WithoutParent(*held);
  engine::setSortingLayer(*held, CharacterManager::kCharacterLayer, true);
  // With no standing points at() throws, since the search returns 0 for an empty list. The local
  // position and scale are set after the parenting so that they are relative to the slot.
  held->setParent(arrayOfStandingPoints.at(static_cast<size_t>(slot)).get(), true);
  held->transform().setLocalPosition({0, 0, 0});
  const float up = CharacterScalingUpFactor;
  held->transform().setLocalScale({up, up, 1});
  character.isInCharacterBar = true;
  if (auto* animator = held->getComponent<engine::AnimationPlayer>())
    if (engine::AnimationClipRef first = animator->firstClip()) animator->play(first->name);
  character.StopLoopSound();
  for (auto& hand : character.arrayOfHands) {
    engine::SceneObject* area = hand.get();
    if (!area) continue;
    // The carried item sits two levels down, as the first child of the hand's first child. Both
    // levels are checked because child(0) needs a child to exist.
    if (area->childCount() > 0 && area->child(0).childCount() > 0)
      if (auto* item = area->child(0).child(0).getComponent<Interactable>()) {
        item->StopLoopSound();
        item->ResetMe();
      }
    if (auto* box = area->getComponent<engine::Collider>()) box->setEnabled(false);
  }
  if (auto* own = held->getComponent<PlacingObjectData>()) own->setEnabled(false);
  // A second pass for items resting on the points of areas the character carries, which the loop
  // over the hands does not look at.
  for (PlacingObjectData* area : held->getComponentsInChildren<PlacingObjectData>(false))
    for (const auto& point : area->arrayOfPoints)
      if (engine::SceneObject* p = point.get(); p && p->childCount() > 0)
        if (auto* item = p->child(0).getComponent<Interactable>()) item->ResetMe();
  // The character's own collider stays on while those of its hands go off, so it can be touched
  // again but its hands take nothing in the strip.
  if (auto* col = held->getComponent<engine::Collider>()) col->setEnabled(true);
}

void CharacterBarController::describe(engine::TypeBuilder<CharacterBarController>& t) {
  t.field("isScrollingOff", &CharacterBarController::isScrollingOff)
      .field("isCharacterPanelOpen", &CharacterBarController::isCharacterPanelOpen)
      .field("isAutoGetStandingPoints", &CharacterBarController::isAutoGetStandingPoints)
      .field("arrayOfStandingPoints", &CharacterBarController::arrayOfStandingPoints)
      .field("CharacterScalingUpFactor", &CharacterBarController::CharacterScalingUpFactor)
      .field("CharacterScalingDownFactor", &CharacterBarController::CharacterScalingDownFactor)
      .field("MakeScalingUpFactor_CharacterScale",
             &CharacterBarController::MakeScalingUpFactor_CharacterScale)
      .field("characterPanelTransform", &CharacterBarController::characterPanelTransform)
      .field("ButtonYPositionWithHiddenPanel", &CharacterBarController::ButtonYPositionWithHiddenPanel)
      .field("ButtonYPositionWithShowingPanel", &CharacterBarController::ButtonYPositionWithShowingPanel);
  t.op("PanelButtonFunction", &CharacterBarController::PanelButtonFunction)
      .op("OpenPanel", &CharacterBarController::OpenPanel)
      .op("ClosePanel", &CharacterBarController::ClosePanel);
}

}  // namespace game
