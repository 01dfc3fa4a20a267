// Sanitizer runs of these tests: leaks that belong to SDL and the system's GL driver, not to us.
//
// SDL keeps per-thread data (its error text) for the main thread until the process ends, and SDL's
// offscreen video driver starts Mesa's EGL even for a software-rendered window; Mesa never frees some of
// what it allocates. LeakSanitizer can only name a library that is still loaded at exit, so the driver's
// libraries are pinned here (SDL would unload them at SDL_Quit and their leaks would read "unknown module").
#include <dlfcn.h>

#include <initializer_list>

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libSDL2-2.0.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libEGL.so\n"
         "leak:libglapi.so\n"
         "leak:swrast_dri.so\n"
         "leak:libLLVM\n"
         "leak:libGL.so\n"
         "leak:libdbus-1.so\n";
}

namespace {
const bool kDriverPinned = [] {
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0", "libGL.so.1",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
  return true;
}();
}  // namespace
