-- The window of the drawing comparison: the size the game's own drawing benchmark uses, no vsync, and
-- none of the modules a sprite frame does not need.
function love.conf(t)
  t.identity = nil
  t.window.title = "bench"
  t.window.width = 1280
  t.window.height = 720
  t.window.vsync = 0
  t.window.msaa = 0
  t.window.highdpi = false
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.video = false
end
