-- The sprites of the game's drawing benchmark drawn with LOVE, to compare the two on one display.
--
--   love bench/love ATLAS LAYOUT FRAMES [PICTURE.png]
--
-- ATLAS is one picture holding every sprite's art, LAYOUT a text file written by render_bench:
--   q X Y W H                      a quad of the atlas, in pixels
--   s QUAD X Y R SX SY OX OY A     a sprite: its quad (1-based), where it stands on the screen (pixels),
--                                  its turn (radians, clockwise), scale, origin in the quad and alpha
-- Every sprite comes from the one atlas, so LOVE batches the whole frame into one draw call, as the
-- game's drawer does with its atlas pages; each frame turns every sprite 1.5 degrees, as the game's
-- benchmark does. After a warm-up it draws FRAMES frames and prints "ms_per_frame N".
local atlas, font
local quads, sprites = {}, {}
local frames = 200
local warmup = 30

local function readLayout(path)
  for line in io.lines(path) do
    local kind, rest = line:match("^(%a)%s+(.*)$")
    local n = {}
    for v in (rest or ""):gmatch("%S+") do n[#n + 1] = tonumber(v) end
    if kind == "q" then
      quads[#quads + 1] = love.graphics.newQuad(n[1], n[2], n[3], n[4], atlas:getDimensions())
    elseif kind == "s" then
      sprites[#sprites + 1] = {
        quad = quads[n[1]], x = n[2], y = n[3], r = n[4], sx = n[5], sy = n[6], ox = n[7], oy = n[8], a = n[9],
      }
    end
  end
end

local function drawFrame()
  local g = love.graphics
  g.clear(140 / 255, 209 / 255, 242 / 255, 1)
  for i = 1, #sprites do
    local s = sprites[i]
    s.r = s.r - 1.5 * math.pi / 180
    g.setColor(1, 1, 1, s.a)
    g.draw(atlas, s.quad, s.x, s.y, s.r, s.sx, s.sy, s.ox, s.oy)
  end
  -- A bit of canvas on top, as in the game's benchmark: a bar filled to 60 % and a label.
  g.setColor(0.2, 0.8, 0.3, 1)
  g.rectangle("fill", 40, 40, 360, 40)
  g.setColor(1, 1, 1, 1)
  g.printf("Little Kitchen", font, 0, 622, 1280, "center")
  g.present()
end

-- Any error ends the process with the message, instead of LOVE's error screen waiting for a key.
function love.errorhandler(message)
  io.stderr:write("error: ", tostring(message), "\n")
  io.stderr:flush()
  return nil
end

-- love.graphics.newImage reads inside the game's folder only: the atlas comes in as bytes.
local function loadImage(path)
  local file = assert(io.open(path, "rb"))
  local bytes = file:read("*a")
  file:close()
  return love.graphics.newImage(love.image.newImageData(love.filesystem.newFileData(bytes, "atlas.png")))
end

function love.run()
  local args = love.arg.parseGameArguments(arg)
  atlas = loadImage(args[1])
  font = love.graphics.newFont(56)
  readLayout(args[2])
  frames = tonumber(args[3]) or frames
  return function()
    for i = 1, warmup do
      love.event.pump()
      drawFrame()
    end
    local start = love.timer.getTime()
    for i = 1, frames do
      love.event.pump()
      drawFrame()
    end
    local ms = (love.timer.getTime() - start) * 1000 / frames
    if args[4] then
      -- A picture of the last frame, to compare with the game's drawing of the same sprites.
      love.graphics.captureScreenshot(function(image)
        local out = assert(io.open(args[4], "wb"))
        out:write(image:encode("png"):getString())
        out:close()
      end)
      drawFrame()
    end
    io.write(string.format("ms_per_frame %.4f\n", ms))
    io.flush()
    return 0
  end
end
