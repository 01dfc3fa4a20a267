#pragma once
// Touches, the primary pointer and the device back key.
//
// Backends push raw events at any time; they take effect at the start of the next frame, at most one
// phase change per touch per frame, so a press and a release always land in different frames.
// Screen positions are pixels with the origin at the bottom-left corner, y up.
#include <deque>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  Vec2 position;  // pixels
  Vec2 delta;     // pixels since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr int kNoTouch = -1;

  // Backend side.
  void pushDown(int id, Vec2 screen);
  void pushMove(int id, Vec2 screen);
  void pushUp(int id, Vec2 screen);
  void pushCancel(int id);
  void pushBackKey(bool down);

  // Engine side.
  void beginFrame();

  // Game side.
  [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
  /// A missing touch ends the current callback.
  [[nodiscard]] const Touch& touch(int index) const;
  [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }

  /// The primary pointer: the first finger down while no other is (the mouse on a desktop); it stays
  /// primary until it lifts, whatever other fingers do meanwhile.
  [[nodiscard]] bool pointerDown() const { return pointerDown_; }
  [[nodiscard]] bool pointerHeld() const { return pointerHeld_; }
  [[nodiscard]] bool pointerUp() const { return pointerUp_; }
  [[nodiscard]] Vec2 pointerPosition() const { return pointerPosition_; }
  /// The primary pointer's finger, or kNoTouch while there is none.
  [[nodiscard]] int pointerId() const { return primaryId_; }
  /// Its release this frame was a cancel by the system (pointerUp() is true too).
  [[nodiscard]] bool pointerCanceled() const { return pointerCanceled_; }
  /// Counts beginFrame() calls: tells a reader whether the touches changed since it last looked.
  [[nodiscard]] unsigned long long frame() const { return frame_; }

  [[nodiscard]] bool backKeyDown() const { return backDown_; }
  [[nodiscard]] bool backKeyHeld() const { return backHeld_; }
  [[nodiscard]] bool backKeyUp() const { return backUp_; }

  /// With multi-touch off only the first finger counts.
  [[nodiscard]] bool multiTouchEnabled() const { return multiTouch_; }
  void setMultiTouchEnabled(bool on) { multiTouch_ = on; }

  /// Set by the user-interface system each frame: the primary pointer is over an interface element.
  [[nodiscard]] bool pointerOverUi() const { return pointerOverUi_; }
  void setPointerOverUi(bool over) { pointerOverUi_ = over; }

 private:
  enum class Kind { Down, Move, Up, Cancel, BackDown, BackUp };
  struct Event {
    Kind kind;
    int id;
    Vec2 pos;
  };
  Touch* findTouch(int id);

  std::deque<Event> queue_;
  std::vector<Touch> touches_;
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false, pointerCanceled_ = false;
  Vec2 pointerPosition_;
  int primaryId_ = kNoTouch;
  unsigned long long frame_ = 0;
  bool backDown_ = false, backHeld_ = false, backUp_ = false;
  bool multiTouch_ = true;
  bool pointerOverUi_ = false;
};

}  // namespace engine
