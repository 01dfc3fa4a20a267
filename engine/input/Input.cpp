#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/ContentError.h"

namespace engine {

void Input::pushDown(int id, Vec2 s) {
  queue_.push_back({Kind::Down, id, s});
}
void Input::pushMove(int id, Vec2 s) {
  queue_.push_back({Kind::Move, id, s});
}
void Input::pushUp(int id, Vec2 s) {
  queue_.push_back({Kind::Up, id, s});
}
void Input::pushCancel(int id) {
  queue_.push_back({Kind::Cancel, id, {}});
}
void Input::pushBackKey(bool down) {
  queue_.push_back({down ? Kind::BackDown : Kind::BackUp, 0, {}});
}

Touch* Input::findTouch(int id) {
  for (auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

const Touch& Input::touch(int index) const {
  // The range is tested while the index is still signed, because the cast would turn -1 into a
  // huge index.
  if (index < 0 || index >= touchCount()) missing("touch " + std::to_string(index));
  return touches_[static_cast<size_t>(index)];
}

void Input::beginFrame() {
  // Touches that ended last frame are gone; the rest start as stationary.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {};
  }
  pointerDown_ = pointerUp_ = pointerCanceled_ = false;
  backDown_ = backUp_ = false;

  std::vector<int> changed;  // touches whose phase changed (began/ended) this frame
  bool backChanged = false;
  auto wasChanged = [&](int id) { return std::find(changed.begin(), changed.end(), id) != changed.end(); };
  while (!queue_.empty()) {
    Event e = queue_.front();
    if (e.kind == Kind::BackDown || e.kind == Kind::BackUp) {
      if (backChanged) break;
      backChanged = true;
      if (e.kind == Kind::BackDown && !backHeld_) backDown_ = backHeld_ = true;
      if (e.kind == Kind::BackUp && backHeld_) {
        backHeld_ = false;
        backUp_ = true;
      }
      queue_.pop_front();
      continue;
    }
    Touch* t = findTouch(e.id);
    if (e.kind == Kind::Down) {
      if (wasChanged(e.id)) break;
      if (t) {  // a second down without an up: treat as a move
        t->delta += e.pos - t->position;
        t->position = e.pos;
      } else if (multiTouch_ || touches_.empty()) {
        touches_.push_back({e.id, e.pos, {}, TouchPhase::Began});
        changed.push_back(e.id);
      }
    } else if (e.kind == Kind::Move) {
      if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
        t->delta += e.pos - t->position;
        t->position = e.pos;
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      }
    } else {  // Up or Cancel
      if (wasChanged(e.id)) break;
      if (t) {
        if (e.kind == Kind::Up) {
          t->delta += e.pos - t->position;
          t->position = e.pos;
        }
        t->phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        changed.push_back(e.id);
      }
    }
    queue_.pop_front();
  }
  for (auto& t : touches_)
    if (t.phase == TouchPhase::Moved && t.delta == Vec2{}) t.phase = TouchPhase::Stationary;

  // The primary pointer is the first finger down while no other is primary (the mouse is always that
  // one). It stays primary until it lifts; a finger that went down meanwhile never takes over, so a second
  // finger cannot steal or break what the first one holds.
  ++frame_;
  const Touch* primary = nullptr;
  for (auto& t : touches_)
    if (t.id == primaryId_) primary = &t;
  if (!primary)
    for (auto& t : touches_)
      if (t.phase == TouchPhase::Began) {
        primary = &t;
        primaryId_ = t.id;
        break;
      }
  if (!primary) {
    primaryId_ = kNoTouch;
    pointerHeld_ = false;
    return;
  }
  pointerPosition_ = primary->position;
  pointerDown_ = primary->phase == TouchPhase::Began;
  pointerUp_ = primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Canceled;
  pointerCanceled_ = primary->phase == TouchPhase::Canceled;
  pointerHeld_ = !pointerUp_;
}

}  // namespace engine
