/*
 * Each SDL event goes through handle, which converts its position to drawable pixels and pushes a
 * down, move or up with a touch id into the Input. The ids in use by mouse and fingers share one
 * set, so no two held pointers have the same id. A press claims an id, and its release or
 * cancelAll frees it for reuse. setSizes has to follow the window's real sizes, or positions come
 * out scaled wrongly.
 */
#include "engine/backend/sdl/SdlInputMapper.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine::sdl {

void SdlInputMapper::setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // Sizes of zero or less become 1, so fromWindow never divides by zero.
  windowW_ = static_cast<float>(windowWidth > 0 ? windowWidth : 1);
  windowH_ = static_cast<float>(windowHeight > 0 ? windowHeight : 1);
  drawableW_ = static_cast<float>(drawableWidth > 0 ? drawableWidth : 1);
  drawableH_ = static_cast<float>(drawableHeight > 0 ? drawableHeight : 1);
}

Vec2 SdlInputMapper::fromWindow(float x, float y) const {
  // The centre of the pixel under the pointer.
  float sx = drawableW_ / windowW_, sy = drawableH_ / windowH_;
  // With an 800x600 window and a 1600x1200 drawable, the mouse at (0, 0) gives (1, 1199).
  return {(x + 0.5f) * sx, drawableH_ - (y + 0.5f) * sy};
}

Vec2 SdlInputMapper::fromNormalised(float x, float y) const {
  return {x * drawableW_, (1 - y) * drawableH_};
}

int SdlInputMapper::takeId() {
  int id = 0;
  // Otherwise the lowest free id from 1 up: with 0 and 2 in use, the next finger gets 1.
  if (mouseHeld_ || usedIds_.count(0)) {
    id = 1;
    while (usedIds_.count(id)) ++id;
  }
  usedIds_.insert(id);
  return id;
}

bool SdlInputMapper::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // A touch that SDL still reports as a mouse click too must not press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      if (mouseHeld_ || usedIds_.count(0)) return true;  // a finger is the primary pointer right now
      mouseHeld_ = true;
      usedIds_.insert(0);
      input_.pushDown(0, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      // After an ignored press mouseHeld_ stays false, so the mouse cannot move or release a
      // finger's touch 0.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return true;
      input_.pushMove(0, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_)
        return true;
      mouseHeld_ = false;
      usedIds_.erase(0);
      input_.pushUp(0, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_FINGERDOWN: {
      FingerKey key{e.tfinger.touchId, e.tfinger.fingerId};
      // A repeated down would claim a second id and leave the first one in use.
      if (fingers_.count(key)) return true;
      int id = takeId();
      fingers_[key] = id;
      input_.pushDown(id, fromNormalised(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
      if (it != fingers_.end()) input_.pushMove(it->second, fromNormalised(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
      if (it == fingers_.end()) return true;
      input_.pushUp(it->second, fromNormalised(e.tfinger.x, e.tfinger.y));
      // The id is read through the iterator, so the map entry goes last.
      usedIds_.erase(it->second);
      fingers_.erase(it);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        if (e.type == SDL_KEYDOWN && e.key.repeat) return true;  // held keys repeat; the back key did not
        input_.pushBackKey(e.type == SDL_KEYDOWN);
      }
      return true;
    default:
      return false;
  }
}

void SdlInputMapper::cancelAll() {
  // The set holds the mouse's 0 too, so one loop cancels both kinds. Later moves and releases of
  // these touches find no entry and are dropped.
  for (int id : usedIds_) input_.pushCancel(id);
  usedIds_.clear();
  fingers_.clear();
  mouseHeld_ = false;
}

}  // namespace engine::sdl
