// SDL's mouse, finger and key events as the engine's touches.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlInputMapper.h"
#include "engine/input/Input.h"

using namespace engine;
using engine::sdl::SdlInputMapper;

namespace {

// Positions are in window points with y growing downwards, as SDL reports them. Passing
// SDL_TOUCH_MOUSEID as `which` imitates the mouse events SDL makes up from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}
// SDL gives finger positions as fractions of the window, from 0 to 1, not in points. touchId names
// the device and is the same in every event built here, so fingerId alone tells the fingers apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

// Events go in through mapper and are read back from input after beginFrame, so the tests check
// the state a frame would see. GoogleTest builds a new fixture for each test, so no held touch or
// key carries over.
class InputMapperTest : public ::testing::Test {
 protected:
  InputMapperTest() : mapper(input) {
    mapper.setSizes(100, 50, 200, 100);  // a high-DPI screen: two pixels per point
  }
  // Finds a touch by id, not by its place in the list, and gives nullptr if there is none. The
  // pointer leads into input's own list, so look it up again after each beginFrame.
  const Touch* touch(int id) {
    for (const Touch& t : input.touches())
      if (t.id == id) return &t;
    return nullptr;
  }
  // Must stay declared before mapper, whose constructor takes it: members are built in this order
  // and destroyed in reverse.
  Input input;
  SdlInputMapper mapper;
};

// A point maps to the middle of its block of pixels: x is (10 + 0.5) * 2 = 21, and y is also
// flipped, 100 - (0 + 0.5) * 2 = 99. The bottom row, 49, gives 100 - 99 = 1.
TEST_F(InputMapperTest, TheMouseIsTouchZeroInBottomLeftPixels) {
  mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 0));
  input.beginFrame();
  ASSERT_TRUE(input.pointerDown());
  EXPECT_FLOAT_EQ(input.pointerPosition().x, 21);
  EXPECT_FLOAT_EQ(input.pointerPosition().y, 99) << "the top row of points is the top of the picture";
  mapper.handle(mouseMove(50, 25));
  input.beginFrame();
  EXPECT_FLOAT_EQ(input.pointerPosition().x, 101);
  EXPECT_FLOAT_EQ(input.pointerPosition().y, 49);
  mapper.handle(mouseButton(SDL_MOUSEBUTTONUP, 50, 49));
  input.beginFrame();
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FLOAT_EQ(input.pointerPosition().y, 1);
}

TEST_F(InputMapperTest, OnlyTheLeftButtonOfARealMousePresses) {
  mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  mapper.handle(mouseMove(20, 20));  // hovering moves nothing
  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputMapperTest, TheFirstFingerIsThePrimaryPointerAndTheOthersCountFromOne) {
  mapper.handle(finger(SDL_FINGERDOWN, 100, 0.25f, 0.25f));
  mapper.handle(finger(SDL_FINGERDOWN, 101, 0.5f, 0.5f));
  input.beginFrame();
  ASSERT_NE(touch(0), nullptr);
  ASSERT_NE(touch(1), nullptr);
  // Fingers scale without the mouse's half point: 0.25 * 200 = 50, and flipped (1 - 0.25) * 100 =
  // 75.
  EXPECT_FLOAT_EQ(touch(0)->position.x, 50);
  EXPECT_FLOAT_EQ(touch(0)->position.y, 75);
  EXPECT_TRUE(input.pointerDown());

  // Both events fall in one frame. The second finger keeps number 1 when the first lifts; it does
  // not move up to become the primary pointer.
  mapper.handle(finger(SDL_FINGERMOTION, 101, 0.75f, 0.5f));
  mapper.handle(finger(SDL_FINGERUP, 100, 0.25f, 0.25f));
  input.beginFrame();
  EXPECT_FLOAT_EQ(touch(1)->position.x, 150);
  EXPECT_TRUE(input.pointerUp());

  // Touch 0 is free again: the next finger takes it, as a phone numbers its touches.
  mapper.handle(finger(SDL_FINGERDOWN, 102, 0.1f, 0.1f));
  input.beginFrame();
  ASSERT_NE(touch(0), nullptr);
  EXPECT_FLOAT_EQ(touch(0)->position.x, 20);
}

TEST_F(InputMapperTest, AFingerWhileTheMouseIsHeldIsNotThePrimaryPointer) {
  mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  mapper.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  input.beginFrame();
  ASSERT_NE(touch(1), nullptr);
  EXPECT_FLOAT_EQ(touch(1)->position.x, 100);
  EXPECT_FLOAT_EQ(input.pointerPosition().x, 21);
  // And a mouse press while a finger is touch 0 does not steal it.
  mapper.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));
  // Both touches have to end and a frame has to pass before the roles are swapped, so that finger
  // 6 finds touch 0 free.
  mapper.handle(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  input.beginFrame();
  mapper.handle(finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f));
  mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  input.beginFrame();
  // A further frame without events shows that the finger stays held and that the mouse press did
  // not turn up late as a second touch.
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_FLOAT_EQ(touch(0)->position.x, 100);
}

TEST_F(InputMapperTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    mapper.handle(key(SDL_KEYDOWN, sym));
    input.beginFrame();
    EXPECT_TRUE(input.backKeyDown());
    // SDL sends further key-down events with repeat set while a key is held. Such an event must
    // leave the key held without reporting a new press.
    mapper.handle(key(SDL_KEYDOWN, sym, true));
    input.beginFrame();
    EXPECT_FALSE(input.backKeyDown()) << "a held key's repeats are not new presses";
    EXPECT_TRUE(input.backKeyHeld());
    mapper.handle(key(SDL_KEYUP, sym));
    input.beginFrame();
    EXPECT_TRUE(input.backKeyUp());
  }
  mapper.handle(key(SDL_KEYDOWN, SDLK_SPACE));
  input.beginFrame();
  EXPECT_FALSE(input.backKeyDown());
}

TEST_F(InputMapperTest, HidingTheWindowCancelsWhatIsHeld) {
  mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  mapper.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  input.beginFrame();
  // Called directly instead of through a window event. The cancelled phase shows up at the next
  // beginFrame, while both touches are still listed.
  mapper.cancelAll();
  input.beginFrame();
  for (const Touch& t : input.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << t.id;
  EXPECT_FALSE(mapper.mouseHeld());
  // The finger's late release is ignored; a new press starts afresh as touch 0.
  mapper.handle(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  mapper.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  input.beginFrame();
  EXPECT_TRUE(input.pointerDown());
}

}  // namespace
