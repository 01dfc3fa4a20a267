// The SDL backend lives in this folder.
namespace engine::sdl {}
