#pragma once
// Runs an engine in the page's canvas: the browser calls each frame (requestAnimationFrame), the page
// (web/loader.js) reports its size, its safe area, its visibility, the Back button and the first touch.
#include <functional>

namespace engine {
class Engine;
}

namespace engine::web {

/// Opens the canvas window and hands the frame loop to the browser; returns at once. `firstScene` runs
/// before the first frame. `engine` must live as long as the page.
bool start(Engine& engine, const std::function<bool()>& firstScene);

}  // namespace engine::web
